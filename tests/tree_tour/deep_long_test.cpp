// Paths of several million vertices, deeper than any call stack a walk per
// level could use: both walking programs must answer, never overflow.
// Labelled long: each run takes seconds and most of a gigabyte.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.hpp"
#include "tools/gen/tree_tour.hpp"

namespace {

TEST(TreeTourDeepLong, SixMillionVertexPathLosesItsFirstVertex) {
  const std::int32_t n = 6000000;
  const std::string input = gen::tree_tour::render({gen::tree_tour::path(n), {{'-', 1}}});
  for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental"}) {
    const auto r = harness::run_shell(std::string("ulimit -s 8192 && exec ") + harness::bin(p), input, 600000);
    EXPECT_EQ(r.signal, 0) << p;
    EXPECT_EQ(r.status, 0) << p << ": " << r.err;
    EXPECT_EQ(r.out, std::to_string(n - 2) + "\n") << p;  // a path of n - 1 vertices
  }
}

}  // namespace
