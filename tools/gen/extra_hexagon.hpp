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
