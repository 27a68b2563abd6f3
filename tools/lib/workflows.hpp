// The tools' workflows: one input side by side, a stress run, and a test set
// with its invocation table. Each takes a line-up and its options and returns
// a report: what the tool prints on standard output, the one line it prints
// on standard error when it fails as a tool, and its exit status. A tool's
// main declares its options, calls its workflow and prints the report, so the
// workflows are tested in-process.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/lib/lineup.hpp"
#include "tools/lib/shrink.hpp"
#include "tools/lib/status.hpp"
#include "tools/lib/toolkit.hpp"

namespace tk {

struct Report {
  std::string out;    // standard output
  std::string error;  // "" or one line for standard error, without the tool's name
  int status = 0;
};

// ---- One input side by side

struct SideBySideOptions {
  JudgeOptions judge;
  bool all = false;  // every row, not only the differing ones of a long output
  std::size_t width = 80;
};

struct SideBySideReport : Report {
  Judgement judgement;          // every cell's Ending, Outcome, times and memory (outputs trimmed)
  std::vector<bool> tags_met;   // per solution, when the solutions ran
};

// Status: 0 every difference allowed and every solution's tag met on this
// input, 1 not, 2 the input is malformed (nothing judged).
SideBySideReport side_by_side(const LineUp& lineup, const std::string& input, const SideBySideOptions& o);

// ---- Stress

struct StressOptions {
  JudgeOptions judge;
  std::string judge_args;  // the judging options as the printed commands give them (cli::judge_args)
  GenOptions base;         // case i: seed base.seed + i, size 1 + i mod base.size
  long long count = 100;
  int jobs = 1;
  long long shrink_runs = 3000;
  double shrink_seconds = 60;
  std::string out_file;      // where the reproducer goes
  bool out_given = false;    // named by --out (replaced, and said so) rather than the default (a new name)
  std::string tools_dir;     // the folder of pp-gen and pp-side_by_side, for the printed commands
  std::size_t width = 80;
  // Progress lines for standard error, at most one per `progress_every`
  // seconds (never when the run takes less).
  std::function<void(const std::string&)> progress;
  double progress_every = 10;
};

// What went wrong on a case and for whom. A time-out, a crash and a wrong
// exit status are kept apart, so that a shrunk time-out is still a time-out.
enum class FailureKind {
  differ,          // two programs differ where they must agree
  expect,          // an answer other than the one the validator works out
  exit,            // a program's exit status or message
  timeout,         // a program's time-out
  output,          // a program's output limit
  crash,           // a program killed by a signal
  memory,          // a program's memory limit
  cannot_execute,  // an entry that could not be started: the setter's problem, never shrunk
  solution,        // a solution's outcome that its tag does not allow
};

struct StressFailure {
  FailureKind kind = FailureKind::differ;
  Outcome outcome = Outcome::ok;  // for FailureKind::solution
  std::vector<int> entries;       // the entries blamed, sorted
  bool operator==(const StressFailure& o) const = default;
  // A failure of time: judged again only with a margin over the limit.
  bool timing() const { return kind == FailureKind::timeout || (kind == FailureKind::solution && outcome == Outcome::time); }
};

// The first failing case in case order.
struct StressFound {
  long long index = -1;
  GenOptions gen;
  std::string input;
  Judgement judgement;  // trimmed
  StressFailure failure;
};

// How the failing case shrank.
struct StressShrunk {
  ShrinkReport shrink;        // its input is the smallest that still fails
  bool smaller_size = false;  // a smaller generated size fails too: `smallest_gen`
  GenOptions smallest_gen;
  Judgement judgement;        // the smallest input judged again under the limits asked
  // A timing failure: the time the blamed entry took on the smallest input
  // (CPU for a solution, wall for a program), measured under a limit of
  // margin x the one asked, and that limit in ms.
  double took_seconds = 0;
  long limit_ms = 0;
};

// A failure is kept while shrinking only when it goes over this many times
// the limit, on two runs.
constexpr double timing_margin = 1.5;

struct StressReport : Report {
  long long held = 0, inside = 0, outside = 0;
  long long failed_case = -1;  // the first case that broke the verdict or a tag
  double seconds = 0;          // the cases' time
  std::vector<long long> ran, needed;  // per solution: the cases it was judged on, those where it got what its tag waits for
  std::vector<bool> tags_met;  // per solution
  std::optional<StressFound> found;
  std::optional<StressShrunk> shrunk;
  std::string saved;           // the reproducer's file, when saved
  bool replaced = false;       // it replaced a file of that name
  std::string save_problem;    // why it could not be saved
  bool interrupted = false;    // stopped by a signal after `held` cases held in order
};

// Status: 0 every case held and every tag met, 1 a violation (reproducer
// saved) or a tag not met, 2 a violation whose reproducer could not be saved,
// 3 an entry that cannot be executed (nothing shrunk or saved), a thread that
// cannot start or the tool out of memory.
StressReport stress(const LineUp& lineup, const StressOptions& o);
// "" when the reproducer can go to --out: nothing there or a regular file,
// and none of the programs, solutions or checker the run runs. Checked
// before any case runs (the default name is never a clash: a free name is
// taken).
std::string stress_target_problem(const LineUp& lineup, const StressOptions& o);

// ---- A test set and its invocation table

struct InvocationsOptions {
  JudgeOptions judge;
  std::string script;    // the test script's path ("-": standard input)
  std::string text;      // its text
  std::string dir;       // the folder of the test set
  std::string markdown;  // where the markdown table goes ("": DIR/invocations.md)
  std::size_t width = 80;
};

struct InvocationsReport : Report {
  std::vector<std::string> tests;                   // "01", "02", ...
  std::vector<int> statuses;                        // per test: the validator's (inside, outside)
  std::vector<std::vector<Cell>> judged;            // per test, per entry: the judged run (its output cut short)
  std::vector<std::vector<std::string>> cells;      // per test, per entry: the verdict text
  std::vector<std::string> references;              // per test: the entry that answered it
  std::vector<std::string> notes;                   // "test 02: the reference ... so ... answers"
  std::vector<bool> programs_kept;                  // per program: the verdict's rules kept on every test
  std::vector<bool> tags_met;                       // per solution
  std::vector<std::string> removed;                 // files of an earlier set removed from DIR
  std::string markdown;                             // where the markdown table was written
};

// The name of the markdown table in DIR, one of the set's files.
inline const std::string invocations_md = "invocations.md";

// Status: 0 every program as the verdict asks and every solution's tag met,
// 1 not, 2 the test set refused, no reference answers for a test, or a file
// not written (the earlier set then stays whole), 3 the script or a
// hand-made test unreadable, a line that is not a test line, or a --markdown that cannot be written or
// names a file the run reads or runs (checked before anything is written).
InvocationsReport invocations(const LineUp& lineup, const InvocationsOptions& o);

// ---- Shared wording (render.cpp)

// "1 test", "3 tests".
std::string count_of(long long n, const std::string& noun);
// A cell's bytes as shown: "\r", "\t" and other control characters visible,
// "(no newline)" after a last line without one.
std::string visible(const std::string& row, bool char_rows);

}  // namespace tk
