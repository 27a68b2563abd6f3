/**
 * Programs: peel_waves_set, peel_waves_multiset
 * Description: degree peeling with an ordered set of (degree, vertex) pairs:
 *  the greatest pair names a vertex of the current maximum degree, and each
 *  wave is taken off the top. Built twice: neighbours in an ordered set
 *  (peel_waves_set, a repeated edge is held once) or, with PEEL_MULTISET, in
 *  an ordered multiset (peel_waves_multiset, every copy is held).
 * Time: O((n + m) log(n + m)) per test case.
 * Memory: O(n + m), about 150 bytes per vertex and 100 per edge end.
 * Refuses: n < 0 or n > peeling::ordered_max_vertices, an endpoint outside
 *  1..n, a token beyond signed 64 bits; a test case beyond memory.
 * Tested by: tests/peeling/cases_test.cpp, tests/peeling/differential_test.cpp,
 *  tests/peeling/bucket_test.cpp, tests/limits/limits_test.cpp,
 *  tests/robustness/, tests/programs/command_line_test.cpp.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>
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

#ifdef PEEL_MULTISET
using nbrs = std::pmr::multiset<std::int64_t>;
static const char* const name = "peel_waves_multiset";
#else
using nbrs = std::pmr::set<std::int64_t>;
static const char* const name = "peel_waves_set";
#endif

std::int64_t n, m;
std::vector<std::int64_t> deg;
std::vector<char> alive;

std::int64_t solve() {
  // Refusing a huge n up front gives the error line on every build (a
  // sanitizer's allocator aborts where the plain one throws); below the bound,
  // running out of memory is reported as well.
  n = io::read_i64_in(0, peeling::ordered_max_vertices, "a vertex count");
  m = io::read_i64();

  std::vector<std::int64_t> ends = peeling::read_edges(n, m);

  // Every node of this test case comes from one arena, released at once at
  // the end. The containers, the largest per-vertex storage, are made first,
  // so that a test case too large for memory fails before filling the rest.
  std::pmr::monotonic_buffer_resource pool;
  std::pmr::vector<nbrs> adj(n, &pool);
  deg.assign(n, 0);
  alive.assign(n, 1);
  for (const std::int64_t v : ends) ++deg[v];
  link_sorted(n, deg.data(), std::move(ends), [&](std::int64_t v, auto first, auto last) { adj[v].insert(first, last); });

  // Built in ascending order, each pair goes in at the end; slot[i] is i's pair.
  using pairs = std::pmr::set<std::pair<std::int64_t, std::int64_t>>;
  pairs by_deg(&pool);
  std::pmr::vector<pairs::iterator> slot(n, &pool);
  {
    std::vector<std::pair<std::int64_t, std::int64_t>> order(n);
    for (std::int64_t i = 0; i < n; ++i) order[i] = {deg[i], i};
    std::sort(order.begin(), order.end());
    for (const auto& p : order) slot[p.second] = by_deg.insert(by_deg.end(), p);
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> lowered;
  std::int64_t waves = 0;
  while (!by_deg.empty()) {
    ++waves;
    std::pmr::vector<std::int64_t> group(&pool);
    const std::int64_t wave_deg = std::prev(by_deg.end())->first;
    // All members are taken before any degree changes.
    do {
      const auto top = std::prev(by_deg.end());
      const std::int64_t v = top->second;
      group.push_back(v);
      by_deg.erase(top);
      alive[v] = 0;
    } while (!by_deg.empty() && std::prev(by_deg.end())->first == wave_deg);

    // The walk collects one lowering (u, v) per visit of a present u in a
    // member's container. No erasure touches a member's container and by_deg
    // is not read before the wave ends, so applying the lowerings afterwards,
    // sorted by the pair each one moves, leaves the same state while
    // consecutive updates touch neighbouring nodes.
    lowered.clear();
    for (const std::int64_t v : group)
      for (const std::int64_t u : adj[v])
        if (alive[u]) lowered.push_back({u, v});  // skips v itself, this wave's members and earlier ones
    std::sort(lowered.begin(), lowered.end(), [](const auto& a, const auto& b) {
      return deg[a.first] < deg[b.first] || (deg[a.first] == deg[b.first] && a < b);
    });
    for (const auto& [u, v] : lowered) adj[u].erase(v);
    for (const auto& [u, v] : lowered) {
      // The pair (deg[u], u) leaves by_deg and its node goes back in re-keyed.
      auto node = by_deg.extract(slot[u]);
      node.value().first = --deg[u];
      slot[u] = by_deg.insert(std::move(node)).position;
    }
  }
  return waves;
}

int body() {
  const std::int64_t t = io::read_i64();
  for (std::int64_t k = 1; k <= t; ++k) {
    try {
      io::put_line(solve());
    } catch (const std::bad_alloc&) {
      peeling::fail_memory(k, n, m);
    }
  }
  return 0;
}

// The --help text, built only when asked for.
std::string usage() {
  const std::string bound = "Numbers are signed 64-bit, n at most " + std::to_string(peeling::ordered_max_vertices) + ".\n";
#ifdef PEEL_MULTISET
  return io::usage("Degree peeling with an ordered multiset of neighbours.", peeling::task_usage(),
                   "Every copy of a repeated edge is held: a leaving end lowers the other's\n"
                   "degree by the number of copies, as peel_waves_scan does (peel_waves_set by\n"
                   "1). " + bound,
                   "Degree peeling");
#else
  return io::usage("Degree peeling with an ordered set of neighbours.", peeling::task_usage(),
                   "A repeated edge between two vertices is held once: a leaving end lowers the\n"
                   "other's degree by 1 (peel_waves_multiset and peel_waves_scan lower it by the\n"
                   "number of copies). " + bound,
                   "Degree peeling");
#endif
}

int main(int argc, char** argv) { return io::run(argc, argv, name, usage, body); }
