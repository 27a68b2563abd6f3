// Writes the inputs the peeling figures are measured on:
//   peel_bench_input random   one random graph, n = 200000, m = 1000000
//   peel_bench_input waves    one graph of about 900 waves: a shared-leaf
//                             staircase of hubs 1..890 beside two long paths
//   peel_bench_input stars    one graph of 621 waves: disjoint stars of sizes
//                             1..620 beside two long paths
//   peel_bench_input pair     two test cases: random n = 200000, m = 400000,
//                             and a staircase of 894 waves
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gen/peeling.hpp"

int main(int argc, char** argv) {
  using namespace gen::peeling;
  const std::string what = argc > 1 ? argv[1] : "";
  gen::Rng rng(0x5eed);
  std::vector<Graph> cases;
  if (what == "random") {
    cases.push_back(random_graph(rng, 200000, 1000000));
  } else if (what == "waves") {
    cases.push_back(join(join(staircase(890, 180000), path(9000)), path(9000)));
  } else if (what == "stars") {
    cases.push_back(join(join(distinct_stars(620), path(3000)), path(3000)));
  } else if (what == "pair") {
    cases.push_back(random_graph(rng, 200000, 400000));
    cases.push_back(staircase(893, 199000));
  } else {
    std::fprintf(stderr, "usage: peel_bench_input random|waves|stars|pair\n");
    return 2;
  }
  for (Graph& g : cases) scramble(rng, g);
  const std::string text = render(cases);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
