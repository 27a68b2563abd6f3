// Counts that promise far more input than there is: every program must stop at
// the missing token with the bad-input error, in memory that follows the
// tokens present rather than the counts.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.hpp"

namespace {

struct Case {
  const char* program;
  const char* input;
  const char* out;  // the answers decided before the input ran out
};

const Case cases[] = {
    {"peel_waves_set", "1000000000000 1 0", "1\n"},                  // t = 10^12
    {"peel_waves_multiset", "1 5 1000000000000000000 1 2", ""},       // m = 10^18
    {"peel_waves_set", "1 99000000 2 1 2", ""},                       // n near the limit, then cut short
    {"peel_waves_multiset", "2 1 0 99000000 3 1 2 2", "1\n"},
    {"peel_waves_scan", "2000000000 0 0", "0\n"},                     // t = 2*10^9
    {"peel_waves_scan", "1 200200 2000000000 1 2", ""},               // the full table, m = 2*10^9
    {"tree_tour_rebuild", "2 1 2 2000000000 + 1", "2\n"},             // q = 2*10^9
    {"tree_tour_incremental", "2 1 2 2000000000 + 1", "2\n"},
    {"tree_tour_offline", "2 1 2 1000000 + 1", "2\n"},
    {"tree_tour_rebuild", "1000000 1 2", ""},                         // n = 10^6, one edge
    {"tree_tour_offline", "1000005 1 2", ""},
    {"power_array_direct", "1 5 2000000000000000000 3 1 1", "5\n"},   // q = 2*10^18
    {"power_array_tracked", "1000000000000000000 1 2", ""},           // n = 10^18
    {"power_array_tracked", "1 5 2000000000000000000 3 1 1", "5\n"},
    {"hexagon_box_scan", "1000000000000 0 0 0 0 0 0 0 0 0 0 0 0", ""},  // t = 10^12
    {"hexagon_window_scan", "1000000000000 0 0 0 0 0 0 0 0 0 0 0 0", ""},
};

TEST(Resources, HugeCountsEndAtTheMissingToken) {
  harness::Limits lim;
  lim.timeout_ms = 20000;
#if defined(__SANITIZE_ADDRESS__)
  lim.env = {"ASAN_OPTIONS=hard_rss_limit_mb=400:allocator_may_return_null=0"};
#else
  lim.memory_mb = 256 + 400;  // the 256 MiB stack is reserved up front
#endif
  for (const auto& c : cases) {
    auto r = harness::run_argv({harness::bin(c.program)}, c.input, lim);
    EXPECT_EQ(r.status, 1) << c.program << " on '" << c.input << "': " << r.err;
    EXPECT_EQ(r.out, c.out) << c.program << " on '" << c.input << "'";
    EXPECT_EQ(r.err.rfind(std::string(c.program) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("found end of input"), std::string::npos) << c.program << " on '" << c.input << "': " << r.err;
  }
}

}  // namespace
