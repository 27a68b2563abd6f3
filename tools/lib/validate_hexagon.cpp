// Hexagon: the answer line has one character per case. The two programs run
// the same side, diagonal and centre tests and differ only in where they look
// for a centre, so whether they must agree on a case is decided here by
// running both searches: a case is outside when passing centres exist in one
// search region and not in the other. Both answers are worked out exactly, so
// the verdict also names the line each program must print. hexagon_box_sweep
// searches hexagon_box_scan's box: it prints what hexagon_box_scan prints on
// every input, the cases outside included, and refuses what it refuses.
#include <cstdlib>
#include <utility>

#include "hexagon/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tools/lib/validate_hexagon.hpp"
#include "tools/model/hexagon.hpp"

namespace tk {

namespace {

constexpr std::int64_t sentinel = hexagon::min_start;
// Both programs refuse a coordinate beyond this magnitude as they read it;
// up to it every square and ratio product fits in signed 64 bits.
constexpr std::int64_t coord_limit = hexagon::coord_limit;
constexpr std::int64_t half = hexagon::window_half;
// Every squared distance from a passing centre to a vertex is at most this:
// the largest is at most 1.2321 times the smallest, and the smallest is
// counted as at most the sentinel.
constexpr std::int64_t reach2 = sentinel * hexagon::ratio_num / hexagon::ratio_den;

struct Hex {
  std::int64_t x[7], y[7];
};

std::int64_t len2(std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; }
bool within_ratio(std::int64_t lo, std::int64_t hi) { return hi * hexagon::ratio_den <= lo * hexagon::ratio_num; }

bool sides(const Hex& h) {
  std::int64_t lo = sentinel, hi = 0;
  for (int k = 1; k <= 6; ++k) {
    const std::int64_t d = len2(h.x[k - 1] - h.x[k], h.y[k - 1] - h.y[k]);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

bool diagonals(const Hex& h) {
  std::int64_t lo = sentinel, hi = 0;
  for (int k = 0; k < 3; ++k) {
    const std::int64_t d = len2(h.x[k] - h.x[k + 3], h.y[k] - h.y[k + 3]);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

bool centre(const Hex& h, std::int64_t x, std::int64_t y) {
  std::int64_t lo = sentinel, hi = 0;
  for (int k = 0; k < 6; ++k) {
    const std::int64_t d = len2(h.x[k] - x, h.y[k] - y);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

std::int64_t isqrt(std::int64_t v) {
  std::int64_t s = std::int64_t(__builtin_sqrt(double(v)));
  while (s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

struct Rect {
  std::int64_t x0, x1, y0, y1;
};

bool contains(const Rect& r, std::int64_t x, std::int64_t y) { return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1; }

// Some passing centre in r, found by visiting only the columns and rows that
// lie within reach of all six vertices.
bool search(const Hex& h, const Rect& r, std::int64_t& px, std::int64_t& py) {
  const std::int64_t reach = isqrt(reach2);
  const std::int64_t xa = std::max(r.x0, h.x[0] - reach), xb = std::min(r.x1, h.x[0] + reach);
  for (std::int64_t x = xa; x <= xb; ++x) {
    std::int64_t ya = r.y0, yb = r.y1;
    for (int k = 0; k < 6 && ya <= yb; ++k) {
      const std::int64_t dx = x - h.x[k], rest = reach2 - dx * dx;
      if (rest < 0) {
        ya = 1, yb = 0;
        break;
      }
      const std::int64_t s = isqrt(rest);
      ya = std::max(ya, h.y[k] - s), yb = std::min(yb, h.y[k] + s);
    }
    for (std::int64_t y = ya; y <= yb; ++y)
      if (centre(h, x, y)) return px = x, py = y, true;
  }
  return false;
}

// The first passing candidate of hexagon_window_scan, in its own order.
bool window_search(const Hex& h, std::int64_t& px, std::int64_t& py) {
  std::int64_t sx = 0, sy = 0;
  for (int k = 0; k < 6; ++k) sx += h.x[k], sy += h.y[k];
  const std::int64_t cx = sx / 6, cy = sy / 6;
  for (std::int64_t i = 0; i <= half; ++i)
    for (std::int64_t j = 0; j <= half; ++j)
      for (const auto& [x, y] : {std::pair{cx + i, cy + j}, {cx + i, cy - j}, {cx - i, cy + j}, {cx - i, cy - j}})
        if (centre(h, x, y)) return px = x, py = y, true;
  return false;
}

Rect box_of(const Hex& h) {
  Rect r{hexagon::box_start_hi, hexagon::box_start_lo, hexagon::box_start_hi, hexagon::box_start_lo};
  for (int k = 0; k < 6; ++k) {
    if (h.x[k] < r.x0) r.x0 = h.x[k];
    if (h.x[k] > r.x1) r.x1 = h.x[k];
    if (h.y[k] < r.y0) r.y0 = h.y[k];
    if (h.y[k] > r.y1) r.y1 = h.y[k];
  }
  return r;
}

Rect window_of(const Hex& h) {
  std::int64_t sx = 0, sy = 0;
  for (int k = 0; k < 6; ++k) sx += h.x[k], sy += h.y[k];
  const std::int64_t cx = sx / 6, cy = sy / 6;
  return {cx - half, cx + half, cy - half, cy + half};
}

std::string points(const Hex& h) {
  std::string s;
  for (int k = 0; k < 6; ++k) s += fmt("%s%lld %lld", k ? ", " : "", (long long)h.x[k], (long long)h.y[k]);
  return s;
}

bool decide(const Hex& h, bool& a, bool& w, std::int64_t& ax, std::int64_t& ay, std::int64_t& wx, std::int64_t& wy) {
  a = w = false;
  const Rect rb = box_of(h);
  if (sides(h) && diagonals(h)) {
    w = window_search(h, wx, wy);
    a = w && contains(rb, wx, wy) ? true : search(h, rb, ax, ay);
  }
  return a == w;
}

Hex hex_of(const model::hexagon::Case& c) {
  Hex h;
  for (int k = 0; k < 6; ++k) h.x[k] = c.x[k], h.y[k] = c.y[k];
  h.x[6] = h.x[0], h.y[6] = h.y[0];
  return h;
}

}  // namespace

bool hexagon_case_agrees(const model::hexagon::Case& c) {
  for (int k = 0; k < 6; ++k)
    if (std::abs(c.x[k]) > coord_limit || std::abs(c.y[k]) > coord_limit) return false;
  bool a, w;
  std::int64_t ax = 0, ay = 0, wx = 0, wy = 0;
  return decide(hex_of(c), a, w, ax, ay, wx, wy);
}

Verdict classify_hexagon(const Task& task, const std::string& input) {
  const int box = program_slot(task, "hexagon_box_scan"), window = program_slot(task, "hexagon_window_scan"),
            sweep = program_slot(task, "hexagon_box_sweep");
  Builder b = make_builder(task);
  model::hexagon::Input in;
  if (const std::string error = model::hexagon::parse(input, in); !error.empty()) return malformed_verdict(b, error);
  const std::int64_t t = in.t;
  std::vector<Hex> cases;
  for (const model::hexagon::Case& c : in.cases) cases.push_back(hex_of(c));
  if (t < 0) {
    for (std::size_t p = 0; p < task.programs.size(); ++p) reject(b, int(p), 0);
    event(b, fmt("t = %lld is negative: %s reject it with the bad-input error", (long long)t,
                 all_programs(task.programs.size()).c_str()));
    return finish(b);
  }

  std::string line_box, line_window;
  span(b, 0, all_agree(b));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Hex& h = cases[i];
    const long long K = (long long)i + 1;
    std::int64_t far = 0;
    for (int k = 0; k < 6 && far == 0; ++k)
      for (std::int64_t c : {h.x[k], h.y[k]})
        if (far == 0 && (c > coord_limit || c < -coord_limit)) far = c;
    if (far != 0) {
      for (std::size_t p = 0; p < task.programs.size(); ++p) reject(b, int(p), 0);
      event(b, fmt("case %lld has the coordinate %lld, beyond the %lld in magnitude that the programs accept: %s "
                   "reject it with the bad-input error before writing anything",
                   K, (long long)far, (long long)coord_limit, all_programs(task.programs.size()).c_str()));
      return finish(b);
    }
    bool a, w;
    std::int64_t ax = 0, ay = 0, wx = 0, wy = 0;
    const Rect rb = box_of(h), rw = window_of(h);
    decide(h, a, w, ax, ay, wx, wy);
    line_box += a ? '1' : '0', line_window += w ? '1' : '0';
    if (a == w) continue;
    if (w)
      event(b, fmt("case %lld (%s): hexagon_box_scan answers 0 and hexagon_window_scan 1: its passing centres, such as (%lld, "
                   "%lld), lie only outside the box x %lld..%lld, y %lld..%lld that hexagon_box_scan searches",
                   K, points(h).c_str(), (long long)wx, (long long)wy, (long long)rb.x0, (long long)rb.x1,
                   (long long)rb.y0, (long long)rb.y1));
    else
      event(b, fmt("case %lld (%s): hexagon_box_scan answers 1 and hexagon_window_scan 0: its passing centres, such as (%lld, "
                   "%lld), lie only outside the %lld by %lld window x %lld..%lld, y %lld..%lld around the centroid that "
                   "hexagon_window_scan searches",
                   K, points(h).c_str(), (long long)ax, (long long)ay, (long long)(2 * half + 1), (long long)(2 * half + 1),
                   (long long)rw.x0, (long long)rw.x1,
                   (long long)rw.y0, (long long)rw.y1));
    Groups g = all_free(b);
    g[std::size_t(box)] = g[std::size_t(sweep)] = 0;
    span(b, (long long)i, g);
    span(b, K, all_agree(b));
  }
  b.v.expect[box] = b.v.expect[sweep] = line_box + "\n";
  b.v.expect[window] = line_window + "\n";
  return finish(b);
}

std::string strict_hexagon(const std::string& input) {
  namespace pk = hexagon::package;
  model::hexagon::Input in;
  if (std::string error = model::hexagon::parse(input, in); !error.empty()) return error;
  if (std::string p = layout_problem(input, model::hexagon::write(in)); !p.empty()) return p;
  if (std::string p = outside_bounds(input, 0, "t", in.t, pk::t_min, pk::t_max); !p.empty()) return p;
  for (std::size_t i = 0; i < in.cases.size(); ++i) {
    const model::hexagon::Case& c = in.cases[i];
    // In the writer's layout a case is one line of twelve numbers, one space apart.
    std::size_t byte = c.at.byte;
    for (int k = 0; k < 12; ++k) {
      const std::int64_t v = k % 2 == 0 ? c.x[k / 2] : c.y[k / 2];
      const std::string what = fmt("%c%d of case %zu", k % 2 == 0 ? 'x' : 'y', k / 2, i + 1);
      if (std::string p = outside_bounds(input, byte, what, v, pk::coord_min, pk::coord_max); !p.empty()) return p;
      byte += std::to_string(v).size() + 1;
    }
  }
  return "";
}

std::vector<BoundRead> reads_hexagon(const std::string& input) {
  namespace pk = hexagon::package;
  model::hexagon::Input in;
  model::hexagon::parse(input, in);
  std::vector<BoundRead> r = {{"t", pk::t_min, pk::t_max}, {"x", pk::coord_min, pk::coord_max},
                              {"y", pk::coord_min, pk::coord_max}};
  r[0].see(in.t);
  for (const model::hexagon::Case& c : in.cases)
    for (int k = 0; k < 6; ++k) r[1].see(c.x[k]), r[2].see(c.y[k]);
  return r;
}

// One answer per case.
long long answers_hexagon(const std::string& input) {
  model::hexagon::Input in;
  model::hexagon::parse(input, in);
  return in.t;
}

}  // namespace tk
