// pp-stress <task> --count N --seed S --size K: generates inputs, runs every
// program of the task on each and checks them against the validator's
// verdict; the first violation in case order is shrunk and saved, with the
// commands that show it again.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
  if (x.kind != "exit" || x.programs.size() != 1) return x.kind;
  const tk::RunResult& r = runs[std::size_t(x.programs[0])];
  return r.timed_out ? "timeout" : r.signal ? "crash" : "exit";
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
  if (kind == "crash") return "a crash";
  if (kind == "exit") return "a wrong exit";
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Case i (0-based) is the input of `pp-gen <task> --seed S+i --size 1+(i mod K)` with the gen options\n"
      "given (by default --shape mixed --bad 5: a shape drawn per test case, and now and then a point\n"
      "the programs must reject). Every program runs on it and must do what the validator's verdict\n"
      "asks: the same bytes where the programs must agree, the bad-input error where they must reject.\n"
      "Cases run in parallel (-j); the violation reported is the first in case order, whatever -j.\n"
      "It is shrunk (smaller sizes first, then fewer test cases, edges, vertices, queries, elements or\n"
      "cases while the same violation by the same programs remains), saved to --out, and the commands\n"
      "that show it again are printed with every option that decides the outcome.\n"
      "Exit status: 0 every case held, 1 a violation (reproducer saved), 2 a violation whose reproducer\n"
      "could not be written, 3 usage error or a program missing."};
  tk::cli::setup(app, "stress");
  const std::string me = app.get_name();
  tk::GenOptions base;
  base.shape = "mixed";
  base.bad = 5;
  tk::cli::GenFlags flags;
  std::string bin = tk::self_dir(), out_file, programs;
  std::vector<std::string> subs;
  long long count = 100, shrink_runs = 3000;
  int timeout_ms = 10000, shrink_seconds = 60, jobs = available_cores();
  app.add_option("--count", count, "the number of cases (default 100)")->transform(tk::cli::decimal(0, 1000000000));
  tk::cli::add_gen_options(app, base, flags);
  app.add_option("--program", subs, "run PATH in place of the program NAME (NAME=PATH, repeatable)")
      ->allow_extra_args(false)
      ->check(tk::cli::value());
  app.add_option("--programs", programs, "run only these programs (comma-separated names)")->check(tk::cli::value());
  app.add_option("--bin", bin, "where the programs are (default: this tool's own folder)")->check(tk::cli::value());
  app.add_option("--timeout", timeout_ms, "time limit per program run in ms (default 10000)")
      ->transform(tk::cli::decimal(1, 86400000));
  app.add_option("--out", out_file, "where the reproducer goes (default stress-<task>-<seed>.txt)")
      ->check(tk::cli::value());
  app.add_option("--shrink-runs", shrink_runs, "at most this many trial inputs while shrinking (default 3000)")
      ->transform(tk::cli::decimal(0, 100000000));
  app.add_option("--shrink-seconds", shrink_seconds, "at most this long shrinking, in seconds (default 60)")
      ->transform(tk::cli::decimal(0, 86400));
  app.add_option("-j,--jobs", jobs, "cases run at once (default: the cores available)")->transform(tk::cli::decimal(1, 1024));
  app.footer(tk::gen_usage());
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  std::string err = tk::cli::finish_gen_options(app, base, flags);
  const tk::Task& full = *tk::find_task(base.task);
  std::vector<std::string> paths, chosen;
  std::vector<int> which;
  if (err.empty()) err = tk::resolve_programs(full, bin, subs, paths);
  if (err.empty()) err = tk::select_programs(full, programs, which);
  if (out_file.empty()) out_file = "stress-" + full.name + "-" + std::to_string(base.seed) + ".txt";
  if (err.empty()) err = cannot_write(out_file);
  if (!err.empty()) {
    std::fprintf(stderr, "%s: %s\n", me.c_str(), err.c_str());
    return 3;
  }
  const tk::Task task = tk::restrict_task(full, which);
  for (int p : which) chosen.push_back(paths[std::size_t(p)]);
  auto verdict_of = [&](const std::string& input) { return tk::restrict_verdict(tk::classify(full, input), which); };

  // Every option that decides the outcome, for the printed commands.
  const std::string tools = tk::self_dir() + "/";
  std::string judge_opts;
  if (app.get_option("--bin")->count()) judge_opts += " --bin " + tk::shell_quote(bin);
  judge_opts += tk::cli::program_args(subs);
  if (!programs.empty()) judge_opts += " --programs " + tk::shell_quote(programs);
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
      std::vector<tk::RunResult> runs = tk::run_all(chosen, input, timeout_ms);
      std::vector<tk::Violation> bad = tk::check(task, v, runs);
      std::lock_guard<std::mutex> lock(m);
      if (bad.empty()) {
        ++by_status[v.status];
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
  for (int t = 0; t < jobs; ++t) workers.emplace_back(work);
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

  if (found.index < 0) {
    std::printf("%s %s: %lld cases, all held (%lld inside, %lld outside; %.1f s)\n", me.c_str(), task.name.c_str(),
                count, by_status[0], by_status[1], since(start));
    return std::fflush(stdout) == 0 ? 0 : 2;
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
  std::printf("  verdict: %s\n", found.verdict.first.c_str());
  for (const tk::Violation& x : found.violations) std::printf("  found:   %s\n", x.text.c_str());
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
    const std::vector<tk::RunResult> r = tk::run_all(chosen, candidate, timeout_ms);
    return same_failure(f, failures(tk::check(task, cv, r), r));
  };
  tk::GenOptions best = g;
  bool smaller_size = false;
  for (long long k = 1; k < g.size && !smaller_size && !out_of_budget; ++k)
    for (unsigned long long j = 0; j < 8 && !smaller_size && !out_of_budget; ++j) {
      tk::GenOptions h = g;
      h.size = k;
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
  const std::vector<tk::Violation> left = tk::check(task, sv, tk::run_all(chosen, smallest, timeout_ms));
  std::printf("shrunk in %lld trial runs, %.1f s%s: %zu bytes, %lld tokens (the case had %zu bytes, %lld tokens)\n",
              runs, since(shrink_start),
              out_of_budget ? (runs >= shrink_runs ? " (stopped at --shrink-runs)" : " (stopped at --shrink-seconds)") : "",
              smallest.size(), tk::count_tokens(smallest), found.input.size(), tk::count_tokens(found.input));
  if (smaller_size) std::printf("  smallest generated size: %s %s\n", gen_cmd.c_str(), tk::gen_args(best).c_str());
  std::printf("  verdict: %s\n", sv.first.c_str());
  for (const tk::Violation& x : left) std::printf("  found:   %s\n", x.text.c_str());

  std::ofstream file(out_file, std::ios::binary);
  file << smallest;
  file.close();
  if (!file) {
    std::printf("not saved: %s could not be written\n", out_file.c_str());
    std::fprintf(stderr, "%s: cannot write %s: %s\n", me.c_str(), out_file.c_str(), std::strerror(errno));
    std::printf("recreate the case: %s %s | %s %s -%s\n", gen_cmd.c_str(), tk::gen_args(g).c_str(), sbs_cmd.c_str(),
                task.name.c_str(), judge_opts.c_str());
    return 2;
  }
  std::printf("saved: %s\n", out_file.c_str());
  std::printf("reproduce: %s %s %s%s\n", sbs_cmd.c_str(), task.name.c_str(), tk::shell_quote(out_file).c_str(),
              judge_opts.c_str());
  std::printf("recreate the case: %s %s | %s %s -%s\n", gen_cmd.c_str(), tk::gen_args(g).c_str(), sbs_cmd.c_str(),
              task.name.c_str(), judge_opts.c_str());
  return std::fflush(stdout) == 0 ? 1 : 2;
}
