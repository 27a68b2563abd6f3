/**
 * Program: peel_waves_scan
 * Description: degree peeling by rescanning: the degree of a vertex is the
 *  size of its adjacency multiset, and every wave is found by two passes over
 *  all sizes, one for the maximum and one for the members.
 * Time: O(waves * n + m log m) per test case.
 * Memory: a fixed table of peeling::scan_max_vertices multisets (about 11 MB)
 *  plus O(m).
 * Refuses: n > peeling::scan_max_vertices, an endpoint outside 1..n, a token
 *  beyond signed 32 bits. A negative n reads no vertex and answers 0.
 * Tested by: tests/peeling/cases_test.cpp, tests/peeling/differential_test.cpp,
 *  tests/peeling/bucket_test.cpp, tests/limits/limits_test.cpp,
 *  tests/pipes/pipe_test.cpp, tests/robustness/,
 *  tests/programs/command_line_test.cpp.
 */
#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "peeling/limits.hpp"
#include "peeling/link.hpp"
#include "peeling/read.hpp"
#include "peeling/usage.hpp"

constexpr std::int32_t max_n = peeling::scan_max_vertices;

// One pool serves every entry's nodes: an erased node is reused by a later
// insertion instead of going back through the general-purpose allocator.
// Under the address sanitizer each node is an allocation of its own, so that
// a node used after its erasure is caught.
#if defined(__SANITIZE_ADDRESS__)
std::pmr::memory_resource* const pool = std::pmr::new_delete_resource();
#else
std::pmr::unsynchronized_pool_resource nodes;
std::pmr::memory_resource* const pool = &nodes;
#endif
std::pmr::vector<std::pmr::multiset<std::int32_t>> gr(max_n, pool);
// sz[i] is the size of gr[i] (while edges are read, the size it will have):
// the passes of each wave read this flat array instead of 200200 container
// headers spread over 11 MB.
std::uint32_t sz[max_n];
std::int32_t n, m;

void init() {
  for (std::int32_t i = 0; i < n; ++i) {
    gr[i].clear();
    sz[i] = 0;
  }
}

std::int32_t solve() {
  if (n <= 0) return 0;
  std::int32_t waves = 0, total = 0;
  do {
    std::uint32_t mx = sz[0];
    for (std::int32_t i = 1; i < n; ++i)
      if (sz[i] > mx) mx = sz[i];

    std::vector<std::int32_t> group;
    // Sixteen sizes are compared at once; only a block holding a member is
    // walked one by one, so members are still appended in ascending order.
    std::int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
      std::uint32_t hit = 0;
      for (std::int32_t j = 0; j < 16; ++j) hit |= std::uint32_t(sz[i + j] == mx);
      if (hit)
        for (std::int32_t j = i; j < i + 16; ++j)
          if (sz[j] == mx) group.push_back(j);
    }
    for (; i < n; ++i)
      if (sz[i] == mx) group.push_back(i);

    for (const std::int32_t v : group) {
      for (const std::int32_t u : gr[v]) {
        // A self-loop holds v in its own entry; erasing there would pull the
        // walk's own elements away. Its 2 stays until the entry is emptied.
        if (u == v) continue;
        sz[u] -= std::uint32_t(gr[u].erase(v));
      }
      gr[v].clear();
      sz[v] = 0;
    }
    ++waves;
    total += std::int32_t(group.size());
  } while (total < n);
  return waves;
}

int body() {
  const std::int32_t t = io::read_i32();
  for (std::int32_t k = 0; k < t; ++k) {
    n = io::read_i32_in(io::no_min, max_n, "a vertex count");
    m = io::read_i32();
    init();
    try {
      std::vector<std::int32_t> ends = peeling::read_edges(n, m);
      for (const std::int32_t v : ends) ++sz[v];
      if (!ends.empty())
        link_sorted(n, sz, std::move(ends), [](std::int32_t v, auto first, auto last) { gr[v].insert(first, last); });
      io::put_line(solve());
    } catch (const std::bad_alloc&) {
      peeling::fail_memory(k + 1, n, m);
    }
    io::flush_out();
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "peel_waves_scan",
      [] {
        return io::usage("Degree peeling by rescanning every degree for each wave.", peeling::task_usage(),
                         "Counts repeated edges as peel_waves_multiset does. Numbers are signed\n"
                         "32-bit and n at most " +
                             std::to_string(peeling::scan_max_vertices) +
                             "; each answer is written before the next graph is\n"
                             "read, so it answers through a pipe one graph at a time.\n",
                         "Degree peeling");
      },
      body);
}
