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
