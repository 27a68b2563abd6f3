// Tree-tour instances: an initial tree, a query sequence and the input text.
// Vertex numbers here are 1-based, as in the input. Every function draws only
// from the given gen::Rng, so one seed always gives the same instance.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/gen/rng.hpp"
#include "tools/model/tree_tour.hpp"

namespace gen::tree_tour {

struct Edge {
  std::int32_t a, b;
};

struct Tree {
  std::int32_t n = 0;
  std::vector<Edge> edges;  // n - 1 of them
};

struct Query {
  char op;  // '+': attach a new leaf under v; '-': delete v
  std::int32_t v;
};

struct Instance {
  Tree tree;
  std::vector<Query> queries;
};

// The path 1-2-...-n, edges "i i+1" in order: the deepest tree there is.
inline Tree path(std::int32_t n) {
  Tree t{n, {}};
  for (std::int32_t i = 1; i < n; ++i) t.edges.push_back({i, i + 1});
  return t;
}

// Centre 1 with leaves 2..n: the shallowest tree, every deletion of a leaf
// leaves the diameter at 2.
inline Tree star(std::int32_t n) {
  Tree t{n, {}};
  for (std::int32_t i = 2; i <= n; ++i) t.edges.push_back({1, i});
  return t;
}

// A random recursive tree: vertex i joins a uniformly chosen earlier vertex.
// Expected depth is logarithmic; numbers follow the order of growth.
inline Tree recursive_tree(Rng& rng, std::int32_t n) {
  Tree t{n, {}};
  for (std::int32_t i = 2; i <= n; ++i) t.edges.push_back({std::int32_t(rng.range(1, i - 1)), i});
  return t;
}

// A spine path 1..spine with `legs` leaves hung on random spine vertices: a
// long diameter with many leaves whose deletion does not shorten it.
inline Tree caterpillar(Rng& rng, std::int32_t spine, std::int32_t legs) {
  Tree t = path(spine);
  t.n = spine + legs;
  for (std::int32_t i = 1; i <= legs; ++i) t.edges.push_back({std::int32_t(rng.range(1, spine)), spine + i});
  return t;
}

// The same tree under a random numbering, with the edges in random order and
// random orientation (the programs' tie-breaks follow numbers and edge order).
inline Tree shuffled(Rng& rng, Tree t) {
  std::vector<std::int32_t> name(std::size_t(t.n) + 1);
  for (std::int32_t i = 0; i <= t.n; ++i) name[std::size_t(i)] = i;
  for (std::int32_t i = t.n; i > 1; --i) std::swap(name[std::size_t(i)], name[std::size_t(rng.range(1, i))]);
  for (auto& e : t.edges) {
    e = {name[std::size_t(e.a)], name[std::size_t(e.b)]};
    if (rng.chance(1, 2)) std::swap(e.a, e.b);
  }
  rng.shuffle(t.edges);
  return t;
}

// One of the shapes above with n vertices (n >= 1), numbered at random half
// of the time.
inline Tree random_tree(Rng& rng, std::int32_t n) {
  Tree t;
  switch (rng.range(0, 3)) {
    case 0: t = path(n); break;
    case 1: t = star(n); break;
    case 2: t = caterpillar(rng, (n + 1) / 2, n / 2); break;
    default: t = recursive_tree(rng, n); break;
  }
  return rng.chance(1, 2) ? shuffled(rng, std::move(t)) : t;
}

// Queries inside the common ground of the three programs: attachments to
// alive vertices, deletions of leaves only, and at least two vertices alive
// after every deletion (when fewer than three are alive, the query attaches).
// Each query deletes with probability del_num/del_den. Needs n >= 2.
inline std::vector<Query> common_queries(Rng& rng, const Tree& t, std::int32_t q, std::int64_t del_num,
                                         std::int64_t del_den) {
  const std::size_t cap = std::size_t(t.n) + std::size_t(q) + 1;
  std::vector<std::int32_t> deg(cap, 0), nbr_xor(cap, 0);  // a leaf's neighbour is the xor of its neighbours
  std::vector<std::int32_t> alive, alive_at(cap, -1), leaves, leaf_at(cap, -1);
  auto add = [](std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
    at[std::size_t(v)] = std::int32_t(list.size());
    list.push_back(v);
  };
  auto drop = [](std::vector<std::int32_t>& list, std::vector<std::int32_t>& at, std::int32_t v) {
    const std::int32_t i = at[std::size_t(v)], last = list.back();
    list[std::size_t(i)] = last;
    at[std::size_t(last)] = i;
    list.pop_back();
    at[std::size_t(v)] = -1;
  };
  for (const auto& e : t.edges) {
    ++deg[std::size_t(e.a)], ++deg[std::size_t(e.b)];
    nbr_xor[std::size_t(e.a)] ^= e.b, nbr_xor[std::size_t(e.b)] ^= e.a;
  }
  for (std::int32_t v = 1; v <= t.n; ++v) {
    add(alive, alive_at, v);
    if (deg[std::size_t(v)] == 1) add(leaves, leaf_at, v);
  }
  std::vector<Query> out;
  std::int32_t created = t.n;
  for (std::int32_t i = 0; i < q; ++i) {
    if (alive.size() >= 3 && rng.chance(del_num, del_den)) {
      const std::int32_t x = leaves[std::size_t(rng.range(0, std::int64_t(leaves.size()) - 1))];
      const std::int32_t y = nbr_xor[std::size_t(x)];
      drop(leaves, leaf_at, x);
      drop(alive, alive_at, x);
      --deg[std::size_t(y)];
      nbr_xor[std::size_t(y)] ^= x;
      if (deg[std::size_t(y)] == 1) add(leaves, leaf_at, y);
      out.push_back({'-', x});
    } else {
      const std::int32_t v = alive[std::size_t(rng.range(0, std::int64_t(alive.size()) - 1))];
      const std::int32_t w = ++created;
      if (deg[std::size_t(v)] == 1) drop(leaves, leaf_at, v);
      ++deg[std::size_t(v)];
      nbr_xor[std::size_t(v)] ^= w;
      if (deg[std::size_t(v)] == 1) add(leaves, leaf_at, v);
      deg[std::size_t(w)] = 1;
      nbr_xor[std::size_t(w)] = v;
      add(alive, alive_at, w);
      add(leaves, leaf_at, w);
      out.push_back({'+', v});
    }
  }
  return out;
}

// Weights of the query kinds outside the common ground. Every query still
// names a vertex created so far, so the input stays valid.
struct FreeMix {
  std::int64_t attach = 4;          // under any vertex created so far, deleted or not
  std::int64_t attach_deleted = 1;  // under a vertex already deleted
  std::int64_t remove = 4;          // any vertex created so far: leaf, inner or deleted
  std::int64_t remove_again = 1;    // the vertex deleted last, once more
};

// Queries of any kind; the tree may fall apart, and may lose every vertex.
inline std::vector<Query> free_queries(Rng& rng, const Tree& t, std::int32_t q, const FreeMix& mix = {}) {
  std::vector<Query> out;
  if (t.n == 0) return out;  // no vertex for a query to name
  std::vector<std::int32_t> deleted;
  std::int32_t created = t.n;
  const std::int64_t total = mix.attach + mix.attach_deleted + mix.remove + mix.remove_again;
  for (std::int32_t i = 0; i < q; ++i) {
    const std::int64_t pick = rng.range(0, total - 1);
    if (pick < mix.attach || (pick < mix.attach + mix.attach_deleted && deleted.empty())) {
      out.push_back({'+', std::int32_t(rng.range(1, created))});
      ++created;
    } else if (pick < mix.attach + mix.attach_deleted) {
      out.push_back({'+', deleted[std::size_t(rng.range(0, std::int64_t(deleted.size()) - 1))]});
      ++created;
    } else if (pick < mix.attach + mix.attach_deleted + mix.remove || deleted.empty()) {
      const auto v = std::int32_t(rng.range(1, created));
      deleted.push_back(v);
      out.push_back({'-', v});
    } else {
      out.push_back({'-', deleted.back()});
    }
  }
  return out;
}

// The number of vertices the queries create in all, n included.
inline std::int32_t vertex_count(const Instance& in) {
  std::int32_t c = in.tree.n;
  for (const auto& q : in.queries) c += q.op == '+';
  return c;
}

inline model::tree_tour::Input to_model(const Instance& in) {
  model::tree_tour::Input m;
  m.n = in.tree.n;
  m.edges.reserve(in.tree.edges.size());
  for (const auto& e : in.tree.edges) m.edges.push_back({e.a, e.b, {}});
  m.q = std::int64_t(in.queries.size());
  m.queries.reserve(in.queries.size());
  for (const auto& z : in.queries) m.queries.push_back({z.op, z.v, {}});
  return m;
}

// The input text, written by the model's writer. With `glued`, each operation
// character is written directly against its number ("+3"), which reads the
// same as "+ 3".
inline std::string render(const Instance& in, bool glued = false) { return model::tree_tour::write(to_model(in), glued); }

}  // namespace gen::tree_tour
