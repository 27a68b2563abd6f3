// The wave process, simulated directly from its definition on an edge-count
// matrix, as the reference the programs are checked against. Quadratic in n
// per wave: for small graphs only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/peeling.hpp"

namespace sim {

enum class Lowering {
  once_per_member,  // a present neighbour loses 1 per adjacent member (peel_waves_set)
  per_edge,         // it loses one per edge to a member (peel_waves_multiset, peel_waves_scan)
};

inline std::int64_t waves(const gen::peeling::Graph& g, Lowering how) {
  const std::size_t n = std::size_t(g.n);
  std::vector<std::vector<std::int64_t>> between(n, std::vector<std::int64_t>(n, 0));
  std::vector<std::int64_t> deg(n, 0);
  for (const auto& [a, b] : g.edges) {
    const std::size_t u = std::size_t(a - 1), v = std::size_t(b - 1);
    deg[u] += 1;
    deg[v] += 1;  // a self-loop: 2 at its vertex, never lowered
    if (u != v) ++between[u][v], ++between[v][u];
  }
  std::vector<bool> present(n, true);
  std::size_t left = n;
  std::int64_t count = 0;
  while (left > 0) {
    std::int64_t top = -1;
    for (std::size_t v = 0; v < n; ++v)
      if (present[v]) top = std::max(top, deg[v]);
    std::vector<bool> member(n, false);
    for (std::size_t v = 0; v < n; ++v) member[v] = present[v] && deg[v] == top;
    for (std::size_t u = 0; u < n; ++u) {
      if (!present[u] || member[u]) continue;
      for (std::size_t v = 0; v < n; ++v)
        if (member[v] && between[u][v] > 0) deg[u] -= how == Lowering::per_edge ? between[u][v] : 1;
    }
    for (std::size_t v = 0; v < n; ++v)
      if (member[v]) present[v] = false, --left;
    ++count;
  }
  return count;
}

// The expected output of a whole input: one line per test case.
inline std::string answers(const std::vector<gen::peeling::Graph>& cases, Lowering how) {
  std::string out;
  for (const auto& g : cases) out += std::to_string(waves(g, how)) + '\n';
  return out;
}

}  // namespace sim
