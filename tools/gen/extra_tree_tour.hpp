// Tree-tour queries that tools/gen/tree_tour.hpp does not make: a sequence
// that stays in the common ground for a while and then steps out of it once,
// by one of the moves where tree_tour_offline parts ways with the other two.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/rng.hpp"
#include "tools/gen/tree_tour.hpp"

namespace gen::extra {

// q queries on tree t. While inside the common ground an attachment names a
// random alive vertex and, with `deletes` percent, a deletion names a random
// leaf (leaving at least one vertex). With `outside` percent a query steps out
// instead: it deletes an inner vertex, deletes a deleted vertex again,
// attaches to a deleted vertex or deletes the last vertex. After that first
// step out the rest name any vertex created so far.
inline std::vector<gen::tree_tour::Query> stepping_out_queries(Rng& rng, const gen::tree_tour::Tree& t, std::int32_t q,
                                                               std::int64_t deletes, std::int64_t outside) {
  using gen::tree_tour::Query;
  std::vector<Query> out;
  const std::int32_t n = t.n;
  const std::size_t total = std::size_t(n > 0 ? n : 0) + std::size_t(q > 0 ? q : 0) + 1;
  // 1-based like the queries. Alive neighbour counts and the xor of the alive
  // neighbours (which names the one neighbour of a leaf); alive and leaf lists
  // with positions for O(1) removal.
  std::vector<std::int32_t> cnt(total), nx(total), alive_at(total, -1), leaf_at(total, -1);
  std::vector<std::int32_t> alive, leaves, dead;
  auto add = [](std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
    if (at[std::size_t(v)] >= 0) return;
    at[std::size_t(v)] = std::int32_t(list.size());
    list.push_back(v);
  };
  auto drop = [](std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
    const std::int32_t i = at[std::size_t(v)];
    if (i < 0) return;
    list[std::size_t(i)] = list.back();
    at[std::size_t(list.back())] = i;
    list.pop_back();
    at[std::size_t(v)] = -1;
  };
  auto refresh = [&](std::int32_t v) {
    if (alive_at[std::size_t(v)] >= 0 && cnt[std::size_t(v)] == 1)
      add(leaves, leaf_at, v);
    else
      drop(leaves, leaf_at, v);
  };
  auto any = [&](const std::vector<std::int32_t>& list) {
    return list[std::size_t(rng.range(0, std::int64_t(list.size()) - 1))];
  };
  for (const auto& e : t.edges) {
    ++cnt[std::size_t(e.a)], ++cnt[std::size_t(e.b)];
    nx[std::size_t(e.a)] ^= e.b, nx[std::size_t(e.b)] ^= e.a;
  }
  for (std::int32_t v = 1; v <= n; ++v) add(alive, alive_at, v), refresh(v);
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
      std::int32_t v = 0;
      char op = '-';
      switch (rng.range(0, 3)) {
        case 0:  // an inner vertex, if one turns up
          for (int tries = 0; tries < 8 && v == 0 && !alive.empty(); ++tries) {
            const std::int32_t u = any(alive);
            if (cnt[std::size_t(u)] >= 2) v = u;
          }
          break;
        case 1:  // a deleted vertex once more
          if (!dead.empty()) v = any(dead);
          break;
        case 2:  // an attachment to a deleted vertex
          if (!dead.empty()) v = any(dead), op = '+';
          break;
        default:  // the last vertex
          if (alive.size() == 1) v = alive[0];
      }
      if (v != 0) {
        out.push_back({op, v});
        created += op == '+';
        common = false;
        continue;
      }
    }
    if (!leaves.empty() && alive.size() >= 2 && rng.chance(deletes, 100)) {
      const std::int32_t v = any(leaves), u = nx[std::size_t(v)];
      out.push_back({'-', v});
      drop(alive, alive_at, v), drop(leaves, leaf_at, v);
      dead.push_back(v);
      --cnt[std::size_t(u)], nx[std::size_t(u)] ^= v;
      cnt[std::size_t(v)] = 0;
      refresh(u);
      continue;
    }
    const std::int32_t v = any(alive), w = ++created;
    out.push_back({'+', v});
    ++cnt[std::size_t(v)], nx[std::size_t(v)] ^= w;
    cnt[std::size_t(w)] = 1, nx[std::size_t(w)] = v;
    add(alive, alive_at, w);
    refresh(v), refresh(w);
  }
  return out;
}

}  // namespace gen::extra
