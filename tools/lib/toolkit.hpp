// The cross-check toolkit: which programs of a task must agree on an input
// (classify), inputs to try (generate), judging what the programs print
// against that verdict (check), and smaller inputs for a failing one
// (shrink_step). The line-up and its judge are in lineup.hpp, the runner in
// run.hpp, the tools' workflows in workflows.hpp: the seven command-line tools
// are thin drivers over this library.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/run.hpp"

namespace tk {

// ---- Tasks and their programs

struct Verdict;
struct GenOptions;

// One program of a task, as the tools, the tests and the scripts see it.
struct Program {
  std::string name;
  // A linear-time companion: prints what one of the task's programs prints.
  bool companion = false;
  // Writes and flushes after every answer line, so it can be driven through a pipe.
  bool flushes_each_line = false;
  // Writes each answer once it is decided, so the answers before a bad token
  // or a cut-off input are printed.
  bool answers_as_it_reads = false;
};

// A task option of the generator, given as --name value.
struct GenOption {
  std::string name;
  long long lo = 0, hi = 0;
  std::string help;
};

// What a task's generator takes: its shapes, its own options and the lines
// of --help that explain them.
struct Generator {
  std::vector<std::string> shapes;  // "mixed" and "clean" among them
  std::vector<GenOption> options;
  std::string usage;
  // "" or why the request is refused: a clean input that cannot keep to a
  // program's bound, or more output than the generator writes.
  std::string (*check)(const GenOptions& o) = nullptr;
  // Builds a model from the options and writes it; adds to `lowered` (when
  // given) a line for each option it had to lower to fit the shape.
  std::string (*generate)(const GenOptions& o, std::vector<std::string>* lowered) = nullptr;
};

// One bound of a task's problem package, from the room's limits header:
// "n_max", 200000, "vertices in one test case, at most".
struct Bound {
  std::string name;
  long long value = 0;
  std::string text;
};

// What one valid input reads of one checked range low..high: the least and
// the greatest value met, and whether each end was met. The package's
// validator writes these for the format's check that the tests reach every
// bound ("n" 1..200000, least 3, greatest 200000, the upper end met).
struct BoundRead {
  std::string name;
  long long low = 0, high = 0;
  long long least = 0, greatest = 0;
  bool seen = false, low_met = false, high_met = false;
  void see(long long v) {
    least = seen ? std::min(least, v) : v;
    greatest = seen ? std::max(greatest, v) : v;
    seen = true;
    low_met |= v == low, high_met |= v == high;
  }
};

// The registry: one entry per task holds everything said about it once. A new
// program is a row in `roster` and its rules in the task's classify; a new task
// is one more entry with its model, validator, shrinker and generator.
struct Task {
  std::string name;
  std::vector<Program> roster;  // companions last; a verdict's per-program vectors follow this order
  // Hexagon answers are the characters of one line; the other tasks answer
  // one line per test case or query.
  bool char_rows = false;
  // The strict parser of the task's model: "" or the malformed message.
  std::string (*parse)(const std::string& input) = nullptr;
  // The validator: the parser, then the task's rules over the model.
  Verdict (*classify)(const Task& task, const std::string& input) = nullptr;
  // The shrinker's reductions: offers smaller inputs until one is taken.
  bool (*shrink)(const std::string& input, const std::function<bool(const std::string&)>& offer) = nullptr;
  Generator gen;
  // The names of `roster`, in its order (filled in by tasks()).
  std::vector<std::string> programs;
  // The problem package: its bounds (the room's limits header), the programs
  // it accepts (roster order, companions too: every program whose tables hold
  // the bounds and that answers within them well inside the time limit), those
  // it files as too slow (their answers are right, but they go over the time
  // limit on its largest tests: every program is one or the other), and the
  // package's own rules over a well-formed input: "" when it is laid out
  // exactly as the model's writer writes it, within the bounds and the rules
  // the statement adds to the common ground, else the first point that breaks
  // them ("byte 7 (line 2, column 3): a leading zero").
  std::vector<Bound> bounds;
  std::vector<std::string> accepted, too_slow;
  std::string (*strict)(const std::string& input) = nullptr;
  // Over an input the strict rules accept: every bound they check, with what
  // the input reads of it, in the order of the statement.
  std::vector<BoundRead> (*reads)(const std::string& input) = nullptr;
  // Over such an input: how many answers it asks for (rows of the output;
  // for char_rows, characters of its one line).
  long long (*answers)(const std::string& input) = nullptr;
};

const std::vector<Task>& tasks();
const Task* find_task(const std::string& name);
std::string task_names();  // "peeling, tree_tour, power_array, hexagon"
int program_index(const Task& task, const std::string& program);  // -1 if none
// The index of a program of `task`, for a validator that gives it its rules
// (taken from the task it is given, never from the registry that lists the
// validators); throws std::logic_error when the task has no such program.
int program_slot(const Task& task, const std::string& program);
// What `pp-gen --list` prints for the scripts: one line per program of every
// task, in registry order, "<task>\t<program>\t<program|companion>\t<flush|buffer>".
std::string program_listing();
// What `pp-gen --limits` prints: one line per bound of the rooms' limits
// headers that scripts need, "<room>.<name>\t<value>".
std::string limits_listing();

// ---- Verdicts

enum Status { inside = 0, outside = 1, malformed = 2 };
enum Exit { must_run = 0, must_reject = 1, may_reject = 2 };

// A partition of the task's programs for one answer row: programs with the
// same non-negative label must print the same row; -1 leaves a program free.
using Groups = std::vector<int>;

// Rows from `from` on, up to the next span, follow `groups`.
struct Span {
  long long from;
  Groups groups;
};

struct Verdict {
  int status = inside;
  std::string first, second;  // the one or two lines of the validator
  std::vector<Span> spans;    // sorted by `from`; the first starts at row 0
  std::vector<int> exit;      // per program: Exit
  // Per program that rejects: the most answer rows it may write before its
  // message (the answers decided before the bad token), or -1 for no bound.
  std::vector<long long> max_rows;
  // Per program: the exact standard output, where the validator works it out.
  std::vector<std::optional<std::string>> expect;
};

Verdict classify(const Task& task, const std::string& input);
// The package's verdict: malformed as classify; then the task's strict rules
// (a failure is outside, status 1, "strict: <point>"); then classify's verdict.
Verdict classify_strict(const Task& task, const std::string& input);
const Groups& groups_at(const Verdict& v, long long row);
// The validator's message: `first`, then `second` if any, each with '\n'.
std::string verdict_text(const Verdict& v);

// ---- Generators

struct GenOptions {
  std::string task;
  std::uint64_t seed = 1;
  long long size = 10;
  std::string shape = "clean";  // every program accepts the input and must agree
  long long bad = 0;  // percent of inputs that get one point the programs reject
  // Only inputs the problem package's validator accepts: every count, size
  // and value drawn within the package's bounds and rules (a shape that
  // cannot keep to them is refused).
  bool strict = false;
  // Task options given as --name value (cases, n, m, queries, deletes,
  // outside, radius); -1 when not given.
  std::vector<std::pair<std::string, long long>> extra;
};

// The most tokens one request may write (about 2 GB of text); a larger
// request is refused before anything is drawn.
constexpr long long max_gen_tokens = 200000000;

// Parses the arguments after the task name; returns "" or an error.
std::string parse_gen_args(const std::vector<std::string>& args, GenOptions& o);
std::string gen_usage();
std::string generate(const GenOptions& o);
std::string generate(const GenOptions& o, std::vector<std::string>& lowered);
// The arguments that make `gen` print the same input: "peeling --seed 5 ...".
std::string gen_args(const GenOptions& o);

// ---- Running programs: tools/lib/run.hpp

// ---- Where the programs are (tools/lib/programs.cpp)

// Where each program of the task is: `bin_dir`/<program>, unless substituted
// by a "name=path" entry. Returns "" or an error.
std::string resolve_programs(const Task& task, const std::string& bin_dir,
                             const std::vector<std::string>& substitutes, std::vector<std::string>& paths);

// ---- Some of a task's programs

// The indices of the programs named in a comma-separated list (all for "").
// Returns "" or an error naming the unknown program.
std::string select_programs(const Task& task, const std::string& list, std::vector<int>& which);
// The task and a verdict of it seen through the programs `which` only.
Task restrict_task(const Task& task, const std::vector<int>& which);
Verdict restrict_verdict(const Verdict& v, const std::vector<int>& which);

// ---- The tools' own names: tools/lib/process.hpp

// ---- Judging

// One answer row of each program: a line with its '\n' (a last line without
// one as it stands), or, for char_rows, one character.
std::vector<std::string> split_rows(const Task& task, const std::string& out);

// How runs break a verdict: a program's exit (or its message, its ending),
// two programs that differ where they must agree, or an answer other than
// the exact one the validator works out.
enum class ViolationKind { exit, differ, expect };

struct Violation {
  ViolationKind kind = ViolationKind::exit;
  std::vector<int> programs;   // the programs blamed
  long long row = -1;          // the answer row, when one is concerned
  std::string text;            // one line for the user
};

// Every way the runs break the verdict (empty when all held).
std::vector<Violation> check(const Task& task, const Verdict& v, const std::vector<RunResult>& runs);

// ---- Solutions of one's own: the line-up and its judge are in tools/lib/lineup.hpp

// Whether a solution may be run on an input: every program must accept it.
bool solutions_may_run(const Verdict& full);

// ---- Shrinking

// Offers `try_smaller` inputs smaller than `input` (fewer test cases, edges,
// vertices, queries or elements; larger cuts first), each well-formed in the
// task's grammar, until it returns true; returns that input, or nothing when
// every offer was declined.
std::optional<std::string> shrink_step(const Task& task, const std::string& input,
                                       const std::function<bool(const std::string&)>& try_smaller);

// ---- Small helpers shared by the tools

std::string join_names(const std::vector<std::string>& names);  // "a", "a and b", "a, b and c"
std::string shell_quote(const std::string& s);
long long count_tokens(const std::string& s);  // runs of non-whitespace
// The whole of a file ("-": standard input); false, with the reason in `why`,
// when it cannot be read (a directory, a read error, exhausted memory). An
// interrupt while it waits (a terminal, a pipe, a FIFO) throws Interrupted
// (tools/lib/process.hpp). Defined in tools/lib/read.cpp.
bool read_file(const std::string& path, std::string& out, std::string* why = nullptr);
bool read_stdin(std::string& out, std::string* why = nullptr);
// The task named by args[0] and the input from args[1] (standard input when
// it is absent or "-"), for the tools that take "<task> [file]". On a usage
// error or an unreadable input it writes one line "<tool>: ..." (and `usage`)
// on standard error and returns nullptr. Defined in tools/lib/programs.cpp.
const Task* task_and_input(const char* tool, const std::vector<std::string>& args, const char* usage,
                           std::string& input);

}  // namespace tk
