// Tree-tour queries that tools/gen/tree_tour.hpp does not make: a sequence
// that stays in the common ground for a while and then steps out of it once,
// by one of the moves where tree_tour_offline parts ways with the other two.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/rng.hpp"
#include "tools/gen/tree_tour.hpp"

namespace gen::extra {

// The tree as the queries change it, 1-based like the queries: alive
// neighbour counts and the xor of the alive neighbours (which names the one
// neighbour of a leaf); alive and leaf lists with positions for O(1) removal.
struct GrowingTree {
  std::vector<std::int32_t> cnt, nx, alive_at, leaf_at;
  std::vector<std::int32_t> alive, leaves, dead;
};

inline void list_add(std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
  if (at[std::size_t(v)] >= 0) return;
  at[std::size_t(v)] = std::int32_t(list.size());
  list.push_back(v);
}

inline void list_drop(std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
  const std::int32_t i = at[std::size_t(v)];
  if (i < 0) return;
  list[std::size_t(i)] = list.back();
  at[std::size_t(list.back())] = i;
  list.pop_back();
  at[std::size_t(v)] = -1;
}

// v is in the leaf list exactly when it is alive with one neighbour.
inline void refresh_leaf(GrowingTree& g, std::int32_t v) {
  if (g.alive_at[std::size_t(v)] >= 0 && g.cnt[std::size_t(v)] == 1)
    list_add(g.leaves, g.leaf_at, v);
  else
    list_drop(g.leaves, g.leaf_at, v);
}

inline std::int32_t pick_one(Rng& rng, const std::vector<std::int32_t>& list) {
  return list[std::size_t(rng.range(0, std::int64_t(list.size()) - 1))];
}

inline GrowingTree growing_tree(const gen::tree_tour::Tree& t, std::size_t total) {
  GrowingTree g;
  g.cnt.assign(total, 0), g.nx.assign(total, 0), g.alive_at.assign(total, -1), g.leaf_at.assign(total, -1);
  for (const auto& e : t.edges) {
    ++g.cnt[std::size_t(e.a)], ++g.cnt[std::size_t(e.b)];
    g.nx[std::size_t(e.a)] ^= e.b, g.nx[std::size_t(e.b)] ^= e.a;
  }
  for (std::int32_t v = 1; v <= t.n; ++v) list_add(g.alive, g.alive_at, v), refresh_leaf(g, v);
  return g;
}

// A query outside the common ground, by one of the four moves drawn; v = 0
// when the move drawn finds no vertex.
inline gen::tree_tour::Query outside_query(Rng& rng, const GrowingTree& g) {
  std::int32_t v = 0;
  char op = '-';
  switch (rng.range(0, 3)) {
    case 0:  // an inner vertex, if one turns up
      for (int tries = 0; tries < 8 && v == 0 && !g.alive.empty(); ++tries) {
        const std::int32_t u = pick_one(rng, g.alive);
        if (g.cnt[std::size_t(u)] >= 2) v = u;
      }
      break;
    case 1:  // a deleted vertex once more
      if (!g.dead.empty()) v = pick_one(rng, g.dead);
      break;
    case 2:  // an attachment to a deleted vertex
      if (!g.dead.empty()) v = pick_one(rng, g.dead), op = '+';
      break;
    default:  // the last vertex
      if (g.alive.size() == 1) v = g.alive[0];
  }
  return {op, v};
}

// Deletes leaf v.
inline void delete_leaf(GrowingTree& g, std::int32_t v) {
  const std::int32_t u = g.nx[std::size_t(v)];
  list_drop(g.alive, g.alive_at, v), list_drop(g.leaves, g.leaf_at, v);
  g.dead.push_back(v);
  --g.cnt[std::size_t(u)], g.nx[std::size_t(u)] ^= v;
  g.cnt[std::size_t(v)] = 0;
  refresh_leaf(g, u);
}

// Attaches the new vertex w to v.
inline void attach_leaf(GrowingTree& g, std::int32_t v, std::int32_t w) {
  ++g.cnt[std::size_t(v)], g.nx[std::size_t(v)] ^= w;
  g.cnt[std::size_t(w)] = 1, g.nx[std::size_t(w)] = v;
  list_add(g.alive, g.alive_at, w);
  refresh_leaf(g, v), refresh_leaf(g, w);
}

// q queries on tree t. While inside the common ground an attachment names a
// random alive vertex and, with `deletes` percent, a deletion names a random
// leaf (leaving at least one vertex). With `outside` percent a query steps out
// instead: it deletes an inner vertex, deletes a deleted vertex again,
// attaches to a deleted vertex or deletes the last vertex. After that first
// step out the rest name any vertex created so far.
inline std::vector<gen::tree_tour::Query> stepping_out_queries(Rng& rng, const gen::tree_tour::Tree& t, std::int32_t q,
                                                               std::int64_t deletes, std::int64_t outside) {
  std::vector<gen::tree_tour::Query> out;
  const std::int32_t n = t.n;
  const std::size_t total = std::size_t(n > 0 ? n : 0) + std::size_t(q > 0 ? q : 0) + 1;
  GrowingTree g = growing_tree(t, total);
  std::int32_t created = n;
  bool common = true;
  for (std::int32_t j = 0; j < q && created > 0; ++j) {
    if (!common) {
      const auto v = std::int32_t(rng.range(1, created));
      const bool del = rng.chance(deletes, 100);
      out.push_back({del ? '-' : '+', v});
      created += !del;
      continue;
    }
    if (rng.chance(outside, 100)) {
      if (const gen::tree_tour::Query z = outside_query(rng, g); z.v != 0) {
        out.push_back(z);
        created += z.op == '+';
        common = false;
        continue;
      }
    }
    if (!g.leaves.empty() && g.alive.size() >= 2 && rng.chance(deletes, 100)) {
      const std::int32_t v = pick_one(rng, g.leaves);
      out.push_back({'-', v});
      delete_leaf(g, v);
      continue;
    }
    const std::int32_t v = pick_one(rng, g.alive), w = ++created;
    out.push_back({'+', v});
    attach_leaf(g, v, w);
  }
  return out;
}

}  // namespace gen::extra
