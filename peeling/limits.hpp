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

// The problem package's bounds: inputs within them that keep to the common
// ground (no edge between two different vertices given twice) are answered
// alike by all four programs. All four share one cost, O((n + m) log n) or
// less: at these bounds the slowest takes 0.17 s here (peel_waves_scan on a
// random graph of n = 200000, m = 400000; a staircase of 448 waves takes it
// 0.16 s), so the package accepts every program. What these bounds rule out
// is a rescan of every edge for each vertex a wave removes, O(n m), which the
// package's own tests file as too slow. Each entry's text says what it bounds.
namespace package {

struct Bound {
  const char* name;
  std::int64_t value;
  const char* text;
};

inline constexpr std::int64_t t_min = 1, t_max = 10000;
inline constexpr std::int64_t n_min = 1, n_max = 200000;
inline constexpr std::int64_t m_min = 0, m_max = 400000;
inline constexpr std::int64_t sum_n_max = 200000, sum_m_max = 400000;

inline constexpr Bound bounds[] = {
    {"t_min", t_min, "test cases in one input, at least"},
    {"t_max", t_max, "test cases in one input, at most"},
    {"n_min", n_min, "vertices in one test case, at least"},
    {"n_max", n_max, "vertices in one test case, at most"},
    {"m_min", m_min, "edges in one test case, at least"},
    {"m_max", m_max, "edges in one test case, at most"},
    {"sum_n_max", sum_n_max, "vertices over all test cases of one input, at most"},
    {"sum_m_max", sum_m_max, "edges over all test cases of one input, at most"},
};
static_assert(n_max <= scan_max_vertices && n_max <= ordered_max_vertices, "every program holds n_max vertices");

}  // namespace package

}  // namespace peeling
