// A test script: the setter's list of tests, one per line.
//
//   gen <task> [gen options]   a test the generator makes (pp-gen's options)
//   file PATH                  a hand-made test, PATH relative to the script's folder
//   run PROG [ARGS...]         the setter's own generator: its standard output is the test
//   sample                     the tests after this line are samples ...
//   secret                     ... until this line: the tests after it are secret again
//
// Blank lines and lines starting with # are skipped; a # later in a line
// starts a comment, and a comment starting with "outside" marks a test meant
// to leave the common ground. Words are separated by blanks (no quoting).
// Outside a comment, @name@ stands for the task's bound `name` (its package
// bound, as the limits header says it), so a script says "--n @sum_n_max@"
// once for every tool that reads it.
//
// Reading the script checks every line and makes no test: a test set can be
// hundreds of MB, so the tests are made one at a time by make_input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace tk::script {

enum class Kind { gen, file, run };
enum class Group { secret, sample };

struct Entry {
  Kind kind = Kind::gen;
  Group group = Group::secret;
  int line = 0;          // 1-based line of the script
  std::string text;      // the line as written, its comment too, without the outer blanks
  bool outside_ok = false;  // its comment starts with "outside"
  GenOptions gen;        // Kind::gen
  std::string path;      // Kind::file: the file; Kind::run: the program, as run
  std::vector<std::string> args;  // Kind::run: the program's arguments
};

struct Script {
  std::string name;  // the script as messages name it: its path, or "standard input"
  std::string dir;   // the folder file and run paths are relative to ("." for standard input)
  std::vector<Entry> entries;
};

// "@name@" in `text` replaced by the task's bound `name` (in LaTeX, with thin
// spaces between groups of three digits, when `latex`: the statement's form);
// returns "" or the first name that is not a bound.
std::string fill_bounds(const Task& task, std::string& text, bool latex);

// "SCRIPT:LINE: what", the form of every message about a line.
std::string at(const Script& s, const Entry& e, const std::string& what);

// Reads the script's text (`path` names it in messages and gives the folder;
// "-" is standard input) for `task`. Returns "" or one message
// "SCRIPT:LINE: problem": an unknown line, gen options the generator refuses,
// a gen line of another task, a run line without a program, an @name@ that
// is no bound of the task. A script without
// a test is an error too.
std::string parse(const Task& task, const std::string& path, const std::string& text, Script& out);
// The same, reading the file first ("cannot read SCRIPT: why" when it cannot).
std::string read(const Task& task, const std::string& path, Script& out);

// A run line's program that gave no test: the run that did not, as it ended.
// render::generator_failure words it.
struct GeneratorFailure {
  std::string program;
  RunResult run;
  int timeout_ms = 0;       // the bound it ran under
  bool second_run = false;  // the first run gave a test, this second one did not
};
// The failure, when a run gave no test: any end but an exit 0.
std::optional<GeneratorFailure> generator_failure(const std::string& program, const RunResult& run, int timeout_ms,
                                                  bool second_run);

struct MakeOptions {
  int timeout_ms = 60000;  // the wall-time bound of each run of a run line's program
};

// Makes the test of one entry into `input`: generates it, reads the file (a
// regular file only: a FIFO or a device is refused, not waited on), or runs
// the program twice and takes its output only when it exits 0 both times
// with the same bytes. Returns "" or one message "SCRIPT:LINE: problem".
std::string make_input(const Script& s, const Entry& e, std::string& input, const MakeOptions& o = {});

// Validates a test as every test is: "" when it may be in the set, else the
// refusal "SCRIPT:LINE: <the validator's first line>", with the hint to mark
// a test outside the common ground that is meant to be. `verdict` is the
// validator's.
std::string validate(const Task& task, const Script& s, const Entry& e, const std::string& input, Verdict& verdict);

// A shell command that prints the same test, to paste: "pp-gen peeling
// --seed 1 ...", "cat PATH", "PROG ARGS", with paths as the tool sees them.
std::string command(const Script& s, const Entry& e);
// The group's name, as scripts and tables write it: "sample", "secret".
std::string group_name(Group g);

}  // namespace tk::script
