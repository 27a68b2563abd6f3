// side_by_side <task> [file]: runs every program of the task on one input and
// shows their answers next to each other, with the validator's verdict and
// whether each difference is one the task allows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace {

const char* usage =
    "side_by_side <task> [file] [--bin DIR] [--program NAME=PATH]... [--all] [--timeout MS]\n"
    "  Runs every program of the task on the input (the file, or standard input), shows one\n"
    "  row per answer (per case for hexagon) with a column per program, marks the rows that\n"
    "  differ and says whether each difference is allowed, then the exit statuses and the\n"
    "  validator's verdict.\n"
    "  --bin DIR            where the programs are (default: this tool's own folder)\n"
    "  --program NAME=PATH  run PATH in place of the program NAME\n"
    "  --all                show every row (default: all rows up to 60, else only differing rows)\n"
    "  --timeout MS         time limit per program (default 60000)\n"
    "  Exit status: 0 every difference allowed, 1 a difference or exit status that is not,\n"
    "  2 the input is malformed (nothing judged), 3 usage error or a program missing.\n";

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc), pos, subs;
  std::string bin = tk::self_dir();
  bool all = false;
  int timeout_ms = 60000;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s  tasks: %s\n", usage, tk::task_names().c_str());
      return 0;
    } else if (a == "--all") {
      all = true;
    } else if ((a == "--bin" || a == "--program" || a == "--timeout") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--bin") bin = v;
      else if (a == "--program") subs.push_back(v);
      else timeout_ms = std::max(1, std::atoi(v.c_str()));
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "side_by_side: unknown option %s\n%s", a.c_str(), usage);
      return 3;
    } else {
      pos.push_back(a);
    }
  }
  std::string input;
  const tk::Task* task = tk::task_and_input("side_by_side", pos, usage, input);
  if (!task) return 3;
  std::vector<std::string> paths;
  const std::string missing = tk::resolve_programs(*task, bin, subs, paths);
  if (!missing.empty()) {
    std::fprintf(stderr, "side_by_side: %s\n", missing.c_str());
    return 3;
  }
  const tk::Verdict v = tk::classify(*task, input);
  const std::vector<tk::RunResult> runs = tk::run_all(paths, input, timeout_ms);
  char_rows = task->char_rows;
  const std::vector<tk::Violation> bad = tk::check(*task, v, runs);
  const std::size_t np = task->programs.size();

  std::vector<std::vector<std::string>> rows(np);
  std::size_t longest = 0;
  for (std::size_t p = 0; p < np; ++p) {
    rows[p] = tk::split_rows(*task, runs[p].out);
    longest = std::max(longest, rows[p].size());
  }
  // For hexagon the last row is the line's newline: shown only when it differs.
  std::vector<std::size_t> width(np);
  for (std::size_t p = 0; p < np; ++p) width[p] = task->programs[p].size();
  const char* unit = task->char_rows ? "case" : "answer";
  std::vector<std::size_t> shown;
  std::size_t differing = 0, hidden_newline = 0;
  for (std::size_t i = 0; i < longest; ++i) {
    bool same = true;
    for (std::size_t p = 1; p < np; ++p) same = same && cell(rows[p], i) == cell(rows[0], i);
    differing += !same;
    if (task->char_rows && cell(rows[0], i) == "\\n" && same) {
      ++hidden_newline;
      continue;
    }
    if (all || longest <= 60 || (!same && differing <= 60)) shown.push_back(i);
  }
  for (std::size_t i : shown)
    for (std::size_t p = 0; p < np; ++p) width[p] = std::max(width[p], cell(rows[p], i).size());

  std::printf("%-8s", unit);
  for (std::size_t p = 0; p < np; ++p) std::printf("  %-*s", int(width[p]), task->programs[p].c_str());
  std::printf("\n");
  for (std::size_t i : shown) {
    std::printf("%-8zu", i + 1);
    bool same = true;
    for (std::size_t p = 0; p < np; ++p) {
      std::printf("  %-*s", int(width[p]), cell(rows[p], i).c_str());
      same = same && cell(rows[p], i) == cell(rows[0], i);
    }
    std::string note;
    for (const tk::Violation& x : bad)
      if (x.row == (long long)i) note = "  <-- NOT ALLOWED: " + x.text;
    if (note.empty() && !same) {
      const tk::Groups& g = tk::groups_at(v, (long long)i);
      std::vector<std::string> free;
      for (std::size_t p = 0; p < np; ++p)
        if (g[p] < 0) free.push_back(task->programs[p]);
      note = "  <-- differs, allowed";
      if (free.size() == np) note += " (all free here)";
      else if (!free.empty()) note += " (" + tk::join_names(free) + " free here)";
    }
    std::printf("%s\n", note.c_str());
  }
  if (shown.size() + hidden_newline < longest)
    std::printf("(%zu of %zu rows shown, %zu differ; --all shows every row)\n", shown.size(), longest - hidden_newline,
                differing);
  if (shown.empty() && differing == 0) std::printf("(no answers)\n");

  std::printf("%-8s", "exit");
  for (std::size_t p = 0; p < np; ++p) {
    const tk::RunResult& r = runs[p];
    std::string s = r.timed_out ? "timeout" : r.signal ? "signal " + std::to_string(r.signal) : std::to_string(r.status);
    std::printf("  %-*s", int(width[p]), s.c_str());
  }
  std::printf("\n");
  for (std::size_t p = 0; p < np; ++p)
    if (!runs[p].err.empty()) {
      std::string e = runs[p].err.substr(0, runs[p].err.find('\n'));
      std::printf("stderr of %s: %s\n", task->programs[p].c_str(), e.c_str());
    }
  std::printf("verdict: %s\n", v.first.c_str());
  if (!v.second.empty()) std::printf("         %s\n", v.second.c_str());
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
