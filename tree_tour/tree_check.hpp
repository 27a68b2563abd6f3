// The one check all three tree-tour programs make on the initial edges.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/io.hpp"

// Ends the run unless the edges (0-based, all ends below n) form a tree; an
// edge joining two vertices already connected closes a cycle, which would send
// the walk round it along every simple path.
inline void check_tree(std::int32_t n, const std::vector<std::pair<std::int32_t, std::int32_t>>& edges) {
  std::vector<std::int32_t> root(std::size_t(n), -1);  // parent, or -(size) at a root
  auto find = [&](std::int32_t x) {
    while (root[x] >= 0) {
      if (root[root[x]] >= 0) root[x] = root[root[x]];
      x = root[x];
    }
    return x;
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    std::int32_t a = find(edges[i].first), b = find(edges[i].second);
    if (a == b)
      io::fail("edge %zu (tokens %zu and %zu): %d %d closes a cycle, expected the edges of a tree", i + 1, 2 * i + 2,
               2 * i + 3, int(edges[i].first) + 1, int(edges[i].second) + 1);
    if (root[a] > root[b]) std::swap(a, b);
    root[a] += root[b];
    root[b] = a;
  }
}
