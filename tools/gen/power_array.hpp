// Power-array instances: arrays of a few shapes and mixes of power, root and
// sum queries, rendered as the programs read them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "power_array/limits.hpp"
#include "tools/gen/rng.hpp"
#include "tools/model/power_array.hpp"

namespace gen::power_array {

using ::power_array::value_limit;

// t = 1 (power) and t = 2 (root) use x = a; t = 3 (sum) uses l = a, r = b.
struct Query {
  std::int64_t t = 3, a = 1, b = 1;
};

struct Instance {
  std::vector<std::int64_t> elements;
  std::vector<Query> queries;
};

// b^e for small results; saturates just above value_limit.
inline std::int64_t power_of(std::int64_t b, std::int64_t e) {
  std::int64_t p = 1;
  for (std::int64_t k = 0; k < e; ++k) {
    p *= b;
    if (p > value_limit) return value_limit + 1;
  }
  return p;
}

// The largest root b with b^e <= value_limit (e >= 1).
inline std::int64_t root_limit(std::int64_t e) {
  std::int64_t b = 1;
  while (power_of(b + 1, e) <= value_limit) ++b;
  return b;
}

// Shape "common": roots drawn from 1..min(max_root, root_limit(e)), each
// raised to the one exponent e (1..16). Power queries whose product with e
// stays within the limit and root queries by divisors of e are accepted.
inline std::vector<std::int64_t> common_powers(Rng& rng, std::int64_t n, std::int64_t e, std::int64_t max_root) {
  const std::int64_t top = std::min(max_root, root_limit(e));
  std::vector<std::int64_t> a(static_cast<std::size_t>(n));
  for (auto& v : a) v = power_of(rng.range(1, top), e);
  return a;
}

// Shape "common", exponent and root bound drawn too: small roots most of the
// time, so that the array has room for further powers.
inline std::vector<std::int64_t> common_powers(Rng& rng, std::int64_t n) {
  static constexpr std::int64_t exponents[] = {1, 2, 2, 3, 4, 4, 6, 8, 12, 16};
  const std::int64_t e = exponents[rng.range(0, 9)];
  const std::int64_t max_root = rng.chance(3, 4) ? rng.range(2, 6) : value_limit;
  return common_powers(rng, n, e, max_root);
}

// Shape "ones": every element 1 (the tracked program's counting path).
inline std::vector<std::int64_t> all_ones(std::int64_t n) {
  return std::vector<std::int64_t>(static_cast<std::size_t>(n), 1);
}

// Shape "random": values uniform in lo..hi (within 1..value_limit).
inline std::vector<std::int64_t> random_values(Rng& rng, std::int64_t n, std::int64_t lo, std::int64_t hi) {
  std::vector<std::int64_t> a(static_cast<std::size_t>(n));
  for (auto& v : a) v = rng.range(lo, hi);
  return a;
}

// How queries are drawn. Percentages are of all queries; what remains after
// sums and powers are root queries.
struct Mix {
  int sum_percent = 34;
  int power_percent = 33;
  // Of the power and root queries, the percentage whose x is 0, negative or
  // beyond the power guard of power_array/limits.hpp (refused by both programs).
  int edge_percent = 0;
  // Sum ranges cover at least half of the array.
  bool long_ranges = false;
  // Smallest ordinary root argument: 2 keeps out x = 1, whose exhaustive
  // search costs the direct program the sum of the elements.
  std::int64_t min_root_x = 1;
};

// An x refused by both programs: x <= 0, or too large for any array but ones.
inline std::int64_t edge_x(Rng& rng) {
  constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  switch (rng.range(0, 7)) {
    case 0:
      return 0;
    case 1:
      return -1;
    case 2:
      return rng.range(lo, -1);
    case 3:
      return lo;
    case 4:
      return ::power_array::power_guard + 1;
    case 5:
      return hi;
    case 6:
      return (std::int64_t(1) << 62) + rng.range(1, 3);  // small exponents times it wrap around
    default:
      return rng.range(::power_array::power_guard + 1, hi);
  }
}

// Ordinary arguments: mostly small ones (often accepted), sometimes up to the guard.
inline std::int64_t ordinary_x(Rng& rng, std::int64_t lo) {
  return rng.chance(3, 4) ? rng.range(lo, 4) : rng.range(lo, ::power_array::power_guard);
}

inline std::vector<Query> queries(Rng& rng, std::int64_t n, std::int64_t q, const Mix& mix) {
  std::vector<Query> out(static_cast<std::size_t>(q));
  for (auto& query : out) {
    const std::int64_t pick = rng.range(0, 99);
    if (pick < mix.sum_percent) {
      query.t = 3;
      const std::int64_t len = mix.long_ranges ? rng.range(std::max<std::int64_t>(1, n / 2), n) : rng.range(1, n);
      query.a = rng.range(1, n - len + 1);
      query.b = query.a + len - 1;
      continue;
    }
    query.t = pick < mix.sum_percent + mix.power_percent ? 1 : 2;
    if (rng.range(0, 99) < mix.edge_percent)
      query.a = edge_x(rng);
    else
      query.a = ordinary_x(rng, query.t == 2 ? mix.min_root_x : 1);
  }
  return out;
}

// The model: the queries up to the first unknown code, then every
// token from there on as the tail.
inline model::power_array::Input to_model(const Instance& in) {
  model::power_array::Input m;
  m.n = std::int64_t(in.elements.size());
  m.elements = in.elements;
  m.q = std::int64_t(in.queries.size());
  for (const Query& z : in.queries) {
    const int args = model::power_array::arguments(z.t);
    if (args >= 0 && m.tail.empty()) {
      m.queries.push_back({z.t, z.a, z.b, {}});
      continue;
    }
    m.tail.push_back(z.t);
    if (args >= 1) m.tail.push_back(z.a);
    if (args == 2) m.tail.push_back(z.b);
  }
  return m;
}

// The input text, written by the model's writer: n, the elements, q, one query
// per line. A code other than 1, 2, 3 is written alone (the direct program
// reads nothing more for it).
inline std::string render(const Instance& in) { return model::power_array::write(to_model(in)); }

}  // namespace gen::power_array
