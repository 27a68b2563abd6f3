// The strength of a test set, measured: plausible wrong programs made from an
// accepted program's single-file source (tools/lib/mutate.hpp), compiled in
// parallel through a cache, each judged on the tests of a test script as a
// judge judges a submission (token by token against the reference's answers,
// under a time and memory limit, up to its first test that is not accepted).
// A mutant every test accepts is then stressed against the reference on
// generated inputs inside the package's bounds: one told apart is shrunk and
// its input written as a test to add; one never told apart is likely
// equivalent to the program it was made from.
//
// measure() does the work and returns typed results; render::strength_text()
// and render::strength_figure() (strength_words.cpp) make its words.
// pp-strength is a thin driver over them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/lineup.hpp"
#include "tools/lib/mutate.hpp"
#include "tools/lib/status.hpp"
#include "tools/lib/toolkit.hpp"

namespace tk::strength {

// Exit statuses of pp-strength, in the tools' shared meanings (status.hpp).
enum StrengthStatus {
  measured = exit_held,         // every mutant the tests accept was never told apart from the reference
  tests_missing = exit_failed,  // a mutant the tests accept was told apart: a test to add
  failed = exit_not_done,       // the compiler, the cache, the reference, a test or a file to write
  usage = exit_usage
};

struct Options {
  std::string task;
  std::string script;    // the test script; "" for the task's own (<room>/package/tests.txt)
  std::string solution;  // a C++ source to mutate; "" for an accepted program of the package
  std::string program;   // the accepted program to mutate; "" for the fastest on the script's tests
  std::string sources;   // the package's files (validator.cpp, accepted/); "" for package_dir(task)
  std::string bin;       // the task's programs, the reference; "" for the tools' own folder
  std::string cache;     // compiled mutants; "" for $XDG_CACHE_HOME/pp-strength (~/.cache/pp-strength)
  std::string add_to;    // where the tests to add are written; "" writes none
  std::string compiler = "g++";
  int jobs = 1;
  long long max_mutants = 0;  // 0: every mutant; else this many, spread evenly over the source
  double seconds = 60;        // the stress budget for the survivors; 0: no stress
  double shrink_seconds = 10;  // per survivor told apart
  long long size = 30;        // stress case i: size 1 + i mod size
  std::uint64_t seed = 1;     // stress case i: seed + i
  long time_limit_ms = 0;     // a mutant's CPU limit per test; 0: the package's rule (slowest accepted × 2, at least 1 s)
  long memory_limit_mb = default_memory_limit_mb;
  // Lines about long work, at most one per progress_every seconds.
  std::function<void(const std::string&)> progress;
  double progress_every = 10;
};

enum class Status {
  killed,             // a test of the script rejects it
  told_apart,         // every test accepts it; a generated input inside the bounds tells it apart
  likely_equivalent,  // every test accepts it and the stress never told it apart
  survived,           // every test accepts it; not stressed (no budget, or the budget ran out first)
  not_compiled,       // the compiler refused it
};
std::string status_name(Status s);  // "killed", "told apart", "likely equivalent", "survived", "not compiled"

struct MutantResult {
  mutate::Mutant mutant;
  Status status = Status::survived;
  mutate::Origin origin;      // the project's file and line it is in, when known
  int test = -1;              // killed: the index into Result::tests of the first test that rejects it
  Outcome outcome = Outcome::ok;  // killed or told apart: what it got there
  std::string compile_error;  // not_compiled: the compiler's first line
  int added = -1;             // told apart: the index into Result::added of its test
};

struct TestInfo {
  std::string where;  // "tests.txt:12"
  std::string line;   // the script's line
  bool used = true;   // inside the common ground (a package's test); false: left out
  long long kills = 0;
};

struct AddedTest {
  std::string path;       // the file written ("" when none was: no --add-to, or it failed)
  std::string file_line;  // "file strength-peeling-01.in", relative to the script's folder when it is below it
  std::string input;      // the shrunk input
  std::string gen;        // the generator's arguments of the case it was shrunk from
  std::vector<std::size_t> mutants;  // indices into Result::mutants
};

struct Result {
  int status = measured;
  std::string error;        // one line when status is failed or usage
  std::string task, script, source, program;  // program: the accepted program mutated, "" for a --solution
  std::string reference;    // the program whose answers are the reference
  long time_limit_ms = 0;
  std::vector<TestInfo> tests;
  std::size_t total_mutants = 0;  // before the --max-mutants sample
  std::vector<MutantResult> mutants;
  std::vector<AddedTest> added;
  long long cached = 0;           // compiles the cache saved
  long long stress_cases = 0, stress_refused = 0;  // drawn inputs tried; refused by the strict validator
  bool strict_generator = false;  // the stress draws with GenOptions::strict (pp-gen --strict)
  double seconds = 0;
  bool interrupted = false;

  long long count(Status s) const;
  // killed / (compiled - likely equivalent), in percent; 100 when nothing counts.
  double figure() const;
};

// Measures; never throws for anything the user can cause.
Result measure(const Options& o);

// Where compiled mutants are kept by default.
std::string default_cache_dir();

}  // namespace tk::strength
