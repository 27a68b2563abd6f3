#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "power_array/engine.hpp"
#include "power_array/perfect_power.hpp"

namespace {

using power_array::table_bound;

// b^k, or 100001 as soon as it passes 100000.
std::int64_t capped_power(std::int64_t b, std::int64_t k) {
  std::int64_t p = 1;
  for (std::int64_t i = 0; i < k; ++i) {
    p *= b;
    if (p > 100000) return 100001;
  }
  return p;
}

// The exact integer k-th root of v (1 <= v <= 100000), or 0 when there is none.
std::int64_t exact_root(std::int64_t v, std::int64_t k) {
  std::int64_t lo = 1, hi = v;
  while (lo < hi) {
    const std::int64_t mid = (lo + hi) / 2;
    if (capped_power(mid, k) < v)
      lo = mid + 1;
    else
      hi = mid;
  }
  return capped_power(lo, k) == v ? lo : 0;
}

class PowerArrayTable : public testing::Test {
 protected:
  static void SetUpTestSuite() { build_table(); }
};

TEST_F(PowerArrayTable, ListedEntries) {
  const std::int64_t listed[][2] = {{0, 1},     {1, 0},     {2, 1},     {4, 2},      {8, 3},     {16, 4},
                                    {27, 3},    {64, 6},    {81, 4},    {100, 2},    {256, 8},   {1000, 3},
                                    {1024, 10}, {4096, 12}, {10000, 4}, {65536, 16}, {99856, 2}, {100000, 5}};
  ASSERT_EQ(std::int64_t(max_exp.size()), table_bound);
  for (const auto& e : listed) EXPECT_EQ(max_exp[e[0]], e[1]) << "v = " << e[0];
}

TEST_F(PowerArrayTable, EveryEntryIsTheLargestExponent) {
  for (std::int64_t v = 2; v < table_bound; ++v) {
    std::int64_t expect = 1;
    for (std::int64_t k = 16; k >= 2 && expect == 1; --k)
      if (exact_root(v, k) >= 2) expect = k;
    ASSERT_EQ(max_exp[v], expect) << "v = " << v;
  }
  EXPECT_EQ(*std::max_element(max_exp.begin(), max_exp.end()), 16);
}

TEST_F(PowerArrayTable, BuildingAgainGivesTheSameTable) {
  const auto first = max_exp;
  build_table();
  EXPECT_EQ(max_exp, first);
}

// The engine's root step against the exact root, for every value and every
// common exponent that can occur with it: the divisors of its largest exponent
// (every g for the value 1, whose entry is 0).
TEST_F(PowerArrayTable, RootStepIsExact) {
  for (std::int64_t v = 1; v < table_bound; ++v) {
    for (std::int64_t g = 1; g <= 16; ++g) {
      if (max_exp[v] % g != 0) continue;
      const std::int64_t root = exact_root(v, g);
      ASSERT_GE(root, 1) << "v = " << v << ", g = " << g;
      ASSERT_EQ(common_root(v, 1.0 / static_cast<double>(g)), root) << "v = " << v << ", g = " << g;
    }
  }
}

TEST(PowerArrayEngine, GcdByRemainders) {
  const std::int64_t cases[][3] = {{12, 18, 6}, {16, 6, 2}, {5, 0, 5}, {0, 7, 7}, {1, 16, 1}, {9, 3, 3}};
  for (const auto& c : cases) EXPECT_EQ(gcd(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

}  // namespace
