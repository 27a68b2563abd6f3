// The three programs on seeded random trees and query sequences: rebuild and
// incremental on anything, all three inside the common ground, and there also
// a plain breadth-first check of every answer.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/tree_tour/brute_force.hpp"
#include "tools/gen/tree_tour.hpp"

namespace {

namespace tt = gen::tree_tour;

std::size_t lines(const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), '\n')); }

tt::Tree draw_tree(gen::Rng& rng, int lo, int hi) {
  return tt::random_tree(rng, *rc::gen::inRange(lo, hi + 1));
}

RC_GTEST_PROP(TreeTourDifferential, RebuildAndIncrementalAlwaysAgree, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  tt::Instance in{draw_tree(rng, 0, 30), {}};
  tt::FreeMix mix{*rc::gen::inRange(1, 6), *rc::gen::inRange(0, 4), *rc::gen::inRange(0, 6), *rc::gen::inRange(0, 3)};
  in.queries = tt::free_queries(rng, in.tree, *rc::gen::inRange(0, 60), mix);
  const std::string input = tt::render(in, *rc::gen::arbitrary<bool>());
  const auto a = harness::run("tree_tour_rebuild", input);
  const auto b = harness::run("tree_tour_incremental", input);
  RC_ASSERT(a.status == 0);
  RC_ASSERT(b.status == 0);
  RC_ASSERT(lines(a.out) == in.queries.size());
  RC_ASSERT(a.out == b.out);
  // The offline program has its own answers here, but still one per query.
  const auto c = harness::run("tree_tour_offline", input);
  RC_ASSERT(c.status == 0);
  RC_ASSERT(lines(c.out) == in.queries.size());
}

RC_GTEST_PROP(TreeTourDifferential, AllThreeAgreeInsideCommonGround, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  tt::Instance in{draw_tree(rng, 2, 40), {}};
  const int del = *rc::gen::inRange(0, 4);
  in.queries = tt::common_queries(rng, in.tree, *rc::gen::inRange(0, 50), del, 4);
  const std::string input = tt::render(in, *rc::gen::arbitrary<bool>());
  const std::string want = brute::answers(in, 2);
  for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"}) {
    const auto r = harness::run(p, input);
    RC_ASSERT(r.status == 0);
    RC_ASSERT(r.out == want);
  }
}

// Larger trees, where the walks go deep and many attachments pass by the
// shortcut: the programs against each other.
TEST(TreeTourDifferential, LargerTreesAgree) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    gen::Rng rng(seed);
    const int n = int(rng.range(2000, 4000));
    tt::Instance in{seed % 3 == 0 ? tt::shuffled(rng, tt::caterpillar(rng, n / 2, n / 2)) : tt::random_tree(rng, n), {}};
    in.queries = tt::common_queries(rng, in.tree, int(rng.range(1000, 3000)), 1, 5);
    const std::string input = tt::render(in);
    const auto a = harness::run("tree_tour_rebuild", input);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(lines(a.out), in.queries.size());
    for (const char* p : {"tree_tour_incremental", "tree_tour_offline"}) {
      const auto r = harness::run(p, input);
      ASSERT_EQ(r.status, 0) << p << ": " << r.err;
      EXPECT_EQ(r.out, a.out) << p << ", seed " << seed;
    }
    in.queries = tt::free_queries(rng, in.tree, int(rng.range(1000, 3000)));
    const std::string free_input = tt::render(in);
    const auto fa = harness::run("tree_tour_rebuild", free_input);
    const auto fb = harness::run("tree_tour_incremental", free_input);
    ASSERT_EQ(fa.status, 0) << fa.err;
    EXPECT_EQ(fb.out, fa.out) << "seed " << seed;
  }
}

}  // namespace
