// Every bound the degree-peeling programs enforce, in one place: the programs,
// the validator, the generators and the documents take them from here.
#pragma once

#include <cstdint>

namespace peeling {

// peel_waves_scan holds a test case in one fixed table of this many vertices.
inline constexpr std::int32_t scan_max_vertices = 200200;

// peel_waves_set and peel_waves_multiset refuse a test case with more vertices
// than this up front: each vertex costs about 150 bytes before any edge, so a
// larger one would need more than 15 GB.
inline constexpr std::int64_t ordered_max_vertices = 100000000;

}  // namespace peeling
