// Workloads the generator command cannot express, built from the same shared
// generators. gen's --deletes is a whole percentage; an attachment-heavy
// sequence with a handful of deletions (every one of which costs the
// tree-tour programs a full remeasure) needs a rate below 1 in 100.
//
//   bench_gen tour <path|random> <n> <queries> <deletions> <seed>
//
// prints a tree-tour input: the tree of n vertices, then `queries` queries in
// the common ground of the three programs, each a deletion of a leaf with
// probability deletions / queries (so about `deletions` of them in all).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/gen/tree_tour.hpp"

int main(int argc, char** argv) {
  if (argc != 7 || std::strcmp(argv[1], "tour") != 0 ||
      (std::strcmp(argv[2], "path") != 0 && std::strcmp(argv[2], "random") != 0)) {
    std::fputs("usage: bench_gen tour <path|random> <n> <queries> <deletions> <seed>\n", stderr);
    return 2;
  }
  namespace tt = gen::tree_tour;
  const auto n = std::int32_t(std::atol(argv[3]));
  const auto q = std::int32_t(std::atol(argv[4]));
  const std::int64_t deletions = std::atoll(argv[5]);
  if (n < 2 || q < 1 || deletions < 0 || deletions > q || std::int64_t(n) + q > 1000005) {
    std::fputs("bench_gen: needs n >= 2, 1 <= queries, 0 <= deletions <= queries, n + queries <= 1000005\n", stderr);
    return 2;
  }
  gen::Rng rng(std::strtoull(argv[6], nullptr, 10));
  tt::Instance in;
  in.tree = std::strcmp(argv[2], "path") == 0 ? tt::path(n) : tt::shuffled(rng, tt::recursive_tree(rng, n));
  in.queries = tt::common_queries(rng, in.tree, q, deletions, q);
  const std::string text = tt::render(in);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
