// The line-up and its judge: which executables run on an input (the task's
// programs, stand-ins in their place, the setter's own solutions), under which
// limits (lineup.cpp), and one judging of their runs on that input
// (judgement.cpp); the tags are in tags.hpp, the comparison in compare.hpp,
// the checker protocol in checker.hpp. Every tool that runs
// programs (pp-side_by_side, pp-stress, pp-invocations, pp-package) makes its
// line-up with make_lineup and judges each input with judge_input, so that a
// flag, a tag, an ending and a verdict mean the same in all of them.
#pragma once

#include <string>
#include <vector>

#include <optional>

#include "tools/lib/checker.hpp"
#include "tools/lib/compare.hpp"
#include "tools/lib/tags.hpp"
#include "tools/lib/toolkit.hpp"

namespace tk {

// ---- The line-up (lineup.cpp)

// An entry's index where there is none: no program role for a solution, no
// --answers, no reference that finished.
constexpr int no_entry = -1;

// What the tools' flags ask for, as given.
struct LineUpRequest {
  std::string bin;                     // where the task's programs are
  std::vector<std::string> programs;   // --program NAME=PATH: PATH runs in the place of NAME
  std::string only;                    // --programs a,b ("" all)
  std::vector<std::string> solutions;  // --solution PATH[:TAG]
  std::string answers;                 // --answers NAME ("": the default reference, per input)
};

struct Entry {
  enum Kind { program, stand_in, solution };
  Kind kind = program;
  std::string name;  // a program's name; "NAME (PATH)" for a stand-in; a solution's file name (its path on a clash)
  std::string path;
  int role = no_entry;  // the program it is or stands in for, an index into LineUp::task.programs; no_entry for a solution
  Tag tag = Tag::ok;
};

struct LineUp {
  const Task* full = nullptr;  // the task as the registry holds it
  Task task;                   // the task seen through the programs run
  std::vector<int> which;      // the programs run, as indices into full->programs
  // One entry per program run, in the registry's order (a stand-in in its
  // program's place), then one per solution.
  std::vector<Entry> entries;
  std::size_t programs = 0;  // the entries that are programs or stand-ins: the first ones
  int answers = no_entry;    // the entry --answers names; no_entry: the default reference of each input
  LineUpRequest request;     // as given, for the printed commands
};

// Makes the line-up; returns "" or a usage error naming the flag. A
// --program must name a program that runs, --answers a program that runs or
// a solution.
std::string make_lineup(const Task& task, const LineUpRequest& request, LineUp& out);
// The command that runs an entry: a solution in an interpreted language (by
// the language table: a .py under pypy3) under its interpreter, anything else
// as it is.
std::vector<std::string> entry_command(const Entry& e);
// " --bin DIR --program 'N=P' --programs a,b --solution 'P:TAG' --answers N"
// (each when given) for the commands the tools print.
std::string lineup_args(const LineUp& lineup);

// ---- Limits (lineup.cpp)

// The defaults, said once for every tool, its --help and docs/tools.md.
constexpr long default_time_limit_ms = 10000;  // CPU
constexpr long default_memory_limit_mb = 1024;
constexpr long default_timeout_ms = 60000;  // wall, for the task's programs and stand-ins
// A solution's wall bound: this many times its CPU limit, plus a second.
constexpr long wall_factor = 2;

struct JudgeOptions {
  long time_limit_ms = default_time_limit_ms;     // a solution's CPU time
  long memory_limit_mb = default_memory_limit_mb;  // a solution's peak resident memory; 0: none
  long stack_limit_mb = 0;                         // a solution's stack; 0: the memory limit
  long output_limit_mb = default_output_limit_mb;  // a solution's standard output
  MemoryRule memory_rule = MemoryRule::resident;   // how a solution's memory limit is held
  long timeout_ms = default_timeout_ms;            // the wall bound of the task's programs and stand-ins
  Compare compare = Compare::tokens;
  std::string checker;  // for Compare::checker: run as `checker input answer feedback_dir < output`
};

// The limits a solution runs under, and those of the task's programs (and
// stand-ins), which are references: the wall bound only.
Limits solution_limits(const JudgeOptions& o);
Limits program_limits(const JudgeOptions& o);
// "time limit 1000 ms of CPU, memory limit 256 MiB, stack 256 MiB for solutions; programs: wall 60000 ms"
std::string limits_text(const JudgeOptions& o, bool with_solutions);

// ---- Judging one input (judgement.cpp)

// How a program's run was judged by the verdict.
enum class Mark {
  none,                // a solution's cell: see its outcome
  agrees,              // the reference's answers, byte for byte
  allowed_difference,  // differs from the reference only where the verdict lets it
  wrong,               // differs where it must agree
  wrong_bad_input,     // rejected the input where it must not, or wrote wrong rows before rejecting
  bad_input,           // rejected the input (exit 1) as the verdict lets it
  ended,               // another ending: a signal, a time-out, a limit
};

// Why a solution's run was not judged.
enum class NotJudged {
  no,              // it was judged
  not_run,         // a program must reject the input, so no solution runs
  no_reference,    // no reference finished (Judgement::asked says which failed)
  reference_free,  // the reference is free on `free_row` and no program bound there finished
};

struct Cell {
  bool ran = false;
  RunResult run;  // its output cut to a short prefix once the input is judged (trim)
  bool bad = false;               // a program or stand-in that broke the verdict
  Mark mark = Mark::none;         // a program's or stand-in's
  Outcome outcome = Outcome::ok;  // a solution's
  long long row = -1;             // a solution's first wrong answer row (0-based)
  bool is_reference = false;      // a solution named by --answers: held to its limits only
  NotJudged not_judged = NotJudged::no;
  long long free_row = -1;        // NotJudged::reference_free: the row (0-based)
  // Accepted token by token, with bytes that differ from a program's that
  // printed the same tokens: how (none of them when identical).
  bool cr = false, no_newline = false, other_spacing = false;
  // Compare::checker: what the checker said, its first judgemessage line, its run.
  std::optional<CheckerStatus> checker;
  std::string checker_message;
  RunResult checker_run;
  // The cell's words, made from the fields above by render::cell_text once
  // the input is judged: "agrees", "wrong answer (answer 3)", "signal SEGV",
  // "not judged: the reference tree_tour_rebuild ran into its timeout (wall 60.0 s)", ...
  std::string text;
};

struct Judgement {
  Verdict verdict;                   // seen through the programs run
  Verdict full_verdict;              // of the whole task
  bool solutions_run = false;        // every program of the task accepts the input
  std::vector<Cell> cells;           // one per entry of the line-up
  std::vector<Violation> violations;  // the programs' and stand-ins' breaks of the verdict (Violation::programs: entry indices)
  int reference = no_entry;          // the entry whose answers are the input's answers; no_entry: none finished
  int asked = no_entry;              // the reference asked, when it gave no answers (no_entry: it did, or none was)
  // Its words, by render::reference_note: "" for the one asked, "the reference
  // tree_tour_rebuild ran into its timeout (wall 60.0 s), so tree_tour_incremental answers" ...
  std::string reference_note;
};

// Runs every entry of the line-up on `input` (solutions only where every
// program accepts it) and judges the runs: the programs by the verdict, the
// solutions against the reference's answers. `verdict` is the full task's
// verdict of the input (classify), when the caller has it.
Judgement judge_input(const LineUp& lineup, const std::string& input, const Verdict& verdict, const JudgeOptions& o);
Judgement judge_input(const LineUp& lineup, const std::string& input, const JudgeOptions& o);
// Whether a solution's outcome breaks its tag on this input.
bool solution_breaks_tag(const LineUp& lineup, const Judgement& j, std::size_t entry);
// Keeps of every run's output only what a table shows (`keep` bytes).
void trim(Judgement& j, std::size_t keep = 4096);

// The entry that answers `input` by default: a program the verdict holds to
// run on it (the companion where one of the task's own programs must reject
// it for its bound and the companion runs), or no_entry.
int default_reference(const LineUp& lineup, const Verdict& restricted);

}  // namespace tk
