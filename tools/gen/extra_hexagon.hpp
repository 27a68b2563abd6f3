// Hexagon inputs for the toolkit's generator. Only integer arithmetic: a
// rotation by a multiple of 60 degrees uses sqrt(3)/2 in fixed point, so the
// same seed gives the same points with every compiler and mathematics library.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/gen/rng.hpp"

namespace gen::extra {

struct Hexagon {
  std::int64_t x[6], y[6];
};

struct HexInput {
  std::int64_t t = -1;  // as written; -1 writes the number of cases
  std::vector<Hexagon> cases;
};

inline std::string render_hexagon(const HexInput& in) {
  std::string s = std::to_string(in.t < 0 ? std::int64_t(in.cases.size()) : in.t) + "\n";
  for (const Hexagon& h : in.cases) {
    for (int k = 0; k < 6; ++k) {
      if (k) s += "  ";
      s += std::to_string(h.x[k]);
      s += ' ';
      s += std::to_string(h.y[k]);
    }
    s += "\n";
  }
  return s;
}

namespace detail {

inline std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
inline std::int64_t round_div(std::int64_t a, std::int64_t b) { return floor_div(2 * a + b, 2 * b); }
inline std::int64_t isqrt(std::int64_t v) {
  std::int64_t s = 0;
  for (std::int64_t bit = std::int64_t(1) << 31; bit > 0; bit >>= 1)
    if ((s + bit) * (s + bit) <= v) s += bit;
  return s;
}

// Starts the vertex list at a random vertex and, half the time, runs it the
// other way round: the answer must not change.
inline void relist(Rng& rng, Hexagon& h) {
  const std::int64_t start = rng.range(0, 5);
  const bool back = rng.chance(1, 2);
  Hexagon o = h;
  for (int k = 0; k < 6; ++k) {
    const int from = int((start + (back ? 6 - k : k)) % 6);
    o.x[k] = h.x[from], o.y[k] = h.y[from];
  }
  h = o;
}

}  // namespace detail

// A near-regular hexagon: the regular hexagon of circumradius r about (cx, cy)
// with its first vertex in a random direction, rounded to integers, each
// coordinate then moved by up to `jitter`, listed from a random vertex in a
// random direction.
inline Hexagon hex_regular(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t jitter) {
  const std::int64_t one = 1000000000, half3 = 866025404;  // sqrt(3)/2 in units of 1e-9
  static const std::int64_t cs[6][2] = {{one, 0}, {one / 2, half3}, {-one / 2, half3}, {-one, 0}, {-one / 2, -half3}, {one / 2, -half3}};
  const std::int64_t dx = rng.range(-r, r);
  const std::int64_t dy = (rng.chance(1, 2) ? 1 : -1) * detail::isqrt(r * r - dx * dx);
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    h.x[k] = cx + detail::round_div(dx * cs[k][0] - dy * cs[k][1], one) + rng.range(-jitter, jitter);
    h.y[k] = cy + detail::round_div(dx * cs[k][1] + dy * cs[k][0], one) + rng.range(-jitter, jitter);
  }
  detail::relist(rng, h);
  return h;
}

// Six equal points.
inline Hexagon hex_equal(std::int64_t x, std::int64_t y) {
  Hexagon h;
  for (int k = 0; k < 6; ++k) h.x[k] = x, h.y[k] = y;
  return h;
}

// A zig-zag between two points (x, y) and (x + dx, y + dy): every side and
// every long diagonal is the same segment, so only the centre search decides.
inline Hexagon hex_zigzag(std::int64_t x, std::int64_t y, std::int64_t dx, std::int64_t dy) {
  Hexagon h;
  for (int k = 0; k < 6; ++k) h.x[k] = x + (k % 2) * dx, h.y[k] = y + (k % 2) * dy;
  return h;
}

// A near-regular hexagon with one vertex moved onto the next (two equal
// consecutive vertices).
inline Hexagon hex_doubled(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r) {
  Hexagon h = hex_regular(rng, cx, cy, r, 0);
  const int k = int(rng.range(0, 5));
  h.x[(k + 1) % 6] = h.x[k], h.y[(k + 1) % 6] = h.y[k];
  return h;
}

// A near-regular hexagon with two consecutive vertices swapped.
inline Hexagon hex_swapped(Rng& rng, std::int64_t cx, std::int64_t cy, std::int64_t r) {
  Hexagon h = hex_regular(rng, cx, cy, r, 0);
  const int k = int(rng.range(0, 5));
  std::swap(h.x[k], h.x[(k + 1) % 6]);
  std::swap(h.y[k], h.y[(k + 1) % 6]);
  return h;
}

// Six random points in [lo, hi] by [lo, hi].
inline Hexagon hex_random(Rng& rng, std::int64_t lo, std::int64_t hi) {
  Hexagon h;
  for (int k = 0; k < 6; ++k) h.x[k] = rng.range(lo, hi), h.y[k] = rng.range(lo, hi);
  return h;
}

}  // namespace gen::extra
