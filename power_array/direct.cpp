/**
 * Program: power_array_direct
 * Description: applies every power and root query to the array itself (all
 *  or nothing) and adds up each sum range on demand.
 * Time: O(n) per power query, O(n * x * root) per root query (candidates are
 *  tried in turn), O(r - l) per sum.
 * Memory: two fixed tables of power_array::direct_max_elements 64-bit entries.
 * Refuses: n outside 1..power_array::direct_max_elements, an element outside
 *  1..power_array::value_limit, q < 0, a sum position outside 1..n, a token
 *  beyond signed 64 bits.
 * Tested by: tests/power_array/cases_test.cpp,
 *  tests/power_array/differential_test.cpp, tests/limits/limits_test.cpp,
 *  tests/pipes/pipe_test.cpp, tests/robustness/,
 *  tests/programs/command_line_test.cpp.
 */
#include <cstdint>

#include "common/io.hpp"
#include "power_array/limits.hpp"
#include "power_array/usage.hpp"

using power_array::value_limit;
constexpr std::int64_t table_size = power_array::direct_max_elements;  // also the limit on n

std::int64_t n;
std::int64_t arr[table_size];  // entries from n on are never written
std::int64_t brr[table_size];  // arr[i] before a root query replaced it

// Eight running sums per sum query, so that the additions do not wait on each
// other.
constexpr int lanes = 8;

// Sixteen running maxima. Every element lies in 1 .. 100000, so it compares the
// same as a 32-bit value, and 32-bit comparisons vectorise on every x86-64.
std::int64_t largest() {
  constexpr int wide = 16;
  std::int32_t m[wide];
  for (auto& v : m) v = static_cast<std::int32_t>(arr[0]);
  std::int64_t i = 0;
  for (; i + wide <= n; i += wide)
    for (int k = 0; k < wide; ++k) {
      const auto v = static_cast<std::int32_t>(arr[i + k]);
      m[k] = v > m[k] ? v : m[k];
    }
  std::int64_t best = arr[0];
  for (; i < n; ++i) best = arr[i] > best ? arr[i] : best;
  for (auto v : m) best = v > best ? v : best;
  return best;
}

void go_exp(std::int64_t x) {
  // 2^power_guard already exceeds the value limit: a larger x could only pass on an
  // array of ones, which it would leave unchanged.
  if (x > power_array::power_guard) return;
  // With x <= 1 no product is formed: the check passes and nothing changes.
  if (x <= 1) return;
  const std::int64_t m = largest();
  std::int64_t p = m;
  for (std::int64_t k = 1; k < x; ++k) {
    p *= m;
    if (p > value_limit) return;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t v = arr[i];
    std::int64_t e = v;
    for (std::int64_t k = 1; k < x; ++k) e *= v;
    arr[i] = e;
  }
}

// The exact k-th root of a, or -1: candidates in increasing order until one's
// power reaches a. Needs k >= 1 and a >= 1 to end.
std::int64_t aboba(std::int64_t a, std::int64_t k) {
  for (std::int64_t j = 1;; ++j) {
    std::int64_t t = 1;
    for (std::int64_t s = 0; s < k; ++s) {
      t *= j;
      if (t > a) return -1;
    }
    if (t == a) return j;
  }
}

void go_dec(std::int64_t x) {
  // Only 1 has a root of a higher degree than power_guard within the value limit.
  if (x > power_array::power_guard) return;
  // aboba would never end; refused, as any root query that fails.
  if (x <= 0) return;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t r = aboba(arr[i], x);
    if (r == -1) {
      // All or nothing: put back the elements already replaced.
      for (std::int64_t j = 0; j < i; ++j) arr[j] = brr[j];
      return;
    }
    brr[i] = arr[i];
    arr[i] = r;
  }
}

// The sum of positions l..r (1-based), arr[l - 1] + ... + arr[r - 1]; 0 for
// an empty or reversed range.
std::int64_t go_query(std::int64_t l, std::int64_t r) {
  const std::int64_t a = l - 1, b = r;
  if (a >= b) return 0;
  std::int64_t s[lanes] = {};
  std::int64_t i = a;
  for (; i + lanes <= b; i += lanes)
    for (int k = 0; k < lanes; ++k) s[k] += arr[i + k];
  std::int64_t total = 0;
  for (; i < b; ++i) total += arr[i];
  for (auto v : s) total += v;
  return total;
}

int body() {
  n = io::read_i64_in(1, table_size, "an element count");
  for (std::int64_t i = 0; i < n; ++i) arr[i] = io::read_i64_in(1, value_limit, "an element");
  std::int64_t q = io::read_i64_in(0, io::no_max, "a query count");
  while (q--) {
    const std::int64_t t = io::read_i64();
    if (t == 2) {
      go_dec(io::read_i64());
    } else if (t == 3) {
      const std::int64_t l = io::read_i64_in(1, n, "a position");
      const std::int64_t r = io::read_i64_in(1, n, "a position");
      io::put_line(go_query(l, r));
    } else if (t == 1) {
      go_exp(io::read_i64());
    }
    // Any other code: nothing more is read for this query.
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "power_array_direct",
      [] {
        return io::usage("Power array, applying every query to the array itself.", power_array::task_usage(),
                         "Holds at most " + std::to_string(power_array::direct_max_elements) +
                             " elements in fixed tables and adds up each range when\n"
                             "asked; it agrees with power_array_tracked wherever both accept the input.\n",
                         "Power array");
      },
      body);
}
