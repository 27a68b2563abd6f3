// pp-side_by_side <task> [file]: runs every program of the task, and every
// solution given, on one input and shows their answers next to each other,
// with the validator's verdict, whether each difference is one the task
// allows, and how each solution fares against the answers.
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
  if (r.output_capped) return "output limit";
  if (r.timed_out) return "timeout";
  if (r.signal) return std::string("crash: ") + sigabbrev_np(r.signal);
  if (r.status == 1) return "bad input";
  return "exit " + std::to_string(r.status);
}

}  // namespace

static int show(int argc, char** argv) {
  CLI::App app{
      "Runs the programs of a task side by side on one input and judges where they differ.\n\n"
      "Runs every program of the task on the input (the file, or standard input for none or -), shows one\n"
      "row per answer (per case for hexagon) with a column per program, marks the rows that differ and\n"
      "says whether each difference is allowed, then how each program ended and the validator's verdict.\n"
      "A --solution is judged as a contestant's: exit 0 within --timeout and the answers of --answers on\n"
      "every row where the verdict binds them; it runs only on an input that every program accepts.\n"
      "Exit status: 0 every difference allowed and every solution as its tag says, 1 a difference or\n"
      "exit status that is not, or a solution its tag does not allow, 2 the input is malformed (nothing\n"
      "judged), 3 usage error, a program missing, an unreadable input or standard output not written."};
  tk::cli::setup(app, "side_by_side");
  std::string task_name, file = "-", bin = tk::self_dir(), programs;
  std::vector<std::string> subs;
  tk::cli::SolutionFlags sol_flags;
  bool all = false;
  int timeout_ms = 60000;
  app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
  app.add_option("file", file, "the input (default: standard input)");
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  app.add_option("--program", subs, "run PATH in place of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "run only these programs (comma-separated names)")->check(tk::cli::value());
  tk::cli::add_solution_options(app, sol_flags, "the first program run");
  app.add_flag("--all", all, "show every row (default: all rows up to 60, else only differing rows)");
  app.add_option("--timeout", timeout_ms, "time limit per run in ms (default 60000)")
      ->transform(tk::cli::decimal(1, 86400000));
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  const char* me = app.get_name().c_str();

  const tk::Task* full = tk::find_task(task_name);
  std::vector<std::string> paths;
  std::vector<int> which;
  std::vector<tk::Solution> sols;
  std::string err = tk::resolve_programs(*full, bin, subs, paths);
  if (err.empty()) err = tk::select_programs(*full, programs, which);
  if (err.empty()) err = tk::cli::programs_all_run(*full, subs, which);
  if (err.empty()) err = tk::cli::finish_solutions(*full, sol_flags, sols);
  const tk::Task task = tk::restrict_task(*full, which);
  const std::size_t np = task.programs.size(), ns = sols.size();
  // The reference: a program run here or a solution; -1 - s for solution s.
  int reference = 0;
  if (err.empty()) err = tk::cli::find_reference(task, sols, sol_flags.answers, reference);
  if (!err.empty()) {
    std::fprintf(stderr, "%s: %s\n", me, err.c_str());
    return 3;
  }
  std::string input;
  if (!tk::task_and_input(me, {task_name, file}, "", input)) return 3;
  const tk::Verdict fv = tk::classify(*full, input);
  const tk::Verdict v = tk::restrict_verdict(fv, which);
  std::vector<std::string> labels;
  std::vector<tk::RunResult> runs;
  for (int p : which) {
    labels.push_back(tk::cli::program_label(*full, p, subs));
    runs.push_back(tk::run_process({paths[std::size_t(p)]}, input, timeout_ms));
  }
  const bool sols_run = tk::solutions_may_run(fv);
  for (const tk::Solution& s : sols) {
    labels.push_back(s.name);
    runs.push_back(sols_run ? tk::run_process({s.path}, input, timeout_ms) : tk::RunResult{});
  }
  char_rows = task.char_rows;
  const std::vector<tk::RunResult> program_runs(runs.begin(), runs.begin() + long(np));
  const std::vector<tk::Violation> bad = tk::check(task, v, program_runs);
  std::vector<tk::Judged> judged(ns);
  bool sols_bad = false;
  if (sols_run)
    for (std::size_t s = 0; s < ns; ++s) {
      const tk::RunResult& ref = reference >= 0 ? runs[std::size_t(reference)] : runs[np + std::size_t(-1 - reference)];
      judged[s] = tk::judge_solution(task, v, reference >= 0 ? reference : -1, ref, runs[np + s]);
      sols_bad = sols_bad || !tk::tag_allows(sols[s].tag, judged[s].outcome);
    }
  const std::size_t nc = np + (sols_run ? ns : 0);

  // A program that stopped (rejected, crashed, timed out) shows how in the
  // row after its last answer; the rows it never wrote are not compared.
  std::vector<std::vector<std::string>> rows(nc);
  std::vector<bool> stopped(nc);
  std::size_t longest = 0;
  for (std::size_t p = 0; p < nc; ++p) {
    // Of an output cut at the limit only its start is shown.
    std::string out = runs[p].output_capped ? runs[p].out.substr(0, 1 << 12) : runs[p].out;
    // A hexagon answer is one line: its newline is not a case.
    if (task.char_rows && !out.empty() && out.back() == '\n') out.pop_back();
    rows[p] = tk::split_rows(task, out);
    stopped[p] = runs[p].timed_out || runs[p].output_capped || runs[p].signal || runs[p].status != 0;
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
    for (std::size_t p = 0; p < nc; ++p) {
      if (stopped[p] && i >= rows[p].size()) continue;
      const std::string c = cell(rows[p], i);
      if (any && c != first) return false;
      first = c, any = true;
    }
    return true;
  };

  std::vector<std::size_t> width(nc);
  for (std::size_t p = 0; p < nc; ++p) width[p] = labels[p].size();
  const char* unit = task.char_rows ? "case" : "answer";
  std::vector<std::size_t> shown;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < longest; ++i) {
    const bool same = row_same(i);
    differing += !same;
    bool ends = false;
    for (std::size_t p = 0; p < nc; ++p) ends = ends || (stopped[p] && i == rows[p].size());
    if (all || longest <= 60 || ((!same || ends) && shown.size() < 60)) shown.push_back(i);
  }
  for (std::size_t i : shown)
    for (std::size_t p = 0; p < nc; ++p) width[p] = std::max(width[p], shown_cell(p, i).size());

  bool any_free = false;
  std::printf("%-8s", unit);
  for (std::size_t p = 0; p < nc; ++p) std::printf("  %-*s", int(width[p]), labels[p].c_str());
  std::printf("\n");
  for (std::size_t i : shown) {
    std::string line = std::to_string(i + 1);
    line.resize(std::max<std::size_t>(line.size(), 8), ' ');
    for (std::size_t p = 0; p < nc; ++p) {
      std::string c = shown_cell(p, i);
      c.resize(std::max(c.size(), width[p]), ' ');
      line += "  " + c;
    }
    std::string note;
    for (const tk::Violation& x : bad)
      if (x.row == (long long)i) note = "  <-- NOT ALLOWED: " + x.text;
    for (std::size_t s = 0; s < ns && note.empty(); ++s)
      if (judged[s].row == (long long)i && !tk::tag_allows(sols[s].tag, judged[s].outcome))
        note = "  <-- " + sols[s].name + ": wrong answer";
    bool programs_same = true;
    {
      std::string first;
      bool any = false;
      for (std::size_t p = 0; p < np; ++p) {
        if (stopped[p] && i >= rows[p].size()) continue;
        const std::string c = cell(rows[p], i);
        programs_same = programs_same && (!any || c == first);
        first = c, any = true;
      }
    }
    if (note.empty() && !programs_same) {
      const tk::Groups& g = tk::groups_at(v, (long long)i);
      std::vector<std::string> free;
      for (std::size_t p = 0; p < np; ++p)
        if (g[p] < 0) free.push_back(task.programs[p]);
      note = "  <-- differs, allowed";
      if (free.size() == np) note += " (all free here)";
      else if (!free.empty()) note += " (" + tk::join_names(free) + " free here)";
      any_free = any_free || !free.empty();
    }
    if (note.empty()) line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s%s\n", line.c_str(), note.c_str());
  }
  if (shown.size() < longest)
    std::printf("(%zu of %zu rows shown, %zu differ; --all shows every row)\n", shown.size(), longest, differing);
  if (longest == 0) std::printf("(no answers)\n");

  std::string exits = "exit    ";
  for (std::size_t p = 0; p < nc; ++p) {
    const tk::RunResult& r = runs[p];
    std::string s = r.output_capped ? "output limit" : r.timed_out ? "timeout"
                    : r.signal      ? std::string("signal ") + sigabbrev_np(r.signal)
                                    : std::to_string(r.status);
    s.resize(std::max(s.size(), width[p]), ' ');
    exits += "  " + s;
  }
  exits.erase(exits.find_last_not_of(' ') + 1);
  std::printf("%s\n", exits.c_str());
  const std::size_t w = tk::cli::text_width();
  for (std::size_t p = 0; p < nc; ++p)
    if (!runs[p].err.empty()) {
      std::string e = runs[p].err.substr(0, runs[p].err.find('\n'));
      std::fputs(tk::cli::wrap("stderr of " + labels[p] + ": ", e, w, 4).c_str(), stdout);
    }
  std::fputs(tk::cli::wrap("verdict: ", v.first, w).c_str(), stdout);
  if (!v.second.empty()) std::fputs(tk::cli::wrap("         ", v.second, w).c_str(), stdout);
  if (any_free) std::fputs(tk::cli::wrap("         ", "(a program \"free here\" may print anything on that row)", w).c_str(), stdout);
  if (ns > 0) {
    const std::string ref = reference >= 0 ? task.programs[std::size_t(reference)] : sols[std::size_t(-1 - reference)].name;
    if (!sols_run)
      std::fputs(tk::cli::wrap("solutions: ", "not run: a solution is given only inputs that every program accepts", w).c_str(),
                 stdout);
    else
      for (std::size_t s = 0; s < ns; ++s) {
        const bool allowed = tk::tag_allows(sols[s].tag, judged[s].outcome);
        std::string text = judged[s].text + " against " + ref + " (tag " + sols[s].tag + ": " +
                           (allowed ? "allowed" : "NOT allowed") + ")";
        std::fputs(tk::cli::wrap("solution " + sols[s].name + ": ", text, w, 4).c_str(), stdout);
      }
  }
  if (v.status == tk::malformed) {
    std::printf("result: the input is malformed; nothing is judged\n");
    return 2;
  }
  if (bad.empty() && !sols_bad) {
    std::printf("result: %s\n", differing == 0 ? (ns ? "all agree" : "all programs agree") : "every difference is allowed");
    return 0;
  }
  std::size_t count = bad.size();
  for (std::size_t s = 0; s < ns; ++s) count += sols_run && !tk::tag_allows(sols[s].tag, judged[s].outcome);
  std::printf("result: %zu violation%s\n", count, count == 1 ? "" : "s");
  for (const tk::Violation& x : bad) std::fputs(tk::cli::wrap("  ", x.text, w).c_str(), stdout);
  for (std::size_t s = 0; s < ns; ++s)
    if (sols_run && !tk::tag_allows(sols[s].tag, judged[s].outcome))
      std::fputs(tk::cli::wrap("  ", sols[s].name + " got " + judged[s].text + ", which its tag " + sols[s].tag +
                                         " does not allow", w).c_str(), stdout);
  return 1;
}

int main(int argc, char** argv) {
  const int status = show(argc, argv);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror((tk::tool_name("side_by_side") + ": standard output").c_str());
    return 3;
  }
  return status;
}
