// Both programs against the plain searches of reference.hpp on random cases.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <vector>

#include "tests/harness.hpp"
#include "tests/hexagon/reference.hpp"
#include "tools/gen/hexagon.hpp"

namespace {

void both_agree(const std::vector<gen::Hexagon>& cases) {
  const std::string input = gen::render(cases);
  const auto box = harness::run("hexagon_box_scan", input);
  const auto window = harness::run("hexagon_window_scan", input);
  RC_ASSERT(box.status == 0);
  RC_ASSERT(window.status == 0);
  RC_ASSERT(box.out == ref::answers(cases, ref::box_scan));
  RC_ASSERT(window.out == ref::answers(cases, ref::window_scan));
}

// Near-regular hexagons inside 0..1000 whose boxes lie inside their windows:
// circumradius at most 30 and jitter at most 20 percent keep every vertex
// within 43 of the centroid.
RC_GTEST_PROP(HexagonDifferential, NearRegularInsideBothRanges, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const int n = *rc::gen::inRange(1, 40);
  const int r_max = *rc::gen::inRange(1, 31), jitter = *rc::gen::inRange(0, 21);
  std::vector<gen::Hexagon> cases;
  for (int i = 0; i < n; ++i) cases.push_back(gen::inside(rng, 0, 1000, r_max, jitter));
  both_agree(cases);
}

// Every shape of the generator: large near-regular hexagons, hexagons with no
// centre, degenerate ones, and small ones outside 0..1000 where the box bounds
// stretch to 1000 or 0.
RC_GTEST_PROP(HexagonDifferential, EveryShape, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const int n = *rc::gen::inRange(1, 4);
  std::vector<gen::Hexagon> cases;
  for (int i = 0; i < n; ++i) {
    const int shape = *rc::gen::inRange(0, 5);
    const std::int64_t size = *rc::gen::inRange(1, 400);
    switch (shape) {
      case 0:
        cases.push_back(gen::inside(rng, 0, 1000, double(size), int(rng.range(0, 6))));
        break;
      case 1:
        cases.push_back(gen::alternating(500, 500, double(size), 1 + 0.2 * rng.unit(), rng.unit()));
        break;
      case 2: {
        const auto kind = gen::Degenerate(*rc::gen::inRange(0, 5));
        cases.push_back(gen::degenerate(rng, kind, rng.range(0, 1000), rng.range(0, 1000), size));
        break;
      }
      default: {
        const double r = 1 + double(size % 60);
        cases.push_back(gen::regular(rng, double(rng.range(-300, 1300)), double(rng.range(-300, 1300)), r, rng.unit(),
                                     rng.range(0, 3)));
        break;
      }
    }
  }
  both_agree(cases);
}

}  // namespace
