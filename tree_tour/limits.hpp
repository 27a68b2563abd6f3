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

}  // namespace tree_tour
