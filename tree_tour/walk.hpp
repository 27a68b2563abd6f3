// The tree, the alive set and the depth walk shared by
// tree_tour_rebuild and tree_tour_incremental, with the reading of the input.
//
// Vertices are 0-based inside. The adjacency only ever grows: a vertex's
// neighbours are kept in the order their edges arrived (input edges in input
// order, then attachments in query order), because the walk's tie-break for
// the far vertex depends on that order.
//
// The per-vertex tables are indexed by storage position, not by vertex
// number: the initial vertices are stored in the preorder of a depth-first
// pass from vertex 0 that takes neighbours in edge order, as the first walk
// does, so that a walk finds a subtree's entries side by side rather than
// scattered by the input's numbering. An attached vertex is stored at its own
// number. The walks visit the same vertices in the same order either way;
// only `live` holds vertex numbers, since its smallest element is the start.
#pragma once

#include <climits>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "tree_tour/read.hpp"

// Slot indices into nbrs; there are fewer than 2^32 - 1 slots while n + q fits
// in 31 bits, so the all-ones value is free to end a list.
inline constexpr std::uint32_t no_slot = UINT32_MAX;

inline std::int32_t vcnt;  // vertices created so far = number of the next new vertex
inline std::int32_t qcnt;  // queries still to be read

// One pool for every adjacency list: (neighbour, next slot of the same vertex).
// The input edges are laid out vertex by vertex, so a list starts contiguous
// and attachments are linked on at its tail. A list's first slot never
// changes once it exists, so nbr_list[e] keeps the first slot of the list of
// the neighbour at e: the walk hands it down instead of looking it up.
inline std::vector<std::pair<std::int32_t, std::uint32_t>> nbrs;
inline std::vector<std::uint32_t> nbr_list;
inline std::vector<std::uint32_t> nbr_head, nbr_tail;

// 1 for a deleted vertex.
inline std::vector<std::uint8_t> blocked;
inline std::set<std::int32_t> live;           // vertex numbers
inline std::int32_t far_depth, far_vertex;  // far_vertex is a position

// at[v]: position of initial vertex v; who[p]: the initial vertex at p.
inline std::vector<std::int32_t> at, who;
inline std::int32_t position(std::int32_t v) { return v < std::int32_t(at.size()) ? at[v] : v; }
inline std::int32_t vertex_at(std::int32_t p) { return p < std::int32_t(who.size()) ? who[p] : p; }

// The vertices of the depth walk's path that still have neighbours to try:
// (vertex, the one it was entered from, slot to resume its list at, depth).
// A vertex whose list is exhausted when the walk goes down from it is not
// kept, so a path needs no entry at all. Kept between walks, so it grows only
// to the most branching path so far.
inline std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t, std::int32_t>> walk_stack;

// The depth walk from the vertex at position `start`, taking neighbours in
// list order. `record` names the array that receives each vertex's depth, or
// is nullptr when the pass records nothing. The recorded edges form a tree, so
// the only neighbour the walk could go back to is the one it came from:
// skipping it does what marking every vertex on the way down would, and
// `blocked` need only hold the deleted vertices. The walk keeps its path on
// walk_stack rather than the call stack, so no depth of tree can overflow it;
// the vertices are visited in the order of the plain recursive walk.
template <std::vector<std::int32_t>* record>
void walk(std::int32_t start, std::int32_t depth0) {
  std::int32_t v = start, parent = -1, d = depth0;
  std::uint32_t e = nbr_head[v];
  // The farthest so far, in locals: a recorded depth could alias the globals.
  std::int32_t far_v = far_vertex, far_d = far_depth;
  walk_stack.clear();
  if constexpr (record != nullptr) (*record)[v] = d;
  if (d >= far_d) far_v = v, far_d = d;
  for (;;) {
    if (e == no_slot) {  // v is done: resume the nearest vertex with more to try
      if (walk_stack.empty()) break;
      std::tie(v, parent, e, d) = walk_stack.back();
      walk_stack.pop_back();
      continue;
    }
    const std::int32_t u = nbrs[e].first;
    const std::uint32_t next = nbrs[e].second;
    if (u == parent || blocked[u]) {
      e = next;
      continue;
    }
    if (next != no_slot) walk_stack.emplace_back(v, parent, next, d);
    // The list of u starts at nbr_list[e]: no lookup of nbr_head[u] needed.
    parent = v, v = u, e = nbr_list[e], ++d;
    if constexpr (record != nullptr) (*record)[v] = d;
    // >= : the last vertex reached at the largest depth takes over.
    if (d >= far_d) far_v = v, far_d = d;
  }
  far_vertex = far_v, far_depth = far_d;
}

// The double sweep from the smallest alive vertex: far_depth becomes the
// diameter of the part reachable from it, the second pass recording into
// `record`. With nothing alive there is nothing to walk: false, far_depth 0.
template <std::vector<std::int32_t>* record>
bool sweep() {
  far_depth = 0;
  if (live.empty()) return false;
  walk<nullptr>(position(*live.begin()), 0);
  walk<record>(far_vertex, 0);
  return true;
}

inline void append_nbr(std::int32_t v, std::int32_t u) {
  const auto e = std::uint32_t(nbrs.size());
  nbrs.push_back({u, no_slot});
  if (nbr_tail[v] == no_slot)
    nbr_head[v] = e;
  else
    nbrs[nbr_tail[v]].second = e;
  nbr_tail[v] = e;
}

// The vertex of a query, as a position.
inline std::int32_t read_vertex() { return position(tree_tour::read_vertex_number(vcnt)); }

// Lays out the lists of the n vertices, each in edge order (b joins a's list,
// then a joins b's), one vertex after another.
inline void lay_out(std::size_t n, const std::vector<std::pair<std::int32_t, std::int32_t>>& edges) {
  nbr_head.assign(n, no_slot);
  nbr_tail.assign(n, no_slot);
  std::vector<std::uint32_t> fill(n + 1, 0);
  for (const auto& [a, b] : edges) ++fill[a + 1], ++fill[b + 1];
  for (std::size_t v = 0; v < n; ++v) fill[v + 1] += fill[v];
  nbrs.assign(2 * edges.size(), {0, no_slot});
  for (std::size_t v = 0; v < n; ++v)
    if (fill[v] != fill[v + 1]) nbr_head[v] = fill[v], nbr_tail[v] = fill[v + 1] - 1;
  for (const auto& [a, b] : edges) nbrs[fill[a]++].first = b, nbrs[fill[b]++].first = a;
  for (std::size_t v = 0; v < n; ++v)
    if (nbr_head[v] != no_slot)
      for (std::uint32_t e = nbr_head[v]; e < nbr_tail[v]; ++e) nbrs[e].second = e + 1;
  nbr_list.resize(nbrs.size());
  for (std::size_t e = 0; e < nbrs.size(); ++e) nbr_list[e] = nbr_head[nbrs[e].first];
}

// Reads the initial tree. The vertex tables grow with the vertices actually
// created, so a count that the input does not back up ends at the missing
// token rather than in a huge allocation.
inline void read_tree() {
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  vcnt = tree_tour::read_tree(edges);

  // The preorder, on the lists by number; then the lists again, by position.
  const auto n = std::size_t(vcnt);
  lay_out(n, edges);
  at.assign(n, -1);
  who.assign(n, 0);
  if (n > 0) {
    std::int32_t next = 0;
    std::vector<std::pair<std::int32_t, std::uint32_t>> stack{{0, nbr_head[0]}};  // vertex, its next slot
    at[0] = next, who[std::size_t(next++)] = 0;
    while (!stack.empty()) {
      const std::uint32_t e = stack.back().second;
      if (e == no_slot) {
        stack.pop_back();
        continue;
      }
      stack.back().second = nbrs[e].second;
      const std::int32_t y = nbrs[e].first;
      if (at[y] < 0) {
        at[y] = next, who[std::size_t(next++)] = y;
        stack.push_back({y, nbr_head[y]});
      }
    }
  }
  for (auto& [a, b] : edges) a = at[a], b = at[b];
  lay_out(n, edges);

  blocked.assign(n, 0);
  for (std::int32_t v = 0; v < vcnt; ++v) live.insert(live.end(), v);
}

// Attaches a new leaf under the vertex at position v; returns the new vertex,
// whose number is also its position.
inline std::int32_t attach(std::int32_t v) {
  const std::int32_t w = vcnt++;
  nbr_head.push_back(no_slot);
  nbr_tail.push_back(no_slot);
  blocked.push_back(0);
  append_nbr(v, w);
  append_nbr(w, v);
  nbr_list.push_back(nbr_head[w]);
  nbr_list.push_back(nbr_head[v]);
  live.insert(live.end(), w);
  return w;
}

// Deletes the vertex at position v for good; its edges stay, but the walk
// never crosses it again.
inline void erase_vertex(std::int32_t v) {
  blocked[v] = 1;
  live.erase(vertex_at(v));
}

// 2·V − 2 − D, in the unsigned 32-bit width of the alive count. With nothing
// alive there is no tour, and the formula would wrap round: 0.
inline std::uint32_t tour_length() {
  if (live.empty()) return 0;
  return 2u * std::uint32_t(live.size()) - 2u - std::uint32_t(far_depth);
}
