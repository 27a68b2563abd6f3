// The shared module's functions on small fixtures, with a find_centre of the
// test's own that records how often the whole-hexagon test reaches it.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "hexagon/hexagon.hpp"
#include "tools/gen/hexagon.hpp"

int centre_calls = 0;
bool centre_answer = false;
bool find_centre() {
  ++centre_calls;
  return centre_answer;
}

namespace {

using hexagon::coord_limit;
using i64 = std::int64_t;

gen::Hexagon hex(std::initializer_list<i64> v) {
  gen::Hexagon h;
  auto p = v.begin();
  for (int k = 0; k < 6; ++k) h.x[k] = *p++, h.y[k] = *p++;
  return h;
}

// What the driver does after reading a case.
void load(const gen::Hexagon& h) {
  for (int k = 0; k < 6; ++k) vx[k] = h.x[k], vy[k] = h.y[k];
  vx[6] = vx[0];
  vy[6] = vy[0];
}

const gen::Hexagon example = hex({600, 500, 550, 587, 450, 587, 400, 500, 450, 413, 550, 413});
const gen::Hexagon zigzag = hex({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0});
// Squared sides 12322 10421 11125 10000 10909 10309 (vertex 1 off by one).
const gen::Hexagon over_edge = hex({450, 400, 561, 401, 611, 490, 556, 580, 456, 580, 403, 490});

TEST(HexagonModule, SquaresAndLengths) {
  const i64 far = 2 * coord_limit + 49;  // the widest difference a search forms
  struct Row { i64 dx, dy, sq, len; } rows[] = {
      {0, 0, 0, 0}, {-3, 4, 9, 25}, {100, -87, 10000, 17569}, {far, -far, 400001960002401, 800003920004802},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(sqr(r.dx), r.sq) << r.dx;
    EXPECT_EQ(len2(r.dx, r.dy), r.len) << r.dx << " " << r.dy;
  }
}

TEST(HexagonModule, RatioTestIsExactWithEqualityPassing) {
  struct Row { i64 lo, hi; bool pass; } rows[] = {
      {10000, 12321, true}, {10000, 12322, false}, {0, 0, true},           {0, 1, false},
      {100, 123, true},     {100, 124, false},     {3000000, 3696300, true}, {3000000, 3696301, false},
      {3000000, 800003920004802, false},  // the largest product a search forms
  };
  for (const auto& r : rows) EXPECT_EQ(within_ratio(r.lo, r.hi), r.pass) << r.lo << " " << r.hi;
}

TEST(HexagonModule, SideAndDiagonalTests) {
  struct Row { const char* name; gen::Hexagon h; bool sides, diagonals; } rows[] = {
      {"example", example, true, true},
      // Squared sides 30069 10000 ..., long diagonals 40000 30276 30276.
      {"second and third swapped", hex({600, 500, 450, 587, 550, 587, 400, 500, 450, 413, 550, 413}), false, false},
      {"six equal points", hex({5, 9, 5, 9, 5, 9, 5, 9, 5, 9, 5, 9}), true, true},
      // A side of 0; long diagonals 40000 30069 40276.
      {"two equal consecutive vertices", hex({600, 500, 600, 500, 450, 587, 400, 500, 450, 413, 550, 413}), false, false},
      // Sides 10000 10069 10069 twice; the long diagonals join equal points,
      // and the short ones, which are not examined, are sides of the triangle.
      {"triangle traced twice", hex({0, 0, 100, 0, 50, 87, 0, 0, 100, 0, 50, 87}), true, true},
      // Every side 10000; long diagonals 24400 24400 67600.
      {"equilateral but flattened", hex({0, 0, 100, 0, 180, 60, 100, 120, 0, 120, -80, 60}), true, false},
      {"over the edge on the first side", over_edge, false, true},
      // The same side listed last: it is the closing side, through entry 6.
      {"over the edge on the closing side", gen::relist(over_edge, 1, false), false, true},
      // 1922^2 = 3694084 against the minimum capped at 3000000; 1923^2 fails.
      {"zig-zag of 1922", hex({0, 0, 1922, 0, 0, 0, 1922, 0, 0, 0, 1922, 0}), true, true},
      {"zig-zag of 1923", hex({0, 0, 0, 1923, 0, 0, 0, 1923, 0, 0, 0, 1923}), false, false},
  };
  for (const auto& r : rows) {
    load(r.h);
    EXPECT_EQ(check_sides(), r.sides) << r.name;
    EXPECT_EQ(check_diagonals(), r.diagonals) << r.name;
  }
}

TEST(HexagonModule, CentreTest) {
  struct Row { const char* name; gen::Hexagon h; i64 x, y; bool pass; } rows[] = {
      {"example at 500 500", example, 500, 500, true},
      {"zig-zag at 0 0 (0 and 1)", zigzag, 0, 0, false},
      {"zig-zag at 1 0", zigzag, 1, 0, false},
      {"zig-zag at 0 2 (4 and 5)", zigzag, 0, 2, false},
      {"zig-zag at 0 3 (9 and 10)", zigzag, 0, 3, true},
      {"zig-zag at 0 -3", zigzag, 0, -3, true},
      // 3240000 and 3240001: both above the cap, against 3000000.
      {"zig-zag at 0 1800", zigzag, 0, 1800, true},
      {"zig-zag at 0 1922", zigzag, 0, 1922, true},
      // 3697929 and 3697930: nearly equal, but too far for the capped minimum.
      {"zig-zag at 0 1923", zigzag, 0, 1923, false},
      // 3380000 and 3377401 against 3000000 pass; 4500000 and 4498501 are
      // within 1.11 of each other but not of the cap.
      {"zig-zag at 1300 1300", zigzag, 1300, 1300, true},
      {"zig-zag at 1500 1500", zigzag, 1500, 1500, false},
      {"far corner of the coordinate range", gen::moved(zigzag, coord_limit - 1, coord_limit), -coord_limit - 49,
       -coord_limit - 49, false},
  };
  for (const auto& r : rows) {
    load(r.h);
    EXPECT_EQ(check_centre(r.x, r.y), r.pass) << r.name;
    // The column scan on the one point agrees.
    i64 x0 = r.x, x1 = r.x, y0 = r.y, y1 = r.y;
    bool scanned = clip_cols(x0, x1) && clip_rows(y0, y1);
    if (scanned) {
      set_rows(y0, y1);
      scanned = column_passes(r.x);
    }
    EXPECT_EQ(scanned, r.pass) << r.name << " (column scan)";
  }
}

TEST(HexagonModule, FirstPassingPointOfTheExampleBoxIs495_497) {
  load(example);
  std::vector<std::pair<i64, i64>> passed;
  for (i64 x = 400; x <= 600 && passed.empty(); ++x)
    for (i64 y = 413; y <= 587 && passed.empty(); ++y)
      if (check_centre(x, y)) passed.push_back({x, y});
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0], (std::pair<i64, i64>{495, 497}));
}

TEST(HexagonModule, WholeTestStopsAtTheFirstFailure) {
  struct Row { const char* name; gen::Hexagon h; bool centre; int calls; bool pass; } rows[] = {
      {"sides fail", hex({600, 500, 450, 587, 550, 587, 400, 500, 450, 413, 550, 413}), true, 0, false},
      {"diagonals fail", hex({0, 0, 100, 0, 180, 60, 100, 120, 0, 120, -80, 60}), true, 0, false},
      {"centre found", example, true, 1, true},
      {"no centre", example, false, 1, false},
  };
  for (const auto& r : rows) {
    load(r.h);
    centre_calls = 0;
    centre_answer = r.centre;
    EXPECT_EQ(check_hexagon(), r.pass) << r.name;
    EXPECT_EQ(centre_calls, r.calls) << r.name;
  }
}

// A hexagon of one of the generator's shapes anywhere in the coordinate range.
gen::Hexagon any_shape(gen::Rng& rng, int shape) {
  const i64 cx = rng.range(-coord_limit + 4000, coord_limit - 4000), cy = rng.range(-coord_limit + 4000, coord_limit - 4000);
  switch (shape) {
    case 0: return gen::regular(rng, double(cx), double(cy), 1 + 999 * rng.unit(), rng.unit(), rng.range(0, 60));
    case 1: return gen::degenerate(rng, gen::Degenerate::zigzag, cx, cy, rng.range(0, 1930));
    case 2: return gen::degenerate(rng, gen::Degenerate::triangle, cx, cy, rng.range(0, 1500));
    case 3: return gen::alternating(double(cx), double(cy), 10 + 500 * rng.unit(), 1 + 0.3 * rng.unit(), rng.unit());
    default: return gen::regular(rng, double(cx), double(cy), 1 + 59 * rng.unit(), rng.unit(), rng.range(0, 8));
  }
}

// Every gap before a run of passing rows of column x, swept alone and with
// the run's first row: a jump that lands one row late is seen there.
void sweep_sees_every_run(i64 x, i64 y0, i64 y1) {
  for (i64 y = y0, gap = y0; y <= y1; ++y) {
    if (!check_centre(x, y)) continue;
    if (y > y0 && !check_centre(x, y - 1)) {
      RC_ASSERT(!column_sweep(x, gap, y - 1));
      RC_ASSERT(column_sweep(x, gap, y));
    }
    gap = y + 1;
  }
}

// The clipped column scan and the column sweep give, column by column, what
// check_centre gives point by point, near and far from the vertices and
// across the 3000000 cap.
RC_GTEST_PROP(HexagonModule, ColumnScanAndSweepAgreeWithCentreTest, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const int shape = *rc::gen::inRange(0, 5);
  // Near: a rectangle about the centroid; far: one anywhere within 2400 of a vertex.
  const bool near = *rc::gen::arbitrary<bool>();
  const i64 reach_x = *rc::gen::inRange(0, near ? 60 : 2400), reach_y = *rc::gen::inRange(0, near ? 60 : 2400);
  const i64 width = *rc::gen::inRange(0, 40), height = *rc::gen::inRange(0, 4000);
  const gen::Hexagon h = any_shape(rng, shape);
  load(h);
  const int k = int(rng.range(0, 5));
  const i64 ax = near ? (h.x[0] + h.x[1] + h.x[2] + h.x[3] + h.x[4] + h.x[5]) / 6 : h.x[k];
  const i64 ay = near ? (h.y[0] + h.y[1] + h.y[2] + h.y[3] + h.y[4] + h.y[5]) / 6 - height / 2 : h.y[k];
  const i64 x0 = ax + rng.range(-reach_x, reach_x) - width / 2, y0 = ay + rng.range(-reach_y, reach_y);
  i64 cx0 = x0, cx1 = x0 + width, cy0 = y0, cy1 = y0 + height;
  const bool kept = clip_cols(cx0, cx1) && clip_rows(cy0, cy1);
  if (kept) {
    RC_ASSERT(x0 <= cx0 && cx1 <= x0 + width && y0 <= cy0 && cy1 <= y0 + height);
    set_rows(cy0, cy1);
  }
  int passing = 0;
  for (i64 x = x0; x <= x0 + width; ++x) {
    bool expected = false;
    for (i64 y = y0; y <= y0 + height && !expected; ++y) expected = check_centre(x, y);
    const bool inside = kept && cx0 <= x && x <= cx1;
    RC_ASSERT((inside && column_passes(x)) == expected);
    RC_ASSERT((inside && column_sweep(x, cy0, cy1)) == expected);
    passing += expected;
    if (inside) sweep_sees_every_run(x, cy0, cy1);
  }
  RC_CLASSIFY(passing > 0, "some column passes");
}

// Columns far from small hexagons, where the nearest vertex is beyond the
// 3000000 cap and the farthest decides: the sweep's other kind of jump.
RC_GTEST_PROP(HexagonModule, ColumnSweepAcrossTheCap, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const i64 size = *rc::gen::inRange(0, 300);
  const auto kind = *rc::gen::element(gen::Degenerate::point, gen::Degenerate::zigzag, gen::Degenerate::triangle);
  load(gen::degenerate(rng, kind, 0, 0, size));
  const i64 x = (rng.range(0, 1) ? 1 : -1) * rng.range(1000, 1950);
  i64 x0 = x, x1 = x, y0 = -4000, y1 = 4000;
  if (!clip_cols(x0, x1) || !clip_rows(y0, y1)) return;
  int runs = 0;
  for (i64 y = y0; y <= y1; ++y) runs += check_centre(x, y) && (y == y0 || !check_centre(x, y - 1));
  sweep_sees_every_run(x, y0, y1);
  RC_CLASSIFY(runs > 0, "the column passes");
}

}  // namespace
