// Graph shapes for the degree-peeling programs, and their input model.
// Every shape numbers its vertices 1..n; `join` puts shapes side by side and
// `scramble` hides their structure behind random numbering and edge order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/gen/rng.hpp"
#include "tools/model/peeling.hpp"

namespace gen::peeling {

struct Graph {
  std::int64_t n = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> edges;  // endpoint numbers in 1..n
};

// m distinct edges between distinct vertices, uniform among simple graphs with
// n vertices and m edges; m is cut to n(n-1)/2.
inline Graph random_graph(Rng& rng, std::int64_t n, std::int64_t m) {
  Graph g{n, {}};
  const std::int64_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
  m = std::min(m, pairs);
  if (m == 0) return g;
  auto key = [n](std::int64_t a, std::int64_t b) { return (a - 1) * n + (b - 1); };
  std::vector<std::int64_t> keys;
  if (2 * m > pairs) {
    // Dense: choose m of all pairs.
    for (std::int64_t a = 1; a <= n; ++a)
      for (std::int64_t b = a + 1; b <= n; ++b) keys.push_back(key(a, b));
    rng.shuffle(keys);
    keys.resize(std::size_t(m));
  } else {
    // Sparse: draw pairs, drop repeats, draw again for the shortfall.
    while (std::int64_t(keys.size()) < m) {
      for (std::int64_t k = std::int64_t(keys.size()); k < m; ++k) {
        std::int64_t a = rng.range(1, n), b = rng.range(1, n - 1);
        if (b >= a) ++b;
        if (a > b) std::swap(a, b);
        keys.push_back(key(a, b));
      }
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    rng.shuffle(keys);
  }
  for (const std::int64_t k : keys) {
    std::int64_t a = k / n + 1, b = k % n + 1;
    if (rng.chance(1, 2)) std::swap(a, b);
    g.edges.push_back({a, b});
  }
  return g;
}

// m edges between distinct vertices drawn independently, so pairs repeat; on
// top of that each edge is given again, up to `copies` more times, with
// probability 1/2 per extra copy. The copies come in either order.
inline Graph random_multigraph(Rng& rng, std::int64_t n, std::int64_t m, std::int64_t copies) {
  Graph g{n, {}};
  if (n < 2) return g;
  for (std::int64_t k = 0; k < m; ++k) {
    const std::int64_t a = rng.range(1, n);
    std::int64_t b = rng.range(1, n - 1);
    if (b >= a) ++b;
    g.edges.push_back({a, b});
    for (std::int64_t c = 0; c < copies && rng.chance(1, 2); ++c)
      g.edges.push_back(rng.chance(1, 2) ? std::pair{a, b} : std::pair{b, a});
  }
  return g;
}

// Adds `loops` self-loops at random vertices (a vertex may get several).
inline void add_self_loops(Rng& rng, Graph& g, std::int64_t loops) {
  if (g.n < 1) return;
  for (std::int64_t k = 0; k < loops; ++k) {
    const std::int64_t v = rng.range(1, g.n);
    g.edges.push_back({v, v});
  }
}

// Disjoint stars, one hub with s leaves for each s in `sizes`, hubs first.
inline Graph stars(const std::vector<std::int64_t>& sizes) {
  Graph g{0, {}};
  for (const std::int64_t s : sizes) {
    const std::int64_t hub = ++g.n;
    for (std::int64_t k = 0; k < s; ++k) g.edges.push_back({hub, ++g.n});
  }
  return g;
}

// Disjoint stars of the distinct sizes 1..k: hubs k, k-1, ..., 2 leave one
// wave each, then the last star, then all leaves: k + 1 waves for k >= 2.
inline Graph distinct_stars(std::int64_t k) {
  std::vector<std::int64_t> sizes;
  for (std::int64_t s = 1; s <= k; ++s) sizes.push_back(s);
  return stars(sizes);
}

// A path through `len` vertices: its inner vertices leave in one wave, then its ends.
inline Graph path(std::int64_t len) {
  Graph g{len, {}};
  for (std::int64_t v = 1; v < len; ++v) g.edges.push_back({v, v + 1});
  return g;
}

// A staircase of hubs 1..k, hub s joined to s leaves, the leaves taken in turn
// from a shared pool of `leaves` vertices (s <= leaves keeps each hub's leaves
// distinct). With leaves >= k(k+1)/2 these are the disjoint stars above; a
// smaller pool packs about k waves into about k + leaves vertices, each leaf
// joined to about k(k+1)/(2*leaves) hubs.
inline Graph staircase(std::int64_t k, std::int64_t leaves) {
  Graph g{k + leaves, {}};
  std::int64_t next = 0;
  for (std::int64_t s = 1; s <= k; ++s)
    for (std::int64_t j = 0; j < s; ++j) {
      g.edges.push_back({s, k + 1 + next});
      next = (next + 1) % leaves;
    }
  return g;
}

// The disjoint union: the vertices of b are numbered after those of a.
inline Graph join(Graph a, const Graph& b) {
  for (const auto& [u, v] : b.edges) a.edges.push_back({u + a.n, v + a.n});
  a.n += b.n;
  return a;
}

// The same graph under a random numbering, with edges and endpoints in random order.
inline void scramble(Rng& rng, Graph& g) {
  std::vector<std::int64_t> label(std::size_t(g.n) + 1);
  for (std::int64_t v = 1; v <= g.n; ++v) label[std::size_t(v)] = v;
  for (std::int64_t v = g.n; v > 1; --v) std::swap(label[std::size_t(v)], label[std::size_t(rng.range(1, v))]);
  for (auto& [a, b] : g.edges) {
    a = label[std::size_t(a)], b = label[std::size_t(b)];
    if (rng.chance(1, 2)) std::swap(a, b);
  }
  rng.shuffle(g.edges);
}

// True when no edge between two different vertices is given twice (in either order).
inline bool no_repeated_edges(const Graph& g) {
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  for (auto [a, b] : g.edges)
    if (a != b) e.push_back({std::min(a, b), std::max(a, b)});
  std::sort(e.begin(), e.end());
  return std::adjacent_find(e.begin(), e.end()) == e.end();
}

// The model of one test case, m being the number of edges.
inline model::peeling::Case to_model(const Graph& g) {
  model::peeling::Case c;
  c.n = g.n;
  c.m = std::int64_t(g.edges.size());
  c.edges.reserve(g.edges.size());
  for (const auto& [a, b] : g.edges) c.edges.push_back({a, b, {}});
  return c;
}

inline model::peeling::Input to_model(const std::vector<Graph>& cases) {
  model::peeling::Input in;
  in.t = std::int64_t(cases.size());
  for (const Graph& g : cases) in.cases.push_back(to_model(g));
  return in;
}

// A whole input, written by the model's writer.
inline std::string render(const std::vector<Graph>& cases) { return model::peeling::write(to_model(cases)); }

}  // namespace gen::peeling
