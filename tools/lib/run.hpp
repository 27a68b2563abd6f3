// Running programs as a judge runs them: input on a pipe, output captured,
// the limits of the whole process tree (CPU time, wall clock, peak resident
// memory, the stack), everything the run started ended with it, and one
// enum, with one text, for how it ended.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

struct Task;

// The most a run may write on standard output, and on standard error, unless
// its Capture says otherwise; a program that writes more is stopped there
// (Ending::output_limit).
constexpr std::size_t max_output_bytes = std::size_t(64) << 20;
// The most of standard error a run keeps; the rest is counted, not held.
constexpr std::size_t error_keep = std::size_t(1) << 20;

struct Limits {
  long cpu_ms = 0;     // CPU time (user + system) of the whole process tree; 0: none
  long wall_ms = 0;    // wall-clock bound: a run stopped here ended `timeout`; 0: none
  long memory_mb = 0;  // peak resident memory of the whole tree; 0: none
  // The stack the run gets (RLIMIT_STACK), whatever the caller's shell has:
  // 0 is memory_mb, or unlimited without a memory limit.
  long stack_mb = 0;
  // The address-space cap of each process: 0 is the backstop well above the
  // memory limit (address_backstop_mb), none without one; a value here is
  // exact (for the programs' own tests of exhausted memory).
  long address_space_mb = 0;
};

// The address-space cap of each process of a run under a memory limit of
// `memory_mb` and a stack of `stack_mb`: four times the limit, 32 thread
// stacks of the size the stack limit gives them, and 4 GiB, so that
// reservations never touched (a runtime's heap cage, its threads' stacks, a
// large static array) do not count, while an allocation of everything there
// is still fails before the machine's memory is gone.
// 0 (none) in a build with the address sanitizer.
long address_backstop_mb(long memory_mb, long stack_mb);

enum class Ending {
  exited,          // exit status 0
  exit_status,     // another exit status
  signal,          // killed by a signal it did not get from the runner
  time_limit,      // the tree's CPU time went over Limits::cpu_ms
  timeout,         // stopped at Limits::wall_ms
  memory_limit,    // see memory_limit_rule below
  output_limit,    // wrote more than the capture allows
  cannot_execute,  // the program could not be started (problem says why)
  not_run,         // the runner could not carry the run out (problem says why)
};

// A run is memory_limit when its tree's peak resident memory went over the
// limit (it is stopped there), or when it failed (an exit status other than
// 0, or a signal) with its peak at memory_near_percent of the limit or more,
// or with standard error naming memory (any "memory" or "bad_alloc", in any
// case: "std::bad_alloc", "out of memory", "MemoryError"): an allocation that
// failed near the limit or at the address-space backstop. A run that exits 0 under the limit is never
// memory_limit, however close it came; one that fails at 85 % of it without
// such a message is a runtime error.
constexpr int memory_near_percent = 90;

struct RunResult {
  std::string out, err;   // standard output (as the Capture says) and the first error_keep bytes of standard error
  int status = -1;        // exit status, -1 when the process did not exit by itself
  int signal = 0;         // the signal that ended it, when not the runner's
  bool timed_out = false;      // ending == timeout
  bool output_capped = false;  // ending == output_limit
  double seconds = 0;          // wall time
  long wall_limit_ms = 0;      // the wall bound the run had (0: none)
  double cpu_seconds = 0;      // user + system time of the whole process tree
  long peak_kb = 0;            // peak resident memory of the whole process tree
  Ending ending = Ending::not_run;
  std::string problem;          // for cannot_execute and not_run: one line saying why
  std::uint64_t out_bytes = 0;  // bytes written on standard output (also those not held in `out`)
  std::uint64_t err_bytes = 0;  // bytes written on standard error
};

// One text for how a run ended, for every cell, line and table: "exit 0",
// "exit 1", "signal SEGV", "time limit (CPU 1.52 s)", "timeout (wall 3.0 s)" (the bound),
// "memory limit (412 MiB)", "output limit (64 MiB)", "cannot execute ./x:
// Exec format error (no #! line)", "not run: interrupted".
std::string ending_text(const RunResult& r);
// The enum's own word: "exited", "exit status", "signal", "time limit",
// "timeout", "memory limit", "output limit", "cannot execute", "not run".
std::string ending_name(Ending e);

// Where a run's standard output goes.
struct Capture {
  // "": held in RunResult::out, up to `limit`. Otherwise a new file of this
  // name (created by the runner, never an existing file, never through a
  // symlink) receives all of it up to `limit`, and `out` holds its first
  // `keep` bytes.
  std::string out_file;
  std::size_t keep = std::size_t(1) << 16;
  std::size_t limit = max_output_bytes;
};

// Runs argv (argv[0] a path; no search of PATH) on `input` under `limits`,
// with extra NAME=value environment entries. Each run has a launcher of its
// own, so runs may go on at once in threads; nothing of the calling tool
// counts as the run's. Never throws: exhausted memory in the runner is
// Ending::not_run with problem "out of memory".
RunResult run(const std::vector<std::string>& argv, const std::string& input, const Limits& limits,
              const std::vector<std::string>& env = {}, const Capture& capture = {});

// The former interface, kept for the programs' own tests: a wall bound
// (timeout), memory_mb an exact address-space cap (0: none), no CPU or
// resident-memory limit.
RunResult run_process(const std::vector<std::string>& argv, const std::string& input, int timeout_ms,
                      long memory_mb = 0, const std::vector<std::string>& env = {});
std::vector<RunResult> run_all(const std::vector<std::string>& paths, const std::string& input, int timeout_ms);

// Starts argv with its standard streams on pipes (`in` to write, `out` and
// `err` to read), in a process group of its own, with extra NAME=value
// environment entries; returns the pid, or -1. For interactive tests: no
// limits, no measure.
pid_t start_process(const std::vector<std::string>& argv, int& in, int& out, int& err,
                    const std::vector<std::string>& env = {});

// ---- Interrupts

// SIGINT, SIGTERM and SIGHUP: the first stops every run going on (its
// launcher ends the whole tree) and marks the tool interrupted; runs started
// after it end not_run at once. A second one exits at once with the status.
void install_interrupt_handlers();
bool interrupted();
int interrupt_status();  // 130, 143 or 129 after SIGINT, SIGTERM or SIGHUP; 0 before

// What a tool's main needs in one call: installs the interrupt handlers, runs
// `body`, and returns its status, or, after an interrupt, one line
// "<tool>: interrupted" on standard error and interrupt_status(); a
// std::bad_alloc escaping `body` is one line "<tool>: out of memory" and
// `oom_status`.
int guarded_main(const char* tool, int oom_status, const std::function<int()>& body);

// ---- Where the programs are

// The folder this executable lives in (the build's bin folder).
std::string self_dir();
// Why `path` cannot be run ("" when it is an executable file).
std::string executable_problem(const std::string& path);

// Where each program of the task is: `bin_dir`/<program>, unless substituted
// by a "name=path" entry. Returns "" or an error.
std::string resolve_programs(const Task& task, const std::string& bin_dir,
                             const std::vector<std::string>& substitutes, std::vector<std::string>& paths);

}  // namespace tk
