#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <string>

#include "tests/harness.hpp"
#include "tools/gen/power_array.hpp"

namespace {

namespace pa = gen::power_array;

// Shapes: 0 common roots to one exponent, 1 all ones, 2 small random values
// (squares and cubes fit), 3 random values over the whole range.
std::vector<std::int64_t> draw_array(gen::Rng& rng, int shape, std::int64_t n) {
  switch (shape) {
    case 0:
      return pa::common_powers(rng, n);
    case 1:
      return pa::all_ones(n);
    case 2:
      return pa::random_values(rng, n, 1, 20);
    default:
      return pa::random_values(rng, n, 1, pa::value_limit);
  }
}

void expect_same_output(const std::string& input) {
  const auto d = harness::run("power_array_direct", input);
  const auto t = harness::run("power_array_tracked", input);
  RC_ASSERT(d.status == 0);
  RC_ASSERT(t.status == 0);
  RC_ASSERT(d.err.empty());
  RC_ASSERT(t.err.empty());
  RC_ASSERT(d.out == t.out);
}

// Queries inside the limits, plus power and root queries with x <= 0 or far
// above 17, on which the two programs agree as well.
RC_GTEST_PROP(PowerArrayDifferential, DirectAndTrackedAgree, ()) {
  const auto seed = *rc::gen::arbitrary<std::uint64_t>();
  const auto shape = *rc::gen::inRange(0, 4);
  const auto n = *rc::gen::inRange<std::int64_t>(1, 41);
  const auto q = *rc::gen::inRange<std::int64_t>(0, 61);
  pa::Mix mix;
  mix.edge_percent = *rc::gen::inRange(0, 31);
  gen::Rng rng(seed);
  pa::Instance in;
  in.elements = draw_array(rng, shape, n);
  in.queries = pa::queries(rng, n, q, mix);
  expect_same_output(pa::render(in));
}

// A few larger arrays, past the eight-wide passes of the direct program.
RC_GTEST_PROP(PowerArrayDifferential, LargerArraysAgree, ()) {
  const auto seed = *rc::gen::arbitrary<std::uint64_t>();
  const auto n = *rc::gen::inRange<std::int64_t>(1, 3001);
  gen::Rng rng(seed);
  pa::Mix mix;
  mix.long_ranges = rng.chance(1, 2);
  mix.min_root_x = 2;
  mix.edge_percent = 10;
  pa::Instance in;
  in.elements = draw_array(rng, int(rng.range(0, 3)), n);
  in.queries = pa::queries(rng, n, 500, mix);
  expect_same_output(pa::render(in));
}

}  // namespace
