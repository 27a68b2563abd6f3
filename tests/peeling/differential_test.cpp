// The three programs against each other and against the direct simulation,
// on seeded random graphs. RapidCheck draws the seeds and sizes, so a failure
// shrinks towards fewer test cases, fewer vertices and fewer edges.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/peeling/draw.hpp"
#include "tests/peeling/sim.hpp"
#include "tools/gen/peeling.hpp"

namespace {

using peeling_test::draw;
using peeling_test::output;

using gen::peeling::Graph;

struct Outputs {
  std::string set, multiset, scan;
};

Outputs run_all(const std::vector<Graph>& cases) {
  const std::string input = gen::peeling::render(cases);
  return {output("peel_waves_set", input), output("peel_waves_multiset", input), output("peel_waves_scan", input)};
}

// Families of random graphs, each with the lowering rule peel_waves_set
// follows on it; the multiset and scan programs always lower by the number of
// edges, so on graphs without a repeated edge all three agree.
struct Family {
  const char* name;
  Graph (*make)(gen::Rng& rng, std::int64_t n, std::int64_t m);
  sim::Lowering set_lowering;
};

const Family families[] = {
    {"simple graphs: all agree",
     [](gen::Rng& rng, std::int64_t n, std::int64_t m) { return gen::peeling::random_graph(rng, n, m); },
     sim::Lowering::per_edge},
    // Self-loops (possibly several at one vertex) but no repeated edge between
    // two vertices: the set and multiset programs still agree.
    {"self-loops without repeated edges: all agree",
     [](gen::Rng& rng, std::int64_t n, std::int64_t m) {
       Graph g = gen::peeling::random_graph(rng, n, m);
       gen::peeling::add_self_loops(rng, g, rng.range(0, n));
       return g;
     },
     sim::Lowering::per_edge},
    // Repeated edges and self-loops: the set program lowers by one per
    // adjacent member.
    {"multigraphs with self-loops",
     [](gen::Rng& rng, std::int64_t n, std::int64_t m) {
       Graph g = gen::peeling::random_multigraph(rng, n, m, rng.range(0, 3));
       gen::peeling::add_self_loops(rng, g, rng.range(0, n));
       return g;
     },
     sim::Lowering::once_per_member},
};

TEST(PeelingDifferential, RandomFamilies) {
  for (const Family& f : families)
    EXPECT_TRUE(rc::check(f.name, [&f] {
      const auto cases = draw(f.make);
      const auto out = run_all(cases);
      RC_ASSERT(out.multiset == sim::answers(cases, sim::Lowering::per_edge));
      RC_ASSERT(out.scan == out.multiset);
      RC_ASSERT(out.set == sim::answers(cases, f.set_lowering));
      RC_TAG(out.set == out.multiset ? "set and multiset agree" : "set and multiset differ");
    }));
}

// Many waves and many equal degrees: stars of drawn sizes (equal sizes
// included), a shared-leaf staircase, a path, and a few extra edges, loops and
// repeats joined into one graph.
RC_GTEST_PROP(PeelingDifferential, StructuredShapes, ()) {
  const auto cases = draw(
      [](gen::Rng& rng, std::int64_t n, std::int64_t m) {
        std::vector<std::int64_t> sizes;
        for (std::int64_t k = rng.range(0, 8); k > 0; --k) sizes.push_back(rng.range(1, 12));
        Graph g = gen::peeling::stars(sizes);
        const std::int64_t steps = rng.range(0, 10);
        g = gen::peeling::join(g, gen::peeling::staircase(steps, rng.range(steps, 2 * steps + 1) + 1));
        g = gen::peeling::join(g, gen::peeling::path(n));
        Graph extra = gen::peeling::random_multigraph(rng, g.n, m / 4, 2);
        gen::peeling::add_self_loops(rng, extra, rng.range(0, 3));
        g.edges.insert(g.edges.end(), extra.edges.begin(), extra.edges.end());
        return g;
      },
      40);
  const auto out = run_all(cases);
  RC_ASSERT(out.multiset == sim::answers(cases, sim::Lowering::per_edge));
  RC_ASSERT(out.scan == out.multiset);
  RC_ASSERT(out.set == sim::answers(cases, sim::Lowering::once_per_member));
}

}  // namespace
