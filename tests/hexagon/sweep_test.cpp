// hexagon_box_sweep against hexagon_box_scan, run as processes on many cases
// at once: the generators' shapes, hexagons near the ratio's threshold, and
// hexagons whose passing centres lie off the centroid, at the box's border or
// only where the capped minimum decides, which is where a sweep that jumps
// over rows would go wrong first.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <vector>

#include "hexagon/limits.hpp"
#include "tests/harness.hpp"
#include "tests/hexagon/reference.hpp"
#include "tools/gen/hexagon.hpp"

namespace {

using i64 = std::int64_t;

void sweep_agrees(const std::vector<gen::Hexagon>& cases) {
  const std::string input = gen::render(cases);
  const auto box = harness::run("hexagon_box_scan", input);
  const auto sweep = harness::run("hexagon_box_sweep", input);
  RC_ASSERT(box.status == 0);
  RC_ASSERT(sweep.status == 0);
  RC_ASSERT(sweep.out == box.out);
}

gen::Hexagon shape(gen::Rng& rng, int kind) {
  const i64 size = rng.range(1, 480);
  switch (kind) {
    case 0:  // near-regular, anywhere in 0..1000
      return gen::inside(rng, 0, 1000, double(size), int(rng.range(0, 8)));
    case 1:  // equal sides and diagonals, radii apart by about the threshold
      return gen::alternating(double(rng.range(0, 1000)), double(rng.range(0, 1000)), double(size),
                              1.05 + 0.1 * rng.unit(), rng.unit());
    case 2: {  // degenerate: points, zig-zags, triangles, repeated vertices, lines
      const auto d = gen::Degenerate(rng.range(0, 4));
      return gen::degenerate(rng, d, rng.range(-100, 1100), rng.range(-100, 1100), rng.range(1, 60));
    }
    case 3: {  // a zig-zag or triangle whose box reaches back to 0 or 1000
      const i64 far = rng.range(0, 2) == 0 ? rng.range(-2000, -1) : rng.range(1001, 3000);
      const i64 cx = rng.range(0, 1) ? far : rng.range(0, 1000), cy = cx == far ? rng.range(0, 1000) : far;
      return gen::degenerate(rng, rng.range(0, 1) ? gen::Degenerate::zigzag : gen::Degenerate::triangle, cx, cy,
                             rng.range(1, 40));
    }
    case 4: {  // a long zig-zag whose length is near the cap: rows pass only mid-way
      const i64 len = rng.range(1700, 1930), x = rng.range(0, 1000), y = rng.range(0, 1000);
      const bool vertical = rng.range(0, 1) == 1;
      const i64 bx = vertical ? x + rng.range(-3, 3) : x + len, by = vertical ? y + len : y + rng.range(-3, 3);
      gen::Hexagon h;
      for (int k = 0; k < 6; ++k) h.x[k] = k % 2 ? bx : x, h.y[k] = k % 2 ? by : y;
      return h;
    }
    default:  // a near-regular hexagon with strong jitter, its centre off the centroid
      return gen::near_regular(rng, 2, double(size), 0, 1000, int(rng.range(10, 40)));
  }
}

RC_GTEST_PROP(HexagonSweep, AnswersAsTheBoxScanOnEveryShape, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const int n = *rc::gen::inRange(1, 60);
  std::vector<gen::Hexagon> cases;
  for (int i = 0; i < n; ++i) cases.push_back(shape(rng, int(rng.range(0, 5))));
  sweep_agrees(cases);
}

// Small hexagons drawn point by point in a few units: most fail the side test,
// and those that pass have centres anywhere, some only on the box's border.
// Checked against the plain search as well, so that the two programs cannot
// agree on a wrong answer.
RC_GTEST_PROP(HexagonSweep, AnswersAsThePlainSearchOnTinyHexagons, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const i64 span = *rc::gen::inRange(1, 7);
  std::vector<gen::Hexagon> cases;
  for (int i = 0; i < 200; ++i) {
    gen::Hexagon h;
    const i64 ox = rng.range(-20, 1010), oy = rng.range(-20, 1010);
    for (int k = 0; k < 6; ++k) h.x[k] = ox + rng.range(0, span), h.y[k] = oy + rng.range(0, span);
    // Half of them as zig-zags, whose side and diagonal tests always pass.
    if (i % 2)
      for (int k = 2; k < 6; ++k) h.x[k] = h.x[k % 2], h.y[k] = h.y[k % 2];
    cases.push_back(h);
  }
  sweep_agrees(cases);
  RC_ASSERT(harness::run("hexagon_box_sweep", gen::render(cases)).out == ref::answers(cases, ref::box_scan));
}

TEST(HexagonSweep, RefusesAsTheBoxScan) {
  const std::string big = std::to_string(hexagon::coord_limit + 1);
  for (const std::string& input : std::vector<std::string>{"-1\n", "2\n600 500 550 587 450 587 400 500 450 413 550 413\n1 2\n",
                                  "1\n0 0 0 0 0 0 0 0 0 0 0 " + big + "\n", "1\n0 0 x\n"}) {
    const auto box = harness::run("hexagon_box_scan", input);
    const auto sweep = harness::run("hexagon_box_sweep", input);
    EXPECT_EQ(sweep.status, 1) << input;
    EXPECT_EQ(sweep.out, box.out) << input;
    // The same line but for the program's name.
    ASSERT_TRUE(box.err.starts_with("hexagon_box_scan: ")) << box.err;
    EXPECT_EQ(sweep.err, "hexagon_box_sweep: " + box.err.substr(std::string("hexagon_box_scan: ").size())) << input;
  }
}

}  // namespace
