// What the peeling properties share: a program's output on an input it must
// accept, and test cases drawn by RapidCheck, which shrink towards fewer test
// cases, vertices and edges.
#pragma once

#include <rapidcheck.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tools/gen/peeling.hpp"

namespace peeling_test {

// The standard output of `prog`, which must exit 0 with nothing on standard error.
inline std::string output(const char* prog, const std::string& input) {
  const auto r = harness::run(prog, input);
  RC_ASSERT(r.signal == 0);
  RC_ASSERT(r.err == std::string());
  RC_ASSERT(r.status == 0);
  return r.out;
}

// One to four test cases, each made by `make` from a fresh seed, a vertex
// count and an edge count, then renumbered at random.
template <class Make>
std::vector<gen::peeling::Graph> draw(Make make, std::int64_t max_n = 24) {
  const int t = *rc::gen::inRange(1, 5);
  std::vector<gen::peeling::Graph> cases;
  for (int k = 0; k < t; ++k) {
    const auto seed = *rc::gen::arbitrary<std::uint64_t>();
    const auto n = *rc::gen::inRange<std::int64_t>(0, max_n + 1);
    const auto m = *rc::gen::inRange<std::int64_t>(0, 3 * n + 2);
    gen::Rng rng(seed);
    gen::peeling::Graph g = make(rng, n, m);
    gen::peeling::scramble(rng, g);
    cases.push_back(std::move(g));
  }
  return cases;
}

}  // namespace peeling_test
