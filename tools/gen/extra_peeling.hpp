// Degree-peeling inputs for the toolkit's generator: one test case per shape,
// vertex numbers shuffled so that no shape leans on the programs' orders.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/gen/rng.hpp"

namespace gen::extra {

struct PeelCase {
  std::int64_t n = 0;
  std::int64_t m = -1;  // as written; -1 writes the number of edges
  std::vector<std::pair<std::int64_t, std::int64_t>> edges;
};

struct PeelInput {
  std::int64_t t = -1;  // as written; -1 writes the number of cases
  std::vector<PeelCase> cases;
};

inline std::string render_peeling(const PeelInput& in) {
  std::string s = std::to_string(in.t < 0 ? std::int64_t(in.cases.size()) : in.t) + "\n";
  for (const PeelCase& c : in.cases) {
    s += std::to_string(c.n) + " " + std::to_string(c.m < 0 ? std::int64_t(c.edges.size()) : c.m) + "\n";
    for (const auto& [a, b] : c.edges) s += std::to_string(a) + " " + std::to_string(b) + "\n";
  }
  return s;
}

namespace detail {

// Renames vertices by a random permutation of 1..n, shuffles the edge order and
// flips each edge's ends at random.
inline void scramble(Rng& rng, PeelCase& c) {
  std::vector<std::int64_t> name(std::size_t(c.n) + 1);
  for (std::int64_t v = 1; v <= c.n; ++v) name[std::size_t(v)] = v;
  if (c.n > 1) {
    std::vector<std::int64_t> tail(name.begin() + 1, name.end());
    rng.shuffle(tail);
    std::copy(tail.begin(), tail.end(), name.begin() + 1);
  }
  for (auto& [a, b] : c.edges) {
    a = name[std::size_t(a)], b = name[std::size_t(b)];
    if (rng.chance(1, 2)) std::swap(a, b);
  }
  rng.shuffle(c.edges);
}

inline std::uint64_t key(std::int64_t a, std::int64_t b) {
  if (a > b) std::swap(a, b);
  return std::uint64_t(a) << 32 | std::uint64_t(b);
}

}  // namespace detail

// A simple graph: m distinct edges between different vertices (fewer when n
// is too small to hold m).
inline PeelCase peel_random(Rng& rng, std::int64_t n, std::int64_t m) {
  PeelCase c;
  c.n = n;
  const std::int64_t most = n * (n - 1) / 2;
  if (m > most) m = most;
  if (m <= 0) return c;
  std::unordered_set<std::uint64_t> seen;
  if (m * 2 > most) {
    // Dense: take a random subset of all pairs.
    for (std::int64_t a = 1; a <= n; ++a)
      for (std::int64_t b = a + 1; b <= n; ++b) c.edges.push_back({a, b});
    rng.shuffle(c.edges);
    c.edges.resize(std::size_t(m));
  } else {
    while (std::int64_t(c.edges.size()) < m) {
      const std::int64_t a = rng.range(1, n), b = rng.range(1, n);
      if (a != b && seen.insert(detail::key(a, b)).second) c.edges.push_back({a, b});
    }
  }
  detail::scramble(rng, c);
  return c;
}

// A multigraph: m random edges between different vertices, about a third of
// them repeats (in either order) of an earlier edge.
inline PeelCase peel_multigraph(Rng& rng, std::int64_t n, std::int64_t m) {
  PeelCase c;
  c.n = n;
  if (n < 2) return c;
  for (std::int64_t i = 0; i < m; ++i) {
    if (!c.edges.empty() && rng.chance(1, 3)) {
      c.edges.push_back(c.edges[std::size_t(rng.range(0, std::int64_t(c.edges.size()) - 1))]);
    } else {
      const std::int64_t a = rng.range(1, n);
      std::int64_t b = rng.range(1, n - 1);
      if (b >= a) ++b;
      c.edges.push_back({a, b});
    }
  }
  detail::scramble(rng, c);
  return c;
}

// A simple graph of about m edges with self-loops added at random vertices
// (about one loop per five edges, sometimes two at one vertex).
inline PeelCase peel_loops(Rng& rng, std::int64_t n, std::int64_t m) {
  PeelCase c = peel_random(rng, n, m - m / 5);
  for (std::int64_t i = 0; i < m / 5 + 1 && n >= 1; ++i) {
    const std::int64_t v = rng.range(1, n);
    c.edges.push_back({v, v});
    if (rng.chance(1, 6)) c.edges.push_back({v, v});
  }
  rng.shuffle(c.edges);
  return c;
}

// Disjoint stars with 1, 2, 3, ... leaves, as many as fit in n vertices; the
// vertices left over stay isolated. Each centre leaves in its own wave.
inline PeelCase peel_stars(Rng& rng, std::int64_t n) {
  PeelCase c;
  c.n = n;
  std::int64_t next = 1;
  for (std::int64_t leaves = 1; next + leaves <= n; ++leaves) {
    const std::int64_t centre = next++;
    for (std::int64_t i = 0; i < leaves; ++i) c.edges.push_back({centre, next++});
  }
  detail::scramble(rng, c);
  return c;
}

// `count` disjoint paths of about equal length covering all n vertices.
inline PeelCase peel_paths(Rng& rng, std::int64_t n, std::int64_t count) {
  PeelCase c;
  c.n = n;
  if (count < 1) count = 1;
  const std::int64_t len = n / count + 1;
  for (std::int64_t v = 1; v < n; ++v)
    if (v % len != 0) c.edges.push_back({v, v + 1});
  detail::scramble(rng, c);
  return c;
}

// Many waves: stars of distinct sizes on about half of the vertices (every
// centre is a wave of its own) and a few long paths on the rest.
inline PeelCase peel_waves(Rng& rng, std::int64_t n) {
  const std::int64_t half = n / 2;
  PeelCase stars = peel_stars(rng, half), paths = peel_paths(rng, n - half, 1 + (n - half) / 1000);
  PeelCase c;
  c.n = n;
  c.edges = stars.edges;
  for (auto [a, b] : paths.edges) c.edges.push_back({a + half, b + half});
  detail::scramble(rng, c);
  return c;
}

}  // namespace gen::extra
