// pp-strength's words: the figure, the tests to add, the likely equivalent
// and surviving mutants, then every mutant with what became of it.
#include <sstream>

#include "tools/lib/cli.hpp"
#include "tools/lib/folder.hpp"
#include "tools/lib/mutate.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/strength.hpp"
#include "tools/lib/tags.hpp"
#include "tools/lib/workflows.hpp"
#include "tools/model/reader.hpp"

namespace tk::render {

using folder::base_name;
using strength::AddedTest;
using strength::MutantResult;
using strength::Result;
using strength::Status;
using strength::status_name;
using strength::TestInfo;

// The denominator leaves out mutants that never compiled and those likely equivalent; told apart
// and unstressed ones stay in it as misses. With 50 mutants, 40 killed, 3 likely equivalent and 2
// not compiled, it reads "40 of 45 mutants". The percentage comes from Result::figure(), so a
// change to what counts here must be made there too.
std::string strength_figure(const Result& r) {
  const long long counted =
      (long long)r.mutants.size() - r.count(Status::not_compiled) - r.count(Status::likely_equivalent);
  std::string s = model::fmt("the tests reject %lld of %lld mutants", r.count(Status::killed), counted);
  s += " of " + (r.program.empty() ? base_name(r.source) : r.program);
  // The qualifier is dropped while unstressed survivors remain: they are in the denominator, and
  // nothing has shown whether they are equivalent.
  s += r.count(Status::survived) > 0 ? "" : " that are not likely equivalent";
  s += model::fmt(" (%.1f %%)", r.figure());
  std::vector<std::string> rest;
  // A count of zero adds no words. Unstressed mutants are named here although they are also in the
  // denominator, so these numbers do not simply add up with it.
  if (const long long e = r.count(Status::likely_equivalent)) rest.push_back(std::to_string(e) + " likely equivalent");
  if (const long long u = r.count(Status::survived)) rest.push_back(std::to_string(u) + " not stressed");
  if (const long long c = r.count(Status::not_compiled)) rest.push_back(std::to_string(c) + " not compiled");
  for (std::size_t i = 0; i < rest.size(); ++i) s += (i == 0 ? "; " : ", ") + rest[i];
  return s;
}

namespace {

// Prefers the project's file and line; without an origin, the line is the one in the mutated
// source itself.
std::string location(const Result& r, const MutantResult& m) {
  if (!m.origin.file.empty()) return m.origin.file + ":" + std::to_string(m.origin.line);
  return base_name(r.source) + ":" + std::to_string(m.mutant.line);
}

std::string mutant_line(const Result& r, const MutantResult& m) {
  return location(r, m) + " " + mutate::kind_name(m.mutant.kind) + ": " + mutate::describe(m.mutant);
}

}  // namespace

std::string strength_text(const Result& r, std::size_t width) {
  std::string out;
  long long used = 0;
  // Adds a bool, so each test inside the common ground counts 1 and each one left out 0.
  for (const TestInfo& t : r.tests) used += t.used;
  out += tool_name("strength") + " " + r.task + ": " + r.script + " (" + count_of(used, "test") + "), " +
         count_of((long long)r.mutants.size(), "mutant") + " of " + r.source +
         (r.mutants.size() < r.total_mutants ? " (an even sample of its " + std::to_string(r.total_mutants) + ")" : "") +
         model::fmt(", %.0f s\n", r.seconds);
  out += cli::wrap("  ", strength_figure(r), width, 4);
  out += cli::wrap("  ", model::fmt("killed %lld, told apart %lld, likely equivalent %lld, not stressed %lld, not compiled %lld",
                                    r.count(Status::killed), r.count(Status::told_apart),
                                    r.count(Status::likely_equivalent), r.count(Status::survived),
                                    r.count(Status::not_compiled)), width, 4);
  out += cli::wrap("  ", "answers from " + r.reference + "; each mutant judged as a submission, up to its first test not accepted: tokens against the answer, " +
                             std::to_string(r.time_limit_ms) + " ms of CPU per test", width, 4);
  if (used < (long long)r.tests.size())
    for (const TestInfo& t : r.tests)
      if (!t.used) out += cli::wrap("  ", t.where + " is outside the common ground: left out", width, 4);
  // Decided by the mutants' verdicts, not by stress_cases: when every survivor is still
  // unstressed, the paragraph is left out even if some inputs were drawn.
  const long long stressed = r.count(Status::told_apart) + r.count(Status::likely_equivalent);
  if (stressed > 0)
    out += cli::wrap("  ", "stress: " + count_of(r.stress_cases, "generated input") + " (shape clean, seeds from the first), " +
                               (r.strict_generator ? "drawn within the package's bounds (pp-gen --strict), "
                                                   : std::string("the generator does not keep to the package's bounds, ")) +
                               "each checked by the package's strict rules: " + std::to_string(r.stress_refused) +
                               " refused and skipped",
                     width, 4);
  if (!r.added.empty()) {
    out += "tests to add (each tells the mutants below it apart from the reference):\n";
    for (const AddedTest& t : r.added) {
      out += "  " + (t.file_line.empty() ? std::string("(not written: give --add-to DIR)") : t.file_line) + "  # " +
             count_of((long long)t.input.size(), "byte") + ", shrunk from pp-gen " + t.gen + "\n";
      // An input with no file is printed here so it can be copied, but only up to 200 bytes, to
      // keep the report short. Reading by lines hides whether the last one ended in a newline.
      if (t.file_line.empty() && t.input.size() <= 200) {
        std::istringstream lines(t.input);
        for (std::string l; std::getline(lines, l);) out += "    | " + l + "\n";
      }
      // One input can tell several mutants apart; each is listed with its own outcome, looked up
      // by its index in r.mutants.
      for (std::size_t i : t.mutants)
        out += cli::wrap("    ", mutant_line(r, r.mutants[i]) + " (" + outcome_name(r.mutants[i].outcome) + ")", width, 6);
    }
  }
  if (r.count(Status::likely_equivalent) > 0) {
    out += "likely equivalent (every test accepts them and the stress never told them apart):\n";
    for (const MutantResult& m : r.mutants)
      if (m.status == Status::likely_equivalent) out += cli::wrap("  ", mutant_line(r, m), width, 4);
  }
  if (r.count(Status::survived) > 0) {
    out += "survived every test, not stressed:\n";
    for (const MutantResult& m : r.mutants)
      if (m.status == Status::survived) out += cli::wrap("  ", mutant_line(r, m), width, 4);
  }
  // Each mutant is judged only up to its first rejecting test, so a test showing 0 may still
  // reject mutants that an earlier test caught first. The count does not show that a test is
  // redundant.
  out += "tests and the mutants each rejects first:\n";
  for (const TestInfo& t : r.tests)
    if (t.used) out += "  " + t.where + "  " + std::to_string(t.kills) + "  " + t.line + "\n";
  out += "every mutant:\n";
  for (std::size_t i = 0; i < r.mutants.size(); ++i) {
    const MutantResult& m = r.mutants[i];
    std::string what = status_name(m.status);
    // A killed mutant must carry a valid test index: the default -1, cast to size_t, would read
    // far outside r.tests. The told apart branch checks its index first, and names a file only if
    // one was written. Likely equivalent and unstressed mutants keep the bare status name.
    if (m.status == Status::killed)
      what += " by " + r.tests[std::size_t(m.test)].where + " (" + outcome_name(m.outcome) + ")";
    else if (m.status == Status::told_apart && m.added >= 0)
      what += " (" + outcome_name(m.outcome) + ")" +
              (r.added[std::size_t(m.added)].path.empty() ? "" : " by " + r.added[std::size_t(m.added)].path);
    else if (m.status == Status::not_compiled)
      what += ": " + m.compile_error;
    // Not wrapped, unlike the lists above, so each mutant stays on one line of the report.
    out += "  " + mutant_line(r, m) + ": " + what + "\n";
  }
  return out;
}

}  // namespace tk::render
