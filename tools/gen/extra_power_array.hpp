// Power-array queries that tools/gen/power_array.hpp does not make: sums over
// reversed ranges and unknown type codes, where the two programs part ways.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/power_array.hpp"
#include "tools/gen/rng.hpp"

namespace gen::extra {

// Replaces each query, with `outside` percent, by a sum over a reversed range
// (l > r, sometimes l = r + 1, where both still write 0) or, one time in four,
// by an unknown type code (written alone, as the direct program reads it).
inline void step_outside(Rng& rng, std::vector<gen::power_array::Query>& queries, std::int64_t n, std::int64_t outside) {
  static const std::int64_t codes[] = {0, 4, -1, 7, 100};
  for (auto& z : queries) {
    if (!rng.chance(outside, 100)) continue;
    if (rng.chance(1, 4)) {
      z = {codes[rng.range(0, 4)], 0, 0};
    } else if (n >= 2) {
      const std::int64_t r = rng.range(1, n - 1);
      const std::int64_t l = rng.chance(1, 4) ? r + 1 : rng.range(r + 1, n);
      z = {3, l, r};
    }
  }
}

}  // namespace gen::extra

namespace gen::extra {

// Shape "limits": arrays at the value limit's edges. Either the largest
// element b has a power b^x at exactly the limit or just past it (10^5,
// 2^16 and 2^17, 316^2 and 317^2, 46^3 and 47^3, ...), with power queries of
// x - 1, x and x + 1, or the elements are near the limit, 100000 among them,
// so that long sums pass 2^31. Roots of 1 and of the exponents at hand, sums
// over most of the array.
inline gen::power_array::Instance at_limits(Rng& rng, std::int64_t n, std::int64_t q) {
  namespace pa = gen::power_array;
  struct Edge {
    std::int64_t base, x;
  };
  static const Edge edges[] = {{10, 5}, {10, 5}, {10, 5}, {10, 5}, {2, 16}, {2, 17}, {316, 2}, {317, 2},
                               {46, 3}, {47, 3}, {17, 4}, {18, 4}, {6, 6},  {7, 6},  {3, 10}, {3, 11}};
  pa::Instance in;
  const bool near = rng.chance(1, 4);
  const Edge e = edges[rng.range(0, std::int64_t(sizeof edges / sizeof edges[0]) - 1)];
  in.elements = near ? pa::random_values(rng, n, pa::value_limit - 10000, pa::value_limit)
                     : pa::random_values(rng, n, 1, e.base);
  if (n >= 1) in.elements[std::size_t(rng.range(0, n - 1))] = near ? pa::value_limit : e.base;
  in.queries.resize(std::size_t(q));
  for (pa::Query& z : in.queries) {
    const std::int64_t pick = rng.range(0, 9);
    if (pick < 4) {
      z.t = 3;
      z.a = rng.range(1, std::max<std::int64_t>(1, n / 10));
      z.b = rng.range(std::max(z.a, n - n / 10), n);
    } else if (pick < 8) {
      z.t = 1;
      z.a = near ? 1 : std::max<std::int64_t>(1, e.x + rng.range(-1, 1));
    } else {
      z.t = 2;
      z.a = rng.chance(1, 2) ? 1 : std::max<std::int64_t>(1, e.x + rng.range(-1, 1));
    }
  }
  return in;
}

}  // namespace gen::extra
