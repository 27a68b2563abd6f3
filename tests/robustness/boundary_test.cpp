// Where a program meets its environment: standard input that cannot be read,
// standard output that cannot take the answers, and an address space too
// small for the input. Either way the run
// ends with the answers it could deliver, one line on standard error and
// status 1, never a signal and never a success.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness.hpp"
#include "tests/robustness/corpus.hpp"
#include "tools/gen/peeling.hpp"
#include "tools/gen/tree_tour.hpp"
#include "tree_tour/limits.hpp"

namespace {

std::string example(const std::string& task) {
  std::ifstream f(std::string(EXAMPLES_DIR) + "/" + task + ".txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A redirection of one standard stream and the strerror of the failed
// write or read it causes.
struct Redirect {
  const char* redirect;
  const char* reason;
};

const Redirect sinks[] = {
    {">/dev/full", "No space left on device"},
    {">&-", "Bad file descriptor"},
};

TEST(Boundary, FailedWriteIsReportedForEveryProgram) {
  for (const auto& prog : corpus::programs) {
    const std::string input = example(prog.task);
    ASSERT_FALSE(harness::run(prog.name, input).out.empty()) << prog.name << " has nothing to write";
    for (const Redirect& s : sinks) {
      const auto r = harness::run_shell("exec " + harness::bin(prog.name) + " " + s.redirect, input);
      EXPECT_EQ(r.signal, 0) << prog.name << " " << s.redirect;
      EXPECT_EQ(r.status, 1) << prog.name << " " << s.redirect;
      EXPECT_EQ(r.err, std::string(prog.name) + ": cannot write the answers: " + s.reason + "\n")
          << prog.name << " " << s.redirect;
    }
  }
}

// A standard input that cannot be read is not an empty one: the reason is
// reported, not a missing first token.
const Redirect sources[] = {
    {"</", "Is a directory"},
    {"<&-", "Bad file descriptor"},
};

TEST(Boundary, FailedReadIsReportedForEveryProgram) {
  for (const auto& prog : corpus::programs) {
    for (const Redirect& s : sources) {
      const auto r = harness::run_shell("exec " + harness::bin(prog.name) + " " + s.redirect, "");
      EXPECT_EQ(r.signal, 0) << prog.name << " " << s.redirect;
      EXPECT_EQ(r.status, 1) << prog.name << " " << s.redirect;
      EXPECT_EQ(r.out, "") << prog.name << " " << s.redirect;
      EXPECT_EQ(r.err, std::string(prog.name) + ": cannot read the input: " + s.reason + "\n")
          << prog.name << " " << s.redirect;
    }
  }
}

// The answers already written reach a pipe whose reader leaves only later.
TEST(Boundary, FailedWriteAfterAnswersWereDelivered) {
  // 70000 answers overflow the 64 KiB output buffer, so some go out before
  // the write to the closed pipe fails.
  gen::tree_tour::Instance in{gen::tree_tour::path(2), {}};
  for (int i = 0; i < 70000; ++i) in.queries.push_back({'+', 1});
  const auto r = harness::run_shell("trap '' PIPE; " + harness::bin("tree_tour_incremental") + " | head -c 100 >/dev/null",
                                    gen::tree_tour::render(in));
  EXPECT_EQ(r.status, 0);  // the status of head
  EXPECT_EQ(r.err, "tree_tour_incremental: cannot write the answers: Broken pipe\n");
}

#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer ignores RLIMIT_AS

struct Starved {
  const char* program;
  long memory_mb;      // RLIMIT_AS in the child; about 262 MiB go to the stack and the binary
  std::string before;  // an input the program answers within the limit
  std::string input;   // `before`, then more than fits
};

std::string peeling_input(bool big) {
  gen::Rng rng(11);
  std::vector<gen::peeling::Graph> cases{gen::peeling::path(2)};
  if (big) cases.push_back(gen::peeling::random_graph(rng, 200000, 400000));
  return gen::peeling::render(cases);
}

std::string tree_path(std::int32_t n) { return gen::tree_tour::render({gen::tree_tour::path(n), {{'+', 1}, {'-', 1}}}); }

std::string many(const std::string& count, const std::string& item, std::size_t k) {
  std::string s = count + "\n";
  for (std::size_t i = 0; i < k; ++i) s += item;
  return s;
}

TEST(Boundary, MemoryExhaustionEndsWithOneLine) {
  const std::string hexagons = many("4000000", "0 0 0 0 0 0 0 0 0 0 0 0\n", 4000000);
  const std::string elements = many("1000000", "2 ", 1000000) + "\n1\n3 1 1\n";
  const Starved cases[] = {
      {"peel_waves_set", 280, peeling_input(false), peeling_input(true)},
      {"peel_waves_multiset", 280, peeling_input(false), peeling_input(true)},
      {"peel_waves_scan", 292, peeling_input(false), peeling_input(true)},
      {"tree_tour_rebuild", 280, "", tree_path(1000000)},
      {"tree_tour_incremental", 280, "", tree_path(1000000)},
      {"tree_tour_offline", 412, "", tree_path(1000000)},
      {"tree_tour_timeline", 280, "", tree_path(1000000)},
      {"power_array_tracked", 270, "", elements},
      {"hexagon_box_scan", 264, "", hexagons},
      {"hexagon_window_scan", 264, "", hexagons},
  };
  for (const Starved& c : cases) {
    harness::Limits lim;
    lim.memory_mb = c.memory_mb;
    const std::string answered = c.before.empty() ? "" : harness::run_argv({harness::bin(c.program)}, c.before, lim).out;
    const auto r = harness::run_argv({harness::bin(c.program)}, c.input, lim);
    EXPECT_EQ(r.signal, 0) << c.program;
    EXPECT_EQ(r.status, 1) << c.program << ": " << r.err;
    // The answers of the part that fitted; with `before` given, at least one.
    EXPECT_EQ(r.out, answered) << c.program;
    EXPECT_EQ(c.before.empty(), answered.empty()) << c.program;
    EXPECT_EQ(r.err.rfind(std::string(c.program) + ": ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.ends_with(" do not fit in memory\n")) << r.err;
  }
}

// Below 256 MiB the reserved stack itself cannot be had, however little the
// program holds besides: a fixed table mapped before the program starts would
// end it by a signal at the lower limits instead.
TEST(Boundary, StackThatDoesNotFitIsReported) {
  for (const long memory_mb : {30, 100, 140, 200}) {
    harness::Limits lim;
    lim.memory_mb = memory_mb;
    for (const auto& prog : corpus::programs) {
      const auto r = harness::run_argv({harness::bin(prog.name)}, example(prog.task), lim);
      EXPECT_EQ(r.signal, 0) << prog.name << " at " << memory_mb << " MB";
      EXPECT_EQ(r.status, 1) << prog.name << " at " << memory_mb << " MB";
      EXPECT_EQ(r.out, "") << prog.name << " at " << memory_mb << " MB";
      EXPECT_EQ(r.err, std::string(prog.name) + ": the 256 MiB stack of the main thread does not fit in memory\n")
          << memory_mb << " MB";
    }
  }
}

// Room for the stack but not for tree_tour_offline's fixed tables, which it
// takes before reading: the memory line, whatever the input.
TEST(Boundary, OfflineTablesThatDoNotFitAreReported) {
  harness::Limits lim;
  lim.memory_mb = 300;
  for (const std::string& input : {std::string("1 0"), example("tree_tour")}) {
    const auto r = harness::run_argv({harness::bin("tree_tour_offline")}, input, lim);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tree_tour_offline: the tables for " + std::to_string(tree_tour::offline_max_vertices) +
                         " vertices do not fit in memory\n");
  }
}

#endif

}  // namespace
