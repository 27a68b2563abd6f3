// Tree-tour inputs for the toolkit's generator: initial trees of several
// shapes and query sequences that stay inside the ground where all three
// programs agree or deliberately step out of it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/gen/rng.hpp"

namespace gen::extra {

struct TreeInput {
  std::int64_t n = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> edges;  // 1-based ends
  std::int64_t q = -1;                                        // as written; -1 writes the number of queries
  std::vector<std::pair<char, std::int64_t>> queries;         // ('+', v) attaches to v; ('-', v) deletes v
};

inline std::string render_tree_tour(const TreeInput& in) {
  std::string s = std::to_string(in.n) + "\n";
  for (const auto& [a, b] : in.edges) s += std::to_string(a) + " " + std::to_string(b) + "\n";
  s += std::to_string(in.q < 0 ? std::int64_t(in.queries.size()) : in.q) + "\n";
  for (const auto& [op, v] : in.queries) {
    s += op;
    s += ' ';
    s += std::to_string(v);
    s += '\n';
  }
  return s;
}

namespace detail {

// Renames vertices 2..n by a random permutation (vertex 1 keeps its number so
// that the offline program's root stays where the shape put it), shuffles the
// edge order and flips ends at random.
inline void scramble_tree(Rng& rng, std::int64_t n, std::vector<std::pair<std::int64_t, std::int64_t>>& edges) {
  std::vector<std::int64_t> name(std::size_t(n) + 1);
  for (std::int64_t v = 1; v <= n; ++v) name[std::size_t(v)] = v;
  if (n > 2) {
    std::vector<std::int64_t> tail(name.begin() + 2, name.end());
    rng.shuffle(tail);
    std::copy(tail.begin(), tail.end(), name.begin() + 2);
  }
  for (auto& [a, b] : edges) {
    a = name[std::size_t(a)], b = name[std::size_t(b)];
    if (rng.chance(1, 2)) std::swap(a, b);
  }
  rng.shuffle(edges);
}

}  // namespace detail

// A random tree: vertex i joins a random earlier vertex, then numbers and
// edge order are shuffled.
inline std::vector<std::pair<std::int64_t, std::int64_t>> tree_random(Rng& rng, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  for (std::int64_t v = 2; v <= n; ++v) e.push_back({rng.range(1, v - 1), v});
  detail::scramble_tree(rng, n, e);
  return e;
}

// The path 1-2-...-n, in order: the deepest recursion for all three programs.
inline std::vector<std::pair<std::int64_t, std::int64_t>> tree_path(std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  for (std::int64_t v = 2; v <= n; ++v) e.push_back({v - 1, v});
  return e;
}

// A star: one centre joined to every other vertex, in random order.
inline std::vector<std::pair<std::int64_t, std::int64_t>> tree_star(Rng& rng, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  for (std::int64_t v = 2; v <= n; ++v) e.push_back({1, v});
  detail::scramble_tree(rng, n, e);
  return e;
}

// A caterpillar: a spine path of about half the vertices, each other vertex a
// leg on a random spine vertex.
inline std::vector<std::pair<std::int64_t, std::int64_t>> tree_caterpillar(Rng& rng, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  const std::int64_t spine = (n + 1) / 2;
  for (std::int64_t v = 2; v <= spine; ++v) e.push_back({v - 1, v});
  for (std::int64_t v = spine + 1; v <= n; ++v) e.push_back({rng.range(1, spine), v});
  detail::scramble_tree(rng, n, e);
  return e;
}

// q queries on the tree (n, edges). While inside the common ground an
// attachment names a random alive vertex and, with `deletes` percent, a
// deletion names a random leaf (leaving at least one vertex). With `outside`
// percent a query steps out instead: it deletes an inner vertex, deletes a
// deleted vertex again, attaches to a deleted vertex or deletes the last
// vertex. After the first such query the rest name any existing vertex.
inline std::vector<std::pair<char, std::int64_t>> tree_queries(Rng& rng, std::int64_t n,
                                                               const std::vector<std::pair<std::int64_t, std::int64_t>>& edges,
                                                               std::int64_t q, std::int64_t deletes, std::int64_t outside) {
  std::vector<std::pair<char, std::int64_t>> out;
  const std::size_t total = std::size_t(n > 0 ? n : 0) + std::size_t(q > 0 ? q : 0);
  // Alive neighbour counts and the xor of alive neighbours (which names the
  // one neighbour of a leaf); alive and leaf lists with positions for O(1)
  // removal.
  std::vector<std::int64_t> cnt(total), nx(total), alive_at(total, -1), leaf_at(total, -1);
  std::vector<std::int64_t> alive, leaves, dead;
  auto add = [](std::vector<std::int64_t>& list, std::vector<std::int64_t>& at, std::int64_t v) {
    if (at[std::size_t(v)] >= 0) return;
    at[std::size_t(v)] = std::int64_t(list.size());
    list.push_back(v);
  };
  auto drop = [](std::vector<std::int64_t>& list, std::vector<std::int64_t>& at, std::int64_t v) {
    const std::int64_t i = at[std::size_t(v)];
    if (i < 0) return;
    list[std::size_t(i)] = list.back();
    at[std::size_t(list.back())] = i;
    list.pop_back();
    at[std::size_t(v)] = -1;
  };
  auto refresh = [&](std::int64_t v) {
    if (alive_at[std::size_t(v)] >= 0 && cnt[std::size_t(v)] == 1)
      add(leaves, leaf_at, v);
    else
      drop(leaves, leaf_at, v);
  };
  for (const auto& [a, b] : edges) {
    ++cnt[std::size_t(a - 1)], ++cnt[std::size_t(b - 1)];
    nx[std::size_t(a - 1)] ^= b - 1, nx[std::size_t(b - 1)] ^= a - 1;
  }
  for (std::int64_t v = 0; v < n; ++v) add(alive, alive_at, v), refresh(v);
  std::int64_t vcnt = n;
  bool common = true;
  for (std::int64_t j = 0; j < q; ++j) {
    if (vcnt == 0) {
      out.push_back({'+', 1});  // out of range: there is no vertex yet
      continue;
    }
    if (!common) {
      const std::int64_t v = rng.range(1, vcnt);
      if (rng.chance(deletes, 100)) {
        out.push_back({'-', v});
      } else {
        out.push_back({'+', v});
        ++vcnt;
      }
      continue;
    }
    if (rng.chance(outside, 100)) {
      std::vector<int> kinds;
      if (!alive.empty()) kinds.push_back(0);  // inner deletion, if one is found
      if (!dead.empty()) kinds.push_back(1), kinds.push_back(2);
      if (alive.size() == 1) kinds.push_back(3);
      if (!kinds.empty()) {
        const int kind = kinds[std::size_t(rng.range(0, std::int64_t(kinds.size()) - 1))];
        std::int64_t v = -1;
        if (kind == 0) {
          for (int tries = 0; tries < 8 && v < 0; ++tries) {
            const std::int64_t u = alive[std::size_t(rng.range(0, std::int64_t(alive.size()) - 1))];
            if (cnt[std::size_t(u)] >= 2) v = u;
          }
          if (v >= 0) out.push_back({'-', v + 1});
        } else if (kind == 1) {
          v = dead[std::size_t(rng.range(0, std::int64_t(dead.size()) - 1))];
          out.push_back({'-', v + 1});
        } else if (kind == 2) {
          v = dead[std::size_t(rng.range(0, std::int64_t(dead.size()) - 1))];
          out.push_back({'+', v + 1});
          ++vcnt;
        } else {
          v = alive[0];
          out.push_back({'-', v + 1});
        }
        if (v >= 0) {
          common = false;
          continue;
        }
      }
    }
    if (!leaves.empty() && alive.size() >= 2 && rng.chance(deletes, 100)) {
      const std::int64_t v = leaves[std::size_t(rng.range(0, std::int64_t(leaves.size()) - 1))];
      const std::int64_t u = nx[std::size_t(v)];
      out.push_back({'-', v + 1});
      drop(alive, alive_at, v), drop(leaves, leaf_at, v);
      dead.push_back(v);
      --cnt[std::size_t(u)], nx[std::size_t(u)] ^= v;
      cnt[std::size_t(v)] = 0;
      refresh(u);
      continue;
    }
    const std::int64_t v = alive[std::size_t(rng.range(0, std::int64_t(alive.size()) - 1))];
    const std::int64_t w = vcnt++;
    out.push_back({'+', v + 1});
    ++cnt[std::size_t(v)], nx[std::size_t(v)] ^= w;
    cnt[std::size_t(w)] = 1, nx[std::size_t(w)] = v;
    add(alive, alive_at, w);
    refresh(v), refresh(w);
  }
  return out;
}

}  // namespace gen::extra
