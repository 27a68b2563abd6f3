// Inside the runner: what the tool asks of a run's launcher (its plan, on the
// launcher's command line) and what the launcher reports back (a fixed record
// on descriptor 3). tools/lib/launcher.cpp is the launcher's side,
// tools/lib/run.cpp the tool's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tk::launcher {

// The launcher is this same executable started with this first argument.
constexpr const char* mark = "--pp-launch-and-measure";
constexpr int report_fd = 3;

struct Plan {
  long cpu_ms = 0;     // the tree's CPU time; 0: none
  long wall_ms = 0;    // 0: none
  long memory_mb = 0;  // the tree's peak resident memory, sampled; 0: none
  // RLIMIT_STACK of the program; none: as high as the hard limit lets.
  std::optional<long> stack_mb;
  // RLIMIT_AS of each process; none: no cap.
  std::optional<long> address_mb;
};

// The launcher's command line: this executable, the mark, the plan, then the
// program's own argv.
std::vector<std::string> command(const Plan& plan, const std::vector<std::string>& argv);

// Why the launcher stopped the program (none: it ended by itself).
enum Stop : int { stop_none = 0, stop_cpu, stop_wall, stop_memory, stop_request };
// The step before the program's own code that failed.
enum Step : int { step_exec = 0, step_stack = 1 };

// What the launcher sends: first a record with done false once the program
// is forked, then one with done true when it has ended.
struct Report {
  bool done = false;
  bool forked = false;  // the program was forked (pid is its pid)
  int pid = 0;
  int wstatus = 0;
  int exec_errno = 0;  // why the exec (or the step before it) failed; 0: it ran
  Step failed_step = step_exec;
  Stop stop = stop_none;
  long peak_kb = 0;          // the tree's peak resident memory
  long peak_address_kb = 0;  // the program's peak address space, as last sampled
  long long cpu_us = 0;      // the tree's CPU time
};

}  // namespace tk::launcher
