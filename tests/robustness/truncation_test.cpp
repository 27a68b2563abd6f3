// Nothing lost: an input cut short at a token boundary gives the answers of
// the full run that its tokens decide, in order, then the error line and
// status 1; a program that answers only at the end writes nothing. Two
// programs of a task that agree on the whole input agree on every cut of it,
// whether they answer while reading or only after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/harness.hpp"
#include "tests/robustness/corpus.hpp"
#include "tools/lib/toolkit.hpp"

namespace {

std::size_t lines(const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), '\n')); }

class Truncation : public testing::TestWithParam<corpus::Program> {};

// The first program of the task that keeps its answers, the one the others are compared with.
const corpus::Program* reference(const corpus::Program& prog) {
  for (const auto& p : corpus::programs)
    if (p.keeps_prefix && std::string(p.task) == prog.task) return &p;
  return nullptr;
}

TEST_P(Truncation, CutInputKeepsTheAnswersSoFar) {
  const auto& prog = GetParam();
  const corpus::Program* ref = prog.keeps_prefix ? reference(prog) : nullptr;
  if (ref == &prog) ref = nullptr;
  const tk::Task& task = *tk::find_task(prog.task);
  for (const auto& seed : corpus::seeds(prog.task)) {
    // A seed this program must refuse (the bundled tree-tour example, for the
    // timeline program) has no full run to cut.
    if (tk::classify(task, seed).exit[std::size_t(tk::program_index(task, prog.name))] != tk::must_run) continue;
    auto full = harness::run(prog.name, seed);
    ASSERT_EQ(full.status, 0) << prog.name << " on seed:\n" << seed << full.err;
    const bool compare = ref && harness::run(ref->name, seed).out == full.out;
    std::size_t prev = 0;
    for (std::size_t cut = 0; cut <= seed.size(); ++cut) {
      // Cut only where a token ends (or at the very start).
      if (cut > 0 && cut < seed.size() && (std::isspace((unsigned char)seed[cut - 1]) || !std::isspace((unsigned char)seed[cut])))
        continue;
      const std::string input = seed.substr(0, cut);
      auto r = harness::run(prog.name, input);
      const std::string where = std::string(prog.name) + " cut after byte " + std::to_string(cut) + " of:\n" + seed;
      ASSERT_TRUE(r.status == 0 || r.status == 1) << where;
      if (r.status == 0) {
        EXPECT_EQ(r.out, full.out) << where;  // the cut fell after the last token needed
        EXPECT_EQ(r.err, "") << where;
      } else {
        EXPECT_EQ(r.err.rfind(std::string(prog.name) + ": ", 0), 0u) << where << r.err;
        EXPECT_EQ(lines(r.err), 1u) << where << r.err;
        if (prog.keeps_prefix) {
          EXPECT_EQ(full.out.compare(0, r.out.size(), r.out), 0) << where << "got:\n" << r.out;
          EXPECT_TRUE(r.out.empty() || r.out.back() == '\n') << where << "got:\n" << r.out;
          EXPECT_GE(lines(r.out), prev) << where;  // more input never decides fewer answers
          prev = lines(r.out);
          if (compare) {
            EXPECT_EQ(r.out, harness::run(ref->name, input).out) << where << "beside " << ref->name;
          }
        } else {
          EXPECT_EQ(r.out, "") << where;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Truncation, testing::ValuesIn(corpus::programs),
                         [](const testing::TestParamInfo<corpus::Program>& p) { return std::string(p.param.name); });

}  // namespace
