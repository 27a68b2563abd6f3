// peel_waves_bucket: degree peeling in O(n + m) per test case. The present
// vertices are kept in one array sorted by current degree, cut into buckets
// of equal degree; the highest bucket is the next wave. Lowering a degree by
// 1 swaps the vertex to the front of its bucket and moves that bucket's start
// past it, so it lands at the back of the bucket below. The maximum only
// falls: the wave leaves from the top of the array, and every lowered
// neighbour was already below the wave degree.
//
// Degrees are counted as peel_waves_multiset counts them: every copy of an
// edge, a self-loop 2, and a neighbour loses one per edge to a leaving vertex.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "common/io.hpp"
#include "peeling/read.hpp"

std::int64_t n, m;

// The wave count of the graph on n vertices with the edges in `ends`. Int
// holds vertex indices, degrees and places: 32 bits whenever they fit,
// which halves the memory that the random accesses range over.
template <class Int>
std::int64_t peel(std::vector<std::int64_t>& ends) {
  // deg counts every endpoint; the neighbour lists (nbr[first[v]] ..
  // nbr[first[v + 1] - 1]) leave out self-loops, which never lower anything.
  std::vector<Int> deg(n, 0), first(n + 1, 0);
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    ++deg[ends[k]], ++deg[ends[k + 1]];
    if (ends[k] != ends[k + 1]) ++first[ends[k] + 1], ++first[ends[k + 1] + 1];
  }
  for (std::int64_t v = 0; v < n; ++v) first[v + 1] += first[v];
  std::vector<Int> nbr(first[n]);
  {
    std::vector<Int> fill(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < ends.size(); k += 2)
      if (ends[k] != ends[k + 1]) nbr[fill[ends[k]]++] = Int(ends[k + 1]), nbr[fill[ends[k + 1]]++] = Int(ends[k]);
  }
  ends = {};

  // order: vertices by ascending degree; at[v]: v's place in it; start[d]:
  // where the degree-d bucket begins. The present vertices are order[0 .. top).
  Int max_deg = 0;
  for (std::int64_t v = 0; v < n; ++v) max_deg = std::max(max_deg, deg[v]);
  std::vector<Int> start(std::size_t(max_deg) + 2, 0), order(n), at(n);
  for (std::int64_t v = 0; v < n; ++v) ++start[deg[v] + 1];
  for (Int d = 0; d <= max_deg; ++d) start[d + 1] += start[d];
  {
    std::vector<Int> fill(start.begin(), start.end() - 1);
    for (std::int64_t v = 0; v < n; ++v) at[v] = fill[deg[v]]++, order[at[v]] = Int(v);
  }

  std::int64_t waves = 0;
  Int top = Int(n);
  while (top > 0) {
    ++waves;
    // The wave is the whole top bucket; cutting it off first leaves exactly
    // the vertices that are neither members nor gone at places below top.
    const Int wave_deg = deg[order[top - 1]];
    const Int from = start[wave_deg], to = top;
    top = from;
    for (Int i = from; i < to; ++i) {
      const Int v = order[i];
      for (Int e = first[v]; e < first[v + 1]; ++e) {
        const Int u = nbr[e];
        if (at[u] >= top) continue;
        // u goes to the front of its bucket, which then starts one later.
        const Int d = deg[u], front = start[d], w = order[front];
        order[front] = u, order[at[u]] = w;
        at[w] = at[u], at[u] = front;
        ++start[d];
        --deg[u];
      }
    }
  }
  return waves;
}

std::int64_t solve() {
  n = io::read_i64_in(0, io::no_max, "a vertex count");
  m = io::read_i64();
  std::vector<std::int64_t> ends = peeling::read_edges(n, m);

  if (n < INT32_MAX && ends.size() < std::size_t(INT32_MAX)) return peel<std::int32_t>(ends);
  return peel<std::int64_t>(ends);
}

int body() {
  io::flush_before_wait = true;
  const std::int64_t t = io::read_i64();
  for (std::int64_t k = 1; k <= t; ++k) {
    try {
      io::put_line(solve());
    } catch (const std::bad_alloc&) {
      peeling::fail_memory(k, n, m);
    } catch (const std::length_error&) {
      peeling::fail_memory(k, n, m);
    }
  }
  return 0;
}

int main() { return io::run("peel_waves_bucket", body); }
