// Every bound the tree-tour programs enforce, in one place: the programs, the
// validator, the generators and the documents take them from here.
#pragma once

#include <cstdint>

namespace tree_tour {

// Vertices are numbered in 32 bits: the initial n plus one per attachment.
inline constexpr std::int64_t max_vertices_and_queries = INT32_MAX;

// tree_tour_offline keeps fixed tables of this many vertices, and as many
// ancestor levels as 2^levels exceeds any depth below that.
inline constexpr std::int32_t offline_max_vertices = 1000005;
inline constexpr int offline_levels = 30;

// The problem package's bounds: inputs within them that keep to the common
// ground (every attachment under an alive vertex, every deletion of a leaf
// that leaves at least two vertices) are answered alike by all four programs.
// They are set so that only an O((n + q) log) method passes: at n = q = 200000
// with 5 % deletions on a path, tree_tour_timeline takes 0.02 s,
// tree_tour_offline 26 s and tree_tour_incremental more than 30 s (its
// remeasurement after each deletion walks the whole tree; tree_tour_rebuild
// walks it after every query), so the package accepts the companion alone and
// files the other three as too slow. Each entry's text says what it bounds.
namespace package {

struct Bound {
  const char* name;
  std::int64_t value;
  const char* text;
};

inline constexpr std::int64_t n_min = 1, n_max = 200000;
inline constexpr std::int64_t q_min = 1, q_max = 200000;

inline constexpr Bound bounds[] = {
    {"n_min", n_min, "vertices of the initial tree, at least"},
    {"n_max", n_max, "vertices of the initial tree, at most"},
    {"q_min", q_min, "queries, at least"},
    {"q_max", q_max, "queries, at most"},
};
static_assert(n_max + q_max <= offline_max_vertices, "tree_tour_offline's tables hold every vertex created");

}  // namespace package

}  // namespace tree_tour
