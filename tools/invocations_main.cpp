// pp-invocations <task> <script> --dir DIR: turns a file of generator lines
// into a numbered test set, validates every test, writes the expected answers
// of one program (or solution), then runs every program and solution on every
// test and prints the invocation table: per column and test the verdict, CPU
// and wall time and peak memory, with each column's slowest test and total,
// then whether each solution got what its tag says.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/cli.hpp"

namespace {

struct Test {
  std::string text;  // the generator line as written
  bool outside_ok = false;
  tk::GenOptions gen;
  std::string input, name;
  tk::Verdict verdict;
  tk::RunResult answer;
};

// A column of the table: a program of the task, or a user's own build in the
// role of one.
struct Column {
  std::string label, path;
  int role = 0;
};

struct Cell {
  std::string verdict;
  tk::RunResult run;
  bool bad = false;  // a wrong answer, a time-out, a crash
  bool ran = true;
  tk::Outcome outcome = tk::Outcome::ok;  // a solution's
};

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  f.close();
  return bool(f);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "gen <task> [options] [# comment]": a comment starting with "outside"
// marks a test meant to leave the common ground.
std::string parse_line(const std::string& line, Test& t) {
  std::string code = line, comment;
  const std::size_t hash = line.find('#');
  if (hash != std::string::npos) code = line.substr(0, hash), comment = line.substr(hash + 1);
  std::istringstream words(code), said(comment);
  std::vector<std::string> args;
  for (std::string w; words >> w;) args.push_back(w);
  std::string first;
  said >> first;
  t.outside_ok = first.rfind("outside", 0) == 0;
  if (args.empty() || (args[0] != "gen" && args[0] != tk::tool_name("gen")))
    return "expected a generator line, 'gen <task> [options]'";
  args.erase(args.begin());
  return tk::parse_gen_args(args, t.gen);
}

// Judges column c's run on one test: against the answers program, and against
// every program that printed exactly the expected answers (against every other
// program when the answers are a solution's, answers_role -1).
Cell judge(const tk::Task& full, const Test& t, const std::vector<Column>& cols, std::size_t c,
           const std::vector<tk::RunResult>& runs, int answers_role, double cpu_limit) {
  const tk::RunResult& r = runs[c];
  if (r.output_capped) return {"output limit", r, true};
  if (r.timed_out || r.cpu_seconds > cpu_limit) return {"timeout", r, true};
  if (r.signal) return {std::string("crash (") + sigabbrev_np(r.signal) + ")", r, true};
  if (r.status != 0 && r.status != 1) return {"crash (exit " + std::to_string(r.status) + ")", r, true};
  const int role = cols[c].role;
  auto blamed = [&](const std::vector<int>& which, const std::vector<tk::RunResult>& rs) {
    const std::vector<tk::Violation> found =
        tk::check(tk::restrict_task(full, which), tk::restrict_verdict(t.verdict, which), rs);
    for (const tk::Violation& x : found)
      if (std::find(x.programs.begin(), x.programs.end(), 0) != x.programs.end()) return true;
    return false;
  };
  bool wrong = blamed({role}, {r});
  if (role == answers_role) wrong = wrong || r.status != t.answer.status || r.out != t.answer.out;
  else if (answers_role >= 0) wrong = wrong || blamed({role, answers_role}, {r, t.answer});
  for (std::size_t o = 0; o < cols.size(); ++o) {
    const tk::RunResult& q = runs[o];
    if (cols[o].role == role || cols[o].role == answers_role) continue;
    if (answers_role >= 0 && (q.status != t.answer.status || q.out != t.answer.out)) continue;
    wrong = wrong || blamed({role, cols[o].role}, {r, q});
  }
  const bool same = r.status == t.answer.status && r.out == t.answer.out;
  if (r.status == 1 && !wrong) return {"bad-input error", r, false};
  if (wrong) return {r.status == 1 ? "wrong answer (bad-input error)" : "wrong answer", r, true};
  return {same ? "agrees" : "allowed difference", r, false};
}

std::string seconds(double s) {
  char b[32];
  if (s < 1) std::snprintf(b, sizeof b, "%.1f ms", s * 1000);
  else std::snprintf(b, sizeof b, "%.2f s", s);
  return b;
}

std::string mib(long kb) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MiB", double(kb) / 1024);
  return b;
}

// The files an earlier run wrote in the folder: the numbered tests and their
// answers ("07", "07.a"), nothing else.
std::vector<std::string> own_files(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    const std::size_t digits = n.find_first_not_of("0123456789");
    const std::string rest = digits == std::string::npos ? "" : n.substr(digits);
    if (digits != 0 && (rest.empty() || rest == ".a")) names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Writes a test set from a script of generator lines and tables every program's runs on it.\n\n"
      "Reads a file of generator lines (standard input for -), one test per line as 'gen <task> [options]'\n"
      "(blank lines and lines starting with # are skipped). Each test is generated into DIR as 01, 02, ...\n"
      "and validated: a test outside the common ground (where the programs may differ or reject it) is\n"
      "refused unless its line ends with a comment starting with 'outside', as in '# outside: repeated\n"
      "edges'; a malformed one always. The answers' output is written beside each test (01.a); numbered\n"
      "tests and answers of an earlier run that are not in the new set are removed (and said so).\n"
      "Then every program of the task, every --program and every --solution runs on every test, and the\n"
      "invocation table shows per column and test the verdict, the CPU and wall time and the peak memory.\n"
      "A program of the task (or a --program in its role) is judged by the verdict:\n"
      "  agrees              the same bytes and exit status as the answers\n"
      "  allowed difference  other answers, on rows where the verdict lets this program differ\n"
      "  wrong answer        answers or an exit the verdict does not allow\n"
      "  bad-input error     the program rejected the input, as the verdict allows there\n"
      "  timeout             over --time-limit of CPU time, or stopped at the wall-time bound\n"
      "  crash               killed by a signal, or an exit status other than 0 and 1\n"
      "  output limit        more than " + std::to_string(tk::max_output_bytes >> 20) + " MiB on an output stream\n"
      "A --solution is judged as a contestant's against --answers, on the tests every program accepts\n"
      "(not run on the others): ok, wrong answer (row N) where the verdict binds the answers, time limit,\n"
      "memory limit (a failure under --memory-limit that names memory or ends near the limit), runtime\n"
      "error (SEGV / exit 3), output limit. Its tag (PATH:TAG) says what it should get: ok every test\n"
      "ok; wa, tl, ml, re a wrong answer, time limit, memory limit or runtime error on at least one test\n"
      "and nothing else; tl-or-ok no failure but time limits; fail any failure on at least one.\n"
      "Every run is stopped when its wall time reaches twice the time limit plus one second.\n"
      "The table is printed and written as markdown (DIR/invocations.md unless --markdown).\n"
      "Exit status: 0 every program as the verdict asks and every solution as its tag says, 1 not,\n"
      "2 the test set was refused or could not be written, 3 usage error, a program missing, an\n"
      "unreadable script or standard output not written."};
  tk::cli::setup(app, "invocations");
  const std::string me = app.get_name();
  std::string task_name, script, dir, answers, bin = tk::self_dir(), programs, markdown;
  std::vector<std::string> extra;
  tk::cli::SolutionFlags sol_flags;
  int limit_ms = 10000;
  long memory_mb = 1024;
  app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
  app.add_option("script", script, "the file of generator lines (- for standard input)")->required();
  app.add_option("--dir", dir, "the folder the test set is written to")->required()->check(tk::cli::value());
  app.add_option("--program", extra, "also run PATH in the role of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "of the task's own programs run only these (comma-separated)")
      ->check(tk::cli::value());
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  tk::cli::add_solution_options(app, sol_flags, "the task's first program, " + std::string("such as ") +
                                                     tk::tasks()[0].programs[0] + " for " + tk::tasks()[0].name);
  app.add_option("--time-limit", limit_ms, "CPU time limit per run in ms (default 10000)")
      ->transform(tk::cli::decimal(1, 86400000));
  app.add_option("--memory-limit", memory_mb,
                 "address-space limit of each solution's run in MiB, 0 for none (default 1024; the task's programs "
                 "run without one)")
      ->transform(tk::cli::decimal(0, 1048576));
  app.add_option("--markdown", markdown, "where the markdown table goes (default DIR/invocations.md)")
      ->check(tk::cli::value());
  app.footer(tk::gen_usage());
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  auto fail = [&](int status, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", me.c_str(), what.c_str());
    return status;
  };
  if (const std::string why = tk::cli::stdout_closed(); !why.empty()) return fail(3, "standard output: " + why);
  const int wall_ms = int(std::min<long long>(2LL * limit_ms + 1000, 2LL * 86400000));
  const double cpu_limit = limit_ms / 1000.0;

  const tk::Task& task = *tk::find_task(task_name);
  std::vector<std::string> paths;
  std::vector<int> which;
  std::vector<tk::Solution> sols;
  std::string err = tk::resolve_programs(task, bin, {}, paths);
  if (err.empty()) err = tk::select_programs(task, programs, which);
  if (err.empty()) err = tk::cli::finish_solutions(task, sol_flags, sols);
  answers = sol_flags.answers.empty() ? task.programs[0] : sol_flags.answers;
  const int answers_role = tk::program_index(task, answers);
  int answers_solution = -1;
  for (std::size_t s = 0; s < sols.size(); ++s)
    if (answers_role < 0 && answers_solution < 0 && sols[s].name == answers) answers_solution = int(s);
  if (err.empty() && answers_role < 0 && answers_solution < 0)
    err = "--answers: '" + answers + "' is not a program of " + task.name + " (" + tk::join_names(task.programs) +
          ") nor a solution's name";
  if (!err.empty()) return fail(3, err);
  std::vector<Column> cols;
  for (int p : which) cols.push_back({task.programs[std::size_t(p)], paths[std::size_t(p)], p});
  for (const std::string& e : extra) {
    std::vector<std::string> one;
    const std::string bad = tk::resolve_programs(task, bin, {e}, one);
    if (!bad.empty()) return fail(3, bad);
    const std::size_t eq = e.find('=');
    const int role = tk::program_index(task, e.substr(0, eq));
    cols.push_back({base_name(e.substr(eq + 1)), e.substr(eq + 1), role});
  }

  // The test set: every line parsed, generated and validated before anything is written.
  std::string text, why;
  if (!tk::read_file(script, text, &why))
    return fail(3, "cannot read " + (script == "-" ? std::string("standard input") : script) + ": " + why);
  std::vector<Test> tests;
  std::vector<std::string> refused;
  {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      const std::size_t b = line.find_first_not_of(" \t\r");
      if (b == std::string::npos || line[b] == '#') continue;
      Test t;
      t.text = line.substr(b, line.find_last_not_of(" \t\r") + 1 - b);
      if (const std::string bad = parse_line(line, t); !bad.empty())
        return fail(3, script + ":" + std::to_string(number) + ": " + bad);
      if (t.gen.task != task.name)
        return fail(3, script + ":" + std::to_string(number) + ": a " + t.gen.task + " line in a " + task.name + " test set");
      try {
        t.input = tk::generate(t.gen);
        t.verdict = tk::classify(task, t.input);
      } catch (const std::bad_alloc&) {
        return fail(2, script + ":" + std::to_string(number) + ": out of memory generating the test");
      } catch (const std::length_error&) {
        return fail(2, script + ":" + std::to_string(number) + ": out of memory generating the test");
      }
      if (t.verdict.status == tk::malformed || (t.verdict.status == tk::outside && !t.outside_ok))
        refused.push_back(script + ":" + std::to_string(number) + ": " + t.verdict.first +
                          (t.verdict.status == tk::outside ? " (end the line with '# outside' if it is meant to be)" : ""));
      tests.push_back(std::move(t));
    }
  }
  if (!refused.empty()) {
    for (const std::string& r : refused) std::fprintf(stderr, "%s: refused %s\n", me.c_str(), r.c_str());
    return 2;
  }
  if (tests.empty()) return fail(2, script + " holds no generator line");
  const int digits = std::max<int>(2, int(std::to_string(tests.size()).size()));
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return fail(2, "cannot create " + dir + ": " + std::strerror(errno));
  std::vector<std::string> stale;
  for (std::size_t k = 0; k < tests.size(); ++k) {
    Test& t = tests[k];
    t.name = std::to_string(k + 1);
    t.name.insert(0, std::size_t(digits) - t.name.size(), '0');
  }
  for (const std::string& f : own_files(dir)) {
    const std::string stem = f.substr(0, f.find('.'));
    bool kept = false;
    for (const Test& t : tests) kept = kept || t.name == stem;
    if (kept) continue;
    if (unlink((dir + "/" + f).c_str()) != 0) return fail(2, "cannot remove " + dir + "/" + f + ": " + std::strerror(errno));
    stale.push_back(f);
  }
  for (std::size_t k = 0; k < tests.size(); ++k) {
    Test& t = tests[k];
    if (!write_file(dir + "/" + t.name, t.input))
      return fail(2, "cannot write " + dir + "/" + t.name + ": " + std::strerror(errno));
    if (answers_solution >= 0) {
      if (!tk::solutions_may_run(t.verdict))
        return fail(2, "the answers solution " + answers + " cannot run on test " + t.name +
                           ": a program must reject it, and a solution is given only inputs every program accepts");
      t.answer = tk::run_process({sols[std::size_t(answers_solution)].path}, t.input, wall_ms, memory_mb);
    } else {
      t.answer = tk::run_process({paths[std::size_t(answers_role)]}, t.input, wall_ms);
    }
    const bool over = t.answer.timed_out || t.answer.output_capped || t.answer.cpu_seconds > cpu_limit;
    const bool ok = !over && !t.answer.signal &&
                    (t.answer.status == 0 ||
                     (answers_solution < 0 && t.answer.status == 1 && t.verdict.status == tk::outside));
    if (!ok)
      return fail(2, "the answers of " + answers + " fail on test " + t.name + " (" +
                         (over ? "time or output limit" : t.answer.signal ? "signal" : "exit " + std::to_string(t.answer.status)) +
                         "): no expected answers");
    if (!write_file(dir + "/" + t.name + ".a", t.answer.out))
      return fail(2, "cannot write " + dir + "/" + t.name + ".a: " + std::strerror(errno));
  }

  // The invocations: one program at a time, so that the timings do not compete.
  std::vector<std::vector<Cell>> cells(tests.size());
  bool any_bad = false;
  const std::size_t nc = cols.size(), ns = sols.size();
  for (std::size_t k = 0; k < tests.size(); ++k) {
    const Test& t = tests[k];
    std::vector<tk::RunResult> runs;
    for (const Column& c : cols) runs.push_back(tk::run_process({c.path}, t.input, wall_ms));
    for (std::size_t c = 0; c < nc; ++c) {
      cells[k].push_back(judge(task, t, cols, c, runs, answers_role, cpu_limit));
      any_bad = any_bad || cells[k].back().bad;
    }
    const bool may = tk::solutions_may_run(t.verdict);
    for (std::size_t s = 0; s < ns; ++s) {
      Cell cell;
      if (!may) {
        cell.ran = false;
        cell.verdict = "not run (a program must reject this test)";
      } else {
        cell.run = tk::run_process({sols[s].path}, t.input, wall_ms, memory_mb);
        const tk::Judged j = tk::judge_solution(task, t.verdict, answers_role, t.answer, cell.run, cpu_limit, memory_mb);
        cell.verdict = j.text;
        cell.outcome = j.outcome;
      }
      cells[k].push_back(cell);
    }
  }
  std::vector<std::string> summary;
  for (std::size_t c = 0; c < nc; ++c) {
    std::vector<std::string> failed;
    for (std::size_t k = 0; k < tests.size(); ++k)
      if (cells[k][c].bad) failed.push_back(tests[k].name + " " + cells[k][c].verdict);
    summary.push_back(cols[c].label + ": the verdict's rules, " +
                      (failed.empty() ? std::string("kept on every test") : "NOT kept (test " + tk::join_names(failed) + ")"));
  }
  std::vector<bool> met(ns);
  summary.resize(nc + ns);
  for (std::size_t s = 0; s < ns; ++s) {
    std::vector<tk::Outcome> got;
    std::vector<std::string> failed;
    for (std::size_t k = 0; k < tests.size(); ++k) {
      const Cell& c = cells[k][nc + s];
      if (!c.ran) continue;
      got.push_back(c.outcome);
      if (c.outcome != tk::Outcome::ok) failed.push_back(tests[k].name + " " + tk::outcome_name(c.outcome));
    }
    met[s] = tk::tag_met(sols[s].tag, got);
    any_bad = any_bad || !met[s];
    summary[nc + s] = sols[s].name + " (" + sols[s].path + "): tag " + sols[s].tag + ", " + (met[s] ? "met" : "NOT met") +
                 " (" + (failed.empty() ? "ok on all " + std::to_string(got.size()) + " tests run" : "test " + tk::join_names(failed)) + ")";
  }

  // A run killed at the limit took longer than it: shown as "> limit".
  auto over = [&](const tk::RunResult& r) { return r.timed_out || r.cpu_seconds > cpu_limit; };
  auto time_text = [&](const tk::RunResult& r) {
    return over(r) ? "> " + seconds(cpu_limit) : seconds(r.cpu_seconds) + " / " + seconds(r.seconds);
  };
  auto cell_text = [&](const Cell& c) {
    return c.ran ? c.verdict + ", " + time_text(c.run) + ", " + mib(c.run.peak_kb) : c.verdict;
  };
  std::vector<std::string> head = {"test", "validator"};
  for (const Column& c : cols) head.push_back(c.label);
  for (const tk::Solution& s : sols) head.push_back(s.name);
  std::vector<std::vector<std::string>> table;
  for (std::size_t k = 0; k < tests.size(); ++k) {
    std::vector<std::string> row = {tests[k].name, tests[k].verdict.status == tk::inside ? "inside" : "outside"};
    for (const Cell& c : cells[k]) row.push_back(cell_text(c));
    table.push_back(row);
  }
  std::vector<std::string> slowest = {"slowest", ""}, total = {"total", ""};
  for (std::size_t c = 0; c < nc + ns; ++c) {
    std::size_t worst = 0;
    double sum = 0;
    bool any_over = false;
    for (std::size_t k = 0; k < tests.size(); ++k) {
      const tk::RunResult& r = cells[k][c].run;
      sum += over(r) ? cpu_limit : r.cpu_seconds;
      any_over = any_over || over(r);
      if (over(r) > over(cells[worst][c].run) || r.cpu_seconds > cells[worst][c].run.cpu_seconds) worst = k;
    }
    slowest.push_back("test " + tests[worst].name + ", " + time_text(cells[worst][c].run));
    total.push_back((any_over ? "> " : "") + seconds(sum));
  }
  table.push_back(slowest);
  table.push_back(total);

  std::vector<std::size_t> width(head.size());
  for (std::size_t i = 0; i < head.size(); ++i) {
    width[i] = head[i].size();
    for (const auto& row : table) width[i] = std::max(width[i], row[i].size());
  }
  auto print_row = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string c = row[i];
      if (i + 1 < row.size()) c.resize(width[i], ' ');
      line += (i ? "  " : "") + c;
    }
    std::printf("%s\n", line.c_str());
  };
  if (!stale.empty())
    std::printf("removed from %s, left by an earlier run and not in this set: %s\n", dir.c_str(),
                tk::join_names(stale).c_str());
  const std::string limits = "time limit " + std::to_string(limit_ms) + " ms of CPU" +
                             (ns ? ", memory limit " + (memory_mb ? std::to_string(memory_mb) + " MiB" : std::string("none")) +
                                       " for solutions"
                                 : std::string());
  std::printf("%s %s: %zu tests in %s, answers from %s, %s; times are CPU / wall\n", me.c_str(), task.name.c_str(),
              tests.size(), dir.c_str(), answers.c_str(), limits.c_str());
  print_row(head);
  for (const auto& row : table) print_row(row);
  for (const Column& c : cols)
    if (c.label != task.programs[std::size_t(c.role)])
      std::printf("%s: %s in the role of %s\n", c.label.c_str(), c.path.c_str(), task.programs[std::size_t(c.role)].c_str());
  for (const std::string& line : summary) std::fputs(tk::cli::wrap("", line, tk::cli::text_width(), 4).c_str(), stdout);

  std::string md = "# Invocations: " + task.name + "\n\n";
  md += "Answers from `" + answers + "`, " + limits + "; times are CPU / wall.\n\n";
  md += "| Test | Generator line | Validator |\n|---|---|---|\n";
  for (const Test& t : tests)
    md += "| " + t.name + " | `" + t.text + "` | " + (t.verdict.status == tk::inside ? "inside" : "outside") + " |\n";
  md += "\n|";
  for (const std::string& h : head) md += " " + h + " |";
  md += "\n|";
  for (std::size_t i = 0; i < head.size(); ++i) md += "---|";
  md += "\n";
  for (const auto& row : table) {
    md += "|";
    for (const std::string& c : row) md += " " + c + " |";
    md += "\n";
  }
  for (const Column& c : cols)
    if (c.label != task.programs[std::size_t(c.role)])
      md += "\n`" + c.label + "`: `" + c.path + "` in the role of `" + task.programs[std::size_t(c.role)] + "`.\n";
  if (ns) md += "\n";
  for (const std::string& line : summary) md += "- " + line + "\n";
  if (markdown.empty()) markdown = dir + "/invocations.md";
  if (!write_file(markdown, md)) return fail(2, "cannot write " + markdown + ": " + std::strerror(errno));
  std::printf("written: %s\n", markdown.c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail(3, std::string("standard output: ") + std::strerror(errno));
  return any_bad ? 1 : 0;
}
