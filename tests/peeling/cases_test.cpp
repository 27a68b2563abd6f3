// End-to-end cases of the three peeling programs: answers and bad input (the
// answer-per-case behaviour of peel_waves_scan on a pipe is in tests/pipes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/peeling/sim.hpp"
#include "tools/gen/peeling.hpp"

namespace {

// check uses one index for this array and for Case::by, so reordering the names would hold a
// program to another's expectations.
const char* const programs[] = {"peel_waves_set", "peel_waves_multiset", "peel_waves_scan"};

// What one program must produce. When an error is expected, out still holds the answers of the
// test cases before the bad token, which must have been written by then.
struct Expect {
  std::string out;
  std::string err;  // empty: status 0, nothing on stderr; else the message after "<program>: ", status 1
};

struct Case {
  std::string what, input;
  Expect by[3];  // set, multiset, scan
};

Expect ok(std::string out) { return {std::move(out), ""}; }
Expect fails(std::string out, std::string message) { return {std::move(out), std::move(message)}; }
Case all(std::string what, std::string input, const Expect& e) { return {std::move(what), std::move(input), {e, e, e}}; }

// Each case runs in a process of its own, so leftovers from an earlier test case can show only
// between test cases of one input. EXPECT rather than ASSERT lets the loop go on after a mismatch
// and report the other rows too.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    for (int p = 0; p < 3; ++p) {
      const std::string prog = programs[p];
      const auto r = harness::run(prog, c.input);
      const Expect& e = c.by[p];
      SCOPED_TRACE(prog + ": " + c.what);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.out, e.out);
      if (e.err.empty()) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, prog + ": " + e.err + "\n");
      }
    }
}

TEST(Peeling, Answers) {
  // In the repeated-edge row the degrees of 1, 2 and 3 are 3, 2 and 1. Vertex 1 leaves; the set
  // program lowers 2 by one, leaving 1 and 0 and so three waves, while the others lower it by both
  // edges, leaving 0 and 0 and so two. A self-loop adds 2 that no departure takes away: in the
  // five-vertex row vertex 2 drops from 3 to 2, leaves alone, and the leaves at 0 make the third
  // wave.
  const std::vector<Case> cases = {
      all("no test cases", "0\n", ok("")),
      all("a negative count runs no test case", "-3\n1 0\n", ok("")),
      all("one vertex", "1\n1 0\n", ok("1\n")),
      all("no vertices", "1\n0 0\n", ok("0\n")),
      all("isolated vertices leave in one wave", "1\n5 0\n", ok("1\n")),
      all("both ends of an edge leave together", "1\n2 1\n1 2\n", ok("1\n")),
      all("adjacent members lower nothing", "1\n3 3\n1 2\n2 3\n3 1\n", ok("1\n")),
      all("path: middle, then the ends", "1\n3 2\n1 2\n2 3\n", ok("2\n")),
      all("star leaves go with the isolated vertex", "1\n5 3\n1 2\n1 3\n1 4\n", ok("2\n")),
      all("a vertex isolated early waits for the last wave", "1\n6 4\n1 2\n1 3\n1 4\n5 6\n", ok("3\n")),
      all("two test cases", "2\n3 2\n1 2\n2 3\n1 0\n", ok("2\n1\n")),
      all("non-positive edge counts read no edges", "3\n3 -2\n2 0\n1 -1\n", ok("1\n1\n1\n")),
      all("the largest table", "1\n200200 0\n", ok("1\n")),
      {"repeated edge", "1\n3 3\n1 2\n1 2\n1 3\n", {ok("3\n"), ok("2\n"), ok("2\n")}},
      {"repeated edge in opposite orders", "1\n3 3\n1 2\n2 1\n1 3\n", {ok("3\n"), ok("2\n"), ok("2\n")}},
      {"edge given three times", "1\n3 4\n1 2\n2 1\n1 2\n1 3\n", {ok("3\n"), ok("2\n"), ok("2\n")}},
      all("a self-loop's 2 leaves first with its vertex", "1\n2 2\n1 2\n2 2\n", ok("2\n")),
      all("a self-loop's 2 is never lowered", "1\n5 5\n1 2\n1 3\n1 4\n1 5\n2 2\n", ok("3\n")),
      all("two self-loops count 4", "1\n6 7\n2 3\n2 4\n2 5\n2 6\n1 2\n1 1\n1 1\n", ok("2\n")),
      all("self-loop between the vertex's other neighbours", "1\n3 3\n1 2\n2 2\n2 3\n", ok("2\n")),
      all("self-loops at adjacent members", "1\n2 3\n1 1\n2 2\n1 2\n", ok("1\n")),
      all("a lone self-loop", "1\n1 1\n1 1\n", ok("1\n")),
      {"a self-loop before a case that reuses the entry", "2\n3 3\n2 2\n1 2\n2 3\n2 1\n1 2\n",
       {ok("2\n1\n"), ok("2\n1\n"), ok("2\n1\n")}},
  };
  check(cases);
}

TEST(Peeling, BadInput) {
  // The set and multiset programs must read 64-bit numbers, the scan program 32-bit ones. So
  // 4294967297, which is 2^32 + 1, is a vertex count out of range to the first two and unreadable
  // to the third.
  const std::string too_wide = "a signed 64-bit integer";
  const std::string narrow = "a signed 32-bit integer";
  // Tokens count from 1 and bytes from 0: in the first row the 4 is token 7 at byte 12. Where the
  // input ends early, the position is that of the token due next, just past the final newline.
  const std::vector<Case> cases = {
      all("endpoint above n", "2\n1 0\n3 1\n1 4\n", fails("1\n", "token 7 (byte 12): 4, expected a vertex number in 1..3")),
      all("endpoint 0", "1\n3 1\n0 2\n", fails("", "token 4 (byte 6): 0, expected a vertex number in 1..3")),
      all("negative endpoint", "1\n3 1\n2 -1\n", fails("", "token 5 (byte 8): -1, expected a vertex number in 1..3")),
      all("an edge where there are no vertices", "1\n0 1\n1 1\n",
          fails("", "token 4 (byte 6): 1, expected no edge: the test case has no vertices")),
      {"missing token",
       "2\n2 1\n1 2\n3 2\n1 2\n",
       {fails("1\n", "token 10 (byte 18): expected " + too_wide + ", found end of input"),
        fails("1\n", "token 10 (byte 18): expected " + too_wide + ", found end of input"),
        fails("1\n", "token 10 (byte 18): expected " + narrow + ", found end of input")}},
      {"non-numeric token",
       "1\n2 1\n1 x\n",
       {fails("", "token 5 (byte 8): expected " + too_wide + ", found 'x'"),
        fails("", "token 5 (byte 8): expected " + too_wide + ", found 'x'"),
        fails("", "token 5 (byte 8): expected " + narrow + ", found 'x'")}},
      {"n beyond the scan table",
       "2\n1 0\n200201 0\n",
       {ok("1\n1\n"), ok("1\n1\n"), fails("1\n", "token 4 (byte 6): 200201, expected a vertex count of at most 200200")}},
      {"negative n",
       "2\n-4 0\n0 -1\n",
       {fails("", "token 2 (byte 2): -4, expected a vertex count in 0..100000000"),
        fails("", "token 2 (byte 2): -4, expected a vertex count in 0..100000000"), ok("0\n0\n")}},
      {"an edge where n is negative",
       "1\n-2 1\n1 1\n",
       {fails("", "token 2 (byte 2): -2, expected a vertex count in 0..100000000"),
        fails("", "token 2 (byte 2): -2, expected a vertex count in 0..100000000"),
        fails("", "token 4 (byte 7): 1, expected no edge: the test case has no vertices")}},
      {"n beyond the vertex limit",
       "2\n1 0\n100000001 0\n",
       {fails("1\n", "token 4 (byte 6): 100000001, expected a vertex count in 0..100000000"),
        fails("1\n", "token 4 (byte 6): 100000001, expected a vertex count in 0..100000000"),
        fails("1\n", "token 4 (byte 6): 100000001, expected a vertex count of at most 200200")}},
      {"n beyond 32 bits",
       "1\n4294967297 0\n",
       {fails("", "token 2 (byte 2): 4294967297, expected a vertex count in 0..100000000"),
        fails("", "token 2 (byte 2): 4294967297, expected a vertex count in 0..100000000"),
        fails("", "token 2 (byte 2): expected " + narrow + ", found a value out of range")}},
      {"t beyond 32 bits",
       "4294967297\n1 0\n",
       {fails("1\n", "token 4 (byte 15): expected " + too_wide + ", found end of input"),
        fails("1\n", "token 4 (byte 15): expected " + too_wide + ", found end of input"),
        fails("", "token 1 (byte 0): expected " + narrow + ", found a value out of range")}},
      {"m beyond 32 bits",
       "1\n1 -5000000000\n",
       {ok("1\n"), ok("1\n"), fails("", "token 3 (byte 4): expected " + narrow + ", found a value out of range")}},
  };
  check(cases);
}

// Sizes from the input that memory cannot hold end with the error line, not a crash.
TEST(Peeling, VerticesBeyondMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator reports exhaustion itself";
#endif
  // The scan program is left out because it must refuse an n above 200200 whatever the memory.
  for (const char* prog : {"peel_waves_set", "peel_waves_multiset"}) {
    // ulimit -v counts KiB, so this allows about 1.5 GB of address space, some 30 bytes for each
    // of the 50000000 vertices. The count is below the limit of 100000000, so the range check
    // passes and the allocation has to fail. exec puts the program in the shell's place, so the
    // status is its own.
    const auto r = harness::run_shell(std::string("ulimit -v 1500000 && exec ") + harness::bin(prog), "2\n1 0\n50000000 0\n");
    EXPECT_EQ(r.out, "1\n") << prog;
    EXPECT_EQ(r.status, 1) << prog;
    EXPECT_EQ(r.err, std::string(prog) + ": test case 2: 50000000 vertices and 0 edges do not fit in memory\n");
  }
}

// Shapes whose wave counts follow from their structure.
TEST(Peeling, KnownShapes) {
  using namespace gen::peeling;
  struct Shape {
    const char* what;
    Graph g;
    int waves;
  };
  // For sizes 1..60, hubs 60 down to 2 give 59 waves, the star of size 1 leaves whole because both
  // its vertices have degree 1, and the leaves, by then at 0, make wave 61. With sizes 1..30 that
  // is 29 + 1 + 1 = 31; the path adds none, since its inner vertices share degree 2 with hub 2 and
  // its ends drop to 0.
  std::vector<Shape> shapes = {
      {"stars of sizes 1..60: one wave per hub from 60 down to 2, then the last star, then the leaves",
       distinct_stars(60), 61},
      {"a long path: inner vertices, then the ends", path(5000), 2},
      {"a path of two", path(2), 1},
      {"stars 1..30 beside a path: the path's inside leaves with hub 2", join(distinct_stars(30), path(100)), 31},
      {"equal stars leave together", stars({7, 7, 7, 3}), 3},
  };
  gen::Rng rng(20240601);
  std::vector<Graph> cases;
  std::string expect;
  for (auto& s : shapes) {
    // Renumbering vertices leaves the wave count as it is, so the number worked out from the shape
    // still holds.
    scramble(rng, s.g);
    cases.push_back(s.g);
    expect += std::to_string(s.waves) + "\n";
  }
  // All shapes share one input, so expect has to grow in the same order as cases.
  const std::string input = render(cases);
  for (const char* prog : programs) {
    const auto r = harness::run(prog, input);
    EXPECT_EQ(r.status, 0) << prog << ": " << r.err;
    EXPECT_EQ(r.out, expect) << prog;
  }
}

// peel_waves_scan empties only the entries a test case names: a small case
// after one that filled the whole table answers as it does alone.
TEST(Peeling, SmallCaseAfterFullTable) {
  using namespace gen::peeling;
  gen::Rng rng(77);
  // A star of size k has k + 1 vertices, so sizes 1..500 give 125250 + 500 = 125750, and the path
  // supplies the other 74450.
  Graph large = join(distinct_stars(500), path(74450));  // 200200 vertices
  add_self_loops(rng, large, 1000);
  scramble(rng, large);
  Graph small = random_multigraph(rng, 6, 8, 1);
  add_self_loops(rng, small, 2);
  // This is the largest count the scan program takes: a smaller graph would not fill the table, a
  // larger one would be refused.
  ASSERT_EQ(large.n, 200200);
  for (const char* prog : programs) {
    const auto alone_large = harness::run(prog, render({large}));
    const auto alone_small = harness::run(prog, render({small}));
    // The small case sits between two full ones, so leftovers are looked for in both directions.
    const auto together = harness::run(prog, render({large, small, large}));
    EXPECT_EQ(together.status, 0) << prog << ": " << together.err;
    EXPECT_EQ(together.out, alone_large.out + alone_small.out + alone_large.out) << prog;
    // Runs compared only with each other would agree on a repeated wrong answer, so the small
    // graph is also held to the simulation. The large one cannot be: its matrix would need 200200
    // squared, about 40 billion, counters.
    EXPECT_EQ(alone_small.out, std::to_string(sim::waves(small, std::string(prog) == "peel_waves_set"
                                                                       ? sim::Lowering::once_per_member
                                                                       : sim::Lowering::per_edge)) +
                                   "\n")
        << prog;
  }
}

}  // namespace
