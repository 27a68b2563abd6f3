// Filling the neighbour containers of one test case from its edge list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Groups the endpoints in `ends` (a, b of every edge) by vertex, each group in
// ascending order, and hands vertex v's group to insert(v, first, last). Taken
// so, a container's nodes are allocated together and every insertion lands at
// its end; the containers end up as inserting edge by edge would leave them.
// count[v] is the number of endpoints at v.
template <class Int, class Count, class Insert>
void link_sorted(Int n, const Count* count, std::vector<Int> ends, Insert insert) {
  // at[v] is first the end of v's group, then its start.
  std::vector<std::size_t> at(std::size_t(n) + 1, 0);
  std::vector<Int> nb(ends.size());
  for (Int v = 0; v < n; ++v) at[v + 1] = at[v] + std::size_t(count[v]);
  for (Int v = 0; v < n; ++v) at[v] = at[v + 1];
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    nb[--at[ends[k]]] = ends[k + 1];
    nb[--at[ends[k + 1]]] = ends[k];
  }
  ends = {};
  for (Int v = 0; v < n; ++v) {
    const auto first = nb.begin() + std::ptrdiff_t(at[v]), last = first + std::ptrdiff_t(count[v]);
    std::sort(first, last);
    insert(v, first, last);
  }
}
