// pp-side_by_side <task> [file]: runs every program of the task on one input
// and shows their answers next to each other, with the validator's verdict
// and whether each difference is one the task allows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/cli.hpp"

namespace {

bool char_rows = false;

std::string cell(const std::vector<std::string>& rows, std::size_t i) {
  if (i >= rows.size()) return "-";
  std::string s = rows[i];
  if (s == "\n") return "\\n";
  if (!char_rows) {
    if (!s.empty() && s.back() == '\n') s.pop_back();
    else s += " (no newline)";
  }
  if (s.size() > 30) s = s.substr(0, 27) + "...";
  return s;
}

// How a run ended, when not by exiting 0.
std::string ending(const tk::RunResult& r) {
  if (r.timed_out) return "timeout";
  if (r.signal) return std::string("crash: ") + sigabbrev_np(r.signal);
  if (r.status == 1) return "bad input";
  return "exit " + std::to_string(r.status);
}

}  // namespace

static int show(int argc, char** argv) {
  CLI::App app{
      "Runs every program of the task on the input (the file, or standard input for none or -), shows one\n"
      "row per answer (per case for hexagon) with a column per program, marks the rows that differ and\n"
      "says whether each difference is allowed, then how each program ended and the validator's verdict.\n"
      "Exit status: 0 every difference allowed, 1 a difference or exit status that is not,\n"
      "2 the input is malformed (nothing judged), 3 usage error, a program missing or standard output\n"
      "not written."};
  tk::cli::setup(app, "side_by_side");
  std::string task_name, file = "-", bin = tk::self_dir(), programs;
  std::vector<std::string> subs;
  bool all = false;
  int timeout_ms = 60000;
  app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
  app.add_option("file", file, "the input (default: standard input)");
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  app.add_option("--program", subs, "run PATH in place of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "run only these programs (comma-separated names)")->check(tk::cli::value());
  app.add_flag("--all", all, "show every row (default: all rows up to 60, else only differing rows)");
  app.add_option("--timeout", timeout_ms, "time limit per program in ms (default 60000)")
      ->transform(tk::cli::decimal(1, 86400000));
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  const char* me = app.get_name().c_str();

  std::string input;
  const tk::Task* full = tk::task_and_input(me, {task_name, file}, "", input);
  if (!full) return 3;
  std::vector<std::string> paths;
  std::vector<int> which;
  std::string err = tk::resolve_programs(*full, bin, subs, paths);
  if (err.empty()) err = tk::select_programs(*full, programs, which);
  if (!err.empty()) {
    std::fprintf(stderr, "%s: %s\n", me, err.c_str());
    return 3;
  }
  const tk::Task task = tk::restrict_task(*full, which);
  const tk::Verdict v = tk::restrict_verdict(tk::classify(*full, input), which);
  std::vector<std::string> chosen;
  for (int p : which) chosen.push_back(paths[std::size_t(p)]);
  const std::vector<tk::RunResult> runs = tk::run_all(chosen, input, timeout_ms);
  char_rows = task.char_rows;
  const std::vector<tk::Violation> bad = tk::check(task, v, runs);
  const std::size_t np = task.programs.size();

  // A program that stopped (rejected, crashed, timed out) shows how in the
  // row after its last answer; the rows it never wrote are not compared.
  std::vector<std::vector<std::string>> rows(np);
  std::vector<bool> stopped(np);
  std::size_t longest = 0;
  for (std::size_t p = 0; p < np; ++p) {
    std::string out = runs[p].out;
    // A hexagon answer is one line: its newline is not a case.
    if (task.char_rows && !out.empty() && out.back() == '\n') out.pop_back();
    rows[p] = tk::split_rows(task, out);
    stopped[p] = runs[p].timed_out || runs[p].signal || runs[p].status != 0;
    longest = std::max(longest, rows[p].size() + (stopped[p] ? 1 : 0));
  }
  auto shown_cell = [&](std::size_t p, std::size_t i) {
    if (stopped[p] && i == rows[p].size()) return "<" + ending(runs[p]) + ">";
    if (stopped[p] && i > rows[p].size()) return std::string();
    return cell(rows[p], i);
  };
  auto row_same = [&](std::size_t i) {
    std::string first;
    bool any = false;
    for (std::size_t p = 0; p < np; ++p) {
      if (stopped[p] && i >= rows[p].size()) continue;
      const std::string c = cell(rows[p], i);
      if (any && c != first) return false;
      first = c, any = true;
    }
    return true;
  };

  std::vector<std::size_t> width(np);
  for (std::size_t p = 0; p < np; ++p) width[p] = task.programs[p].size();
  const char* unit = task.char_rows ? "case" : "answer";
  std::vector<std::size_t> shown;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < longest; ++i) {
    const bool same = row_same(i);
    differing += !same;
    bool ends = false;
    for (std::size_t p = 0; p < np; ++p) ends = ends || (stopped[p] && i == rows[p].size());
    if (all || longest <= 60 || ((!same || ends) && shown.size() < 60)) shown.push_back(i);
  }
  for (std::size_t i : shown)
    for (std::size_t p = 0; p < np; ++p) width[p] = std::max(width[p], shown_cell(p, i).size());

  bool any_free = false;
  std::printf("%-8s", unit);
  for (std::size_t p = 0; p < np; ++p) std::printf("  %-*s", int(width[p]), task.programs[p].c_str());
  std::printf("\n");
  for (std::size_t i : shown) {
    std::string line = std::to_string(i + 1);
    line.resize(std::max<std::size_t>(line.size(), 8), ' ');
    for (std::size_t p = 0; p < np; ++p) {
      std::string c = shown_cell(p, i);
      c.resize(std::max(c.size(), width[p]), ' ');
      line += "  " + c;
    }
    std::string note;
    for (const tk::Violation& x : bad)
      if (x.row == (long long)i) note = "  <-- NOT ALLOWED: " + x.text;
    if (note.empty() && !row_same(i)) {
      const tk::Groups& g = tk::groups_at(v, (long long)i);
      std::vector<std::string> free;
      for (std::size_t p = 0; p < np; ++p)
        if (g[p] < 0) free.push_back(task.programs[p]);
      note = "  <-- differs, allowed";
      if (free.size() == np) note += " (all free here)";
      else if (!free.empty()) note += " (" + tk::join_names(free) + " free here)";
      any_free = true;
    }
    if (note.empty()) line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s%s\n", line.c_str(), note.c_str());
  }
  if (shown.size() < longest)
    std::printf("(%zu of %zu rows shown, %zu differ; --all shows every row)\n", shown.size(), longest, differing);
  if (longest == 0) std::printf("(no answers)\n");

  std::string exits = "exit    ";
  for (std::size_t p = 0; p < np; ++p) {
    const tk::RunResult& r = runs[p];
    std::string s = r.timed_out ? "timeout" : r.signal ? std::string("signal ") + sigabbrev_np(r.signal)
                                                      : std::to_string(r.status);
    s.resize(std::max(s.size(), width[p]), ' ');
    exits += "  " + s;
  }
  exits.erase(exits.find_last_not_of(' ') + 1);
  std::printf("%s\n", exits.c_str());
  for (std::size_t p = 0; p < np; ++p)
    if (!runs[p].err.empty()) {
      std::string e = runs[p].err.substr(0, runs[p].err.find('\n'));
      std::printf("stderr of %s: %s\n", task.programs[p].c_str(), e.c_str());
    }
  std::printf("verdict: %s\n", v.first.c_str());
  if (!v.second.empty()) std::printf("         %s\n", v.second.c_str());
  if (v.status == tk::outside)
    std::printf("         (outside: from that point on the task lets its programs differ, or reject the input)\n");
  if (any_free) std::printf("         (a program \"free here\" may print anything on that row)\n");
  if (v.status == tk::malformed) {
    std::printf("result: the input is malformed; nothing is judged\n");
    return 2;
  }
  if (bad.empty()) {
    std::printf("result: %s\n", differing == 0 ? "all programs agree" : "every difference is allowed");
    return 0;
  }
  std::printf("result: %zu violation%s\n", bad.size(), bad.size() == 1 ? "" : "s");
  for (const tk::Violation& x : bad) std::printf("  %s\n", x.text.c_str());
  return 1;
}

int main(int argc, char** argv) {
  const int status = show(argc, argv);
  if (std::fflush(stdout) != 0) {
    std::perror((tk::tool_name("side_by_side") + ": standard output").c_str());
    return 3;
  }
  return status;
}
