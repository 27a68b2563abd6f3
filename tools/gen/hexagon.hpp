// Hexagon cases: six integer vertices each, and the input text of a run.
//
// Shapes are drawn from doubles (gen::Rng::unit and std::cos / std::sin) and
// rounded half-up with std::floor(v + 0.5); nothing depends on the rounding
// mode. Coordinates are not clamped: callers choose centres and sizes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/rng.hpp"
#include "tools/model/hexagon.hpp"

namespace gen {

struct Hexagon {
  std::int64_t x[6], y[6];  // vertices in order around the hexagon
};

inline std::int64_t round_half_up(double v) { return std::int64_t(std::floor(v + 0.5)); }

// A regular hexagon of centre (cx, cy), circumradius r and rotation `turn`
// (a fraction of a full turn), rounded, then every coordinate moved by a
// uniform integer jitter in [-jitter, jitter].
inline Hexagon regular(Rng& rng, double cx, double cy, double r, double turn, std::int64_t jitter) {
  const double two_pi = 6.283185307179586;
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    const double a = two_pi * (turn + k / 6.0);
    h.x[k] = round_half_up(cx + r * std::cos(a)) + (jitter > 0 ? rng.range(-jitter, jitter) : 0);
    h.y[k] = round_half_up(cy + r * std::sin(a)) + (jitter > 0 ? rng.range(-jitter, jitter) : 0);
  }
  return h;
}

// A near-regular hexagon of random rotation and circumradius in [r_lo, r_hi],
// centred anywhere in [c_lo, c_hi] on both axes, jittered by up to
// jitter_pct percent of its radius (at least 0).
inline Hexagon near_regular(Rng& rng, double r_lo, double r_hi, double c_lo, double c_hi, int jitter_pct) {
  const double r = r_lo + (r_hi - r_lo) * rng.unit();
  const double cx = c_lo + (c_hi - c_lo) * rng.unit(), cy = c_lo + (c_hi - c_lo) * rng.unit();
  const double turn = rng.unit();
  return regular(rng, cx, cy, r, turn, std::int64_t(r * jitter_pct / 100.0));
}

// A near-regular hexagon that lies inside the square lo..hi by lo..hi:
// circumradius in [1, r_max] (capped so that it fits), jitter_pct at most 20,
// centre placed so that the rounded and jittered vertices stay inside.
inline Hexagon inside(Rng& rng, std::int64_t lo, std::int64_t hi, double r_max, int jitter_pct) {
  const double half = double(hi - lo) / 2;
  const double r = 1 + (std::min(r_max, half / 1.2 - 1) - 1) * rng.unit();
  const double margin = r * (1 + jitter_pct / 100.0) + 1;
  return near_regular(rng, r, r, double(lo) + margin, double(hi) - margin, jitter_pct);
}

// A hexagon whose vertices alternate between circumradius r and r * q
// (vertices 0, 2, 4 at r), centre (cx, cy), rotation `turn`. Its six sides are
// equal and so are its three long diagonals (r + r * q), so it passes the side
// and diagonal tests; for q of about 1.12 and more no point of its bounding box
// is near enough to equidistant, so it has no centre and costs a whole search.
inline Hexagon alternating(double cx, double cy, double r, double q, double turn) {
  const double two_pi = 6.283185307179586;
  Hexagon h;
  for (int k = 0; k < 6; ++k) {
    const double a = two_pi * (turn + k / 6.0), rk = k % 2 ? r * q : r;
    h.x[k] = round_half_up(cx + rk * std::cos(a));
    h.y[k] = round_half_up(cy + rk * std::sin(a));
  }
  return h;
}

// Degenerate shapes whose side and diagonal tests pass or fail in known ways.
enum class Degenerate {
  point,       // six equal points: every length 0
  zigzag,      // A B A B A B: every side and long diagonal is |AB|
  triangle,    // A B C A B C: long diagonals 0, sides those of a triangle
  repeated,    // a near-regular hexagon with one vertex doubled over its successor
  collinear,   // six points on one line, equally spaced
};

// A degenerate shape of the given kind near (cx, cy) with sizes up to `size`.
inline Hexagon degenerate(Rng& rng, Degenerate kind, std::int64_t cx, std::int64_t cy, std::int64_t size) {
  Hexagon h;
  const std::int64_t ax = cx, ay = cy;
  const std::int64_t bx = cx + rng.range(-size, size), by = cy + rng.range(-size, size);
  switch (kind) {
    case Degenerate::point:
      for (int k = 0; k < 6; ++k) h.x[k] = ax, h.y[k] = ay;
      break;
    case Degenerate::zigzag:
      for (int k = 0; k < 6; ++k) h.x[k] = k % 2 ? bx : ax, h.y[k] = k % 2 ? by : ay;
      break;
    case Degenerate::triangle: {
      const std::int64_t qx = cx + rng.range(-size, size), qy = cy + rng.range(-size, size);
      const std::int64_t px[3] = {ax, bx, qx}, py[3] = {ay, by, qy};
      for (int k = 0; k < 6; ++k) h.x[k] = px[k % 3], h.y[k] = py[k % 3];
      break;
    }
    case Degenerate::repeated: {
      h = regular(rng, double(cx), double(cy), double(std::max<std::int64_t>(size, 1)), rng.unit(), 0);
      const int k = int(rng.range(0, 5));
      h.x[(k + 1) % 6] = h.x[k], h.y[(k + 1) % 6] = h.y[k];
      break;
    }
    case Degenerate::collinear: {
      const std::int64_t dx = rng.range(-size, size) / 5, dy = rng.range(-size, size) / 5;
      for (int k = 0; k < 6; ++k) h.x[k] = ax + k * dx, h.y[k] = ay + k * dy;
      break;
    }
  }
  return h;
}

// The same hexagon listed from vertex `start`, backwards when `reverse`.
inline Hexagon relist(const Hexagon& h, int start, bool reverse) {
  Hexagon r;
  for (int k = 0; k < 6; ++k) {
    const int from = ((reverse ? start - k : start + k) % 6 + 6) % 6;
    r.x[k] = h.x[from], r.y[k] = h.y[from];
  }
  return r;
}

// The hexagon moved by (dx, dy).
inline Hexagon moved(const Hexagon& h, std::int64_t dx, std::int64_t dy) {
  Hexagon r = h;
  for (int k = 0; k < 6; ++k) r.x[k] += dx, r.y[k] += dy;
  return r;
}

inline model::hexagon::Case to_model(const Hexagon& h) {
  model::hexagon::Case c;
  for (int k = 0; k < 6; ++k) c.x[k] = h.x[k], c.y[k] = h.y[k];
  return c;
}

inline model::hexagon::Input to_model(const std::vector<Hexagon>& cases) {
  model::hexagon::Input in;
  in.t = std::int64_t(cases.size());
  for (const auto& h : cases) in.cases.push_back(to_model(h));
  return in;
}

// One case as its twelve numbers on one line, by the model's writer.
inline std::string render_case(const Hexagon& h) {
  std::string s;
  model::hexagon::write_case(s, to_model(h));
  return s;
}

// A whole input: the case count, then one case per line.
inline std::string render(const std::vector<Hexagon>& cases) { return model::hexagon::write(to_model(cases)); }

}  // namespace gen
