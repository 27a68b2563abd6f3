// Power-array inputs for the toolkit's generator: arrays of several shapes and
// query mixes that follow the current common exponent, so that power and root
// queries are often accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/rng.hpp"

namespace gen::extra {

struct PowerInput {
  std::int64_t n = -1;  // as written; -1 writes the number of elements
  std::vector<std::int64_t> a;
  std::int64_t q = -1;                            // as written; -1 writes the number of queries
  std::vector<std::vector<std::int64_t>> queries;  // each: type code, then its arguments
};

inline std::string render_power_array(const PowerInput& in) {
  std::string s = std::to_string(in.n < 0 ? std::int64_t(in.a.size()) : in.n) + "\n";
  for (std::size_t i = 0; i < in.a.size(); ++i) s += std::to_string(in.a[i]) + (i + 1 == in.a.size() ? "\n" : " ");
  s += std::to_string(in.q < 0 ? std::int64_t(in.queries.size()) : in.q) + "\n";
  for (const auto& z : in.queries) {
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i) s += ' ';
      s += std::to_string(z[i]);
    }
    s += "\n";
  }
  return s;
}

constexpr std::int64_t power_top = 100000;

// b^e, or power_top + 1 once it passes power_top.
inline std::int64_t capped_pow(std::int64_t b, std::int64_t e) {
  std::int64_t p = 1;
  for (std::int64_t i = 0; i < e; ++i) {
    p *= b;
    if (p > power_top) return power_top + 1;
  }
  return p;
}

// The largest exponent k with v = b^k (1 for no such power, 0 for v = 1).
inline std::vector<std::int64_t> largest_exponents() {
  std::vector<std::int64_t> e(power_top + 1, 1);
  e[1] = 0;
  for (std::int64_t b = 2; b * b <= power_top; ++b)
    for (std::int64_t p = b * b, k = 2; p <= power_top; p *= b, ++k)
      if (e[std::size_t(p)] < k) e[std::size_t(p)] = k;
  return e;
}

// Common roots raised to one exponent: an exponent e in 1..16, bases up to the
// largest whose e-th power fits, some elements raised further to a multiple of
// e, and some ones.
inline std::vector<std::int64_t> power_roots(Rng& rng, std::int64_t n) {
  const std::int64_t e = rng.chance(1, 3) ? rng.range(1, 16) : rng.range(1, 4);
  std::int64_t top_base = 1;
  while (capped_pow(top_base + 1, e) <= power_top) ++top_base;
  const std::int64_t small = rng.chance(1, 2) ? top_base : std::min<std::int64_t>(top_base, rng.range(1, 6));
  std::vector<std::int64_t> a;
  for (std::int64_t i = 0; i < n; ++i) {
    if (rng.chance(1, 8)) {
      a.push_back(1);
      continue;
    }
    const std::int64_t b = rng.range(1, small);
    std::int64_t v = capped_pow(b, e);
    if (rng.chance(1, 5) && capped_pow(b, 2 * e) <= power_top) v = capped_pow(b, 2 * e);
    a.push_back(v);
  }
  return a;
}

// Every element 1: power_array_tracked answers through its all-ones path.
inline std::vector<std::int64_t> power_ones(std::int64_t n) { return std::vector<std::int64_t>(std::size_t(n), 1); }

// Random values in 1..100000, or in 1..`top` for small ones.
inline std::vector<std::int64_t> power_random(Rng& rng, std::int64_t n, std::int64_t top = power_top) {
  std::vector<std::int64_t> a;
  for (std::int64_t i = 0; i < n; ++i) a.push_back(rng.range(1, top));
  return a;
}

// q queries on the array a: a third sums (half of them over long ranges),
// a third power queries, a third root queries. Half of the power and root
// queries are chosen to be accepted, from the exponent the array is at. With
// `outside` percent a query is one outside the task's limits instead: a
// reversed range, an unknown type code, x <= 0 or a huge x.
inline std::vector<std::vector<std::int64_t>> power_queries(Rng& rng, const std::vector<std::int64_t>& a, std::int64_t q,
                                                            std::int64_t outside) {
  const std::int64_t n = std::int64_t(a.size());
  static const std::vector<std::int64_t> top_exp = largest_exponents();
  // The array as the exponent-tracking program sees it: common roots to the
  // power cur, where cur may grow up to `levels`.
  std::int64_t g = 0, peak = 1;
  for (std::int64_t v : a)
    if (v >= 1 && v <= power_top && top_exp[std::size_t(v)] != 0) {
      std::int64_t x = g, y = top_exp[std::size_t(v)];
      while (y != 0) x %= y, std::swap(x, y);
      g = x;
    }
  if (g == 0) g = 1;
  for (std::int64_t v : a) {
    std::int64_t r = g == 1 ? v : 1;
    while (g > 1 && capped_pow(r + 1, g) <= v) ++r;
    if (r > peak) peak = r;
  }
  std::int64_t levels = 1;
  if (peak >= 2)
    while (capped_pow(peak, levels + 1) <= power_top) ++levels;
  std::int64_t cur = g;
  std::vector<std::vector<std::int64_t>> out;
  for (std::int64_t j = 0; j < q; ++j) {
    const std::int64_t kind = rng.range(0, 2);
    if (rng.chance(outside, 100)) {
      switch (rng.range(0, 3)) {
        case 0: {
          const std::int64_t l = rng.range(1, n), r = rng.range(1, n);
          out.push_back({3, std::max(l, r), std::min(l, r) - (l == r && l > 1 ? 1 : 0)});
          break;
        }
        case 1: {
          static const std::int64_t codes[] = {0, 4, -1, 7, 100};
          out.push_back({codes[rng.range(0, 4)]});
          break;
        }
        case 2:
          out.push_back({rng.range(1, 2), -rng.range(0, 3)});
          break;
        default:
          out.push_back({rng.range(1, 2), rng.chance(1, 2) ? INT64_MAX : (std::int64_t(1) << 62) + rng.range(0, 9)});
      }
      continue;
    }
    if (kind == 0) {
      std::int64_t l, r;
      if (rng.chance(1, 2)) {
        l = rng.range(1, std::max<std::int64_t>(1, n / 10)), r = rng.range(n - n / 10, n);
      } else {
        l = rng.range(1, n), r = rng.range(l, n);
      }
      out.push_back({3, l, r});
    } else if (kind == 1) {
      std::int64_t x;
      if (peak >= 2 && levels / cur >= 1 && rng.chance(1, 2))
        x = rng.range(1, levels / cur);
      else
        x = rng.range(1, 6);
      if (peak >= 2 && cur * x <= levels) cur *= x;
      out.push_back({1, x});
    } else {
      std::int64_t x;
      if (rng.chance(1, 2)) {
        std::vector<std::int64_t> divisors;
        for (std::int64_t d = 1; d <= cur; ++d)
          if (cur % d == 0) divisors.push_back(d);
        x = divisors[std::size_t(rng.range(0, std::int64_t(divisors.size()) - 1))];
      } else {
        x = rng.range(1, 5);
      }
      if (peak >= 2 && cur % x == 0) cur /= x;
      out.push_back({2, x});
    }
  }
  return out;
}

}  // namespace gen::extra
