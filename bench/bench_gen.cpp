// Workloads the generator command cannot express, built from the same shared
// generators.
//
//   bench_gen tour <path|random> <n> <queries> <deletions> <seed>
//     A tree-tour input: the tree of n vertices, then `queries` queries in the
//     common ground of the three programs, each a deletion of a leaf with
//     probability deletions / queries. gen's --deletes is a whole percentage;
//     an attachment-heavy sequence with a handful of deletions (each of which
//     costs the programs a full remeasure) needs a rate below 1 in 100.
//
//   bench_gen staircase <n> <m> <seed>
//     One degree-peeling test case: a staircase of k hubs, hub s joined to s
//     leaves of a shared pool of n - k vertices, k the largest with
//     k(k + 1) / 2 <= m; about k waves. gen's waves shape ties k to n, which
//     at n = 200000 asks for billions of edges.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/gen/peeling.hpp"
#include "tools/gen/tree_tour.hpp"
#include "tree_tour/limits.hpp"

namespace {

int usage() {
  std::fputs(
      "usage: bench_gen tour <path|random> <n> <queries> <deletions> <seed>\n"
      "       bench_gen staircase <n> <m> <seed>\n",
      stderr);
  return 2;
}

int tour(char** argv) {
  namespace tt = gen::tree_tour;
  const bool path = std::strcmp(argv[0], "path") == 0;
  if (!path && std::strcmp(argv[0], "random") != 0) return usage();
  const auto n = std::int32_t(std::atol(argv[1]));
  const auto q = std::int32_t(std::atol(argv[2]));
  const std::int64_t deletions = std::atoll(argv[3]);
  if (n < 2 || q < 1 || deletions < 0 || deletions > q || std::int64_t(n) + q > tree_tour::max_vertices_and_queries) {
    std::fprintf(stderr, "bench_gen: needs n >= 2, 1 <= queries, 0 <= deletions <= queries, n + queries <= %lld\n",
                 (long long)tree_tour::max_vertices_and_queries);
    return 2;
  }
  gen::Rng rng(std::strtoull(argv[4], nullptr, 10));
  tt::Instance in;
  in.tree = path ? tt::path(n) : tt::shuffled(rng, tt::recursive_tree(rng, n));
  in.queries = tt::common_queries(rng, in.tree, q, deletions, q);
  const std::string text = tt::render(in);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int staircase(char** argv) {
  namespace pe = gen::peeling;
  const std::int64_t n = std::atoll(argv[0]), m = std::atoll(argv[1]);
  auto k = std::int64_t((std::sqrt(8.0 * double(m) + 1) - 1) / 2);
  while (k * (k + 1) / 2 > m) --k;
  while ((k + 1) * (k + 2) / 2 <= m) ++k;
  // Each hub's leaves stay distinct while the pool holds at least k of them.
  if (k < 1 || n - k < k) {
    std::fputs("bench_gen: needs m >= 1 and n at least twice the number of hubs\n", stderr);
    return 2;
  }
  gen::Rng rng(std::strtoull(argv[2], nullptr, 10));
  pe::Graph g = pe::staircase(k, n - k);
  pe::scramble(rng, g);
  const std::string text = pe::render({g});
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "tour") == 0) return tour(argv + 2);
  if (argc == 5 && std::strcmp(argv[1], "staircase") == 0) return staircase(argv + 2);
  return usage();
}
