// Reading a tree-tour input's head, shared by every tree-tour program: the
// initial tree (n, then n - 1 edges that must form a tree) and the query
// count, with the bounds of tree_tour/limits.hpp. Every refusal goes through
// the shared room's bad-input error, its message built from the bound.
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "tree_tour/limits.hpp"

namespace tree_tour {

// A 1-based vertex number in 1..count, returned 0-based.
inline std::int32_t read_vertex_number(std::int32_t count) { return io::read_i32_in(1, count, "a vertex") - 1; }

// Ends the run unless the edges (0-based, all ends below n, in input order)
// form a tree; an edge joining two vertices already connected closes a
// cycle, which would send a walk round it along every simple path.
template <class Edges>
void check_tree(std::int32_t n, const Edges& edges) {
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

// Reads n, at most max_n.
inline std::int32_t read_vertex_count(std::int32_t max_n = std::int32_t(max_vertices_and_queries)) {
  io::memory_what = "the tree and its queries";
  const std::int32_t n = io::read_i32_in(0, io::no_max, "a vertex count");
  if (n > max_n) io::fail_range("a vertex count", io::no_min, max_n);
  return n;
}

// Reads the n - 1 edges into `edges` (0-based, in input order), unchecked.
// Memory follows the edges actually read (or the room the caller reserved),
// so a count that the input does not back up ends at the missing token
// rather than in a huge allocation.
template <class Edges>
void read_edges(std::int32_t n, Edges& edges) {
  edges.clear();
  for (std::int32_t i = 1; i < n; ++i) {
    const std::int32_t a = read_vertex_number(n);
    const std::int32_t b = read_vertex_number(n);
    edges.push_back({a, b});
  }
}

// Reads n, at most max_n, and the n - 1 edges into `edges` (0-based, in
// input order), checked to form a tree; returns n.
inline std::int32_t read_tree(std::vector<std::pair<std::int32_t, std::int32_t>>& edges,
                              std::int32_t max_n = std::int32_t(max_vertices_and_queries)) {
  const std::int32_t n = read_vertex_count(max_n);
  read_edges(n, edges);
  check_tree(n, edges);
  return n;
}

// Reads q; every vertex number n + q can reach must stay within the bound.
inline std::int32_t read_query_count(std::int32_t n) {
  const std::int32_t q = io::read_i32_in(0, io::no_max, "a query count");
  if (std::int64_t(n) + q > max_vertices_and_queries) {
    char what[80];
    std::snprintf(what, sizeof what, "a query count with n + q at most %lld", (long long)max_vertices_and_queries);
    io::fail_value(what);
  }
  return q;
}

}  // namespace tree_tour
