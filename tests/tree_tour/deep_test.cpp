// A path of a million vertices is a million levels deep. The walks of
// tree_tour_rebuild and tree_tour_incremental and tree_tour_offline's preorder
// numbering keep their path in memory, not on the call stack. Each must answer
// from a shell with the usual 8 MiB stack limit.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.hpp"
#include "tools/gen/tree_tour.hpp"

namespace {

TEST(TreeTourDeep, MillionVertexPathUnderEightMebibyteStack) {
  gen::tree_tour::Instance in{gen::tree_tour::path(1000000), {}};
  // Lengthen the path at its far end, cut its near end, hang a leaf mid-way.
  in.queries = {{'+', 1000000}, {'-', 1}, {'+', 500000}};
  const std::string input = gen::tree_tour::render(in);
  for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"}) {
    const auto r = harness::run_shell("ulimit -s 8192 && exec " + harness::bin(p), input, 300000);
    EXPECT_EQ(r.signal, 0) << p;
    EXPECT_EQ(r.status, 0) << p << ": " << r.err;
    EXPECT_EQ(r.out, "1000000\n999999\n1000001\n") << p;
  }
}

}  // namespace
