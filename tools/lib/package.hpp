// Where the tools find the files the build writes for each task's problem
// package and the table of inputs its validator rejects; and the task
// exported as a problem package a judge imports: the statement, the
// tests of a test script (samples and secret data, each with its generator
// line), the strict input validator and the accepted programs as one source
// file each, the setter's own solutions filed by the verdict they are meant to
// get, the generators that make the tests again, and problem.yaml with limits
// that fit the accepted programs. The package is built in a work folder beside
// its place (folder.hpp) and renamed into place only once it is whole, after
// every accepted program has answered every test the same way and every
// solution has met its tag.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/lineup.hpp"
#include "tools/lib/status.hpp"
#include "tools/lib/tags.hpp"
#include "tools/lib/toolkit.hpp"

namespace tk {

// The folder of the task's package files: validator.cpp, accepted/<program>.cpp
// for the programs in Task::accepted, invalid_inputs.txt. In the build tree
// it is <bin>/../package/<task>, installed <prefix>/share/<project>/package/<task>
// (with the tools in <prefix>/bin); "" when neither holds the task's
// validator.cpp.
std::string package_dir(const std::string& task);

struct NamedInput {
  std::string name, input;
};

// The rows of a table in the format of <room>/invalid_inputs.txt: lines of a
// name, a tab and the input, with the escapes \n, \r, \t, \\, \{, \} and
// {N*TEXT} for TEXT repeated N times; '#' lines and empty lines are comments.
// Returns "" or what is wrong, naming the line.
std::string parse_invalid_inputs(const std::string& text, std::vector<NamedInput>& rows);
// The table of the task's package (package_dir(task)/invalid_inputs.txt);
// returns "" or why it cannot be had.
std::string invalid_inputs(const std::string& task, std::vector<NamedInput>& rows);

// ---- The package itself

enum class PackageFormat {
  legacy,   // what problemtools' verifyproblem checks, and Kattis and DOMjudge import
  v2025_09  // what BAPCtools' bt checks
};
// "legacy" or "2025-09".
std::string format_name(PackageFormat f);

// A setter's source (a language of language.hpp) and the verdict it is meant
// to get, as every tool reads --solution PATH:TAG (tags.hpp).
using PackageSolution = SolutionArg;
// "SOURCE[:TAG]": parse_solution_arg, the source a regular file in one of the
// languages. Returns "" or a usage error.
std::string parse_package_solution(const std::string& arg, PackageSolution& s);

struct PackageOptions {
  std::string task;
  std::string dir;    // the package folder; its last component is the problem's short name
  std::string tests;  // the test script; "" for the task's own (<room>/package/tests.txt)
  std::vector<PackageSolution> solutions;
  std::string checker;    // an output validator's source; "" for the format's default (tokens)
  std::string statement;  // the setter's statement (LaTeX); "" for the task's own
  PackageFormat format = PackageFormat::legacy;
  // Where the build put the task's validator.cpp, generator.cpp and
  // accepted/<program>.cpp; "" for package_dir(task).
  std::string sources;
  std::string compiler = "g++";
};

// Exit statuses of pp-package, the tools' shared values (status.hpp).
enum PackageStatus {
  package_written = exit_held,
  package_refused = exit_failed,  // a test outside the common ground, programs that disagree, a solution off its tag
  package_failed = exit_not_done,  // the folder, the compiler, a file that cannot be read or written
  package_usage = exit_usage
};

// What one of the setter's solutions got, judged as the package's judge will.
struct SolutionResult {
  PackageSolution solution;
  Outcome first = Outcome::ok;  // its outcome on the first test it was not accepted on
  std::string seen;             // that cell, as the judge words it ("" when accepted on every test)
  std::string where;            // that test, SCRIPT:LINE
  double slowest = 0;           // its slowest CPU time over the tests it ran
  bool task_program = false;    // a program of the task the package files as too slow (Task::too_slow)
  bool left_out = false;        // such a program accepted on every test: not in the package
  bool met = true;              // its outcome is one its tag allows
};

// A solution that breaks one of the format's rules for a time limit: an
// accepted one slower than the limit allows (limit / multiplier), a too-slow
// one that is too slow only inside the margin (under limit × margin).
struct TimeRuleBreak {
  std::string source;
  double seconds = 0;
  bool accepted = true;  // which rule
};

struct PackageReport {
  int status = package_written;
  std::string problem;  // one line when status != 0
  PackageFormat format = PackageFormat::legacy;
  std::vector<std::string> leftovers;  // work folders of killed runs removed
  std::string script;
  std::size_t samples = 0, secret = 0;
  std::vector<std::pair<std::string, double>> accepted;  // each accepted program's slowest CPU time
  std::string slowest_name;  // the run that sets the time limit
  double slowest = 0;
  double rule = 0;           // the format's own multiplier of the slowest accepted run (5 legacy, 2 in 2025-09)
  double multiplier = 0;     // the limit's multiplier as the package writes it
  double time_limit = 0;     // seconds
  double margin = 0;         // a too-slow run's factor over the limit
  long memory_mb = 0, peak_mib = 0;
  std::vector<SolutionResult> solutions;
  std::vector<TimeRuleBreak> rule_breaks;
  bool explanation_dropped = false;  // the task's statement explains a sample the package does not have first
  std::string dir;
  std::size_t files = 0;
  bool replaced = false;
};

// Builds the package; never throws for anything the user can cause. Its
// words are render::package_lines (render.hpp).
PackageReport make_package(const PackageOptions& o);

// The source tree the tool was built from: a task's statement and default
// test script are its room's package/problem.en.tex and package/tests.txt
// (the room is named after the task).
std::string package_text_dir();

// The judges' compile command for one C++ source (BAPCtools' flags).
std::vector<std::string> judge_compile_command(const std::string& compiler, const std::string& source,
                                               const std::string& binary);

}  // namespace tk
