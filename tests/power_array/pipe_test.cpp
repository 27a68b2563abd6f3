#include <gtest/gtest.h>

#include "tests/harness.hpp"

namespace {

// Each query goes down a real pipe only after the previous answer came back:
// an answer held in the output buffer would stall the exchange.
TEST(PowerArrayPipe, TrackedAnswersEachSumBeforeTheNextQuery) {
  auto child = harness::spawn("power_array_tracked");
  harness::send(child, "3\n1 2 3\n5\n3 1 3\n");
  EXPECT_EQ(harness::read_line(child, 10000), "6");
  harness::send(child, "1 2\n3 1 3\n");
  EXPECT_EQ(harness::read_line(child, 10000), "14");
  harness::send(child, "3 2 2\n");
  EXPECT_EQ(harness::read_line(child, 10000), "4");
  harness::send(child, "3 1 1\n");
  EXPECT_EQ(harness::read_line(child, 10000), "1");
  EXPECT_EQ(harness::finish(child), 0);
}

TEST(PowerArrayPipe, TrackedAnswersEachCountOnOnes) {
  auto child = harness::spawn("power_array_tracked");
  harness::send(child, "2\n1 1\n3\n3 1 2\n");
  EXPECT_EQ(harness::read_line(child, 10000), "2");
  harness::send(child, "1 7\n9 2 2\n");
  EXPECT_EQ(harness::read_line(child, 10000), "1");
  EXPECT_EQ(harness::finish(child), 0);
}

// The direct program leaves its answers in the buffer until it ends; nothing
// may arrive while it waits for its last query, however long that takes.
TEST(PowerArrayPipe, DirectHoldsItsAnswersUntilTheEnd) {
  auto child = harness::spawn("power_array_direct");
  harness::send(child, "2\n3 4\n2\n3 1 2\n");
  EXPECT_EQ(harness::read_line(child, 300), "<timeout>");
  harness::send(child, "3 2 2\n");
  EXPECT_EQ(harness::read_line(child, 10000), "7");
  EXPECT_EQ(harness::read_line(child, 10000), "4");
  EXPECT_EQ(harness::finish(child), 0);
}

}  // namespace
