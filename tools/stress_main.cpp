// stress <task> --count N --seed S --size K: generates inputs, runs every
// program of the task on each and checks them against the validator's verdict;
// on the first violation shrinks the input and saves the smallest reproducer.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace {

const char* usage =
    "stress <task> --count N --seed S --size K [gen options] [--program NAME=PATH]...\n"
    "       [--bin DIR] [--timeout MS] [--out FILE] [--shrink-runs R]\n"
    "  Case i (0-based) is the input of `gen <task> --seed S+i --size 1+(i mod K)` with the\n"
    "  gen options given (--shape, --bad and the task's own; default --shape mixed --bad 5).\n"
    "  Every program runs on it and must do what the validator's verdict asks: the same bytes\n"
    "  where the programs must agree, the bad-input error where they must reject.\n"
    "  On the first violation the input is shrunk (smaller sizes first, then fewer test cases,\n"
    "  edges, vertices, queries, elements or cases while the violation remains), saved to FILE\n"
    "  (default stress-<task>-<seed>.txt) and the commands that recreate it are printed.\n"
    "  --program NAME=PATH  run PATH in place of the program NAME (to plant a fault)\n"
    "  --bin DIR            where the programs are (default: this tool's own folder)\n"
    "  --timeout MS         time limit per program run (default 10000)\n"
    "  --shrink-runs R      at most R trial inputs while shrinking (default 3000)\n"
    "  Exit status: 0 every case held, 1 a violation (reproducer saved), 3 usage error.\n";

struct Failure {
  std::string kind;
  std::vector<int> programs;
};

bool same_failure(const Failure& f, const std::vector<tk::Violation>& found) {
  for (const tk::Violation& v : found) {
    std::vector<int> a = v.programs, b = f.programs;
    std::sort(a.begin(), a.end()), std::sort(b.begin(), b.end());
    if (v.kind == f.kind && a == b) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc), gen_args, subs;
  std::string bin = tk::self_dir(), out_file;
  long long count = 100, size = 10, shrink_runs = 3000;
  unsigned long long seed = 1;
  int timeout_ms = 10000;
  bool shape_given = false, bad_given = false;
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf("%s  tasks: %s\n", usage, tk::task_names().c_str());
    return args.empty() ? 3 : 0;
  }
  gen_args.push_back(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s  tasks: %s\n", usage, tk::task_names().c_str());
      return 0;
    }
    if (a.rfind("--", 0) != 0 || i + 1 >= args.size()) {
      std::fprintf(stderr, "stress: unexpected argument %s\n%s", a.c_str(), usage);
      return 3;
    }
    const std::string v = args[++i];
    char* end = nullptr;
    if (a == "--count") count = std::strtoll(v.c_str(), &end, 10);
    else if (a == "--size") size = std::strtoll(v.c_str(), &end, 10);
    else if (a == "--seed") seed = std::strtoull(v.c_str(), &end, 0);
    else if (a == "--timeout") timeout_ms = int(std::strtol(v.c_str(), &end, 10));
    else if (a == "--shrink-runs") shrink_runs = std::strtoll(v.c_str(), &end, 10);
    else if (a == "--program") subs.push_back(v);
    else if (a == "--bin") bin = v;
    else if (a == "--out") out_file = v;
    else {
      shape_given = shape_given || a == "--shape";
      bad_given = bad_given || a == "--bad";
      gen_args.push_back(a), gen_args.push_back(v);
    }
    if (end && (*end != 0 || v.empty())) {
      std::fprintf(stderr, "stress: %s needs a number\n", a.c_str());
      return 3;
    }
  }
  if (count < 0 || size < 1 || timeout_ms < 1) {
    std::fprintf(stderr, "stress: --count must be >= 0, --size and --timeout >= 1\n");
    return 3;
  }
  if (!shape_given) gen_args.push_back("--shape"), gen_args.push_back("mixed");
  if (!bad_given) gen_args.push_back("--bad"), gen_args.push_back("5");
  tk::GenOptions base;
  const std::string gerr = tk::parse_gen_args(gen_args, base);
  if (!gerr.empty()) {
    std::fprintf(stderr, "stress: %s\n", gerr.c_str());
    return 3;
  }
  const tk::Task& task = *tk::find_task(base.task);
  std::vector<std::string> paths;
  const std::string missing = tk::resolve_programs(task, bin, subs, paths);
  if (!missing.empty()) {
    std::fprintf(stderr, "stress: %s\n", missing.c_str());
    return 3;
  }
  if (out_file.empty()) out_file = "stress-" + task.name + "-" + std::to_string(seed) + ".txt";
  const std::string tool_dir = tk::self_dir();
  std::string subst;
  for (const std::string& s : subs) subst += " --program " + tk::shell_quote(s);

  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  auto last = start;
  const bool tty = isatty(2);
  long long by_status[3] = {0, 0, 0};
  for (long long i = 0; i < count; ++i) {
    tk::GenOptions g = base;
    g.seed = seed + (unsigned long long)i;
    g.size = 1 + i % size;
    const std::string input = tk::generate(g);
    const tk::Verdict v = tk::classify(task, input);
    ++by_status[v.status];
    const std::vector<tk::Violation> found = tk::check(task, v, tk::run_all(paths, input, timeout_ms));
    const auto now = clock::now();
    if (now - last > std::chrono::seconds(tty ? 1 : 10)) {
      last = now;
      std::fprintf(stderr, "%sstress %s: %lld of %lld cases held (%.0f s)%s", tty ? "\r" : "", task.name.c_str(), i,
                   count, std::chrono::duration<double>(now - start).count(), tty ? "" : "\n");
    }
    if (found.empty()) continue;
    if (tty) std::fprintf(stderr, "\n");

    std::printf("stress %s: case %lld violates the verdict\n", task.name.c_str(), i);
    std::printf("  case:    %s/gen %s\n", tool_dir.c_str(), tk::gen_args(g).c_str());
    std::printf("  verdict: %s\n", v.first.c_str());
    for (const tk::Violation& x : found) std::printf("  found:   %s\n", x.text.c_str());
    std::fflush(stdout);

    // Shrink: the same kind of violation by the same programs must remain.
    const Failure f{found[0].kind, found[0].programs};
    long long runs = 0;
    auto still_fails = [&](const std::string& candidate) {
      if (runs >= shrink_runs) return false;
      ++runs;
      const tk::Verdict cv = tk::classify(task, candidate);
      if (cv.status == tk::malformed) return false;
      return same_failure(f, tk::check(task, cv, tk::run_all(paths, candidate, timeout_ms)));
    };
    tk::GenOptions best = g;
    std::string smallest = input;
    bool smaller_size = false;
    for (long long k = 1; k < g.size && !smaller_size && runs < shrink_runs; ++k)
      for (unsigned long long j = 0; j < 8 && !smaller_size; ++j) {
        tk::GenOptions h = g;
        h.size = k;
        h.seed = g.seed + j;
        const std::string candidate = tk::generate(h);
        if (still_fails(candidate)) best = h, smallest = candidate, smaller_size = true;
      }
    for (;;) {
      const std::optional<std::string> next = tk::shrink_step(task, smallest, still_fails);
      if (!next) break;
      smallest = *next;
    }
    std::ofstream(out_file, std::ios::binary) << smallest;
    const tk::Verdict sv = tk::classify(task, smallest);
    const std::vector<tk::Violation> left = tk::check(task, sv, tk::run_all(paths, smallest, timeout_ms));
    std::printf("shrunk in %lld trial runs: %zu bytes, %lld tokens (the case had %zu bytes, %lld tokens)\n", runs,
                smallest.size(), tk::count_tokens(smallest), input.size(), tk::count_tokens(input));
    if (smaller_size) std::printf("  smallest generated size: %s/gen %s\n", tool_dir.c_str(), tk::gen_args(best).c_str());
    std::printf("  verdict: %s\n", sv.first.c_str());
    for (const tk::Violation& x : left) std::printf("  found:   %s\n", x.text.c_str());
    std::printf("saved: %s\n", out_file.c_str());
    std::printf("reproduce: %s/side_by_side %s %s%s\n", tool_dir.c_str(), task.name.c_str(),
                tk::shell_quote(out_file).c_str(), subst.c_str());
    std::printf("recreate the case: %s/gen %s | %s/side_by_side %s%s\n", tool_dir.c_str(), tk::gen_args(g).c_str(),
                tool_dir.c_str(), task.name.c_str(), subst.c_str());
    return 1;
  }
  if (tty && count > 0 && last != start) std::fprintf(stderr, "\n");
  std::printf("stress %s: all %lld cases held (%lld inside, %lld outside; %.1f s)\n", task.name.c_str(), count,
              by_status[0], by_status[1], std::chrono::duration<double>(clock::now() - start).count());
  return 0;
}
