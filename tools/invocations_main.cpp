// pp-invocations <task> <script> --dir DIR --answers PROGRAM: turns a file of
// generator lines into a numbered test set, validates every test, writes the
// expected answers of one program, then runs every program on every test and
// prints the invocation table: per program and test the verdict, wall time
// and peak memory, with each program's slowest test and total.
#include <sys/stat.h>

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
// every program that printed exactly the expected answers.
Cell judge(const tk::Task& full, const Test& t, const std::vector<Column>& cols, std::size_t c,
           const std::vector<tk::RunResult>& runs, int answers_role) {
  const tk::RunResult& r = runs[c];
  if (r.timed_out) return {"timeout", r, true};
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
  else wrong = wrong || blamed({role, answers_role}, {r, t.answer});
  for (std::size_t o = 0; o < cols.size(); ++o) {
    const tk::RunResult& q = runs[o];
    if (cols[o].role == role || cols[o].role == answers_role || q.status != t.answer.status || q.out != t.answer.out)
      continue;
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Reads a file of generator lines (standard input for -), one test per line as 'gen <task> [options]'\n"
      "(blank lines and lines starting with # are skipped). Each test is generated into DIR as 01, 02, ...\n"
      "and validated: a test outside the common ground (where the programs may differ or reject it) is\n"
      "refused unless its line ends with a comment starting with 'outside', as in '# outside: repeated\n"
      "edges'; a malformed one always. The answers program's output is written beside each test (01.a).\n"
      "Then every program of the task, and every --program, runs on every test, and the invocation table\n"
      "shows per program and test the verdict, the wall time and the peak memory:\n"
      "  agrees              the same bytes and exit status as the answers\n"
      "  allowed difference  other answers, on rows where the verdict lets this program differ\n"
      "  wrong answer        answers or an exit the verdict does not allow\n"
      "  bad-input error     the program rejected the input, as the verdict allows there\n"
      "  timeout             killed at --time-limit\n"
      "  crash               killed by a signal, or an exit status other than 0 and 1\n"
      "The table is printed and written as markdown (DIR/invocations.md unless --markdown).\n"
      "Exit status: 0 no wrong answer, time-out or crash, 1 some, 2 the test set was refused or could\n"
      "not be written, 3 usage error or a program missing."};
  tk::cli::setup(app, "invocations");
  const std::string me = app.get_name();
  std::string task_name, script, dir, answers, bin = tk::self_dir(), programs, markdown;
  std::vector<std::string> extra;
  int limit_ms = 10000;
  app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
  app.add_option("script", script, "the file of generator lines (- for standard input)")->required();
  app.add_option("--dir", dir, "the folder the test set is written to")->required()->check(tk::cli::value());
  app.add_option("--answers", answers, "the program whose output is the expected answers")
      ->required()
      ->check(tk::cli::value());
  app.add_option("--program", extra, "also run PATH in the role of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "of the task's own programs run only these (comma-separated)")
      ->check(tk::cli::value());
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  app.add_option("--time-limit", limit_ms, "a run longer than this many ms is a timeout (default 10000)")
      ->transform(tk::cli::decimal(1, 86400000));
  app.add_option("--markdown", markdown, "where the markdown table goes (default DIR/invocations.md)")
      ->check(tk::cli::value());
  app.footer(tk::gen_usage());
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  auto fail = [&](int status, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", me.c_str(), what.c_str());
    return status;
  };

  const tk::Task& task = *tk::find_task(task_name);
  std::vector<std::string> paths;
  std::vector<int> which;
  std::string err = tk::resolve_programs(task, bin, {}, paths);
  if (err.empty()) err = tk::select_programs(task, programs, which);
  const int answers_role = tk::program_index(task, answers);
  if (err.empty() && answers_role < 0)
    err = "--answers: '" + answers + "' is not a program of " + task.name + " (" + tk::join_names(task.programs) + ")";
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
  std::string text;
  if (!tk::read_file(script, text)) return fail(3, "cannot read " + script);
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
      t.input = tk::generate(t.gen);
      t.verdict = tk::classify(task, t.input);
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
  for (std::size_t k = 0; k < tests.size(); ++k) {
    Test& t = tests[k];
    t.name = std::to_string(k + 1);
    t.name.insert(0, std::size_t(digits) - t.name.size(), '0');
    if (!write_file(dir + "/" + t.name, t.input))
      return fail(2, "cannot write " + dir + "/" + t.name + ": " + std::strerror(errno));
    t.answer = tk::run_process({paths[std::size_t(answers_role)]}, t.input, limit_ms);
    const bool ok = !t.answer.timed_out && !t.answer.signal &&
                    (t.answer.status == 0 || (t.answer.status == 1 && t.verdict.status == tk::outside));
    if (!ok)
      return fail(2, "the answers program " + answers + " fails on test " + t.name + " (" +
                         (t.answer.timed_out ? "timeout" : t.answer.signal ? "signal" : "exit " + std::to_string(t.answer.status)) +
                         "): no expected answers");
    if (!write_file(dir + "/" + t.name + ".a", t.answer.out))
      return fail(2, "cannot write " + dir + "/" + t.name + ".a: " + std::strerror(errno));
  }

  // The invocations: one program at a time, so that the timings do not compete.
  std::vector<std::vector<Cell>> cells(tests.size());
  bool any_bad = false;
  for (std::size_t k = 0; k < tests.size(); ++k) {
    std::vector<tk::RunResult> runs;
    for (const Column& c : cols) runs.push_back(tk::run_process({c.path}, tests[k].input, limit_ms));
    for (std::size_t c = 0; c < cols.size(); ++c) {
      cells[k].push_back(judge(task, tests[k], cols, c, runs, answers_role));
      any_bad = any_bad || cells[k].back().bad;
    }
  }

  // A run killed at the limit took longer than it: shown as "> limit".
  auto time_text = [&](const tk::RunResult& r) { return r.timed_out ? "> " + seconds(limit_ms / 1000.0) : seconds(r.seconds); };
  auto cell_text = [&](const Cell& c) { return c.verdict + ", " + time_text(c.run) + ", " + mib(c.run.peak_kb); };
  std::vector<std::string> head = {"test", "validator"};
  for (const Column& c : cols) head.push_back(c.label);
  std::vector<std::vector<std::string>> table;
  for (std::size_t k = 0; k < tests.size(); ++k) {
    std::vector<std::string> row = {tests[k].name, tests[k].verdict.status == tk::inside ? "inside" : "outside"};
    for (const Cell& c : cells[k]) row.push_back(cell_text(c));
    table.push_back(row);
  }
  std::vector<std::string> slowest = {"slowest", ""}, total = {"total", ""};
  for (std::size_t c = 0; c < cols.size(); ++c) {
    std::size_t worst = 0;
    double sum = 0;
    bool over = false;
    for (std::size_t k = 0; k < tests.size(); ++k) {
      const tk::RunResult& r = cells[k][c].run;
      sum += r.seconds;
      over = over || r.timed_out;
      if (r.seconds > cells[worst][c].run.seconds) worst = k;
    }
    slowest.push_back("test " + tests[worst].name + ", " + time_text(cells[worst][c].run));
    total.push_back((over ? "> " : "") + seconds(sum));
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
  std::printf("%s %s: %zu tests in %s, answers from %s, time limit %d ms\n", me.c_str(), task.name.c_str(),
              tests.size(), dir.c_str(), answers.c_str(), limit_ms);
  print_row(head);
  for (const auto& row : table) print_row(row);
  for (const Column& c : cols)
    if (c.label != task.programs[std::size_t(c.role)])
      std::printf("%s: %s in the role of %s\n", c.label.c_str(), c.path.c_str(), task.programs[std::size_t(c.role)].c_str());

  std::string md = "# Invocations: " + task.name + "\n\n";
  md += "Answers from `" + answers + "`, time limit " + std::to_string(limit_ms) + " ms.\n\n";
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
  if (markdown.empty()) markdown = dir + "/invocations.md";
  if (!write_file(markdown, md)) return fail(2, "cannot write " + markdown + ": " + std::strerror(errno));
  std::printf("written: %s\n", markdown.c_str());
  if (std::fflush(stdout) != 0) return 2;
  return any_bad ? 1 : 0;
}
