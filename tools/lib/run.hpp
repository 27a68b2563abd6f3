// Running programs as a judge runs them: the input a regular, seekable file
// on standard input, standard output captured and judged, standard error
// kept aside, the limits of the whole process tree (CPU time, wall clock,
// memory by one of two rules, the stack), everything the run started ended
// with it, and one enum, with one text, for how it ended. The launcher that
// samples the tree is tools/lib/launcher.cpp.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/process.hpp"

namespace tk {

struct Task;

// The most a run may write on standard output unless its Limits or Capture
// say otherwise; a program that writes more is stopped there
// (Ending::output_limit). Standard error is never a limit: it is counted.
constexpr std::size_t max_output_bytes = std::size_t(64) << 20;
// A solution's standard output unless --output-limit says otherwise, in MiB:
// the default of the package format's judges.
constexpr long default_output_limit_mb = 8;
// The most of standard error a run keeps; the rest is counted, not held.
constexpr std::size_t error_keep = std::size_t(1) << 20;

// How a memory limit is held.
enum class MemoryRule {
  // The peak resident memory of the whole tree, sampled, with an address-space
  // backstop far above it (address_backstop_mb): memory reserved and never
  // touched does not count, as with judges that count with cgroups.
  resident,
  // RLIMIT_AS of each process at the limit, as the package format's judges
  // set it: every reservation counts (the stack, a runtime's heap cage), and
  // one the limit refuses fails in the program.
  address_space,
};
std::string memory_rule_name(MemoryRule rule);  // "resident", "address-space"
bool parse_memory_rule(const std::string& word, MemoryRule& rule);

struct Limits {
  long cpu_ms = 0;     // CPU time (user + system) of the whole process tree; 0: none
  long wall_ms = 0;    // wall-clock bound: a run stopped here ended `timeout`; 0: none
  long memory_mb = 0;  // the memory limit, held by memory_rule; 0: none
  // The stack the run gets (RLIMIT_STACK), whatever the caller's shell has:
  // 0 is memory_mb, or as much as the hard limit lets without a memory limit.
  long stack_mb = 0;
  // Under the resident rule, the address-space cap of each process: 0 is the
  // backstop well above the memory limit (address_backstop_mb), none without
  // one; a value here is exact (for the programs' own tests of exhausted
  // memory).
  long address_space_mb = 0;
  long output_mb = 0;  // the most of standard output, in MiB; 0: the Capture's limit
  MemoryRule memory_rule = MemoryRule::resident;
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
// case: "std::bad_alloc", "out of memory", "MemoryError"). A run that exits 0
// under the limit is never memory_limit, however close it came; one that
// fails at 85 % of it without such a message is a runtime error.
//
// A failure with an address-space cap in force (the address-space rule's
// limit, or the resident rule's backstop) is a refused reservation
// (RunResult::reservation_refused) when standard error names memory with the
// peak resident memory below memory_near_percent of the limit, or when the
// program's peak address space came to memory_near_percent of the cap: the
// kernel refuses an mmap or brk past the cap, and the program fails at once
// (std::bad_alloc, MemoryError, a null pointer). The size refused is not
// known (the program only sees the failure), so the text names the cap.
constexpr int memory_near_percent = 90;

// RunResult::status of a process that did not exit by itself.
inline constexpr int not_exited = -1;

struct RunResult {
  std::string out, err;   // standard output (as the Capture says) and the first error_keep bytes of standard error
  int status = not_exited;  // exit status, or not_exited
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
  std::uint64_t err_bytes = 0;  // bytes written on standard error (also those not held in `err`)
  std::uint64_t output_cap = 0;  // the most of standard output the run had
  // The address-space cap of each process of the run, in MiB (0: none), and
  // the program's peak address space as last sampled.
  long address_cap_mb = 0;
  long peak_address_kb = 0;
  MemoryRule memory_rule = MemoryRule::resident;
  // memory_limit because the address-space cap refused a reservation, not a
  // resident figure over the limit.
  bool reservation_refused = false;
};

// One text for how a run ended, for every cell, line and table: "exit 0",
// "exit 1", "signal SEGV", "time limit (CPU 1.52 s)", "timeout (wall 3.0 s)" (the bound),
// "memory limit (412 MiB)", "memory limit: a reservation refused by the
// address-space limit of 512 MiB", "output limit (8 MiB written)", "cannot
// execute ./x: Exec format error (no #! line)", "not run: interrupted".
std::string ending_text(const RunResult& r);
// The enum's own word: "exited", "exit status", "signal", "time limit",
// "timeout", "memory limit", "output limit", "cannot execute", "not run".
std::string ending_name(Ending e);

// Where a run's standard output goes, and where its input comes from.
struct Capture {
  // "": held in RunResult::out, up to the limit. Otherwise a new file of this
  // name (created by the runner, never an existing file, never through a
  // symlink) receives all of it up to the limit, and `out` holds its first
  // `keep` bytes.
  std::string out_file;
  std::size_t keep = std::size_t(1) << 16;
  std::size_t limit = max_output_bytes;
  // "": standard input is a sealed memory file holding `input`. Otherwise
  // this file, opened read-only (a regular file: `input` is not used).
  std::string input_file;
};

// Runs argv (argv[0] a path; no search of PATH) on `input` under `limits`,
// with extra NAME=value environment entries. Standard input is a regular
// file, read-only: seekable, its size in fstat, mappable. Each run has a
// launcher of its own, so runs may go on at once in threads; nothing of the
// calling tool counts as the run's. What the tool holds of the output is
// bounded by the output limit. Memory exhausted in the tool itself (never the
// program's) throws ToolOutOfMemory once the run's tree is ended.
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

// ---- Interrupts, the tool's main and its folder: tools/lib/process.hpp

// Why `path` cannot be run ("" when it is an executable file).
std::string executable_problem(const std::string& path);

}  // namespace tk
