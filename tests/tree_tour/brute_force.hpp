// The tree-tour answers written straight from the task's rule, for comparing
// the programs against inside RapidCheck properties.
#pragma once

#include <rapidcheck.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/gen/tree_tour.hpp"

namespace brute {

// 2·V − 2 − D after every query, from the current tree held as adjacency
// sets, D the largest breadth-first distance from any alive vertex. Fails the
// property if the instance leaves one tree (a query on a deleted vertex, the
// deletion of a vertex that is not a leaf) or ever holds fewer than
// `min_vertices` vertices: 2 for the ground all three walking programs share,
// 1 for the timeline program, which goes down to a single vertex.
inline std::string answers(const gen::tree_tour::Instance& in, int min_vertices) {
  const int total = gen::tree_tour::vertex_count(in);
  std::vector<std::set<int>> adj(std::size_t(total) + 1);
  std::vector<bool> alive(std::size_t(total) + 1, false);
  for (int v = 1; v <= in.tree.n; ++v) alive[std::size_t(v)] = true;
  for (const auto& e : in.tree.edges) adj[std::size_t(e.a)].insert(e.b), adj[std::size_t(e.b)].insert(e.a);
  int created = in.tree.n, count = in.tree.n;
  RC_ASSERT(count >= min_vertices);
  std::string out;
  std::vector<int> far(std::size_t(total) + 1);
  for (const auto& q : in.queries) {
    RC_ASSERT(alive[std::size_t(q.v)]);
    if (q.op == '+') {
      const int w = ++created;
      alive[std::size_t(w)] = true;
      adj[std::size_t(q.v)].insert(w), adj[std::size_t(w)].insert(q.v);
      ++count;
    } else {
      RC_ASSERT(adj[std::size_t(q.v)].size() == 1u);
      RC_ASSERT(count - 1 >= min_vertices);
      for (int u : adj[std::size_t(q.v)]) adj[std::size_t(u)].erase(q.v);
      adj[std::size_t(q.v)].clear();
      alive[std::size_t(q.v)] = false;
      --count;
    }
    int d = 0;
    for (int s = 1; s <= created; ++s) {
      if (!alive[std::size_t(s)]) continue;
      std::fill(far.begin(), far.end(), -1);
      std::vector<int> queue{s};
      far[std::size_t(s)] = 0;
      for (std::size_t i = 0; i < queue.size(); ++i)
        for (int u : adj[std::size_t(queue[i])])
          if (far[std::size_t(u)] < 0) far[std::size_t(u)] = far[std::size_t(queue[i])] + 1, queue.push_back(u);
      RC_ASSERT(int(queue.size()) == count);  // still one tree
      d = std::max(d, far[std::size_t(queue.back())]);
    }
    out += std::to_string(2 * count - 2 - d) + "\n";
  }
  return out;
}

}  // namespace brute
