// Plain searches written straight from the task's rules, one candidate at a
// time, for comparing the programs against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/hexagon.hpp"

namespace ref {

using i64 = std::int64_t;

// The extremes of a list of squared lengths under the tests' rule: the
// minimum never exceeds 3000000, and hi * 10000 <= lo * 12321 passes.
inline bool agree(const i64* d, int n) {
  const auto [least, most] = std::minmax_element(d, d + n);
  const i64 lo = std::min<i64>(3000000, *least), hi = *most;
  return hi * 10000 <= lo * 12321;
}

inline i64 sq_dist(i64 ax, i64 ay, i64 bx, i64 by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

inline bool sides(const gen::Hexagon& h) {
  i64 d[6];
  for (int k = 0; k < 6; ++k) d[k] = sq_dist(h.x[k], h.y[k], h.x[(k + 1) % 6], h.y[(k + 1) % 6]);
  return agree(d, 6);
}

inline bool diagonals(const gen::Hexagon& h) {
  i64 d[3];
  for (int k = 0; k < 3; ++k) d[k] = sq_dist(h.x[k], h.y[k], h.x[k + 3], h.y[k + 3]);
  return agree(d, 3);
}

inline bool centre(const gen::Hexagon& h, i64 x, i64 y) {
  i64 d[6];
  for (int k = 0; k < 6; ++k) d[k] = sq_dist(h.x[k], h.y[k], x, y);
  return agree(d, 6);
}

// Every point of the box whose bounds start at 1000 and 0.
inline bool box_scan(const gen::Hexagon& h) {
  if (!sides(h) || !diagonals(h)) return false;
  i64 x0 = 1000, x1 = 0, y0 = 1000, y1 = 0;
  for (int k = 0; k < 6; ++k) {
    x0 = std::min(x0, h.x[k]), x1 = std::max(x1, h.x[k]);
    y0 = std::min(y0, h.y[k]), y1 = std::max(y1, h.y[k]);
  }
  for (i64 x = x0; x <= x1; ++x)
    for (i64 y = y0; y <= y1; ++y)
      if (centre(h, x, y)) return true;
  return false;
}

// Every point within 49 of the centroid (sums divided by 6 toward zero).
inline bool window_scan(const gen::Hexagon& h) {
  if (!sides(h) || !diagonals(h)) return false;
  i64 sx = 0, sy = 0;
  for (int k = 0; k < 6; ++k) sx += h.x[k], sy += h.y[k];
  const i64 cx = sx / 6, cy = sy / 6;
  for (i64 x = cx - 49; x <= cx + 49; ++x)
    for (i64 y = cy - 49; y <= cy + 49; ++y)
      if (centre(h, x, y)) return true;
  return false;
}

// The answer line a program gives for `cases` with the search `scan`.
inline std::string answers(const std::vector<gen::Hexagon>& cases, bool (*scan)(const gen::Hexagon&)) {
  std::string s;
  for (const auto& h : cases) s += scan(h) ? '1' : '0';
  return s + "\n";
}

}  // namespace ref
