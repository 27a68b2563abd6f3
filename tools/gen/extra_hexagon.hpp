// Hexagon shapes beside tools/gen/hexagon.hpp, in integer arithmetic only: a
// rotation by a multiple of 60 degrees uses sqrt(3)/2 in fixed point, so the
// same seed gives the same points with every compiler and mathematics library
// (the doubles and std::cos of the shared header may round differently on
// another platform).
#pragma once

#include <cstdint>
#include <utility>

#include "tools/gen/hexagon.hpp"
#include "tools/gen/rng.hpp"

namespace gen::extra {

namespace detail {

inline std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
inline std::int64_t round_div(std::int64_t a, std::int64_t b) { return floor_div(2 * a + b, 2 * b); }
inline std::int64_t isqrt(std::int64_t v) {
  std::int64_t s = 0;
  for (std::int64_t bit = std::int64_t(1) << 31; bit > 0; bit >>= 1)
    if ((s + bit) * (s + bit) <= v) s += bit;
  return s;
}

// Vertex k of a hexagon about (cx, cy) whose vertex 0 is (cx + dx, cy + dy):
// that vector turned by k * 60 degrees and scaled by scale / 100, rounded
// (exact in 64 bits for |dx|, |dy| up to 10^7 and scale up to 400).
inline std::pair<std::int64_t, std::int64_t> turned(std::int64_t cx, std::int64_t cy, std::int64_t dx, std::int64_t dy,
                                                     int k, std::int64_t scale) {
  const std::int64_t one = 1000000000, half3 = 866025404;  // sqrt(3)/2 in units of 1e-9
  static const std::int64_t cs[6][2] = {{one, 0},           {one / 2, half3},   {-one / 2, half3},
                                        {-one, 0},          {-one / 2, -half3}, {one / 2, -half3}};
  return {cx + round_div((dx * cs[k][0] - dy * cs[k][1]) * scale, one * 100),
          cy + round_div((dx * cs[k][1] + dy * cs[k][0]) * scale, one * 100)};
}

// A vector of length about r in a random direction.
inline std::pair<std::int64_t, std::int64_t> direction(Rng& rng, std::int64_t r) {
  const std::int64_t dx = rng.range(-r, r);
  const std::int64_t dy = (rng.chance(1, 2) ? 1 : -1) * isqrt(r * r - dx * dx);
  return {dx, dy};
}

// Lists h from a random vertex, in a random direction: the answer must not change.
inline Hexagon relisted(Rng& rng, const Hexagon& h) {
  const int start = int(rng.range(0, 5));
  return gen::relist(h, start, rng.chance(1, 2));
}

}  // namespace detail

// A near-regular hexagon: the regular hexagon of circumradius r about
// (cx, cy), first vertex in a random direction, rounded, each coordinate then
// moved by up to `jitter`, listed from a random vertex in a random direction.
inline Hexagon regular_exact(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t jitter) {
  const auto [dx, dy] = detail::direction(rng, r);
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    const auto [x, y] = detail::turned(cx, cy, dx, dy, k, 100);
    h.x[k] = x + rng.range(-jitter, jitter);
    h.y[k] = y + rng.range(-jitter, jitter);
  }
  return detail::relisted(rng, h);
}

// Vertices alternating between circumradius r and r * q / 100 (q about 112
// and more): equal sides and equal long diagonals, but no point near enough
// to equidistant, so the box search runs through its whole box.
inline Hexagon alternating_exact(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t q) {
  const auto [dx, dy] = detail::direction(rng, r);
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    const auto [x, y] = detail::turned(cx, cy, dx, dy, k, k % 2 ? q : 100);
    h.x[k] = x, h.y[k] = y;
  }
  return detail::relisted(rng, h);
}

// A near-regular hexagon with one vertex moved onto the next (two equal
// consecutive vertices: the side test fails).
inline Hexagon doubled_exact(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r) {
  Hexagon h = regular_exact(rng, cx, cy, r, 0);
  const int k = int(rng.range(0, 5));
  h.x[(k + 1) % 6] = h.x[k], h.y[(k + 1) % 6] = h.y[k];
  return h;
}

// A near-regular hexagon with two consecutive vertices swapped (two sides
// become short diagonals).
inline Hexagon swapped_exact(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r) {
  Hexagon h = regular_exact(rng, cx, cy, r, 0);
  const int k = int(rng.range(0, 5));
  std::swap(h.x[k], h.x[(k + 1) % 6]);
  std::swap(h.y[k], h.y[(k + 1) % 6]);
  return h;
}

// Six random points in [lo, hi] by [lo, hi].
inline Hexagon random_points(Rng& rng, std::int64_t lo, std::int64_t hi) {
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    h.x[k] = rng.range(lo, hi);
    h.y[k] = rng.range(lo, hi);
  }
  return h;
}

}  // namespace gen::extra

namespace gen::extra {

namespace detail {

// The point (x, y) under one of the eight symmetries of the integer grid.
inline std::pair<std::int64_t, std::int64_t> symmetric(int which, std::int64_t x, std::int64_t y) {
  if (which & 1) std::swap(x, y);
  if (which & 2) x = -x;
  if (which & 4) y = -y;
  return {x, y};
}

// Moves h by the least amount that brings its bounding box inside lo..hi on
// both axes (h fits: its box is at most hi - lo wide), then by a random
// amount within what keeps it there.
inline Hexagon placed(Rng& rng, Hexagon h, std::int64_t lo, std::int64_t hi) {
  std::int64_t x0 = h.x[0], x1 = h.x[0], y0 = h.y[0], y1 = h.y[0];
  for (int k = 1; k < 6; ++k) x0 = std::min(x0, h.x[k]), x1 = std::max(x1, h.x[k]), y0 = std::min(y0, h.y[k]), y1 = std::max(y1, h.y[k]);
  const std::int64_t dx = rng.range(lo - x0, hi - x1);
  const std::int64_t dy = rng.range(lo - y0, hi - y1);
  return moved(h, dx, dy);
}

}  // namespace detail

// A square gone round one and a half times, A B C D A B, about (cx, cy) at
// radius about r, each coordinate then moved by up to `jitter`: its sides and
// long diagonals are all the square's side, and its centre is the square's,
// about r / 4 away from the six vertices' centroid (two of the square's
// vertices count twice), so a search near the centroid misses it.
inline Hexagon off_centre(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t jitter) {
  auto [dx, dy] = detail::direction(rng, r);
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    h.x[k] = cx + dx + rng.range(-jitter, jitter);
    h.y[k] = cy + dy + rng.range(-jitter, jitter);
    const std::int64_t turned = -dy;
    dy = dx, dx = turned;
  }
  return detail::relisted(rng, h);
}

// A triangle gone round twice, A B C A B C (long diagonals 0), whose three
// sides have squared lengths from 130000 to 160173 = 12321 * 13: the ratio
// test's bound exactly, so the case passes (a centre near the triangle's
// circumcentre); or, when `over`, the third vertex moved so that the longest
// side is just past the bound, and the case fails. Placed anywhere in lo..hi
// under a random symmetry of the grid, listed from a random vertex.
inline Hexagon at_threshold(Rng& rng, std::int64_t lo, std::int64_t hi, bool over) {
  struct Triangle {
    std::int64_t bx, by, cx, cy;
  };
  static const Triangle exact[] = {{-360, -20, -222, 333}, {-344, -108, -102, -387}, {-340, -120, -318, 243}};
  static const Triangle past[] = {{-360, -20, -225, 331}, {-344, -108, -99, -388}, {-340, -120, -319, 242}};
  const Triangle& t = (over ? past : exact)[rng.range(0, 2)];
  const int which = int(rng.range(0, 7));
  const auto [bx, by] = detail::symmetric(which, t.bx, t.by);
  const auto [qx, qy] = detail::symmetric(which, t.cx, t.cy);
  const std::int64_t px[3] = {0, bx, qx}, py[3] = {0, by, qy};
  Hexagon h;
  for (int k = 0; k < 6; ++k) h.x[k] = px[k % 3], h.y[k] = py[k % 3];
  return detail::relisted(rng, detail::placed(rng, h, lo, hi));
}

}  // namespace gen::extra
