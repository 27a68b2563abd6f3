// Solutions of one's own in the tools: judged as contestants against the
// answers, their tags met or not, and measured as themselves.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/tools/common.hpp"

namespace {

// The run's own memory: an allocation shows as itself, and the caller's size
// never shows in a small program's figure.
TEST(Measure, PeakMemoryIsTheProgramsOwn) {
  const tk::RunResult small = tk::run_process({ALLOCATE, "0"}, "", 10000);
  const tk::RunResult big = tk::run_process({ALLOCATE, "200"}, "", 10000);
  ASSERT_EQ(small.status, 0) << small.err;
  ASSERT_EQ(big.status, 0) << big.err;
  EXPECT_GE(big.peak_kb, 200 * 1024);
  EXPECT_LE(big.peak_kb, 200 * 1024 + 8 * 1024);
  EXPECT_LE(small.peak_kb, 8 * 1024);
  // The caller now holds 100 MiB of touched memory, as a tool does that has
  // read a large test set.
  std::vector<char> held(std::size_t(100) << 20);
  std::memset(held.data(), 1, held.size());
  const tk::RunResult again = tk::run_process({ALLOCATE, "0"}, std::string(held.data(), 1 << 20), 10000);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_LE(again.peak_kb, small.peak_kb + 512) << "after holding 100 MiB: " << again.peak_kb << " kB, before "
                                                << small.peak_kb << " kB";
  EXPECT_GE(big.cpu_seconds, 0.0);
  EXPECT_GE(big.seconds, big.cpu_seconds * 0.5);
}

}  // namespace
