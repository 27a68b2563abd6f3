// pp-stress <task> --count N --seed S --size K: generates inputs, runs every
// program of the task (and every solution given) on each and checks them
// against the validator's verdict (a solution against the answers); the first
// violation in case order is shrunk and saved, with the commands that show it
// again.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/lib/cli.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

// A violation's identity for shrinking: what went wrong and for whom. A
// time-out, a crash and a wrong exit status are kept apart, so that a shrunk
// time-out is still a time-out.
struct Failure {
  std::string kind;
  std::vector<int> programs;
};

std::string kind_of(const tk::Violation& x, const std::vector<tk::RunResult>& runs) {
  if (x.kind != "exit" || x.programs.size() != 1) return x.kind;  // a solution's: "solution: <outcome>"
  const tk::RunResult& r = runs[std::size_t(x.programs[0])];
  return r.output_capped ? "output" : r.timed_out ? "timeout" : r.signal ? "crash" : "exit";
}

std::vector<Failure> failures(const std::vector<tk::Violation>& found, const std::vector<tk::RunResult>& runs) {
  std::vector<Failure> out;
  for (const tk::Violation& x : found) {
    Failure f{kind_of(x, runs), x.programs};
    std::sort(f.programs.begin(), f.programs.end());
    out.push_back(f);
  }
  return out;
}

bool same_failure(const Failure& f, const std::vector<Failure>& found) {
  for (const Failure& g : found)
    if (g.kind == f.kind && g.programs == f.programs) return true;
  return false;
}

std::string describe(const std::string& kind) {
  if (kind == "timeout") return "a time-out";
  if (kind == "output") return "an output limit";
  if (kind == "crash") return "a crash";
  if (kind == "exit") return "a wrong exit";
  if (kind.rfind("solution: ", 0) == 0) return "a solution's " + kind.substr(10);
  return "a wrong answer";
}

int available_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

// The folder a file lands in must exist and be writable.
std::string cannot_write(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (access(dir.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno) + " (" + dir + ")";
  return "";
}

struct Found {
  long long index = -1;
  tk::GenOptions gen;
  std::string input;
  tk::Verdict verdict;
  std::vector<tk::RunResult> runs;
  std::vector<tk::Violation> violations;
};

// Each solution whose outcome its tag does not allow, as a violation blaming
// index first_index + s (solutions are numbered after the programs).
std::vector<tk::Violation> solution_violations(const std::vector<tk::Solution>& sols, const std::vector<tk::Judged>& judged,
                                               int first_index, const std::string& reference) {
  std::vector<tk::Violation> out;
  for (std::size_t s = 0; s < sols.size(); ++s)
    if (!tk::tag_allows(sols[s].tag, judged[s].outcome))
      out.push_back({"solution: " + tk::outcome_name(judged[s].outcome), {first_index + int(s)}, judged[s].row,
                     sols[s].name + " (tag " + sols[s].tag + ") gets " + judged[s].text + " against " + reference});
  return out;
}

std::string fmt_solution(const tk::Solution& s, long long ran, long long needed, bool met, const std::string& reference) {
  std::string text = s.name + " (tag " + s.tag + ") ran on the " + std::to_string(ran) + " cases inside, against " + reference;
  if (s.tag == "ok" || s.tag == "tl-or-ok") return text + ": ok on every one";
  const std::string what = s.tag == "fail" ? "a failure" : "a " + tk::outcome_name(tk::tag_needs(s.tag));
  if (met) return text + ": " + what + " on " + std::to_string(needed) + " of them, as its tag says";
  return text + ": " + what + " on none of them, so its tag is NOT met";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Runs the programs of a task on generated cases until one breaks the verdict, and shrinks it.\n\n"
      "Case i (0-based) is the input of `pp-gen <task> --seed S+i --size 1+(i mod K)` with the gen options\n"
      "given (by default --shape mixed --bad 5: a shape drawn per test case, and now and then a point\n"
      "the programs must reject; with --shape clean or a --solution, --bad is 0 unless given, and with a\n"
      "--solution the shape is clean unless given). Every program runs on it and must do what the\n"
      "validator's verdict asks: the same bytes where the programs must agree, the bad-input error where\n"
      "they must reject. A --solution runs only on the cases inside the common ground, and must exit 0\n"
      "within --timeout with the answers of --answers; the run stops at the first case where a solution\n"
      "gets an outcome its tag does not allow (any failure for ok).\n"
      "Cases run in parallel (-j); the violation reported is the first in case order, whatever -j.\n"
      "It is shrunk (smaller sizes first, then fewer test cases, edges, vertices, queries, elements or\n"
      "cases while the same violation by the same programs remains), saved to --out, and the commands\n"
      "that show it again are printed with every option that decides the outcome.\n"
      "Exit status: 0 every case held (and every solution's tag met), 1 a violation (reproducer saved)\n"
      "or a tag not met, 2 a violation whose reproducer could not be written, 3 usage error, a program\n"
      "missing or standard output not written."};
  tk::cli::setup(app, "stress");
  const std::string me = app.get_name();
  tk::GenOptions base;
  base.shape = "mixed";
  base.bad = 5;
  tk::cli::GenFlags flags;
  std::string bin = tk::self_dir(), out_file, programs;
  std::vector<std::string> subs;
  tk::cli::SolutionFlags sol_flags;
  long long count = 100, shrink_runs = 3000;
  int timeout_ms = 10000, shrink_seconds = 60, jobs = available_cores();
  app.add_option("--count", count, "the number of cases (default 100)")->transform(tk::cli::decimal(0, 1000000000));
  tk::cli::add_gen_options(app, base, flags);
  app.add_option("--program", subs, "run PATH in place of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "run only these programs (comma-separated names)")->check(tk::cli::value());
  tk::cli::add_solution_options(app, sol_flags, "the first program run");
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  app.add_option("--timeout", timeout_ms, "time limit per program run in ms (default 10000)")
      ->transform(tk::cli::decimal(1, 86400000));
  app.add_option("--out", out_file, "where the reproducer goes (default stress-<task>-<seed>.txt)")
      ->check(tk::cli::value());
  app.add_option("--shrink-runs", shrink_runs, "at most this many trial inputs while shrinking (default 3000)")
      ->transform(tk::cli::decimal(0, 100000000));
  app.add_option("--shrink-seconds", shrink_seconds, "at most this long shrinking, in seconds (default 60)")
      ->transform(tk::cli::decimal(0, 86400));
  app.add_option("-j,--jobs", jobs, "cases run at once, at most 1024 (default: the cores available)")
      ->transform(tk::cli::decimal(1, 1024));
  app.get_option("--shape")->description("the shape (default mixed, or clean with a --solution; the shapes per task below)");
  app.get_option("--bad")->description(
      "percent chance of one planted point the programs reject (default 5, or 0 with --shape clean or a --solution)");
  // The generator's own default shape is not this tool's: its usage is shown
  // without the claim.
  std::string usage = tk::gen_usage();
  if (const std::size_t at = usage.find("clean (the default)"); at != std::string::npos)
    usage.replace(at, std::strlen("clean (the default)"), "clean");
  app.footer(usage);
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  if (const std::string why = tk::cli::stdout_closed(); !why.empty()) {
    std::fprintf(stderr, "%s: standard output: %s\n", me.c_str(), why.c_str());
    return 3;
  }
  const bool with_solutions = !sol_flags.args.empty();
  if (with_solutions && app.get_option("--shape")->count() == 0) base.shape = "clean";
  if ((base.shape == "clean" || with_solutions) && app.get_option("--bad")->count() == 0) base.bad = 0;
  std::string err = tk::cli::finish_gen_options(app, base, flags);
  const tk::Task& full = *tk::find_task(base.task);
  std::vector<std::string> paths, chosen;
  std::vector<int> which;
  std::vector<tk::Solution> sols;
  if (err.empty() && count > 0 && base.seed > UINT64_MAX - (unsigned long long)(count - 1))
    err = "--seed " + std::to_string(base.seed) + " with --count " + std::to_string(count) +
          " would pass the largest seed, 2^64 - 1";
  if (err.empty()) err = tk::resolve_programs(full, bin, subs, paths);
  if (err.empty()) err = tk::select_programs(full, programs, which);
  if (err.empty()) err = tk::cli::programs_all_run(full, subs, which);
  if (err.empty()) err = tk::cli::finish_solutions(full, sol_flags, sols);
  const tk::Task task = tk::restrict_task(full, which);
  const std::size_t np = task.programs.size(), ns = sols.size();
  // The answers solutions are judged against: a program run here, or -1 - s for solution s.
  int reference = 0;
  if (err.empty()) err = tk::cli::find_reference(task, sols, sol_flags.answers, reference);
  if (out_file.empty()) out_file = "stress-" + full.name + "-" + std::to_string(base.seed) + ".txt";
  if (err.empty()) err = cannot_write(out_file);
  if (!err.empty()) {
    std::fprintf(stderr, "%s: %s\n", me.c_str(), err.c_str());
    return 3;
  }
  for (int p : which) chosen.push_back(paths[std::size_t(p)]);
  const std::string reference_name = ns == 0 ? "" : reference >= 0 ? task.programs[std::size_t(reference)]
                                                                   : sols[std::size_t(-1 - reference)].name;
  auto verdict_of = [&](const std::string& input) { return tk::restrict_verdict(tk::classify(full, input), which); };
  // Every program's runs, then every solution's when the case is inside the
  // common ground (none otherwise), and all that breaks the verdict or a tag.
  struct Trial {
    std::vector<tk::RunResult> runs;
    std::vector<tk::Judged> judged;
    std::vector<tk::Violation> bad;
  };
  auto trial = [&](const std::string& input, const tk::Verdict& v) {
    Trial t;
    t.runs = tk::run_all(chosen, input, timeout_ms);
    t.bad = tk::check(task, v, t.runs);
    if (ns > 0 && v.status == tk::inside) {
      for (const tk::Solution& s : sols) t.runs.push_back(tk::run_process({s.path}, input, timeout_ms));
      const tk::RunResult& ref = reference >= 0 ? t.runs[std::size_t(reference)] : t.runs[np + std::size_t(-1 - reference)];
      for (std::size_t s = 0; s < ns; ++s)
        t.judged.push_back(tk::judge_solution(task, v, reference >= 0 ? reference : -1, ref, t.runs[np + s]));
      for (tk::Violation& x : solution_violations(sols, t.judged, int(np), reference_name)) t.bad.push_back(x);
    }
    return t;
  };

  // Every option that decides the outcome, for the printed commands.
  const std::string tools = tk::self_dir() + "/";
  std::string judge_opts;
  if (app.get_option("--bin")->count()) judge_opts += " --bin " + tk::shell_quote(bin);
  judge_opts += tk::cli::program_args(subs);
  if (!programs.empty()) judge_opts += " --programs " + tk::shell_quote(programs);
  judge_opts += tk::cli::solution_args(sols);
  if (!sol_flags.answers.empty()) judge_opts += " --answers " + tk::shell_quote(sol_flags.answers);
  judge_opts += " --timeout " + std::to_string(timeout_ms);
  const std::string gen_cmd = tk::shell_quote(tools + tk::tool_name("gen"));
  const std::string sbs_cmd = tk::shell_quote(tools + tk::tool_name("side_by_side"));

  const auto start = clock_type::now();
  const bool tty = isatty(2);
  auto case_options = [&](long long i) {
    tk::GenOptions g = base;
    g.seed = base.seed + (unsigned long long)i;
    g.size = 1 + i % base.size;
    return g;
  };

  // Workers take cases in order; once a violation is known no later case is
  // started, and every earlier one still runs, so the first in case order wins.
  std::mutex m;
  std::condition_variable woke;
  std::atomic<long long> next{0};
  std::atomic<long long> first_bad{count};
  long long held_prefix = 0, by_status[3] = {0, 0, 0};
  // Per solution: the cases it ran on and those that gave its tag's needed outcome.
  std::vector<long long> ran(ns, 0), needed(ns, 0);
  int running = jobs;
  std::set<long long> held_beyond;
  Found found;
  auto work = [&]() {
    for (;;) {
      const long long i = next++;
      if (i >= count || i > first_bad.load()) break;
      const tk::GenOptions g = case_options(i);
      const std::string input = tk::generate(g);
      const tk::Verdict v = verdict_of(input);
      Trial t = trial(input, v);
      std::vector<tk::RunResult>& runs = t.runs;
      std::vector<tk::Violation>& bad = t.bad;
      std::lock_guard<std::mutex> lock(m);
      if (bad.empty()) {
        ++by_status[v.status];
        for (std::size_t s = 0; s < t.judged.size(); ++s) {
          ++ran[s];
          needed[s] += t.judged[s].outcome != tk::Outcome::ok && t.judged[s].outcome == tk::tag_needs(sols[s].tag);
          needed[s] += t.judged[s].outcome != tk::Outcome::ok && sols[s].tag == "fail";
        }
        held_beyond.insert(i);
        while (held_beyond.count(held_prefix)) held_beyond.erase(held_prefix++);
      } else if (i < first_bad.load()) {
        first_bad = i;
        found = {i, g, input, v, std::move(runs), std::move(bad)};
      }
    }
    std::lock_guard<std::mutex> lock(m);
    --running;
    woke.notify_all();
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < jobs; ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::exception&) {
      // Fewer threads than asked: the cases still run, on those there are.
      std::lock_guard<std::mutex> lock(m);
      running -= jobs - t;
      break;
    }
  }
  if (workers.empty()) {
    std::fprintf(stderr, "%s: cannot start a thread to run the cases\n", me.c_str());
    return 3;
  }
  if (int(workers.size()) < jobs)
    std::fprintf(stderr, "%s: %zu of the %d jobs asked could be started; running with %zu\n", me.c_str(),
                 workers.size(), jobs, workers.size());
  bool progress_shown = false;
  {
    std::unique_lock<std::mutex> lock(m);
    while (running > 0) {
      woke.wait_for(lock, std::chrono::seconds(tty ? 1 : 10));
      if (running == 0 || since(start) < (tty ? 1 : 10)) continue;
      std::fprintf(stderr, "%s%s %s: %lld cases, all held so far (of %lld; %.0f s)%s", tty ? "\r" : "", me.c_str(),
                   task.name.c_str(), held_prefix, count, since(start), tty ? "" : "\n");
      progress_shown = true;
    }
  }
  for (std::thread& w : workers) w.join();
  if (tty && progress_shown) std::fprintf(stderr, "\n");

  auto finish = [&](int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: standard output: %s\n", me.c_str(), std::strerror(errno));
      return 3;
    }
    return status;
  };
  if (found.index < 0) {
    std::printf("%s %s: %lld cases, all held (%lld inside, %lld outside; %.1f s)\n", me.c_str(), task.name.c_str(),
                count, by_status[0], by_status[1], since(start));
    bool unmet = false;
    for (std::size_t s = 0; s < ns; ++s) {
      const bool needs = tk::tag_needs(sols[s].tag) != tk::Outcome::ok || sols[s].tag == "fail";
      const bool met = !needs || needed[s] > 0;
      unmet = unmet || !met;
      std::string text = fmt_solution(sols[s], ran[s], needed[s], met, reference_name);
      std::fputs(tk::cli::wrap("  ", text, tk::cli::text_width(), 4).c_str(), stdout);
    }
    return finish(unmet ? 1 : 0);
  }

  const tk::GenOptions& g = found.gen;
  const std::vector<Failure> kinds = failures(found.violations, found.runs);
  const Failure f = kinds[0];
  const std::string before = found.index == 0   ? "the first case"
                             : found.index == 1 ? "case 0 held"
                                                : "cases 0 to " + std::to_string(found.index - 1) + " held";
  std::printf("%s %s: case %lld violates the verdict (%s; %s)\n", me.c_str(), task.name.c_str(), found.index,
              describe(f.kind).c_str(), before.c_str());
  std::printf("  case:    %s %s\n", gen_cmd.c_str(), tk::gen_args(g).c_str());
  const std::size_t width = tk::cli::text_width();
  std::fputs(tk::cli::wrap("  verdict: ", found.verdict.first, width).c_str(), stdout);
  for (const tk::Violation& x : found.violations) std::fputs(tk::cli::wrap("  found:   ", x.text, width).c_str(), stdout);
  std::fflush(stdout);

  // Shrink within the budget: the same kind of violation by the same programs
  // must remain.
  const auto shrink_start = clock_type::now();
  long long runs = 0;
  bool out_of_budget = false;
  std::string smallest = found.input;
  auto last_progress = shrink_start;
  auto progress = [&]() {
    if (since(last_progress) < (tty ? 1 : 10)) return;
    last_progress = clock_type::now();
    std::fprintf(stderr, "%sshrinking: %lld trial runs, now %zu bytes, %lld tokens (%.0f of %d s)%s", tty ? "\r" : "",
                 runs, smallest.size(), tk::count_tokens(smallest), since(shrink_start), shrink_seconds,
                 tty ? "   " : "\n");
  };
  auto still_fails = [&](const std::string& candidate) {
    if (runs >= shrink_runs || since(shrink_start) >= shrink_seconds) {
      out_of_budget = true;
      return false;
    }
    ++runs;
    progress();
    const tk::Verdict cv = verdict_of(candidate);
    if (cv.status == tk::malformed) return false;
    // A solution's failure stays on inputs a solution may be given.
    if (f.programs[0] >= int(np) && cv.status != tk::inside) return false;
    const Trial t = trial(candidate, cv);
    return same_failure(f, failures(t.bad, t.runs));
  };
  tk::GenOptions best = g;
  bool smaller_size = false;
  for (long long k = 1; k < g.size && !smaller_size && !out_of_budget; ++k)
    for (unsigned long long j = 0; j < 8 && !smaller_size && !out_of_budget; ++j) {
      tk::GenOptions h = g;
      h.size = k;
      if (g.seed > UINT64_MAX - j) break;
      h.seed = g.seed + j;
      const std::string candidate = tk::generate(h);
      if (still_fails(candidate)) best = h, smallest = candidate, smaller_size = true;
    }
  while (!out_of_budget) {
    const std::optional<std::string> next_input = tk::shrink_step(task, smallest, still_fails);
    if (!next_input) break;
    smallest = *next_input;
  }
  if (tty && last_progress != shrink_start) std::fprintf(stderr, "\n");

  const tk::Verdict sv = verdict_of(smallest);
  const std::vector<tk::Violation> left = trial(smallest, sv).bad;
  std::printf("shrunk in %lld trial runs, %.1f s%s: %zu bytes, %lld tokens (the case had %zu bytes, %lld tokens)\n",
              runs, since(shrink_start),
              out_of_budget ? (runs >= shrink_runs ? " (stopped at --shrink-runs)" : " (stopped at --shrink-seconds)") : "",
              smallest.size(), tk::count_tokens(smallest), found.input.size(), tk::count_tokens(found.input));
  if (smaller_size) std::printf("  smallest generated size: %s %s\n", gen_cmd.c_str(), tk::gen_args(best).c_str());
  std::fputs(tk::cli::wrap("  verdict: ", sv.first, width).c_str(), stdout);
  for (const tk::Violation& x : left) std::fputs(tk::cli::wrap("  found:   ", x.text, width).c_str(), stdout);

  std::ofstream file(out_file, std::ios::binary);
  file << smallest;
  file.close();
  if (!file) {
    std::printf("not saved: %s could not be written\n", out_file.c_str());
    std::fprintf(stderr, "%s: cannot write %s: %s\n", me.c_str(), out_file.c_str(), std::strerror(errno));
    std::printf("recreate the case: %s %s | %s %s -%s\n", gen_cmd.c_str(), tk::gen_args(g).c_str(), sbs_cmd.c_str(),
                task.name.c_str(), judge_opts.c_str());
    return finish(2);
  }
  std::printf("saved: %s\n", out_file.c_str());
  std::printf("reproduce: %s %s %s%s\n", sbs_cmd.c_str(), task.name.c_str(), tk::shell_quote(out_file).c_str(),
              judge_opts.c_str());
  std::printf("recreate the case: %s %s | %s %s -%s\n", gen_cmd.c_str(), tk::gen_args(g).c_str(), sbs_cmd.c_str(),
              task.name.c_str(), judge_opts.c_str());
  return finish(1);
}
