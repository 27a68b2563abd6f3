// The bucket-queue peeling program against the ordered-multiset program, the
// rescan program and the direct simulation, as processes, on the generators'
// shapes; and its behaviour at the process boundary: answers through a pipe
// a test case at a time, bad input after the answers so far, exhausted memory.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/thread_counts.hpp"
#include "tests/peeling/draw.hpp"
#include "tests/peeling/sim.hpp"
#include "tools/gen/peeling.hpp"

namespace {

using peeling_test::draw;
using peeling_test::output;

namespace pe = gen::peeling;
using pe::Graph;

// The bucket program and peel_waves_multiset, whose degrees it counts, on one
// input: both exit 0 with the same answers.
void agrees_with_multiset(const std::string& input, const std::string& what) {
  const auto a = harness::run("peel_waves_bucket", input);
  const auto b = harness::run("peel_waves_multiset", input);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out) << what;
}

bool has_self_loop(const std::vector<Graph>& cases) {
  for (const Graph& g : cases)
    for (const auto& [a, b] : g.edges)
      if (a == b) return true;
  return false;
}

// bucket = multiset = the simulation counting every edge; = scan without
// self-loops (scan leaves what follows a self-loop open).
void check(const std::vector<Graph>& cases) {
  const std::string input = pe::render(cases);
  const std::string bucket = output("peel_waves_bucket", input);
  RC_ASSERT(bucket == sim::answers(cases, sim::Lowering::per_edge));
  RC_ASSERT(bucket == output("peel_waves_multiset", input));
  if (!has_self_loop(cases)) RC_ASSERT(bucket == output("peel_waves_scan", input));
}

RC_GTEST_PROP(PeelingBucket, SimpleGraphs, ()) {
  check(draw([](gen::Rng& rng, std::int64_t n, std::int64_t m) { return pe::random_graph(rng, n, m); }, 24));
}

// Repeated edges lower by their multiplicity; self-loops count 2 and are never
// lowered. Where no edge repeats, the set program agrees as well.
RC_GTEST_PROP(PeelingBucket, MultigraphsWithSelfLoops, ()) {
  const bool repeats = *rc::gen::arbitrary<bool>();
  const auto cases = draw(
      [repeats](gen::Rng& rng, std::int64_t n, std::int64_t m) {
        Graph g = repeats ? pe::random_multigraph(rng, n, m, rng.range(0, 3)) : pe::random_graph(rng, n, m);
        pe::add_self_loops(rng, g, rng.range(0, n));
        return g;
      },
      24);
  check(cases);
  bool simple = true;
  for (const Graph& g : cases) simple = simple && pe::no_repeated_edges(g);
  if (simple) RC_ASSERT(output("peel_waves_bucket", pe::render(cases)) == output("peel_waves_set", pe::render(cases)));
}

// Many waves and many equal degrees: stars, a shared-leaf staircase, a path
// and stray edges, loops and repeats, in one graph.
RC_GTEST_PROP(PeelingBucket, StructuredShapes, ()) {
  check(draw(
      [](gen::Rng& rng, std::int64_t n, std::int64_t m) {
        std::vector<std::int64_t> sizes;
        for (std::int64_t k = rng.range(0, 8); k > 0; --k) sizes.push_back(rng.range(1, 12));
        Graph g = pe::stars(sizes);
        const std::int64_t steps = rng.range(0, 10);
        g = pe::join(g, pe::staircase(steps, rng.range(steps, 2 * steps + 1) + 1));
        g = pe::join(g, pe::path(n));
        Graph extra = pe::random_multigraph(rng, g.n, m / 4, 2);
        pe::add_self_loops(rng, extra, rng.range(0, 3));
        g.edges.insert(g.edges.end(), extra.edges.begin(), extra.edges.end());
        return g;
      },
      40));
}

// Sizes where buckets hold thousands of vertices and the waves run into the
// hundreds; the simulation is too slow here, the multiset program is not.
TEST(PeelingBucket, LargerGraphsAgreeWithMultiset) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    gen::Rng rng(seed);
    const std::int64_t n = rng.range(20000, 40000);
    std::vector<Graph> cases;
    cases.push_back(pe::random_multigraph(rng, n, 3 * n, 2));
    pe::add_self_loops(rng, cases.back(), n / 10);
    cases.push_back(pe::join(pe::staircase(200, 20000), pe::distinct_stars(150)));
    cases.push_back(pe::random_graph(rng, n, 5 * n));
    for (Graph& g : cases) pe::scramble(rng, g);
    agrees_with_multiset(pe::render(cases), "seed " + std::to_string(seed));
  }
}

// Paths of three vertices, then as many vertices again and a few more with
// two self-loops each (degree 4, never lowered): the loops leave first, a
// wave big enough for every thread; the paths' middles next, which lowers
// every vertex of the degree just below theirs, so the wave after is two
// lower again.
Graph paths_after_loops(std::int64_t paths) {
  Graph g{3 * paths + paths + paths / 16, {}};
  for (std::int64_t k = 0; k < paths; ++k) g.edges.push_back({3 * k + 1, 3 * k + 2}), g.edges.push_back({3 * k + 2, 3 * k + 3});
  for (std::int64_t v = 3 * paths + 1; v <= g.n; ++v) g.edges.push_back({v, v}), g.edges.push_back({v, v});
  return g;
}

// Past 2^20 vertices the degrees are counted and the neighbour lists filled
// group by group, the edge ends in parts of n: a multigraph with self-loops
// in several parts (m = 3n, the last part short), then a graph of fewer edges
// than n / 2 (one part; the vertex order does not fit in the edges' room),
// then stars of a thousand sizes beside a random graph (a wave per size), then
// paths after self-loops (on threads, every wave taken by sweeps of the
// present vertices), in one input, each keeping or growing the tables of the
// one before.
TEST(PeelingBucket, GroupedFillPastAMillionVertices) {
  gen::Rng rng(7);
  std::vector<Graph> cases;
  cases.push_back(pe::random_multigraph(rng, 1100000, 3300000, 2));
  pe::add_self_loops(rng, cases.back(), 50000);
  cases.push_back(pe::random_graph(rng, 1200000, 250000));
  cases.push_back(pe::join(pe::staircase(1000, 1100000), pe::random_graph(rng, 100000, 300000)));
  cases.push_back(paths_after_loops(300000));
  for (Graph& g : cases) pe::scramble(rng, g);
  agrees_with_multiset(pe::render(cases), "");
}

// The tables of one test case are kept for the next when their room is
// enough and at most twice the need: test cases smaller than the one before
// (what is left of it must not count), larger, far smaller, with m < n / 2
// (the vertex order no longer fits in the edges' room), and one vertex of
// degree 2m from self-loops alone, in one input.
TEST(PeelingBucket, TablesKeptFromTheTestCaseBefore) {
  gen::Rng rng(5);
  std::vector<Graph> cases;
  cases.push_back(pe::random_multigraph(rng, 30000, 90000, 2));
  cases.push_back(pe::random_graph(rng, 20000, 60000));
  cases.push_back(pe::join(pe::staircase(150, 12000), pe::distinct_stars(100)));
  cases.push_back(pe::random_graph(rng, 60000, 150000));
  cases.push_back(pe::random_graph(rng, 59000, 100));
  cases.push_back(pe::random_graph(rng, 50, 300));
  Graph loops{1, {}};
  pe::add_self_loops(rng, loops, 5000);
  cases.push_back(loops);
  cases.push_back(pe::random_multigraph(rng, 40000, 120000, 3));
  for (Graph& g : cases) pe::scramble(rng, g);
  agrees_with_multiset(pe::render(cases), "");
}

// A test case whose top bucket holds vertices adjacent to each other and
// vertices whose degree ties with a lowered one: the triangle with a tail,
// and a vertex joined to a wave member by three copies of one edge.
TEST(PeelingBucket, EdgeCasesMatchMultiset) {
  const char* inputs[] = {
      "0\n",
      "1\n0 0\n",
      "1\n1 0\n",
      "1\n5 0\n",
      "1\n3 3\n1 2\n2 3\n3 1\n",
      "1\n4 4\n1 2\n2 3\n3 1\n3 4\n",
      "1\n3 3\n1 2\n1 2\n1 3\n",
      "1\n2 2\n1 2\n2 2\n",
      "1\n3 4\n1 2\n1 2\n1 2\n1 3\n",
      "1\n1 2\n1 1\n1 1\n",
      "2\n3 2\n1 2\n2 3\n1 0\n",
      "1\n4 -3\n",
  };
  for (const char* in : inputs) {
    const auto a = harness::run("peel_waves_bucket", in);
    const auto b = harness::run("peel_waves_multiset", in);
    ASSERT_EQ(b.status, 0) << in << b.err;
    EXPECT_EQ(a.status, 0) << in << a.err;
    EXPECT_EQ(a.out, b.out) << in;
  }
}

// Through a pipe, each answer arrives before the next test case is sent.
TEST(PeelingBucket, AnswersEachTestCaseBeforeTheNext) {
  auto child = harness::spawn("peel_waves_bucket");
  harness::send(child, "3\n3 2\n1 2\n2 3\n");
  EXPECT_EQ(harness::read_line(child, 10000), "2");
  harness::send(child, "1 0\n");
  EXPECT_EQ(harness::read_line(child, 10000), "1");
  harness::send(child, "0 0\n");
  EXPECT_EQ(harness::read_line(child, 10000), "0");
  EXPECT_EQ(harness::finish(child), 0);
}

// Bad input: the answers of the test cases before it, then the same line as
// the multiset program's (under this program's name), status 1.
TEST(PeelingBucket, BadInputAfterTheAnswersSoFar) {
  const char* inputs[] = {
      "2\n2 1\n1 2\n3 1\n1 4\n",       // endpoint above n
      "2\n2 1\n1 2\n3 1\n0 1\n",       // endpoint 0
      "1\n0 1\n1 1\n",                 // an edge with no vertices
      "3\n1 0\n2 1\n1 2\n2 5\n1 2\n",  // fewer edges than counted
      "2\n1 0\n",                      // fewer test cases than counted
      "1\n2 1\n1 x\n",                 // not a number
      "1\n2 1\n1 99999999999999999999\n",
  };
  for (const char* in : inputs) {
    const auto a = harness::run("peel_waves_bucket", in);
    const auto b = harness::run("peel_waves_multiset", in);
    EXPECT_EQ(a.status, 1) << in;
    EXPECT_EQ(b.status, 1) << in;
    EXPECT_EQ(a.out, b.out) << in;
    ASSERT_EQ(b.err.rfind("peel_waves_multiset: ", 0), 0u) << b.err;
    EXPECT_EQ(a.err, "peel_waves_bucket: " + b.err.substr(21)) << in;
  }
  const auto r = harness::run("peel_waves_bucket", "2\n1 0\n-1 0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "peel_waves_bucket: token 4 (byte 6): -1, expected a vertex count of at least 0\n");
}

// No vertex limit of its own: a count beyond memory ends with the memory line,
// after the answers before it. A count beyond the machine's memory is refused
// before it is asked for, in every build; one that only an address-space
// limit makes too large needs an allocator that throws (not the sanitizer's,
// which also ignores the limit).
TEST(PeelingBucket, CountBeyondMemoryIsReported) {
  struct Row {
    const char* n;
    bool under_limit;
  };
  for (const Row& row : {Row{"9000000000000000000", false}, Row{"1000000000", true}}) {
    harness::Limits lim;
    if (row.under_limit) {
#if defined(__SANITIZE_ADDRESS__)
      continue;
#endif
      lim.memory_mb = 256 + 400;  // the 256 MiB stack is reserved up front
    }
    const std::string n = row.n;
    const auto r = harness::run_argv({harness::bin("peel_waves_bucket")}, "2\n1 0\n" + n + " 0\n", lim);
    EXPECT_EQ(r.status, 1) << n;
    EXPECT_EQ(r.out, "1\n") << n;
    EXPECT_EQ(r.err, "peel_waves_bucket: test case 2: " + n + " vertices and 0 edges do not fit in memory\n");
  }
}

// From a file the edges are read on every thread the machine offers: on 1,
// 2 and 4 threads the same answers, the same line and status, for test cases
// of every shape, and for each fault the reader finds at every kind of place
// (a count, the first, a middle and the last edge end of each test case),
// cut inputs, other whitespace, signs glued to the number before, and bytes
// after the last test case.
TEST(PeelingBucket, SameOnOneTwoAndFourThreads) {
  gen::Rng rng(21);
  std::vector<Graph> cases;
  cases.push_back(pe::random_multigraph(rng, 3000, 6000, 2));
  pe::add_self_loops(rng, cases.back(), 300);
  cases.push_back(pe::join(pe::staircase(60, 2000), pe::distinct_stars(40)));
  cases.push_back(pe::random_graph(rng, 5000, 2100));
  for (Graph& g : cases) pe::scramble(rng, g);
  const std::string base = pe::render(cases);
  std::vector<std::pair<std::string, std::string>> inputs{{"three test cases", base}};
  inputs.push_back({"bytes after the last test case", base + "1 x\n"});
  inputs.push_back({"no newline at the end", base.substr(0, base.size() - 1)});
  std::string tabs = base;
  for (char& c : tabs) c = c == ' ' ? '\t' : c == '\n' ? '\v' : c;
  inputs.push_back({"tabs and vertical tabs", tabs});
  for (int k = 1; k < 8; ++k)
    inputs.push_back({"cut at " + std::to_string(k) + "/8", base.substr(0, base.size() * k / 8)});
  // Word 0 is t; each test case then n, m and its edge ends.
  std::vector<std::size_t> places;
  for (std::size_t c = 0, at = 1; c < cases.size(); at += 2 + 2 * cases[c].edges.size(), ++c) {
    const std::size_t ends = 2 * cases[c].edges.size();
    for (std::size_t k : {at, at + 1, at + 2, at + 3, at + 2 + ends / 2, at + 1 + ends}) places.push_back(k);
  }
  for (const std::size_t k : places)
    for (const char* by :
         {"x", "0", "-1", "+7", "5001", "99999999999999999999", "00000000000000000000003", "3x", "1+1"})
      inputs.push_back({"word " + std::to_string(k) + " as " + by, thread_counts::replace_word(base, k, by)});
  inputs.push_back({"more edges counted than given", thread_counts::replace_word(base, 2, "60000")});
  // Past 2^20 vertices the degrees are counted and the lists filled by
  // groups, a range of groups per thread: one part and several; big waves
  // are read on every thread, and from a wave of many members on, the
  // present vertices are swept on every thread.
  std::vector<Graph> grouped;
  grouped.push_back(pe::random_multigraph(rng, 1100000, 1400000, 2));
  pe::add_self_loops(rng, grouped.back(), 1000);
  grouped.push_back(pe::join(pe::staircase(300, 1100000), pe::random_graph(rng, 100000, 200000)));
  grouped.push_back(paths_after_loops(300000));
  for (Graph& g : grouped) pe::scramble(rng, g);
  const std::string large = pe::render(grouped);
  inputs.push_back({"past 2^20 vertices", large});
  inputs.push_back({"past 2^20 vertices, a bad end in the second", thread_counts::replace_word(large, 2800010, "x")});
  for (const auto& [what, input] : inputs) thread_counts::same_on_every_count("peel_waves_bucket", input, what);
}

}  // namespace
