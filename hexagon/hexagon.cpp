#include "hexagon/hexagon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/io.hpp"

// Why coord_limit = 10^7 is safe. Call it L. Differences between two vertices
// are at most 2L. Box-scan candidates lie between min(1000, least) and
// max(0, greatest) of the coordinates, inside [-L, L]; window candidates lie
// within 49 of a centroid in [-L, L]. So every difference is at most 2L + 49,
// every len2 at most 2 * (2L + 49)^2 = 800003920004802, and the largest ratio
// product, hi * ratio_den, at most 8000039200048020000 < 2^63 - 1. The minimum
// never exceeds its start 3000000, so lo * ratio_num stays below 2^36; a centroid
// sum is at most 6L.

namespace {

using hexagon::min_start;

// A candidate farther than this from some vertex along x or along y fails:
// its squared distance is at least 1923^2 = 3697929, and
// 3697929 * ratio_den > 3000000 * ratio_num >= lo * ratio_num whatever the other distances.
constexpr std::int64_t reach = 1922;
static_assert((reach + 1) * (reach + 1) * hexagon::ratio_den > min_start * hexagon::ratio_num,
              "reach must cover every passing candidate");
constexpr int lanes = 16;  // rows are padded to whole vectors of 32-bit lanes
constexpr int row_cap = (2 * reach + 1 + lanes - 1) / lanes * lanes;
// A padding row's squared distance: far above any real one, so the row fails
// both the screen and the exact test, and small enough to add without overflow.
constexpr std::int32_t pad_row = 1 << 28;

// Squared y distances of the prepared rows, one array per vertex. After the
// clip every coordinate difference is at most `reach`, so a squared distance is
// below 2^22 and a sum of two below 2^23: 32-bit lanes hold them exactly.
alignas(64) std::int32_t rows[6][row_cap];
int n_rows = 0;  // prepared rows, padding included

std::int64_t read_coord() {
  const std::int64_t v = io::read_i64();
  if (v < -hexagon::coord_limit || v > hexagon::coord_limit) {
    char what[64];
    std::snprintf(what, sizeof what, "a coordinate of magnitude at most %lld", (long long)hexagon::coord_limit);
    io::fail_value(what);
  }
  return v;
}

bool clip(std::int64_t& lo, std::int64_t& hi, const std::int64_t* v) {
  const auto [least, most] = std::minmax_element(v, v + 6);
  lo = std::max(lo, *most - reach);
  hi = std::min(hi, *least + reach);
  return lo <= hi;
}

}  // namespace

std::int64_t sqr(std::int64_t v) { return v * v; }

std::int64_t len2(std::int64_t dx, std::int64_t dy) { return sqr(dx) + sqr(dy); }

bool within_ratio(std::int64_t lo, std::int64_t hi) { return hi * hexagon::ratio_den <= lo * hexagon::ratio_num; }

bool check_sides() {
  std::int64_t lo = min_start, hi = 0;
  for (int k = 1; k <= 6; ++k) {
    const std::int64_t d = len2(vx[k - 1] - vx[k], vy[k - 1] - vy[k]);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

bool check_diagonals() {
  std::int64_t lo = min_start, hi = 0;
  for (int k = 0; k < 3; ++k) {
    const std::int64_t d = len2(vx[k] - vx[k + 3], vy[k] - vy[k + 3]);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

bool check_centre(std::int64_t x, std::int64_t y) {
  std::int64_t lo = min_start, hi = 0;
  for (int k = 0; k < 6; ++k) {
    const std::int64_t d = len2(vx[k] - x, vy[k] - y);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within_ratio(lo, hi);
}

bool check_hexagon() { return check_sides() && check_diagonals() && find_centre(); }

bool clip_cols(std::int64_t& x0, std::int64_t& x1) { return clip(x0, x1, vx); }
bool clip_rows(std::int64_t& y0, std::int64_t& y1) { return clip(y0, y1, vy); }

bool box_candidates(std::int64_t& x0, std::int64_t& x1, std::int64_t& y0, std::int64_t& y1) {
  // A hexagon right of box_start_hi is searched from there, one left of
  // box_start_lo up to it (likewise for y).
  x0 = y0 = hexagon::box_start_hi;
  x1 = y1 = hexagon::box_start_lo;
  for (int k = 0; k < 6; ++k) {
    if (vx[k] < x0) x0 = vx[k];
    if (vx[k] > x1) x1 = vx[k];
    if (vy[k] < y0) y0 = vy[k];
    if (vy[k] > y1) y1 = vy[k];
  }
  // Points out of reach of some vertex cannot pass; leaving them out changes
  // only the running time.
  return clip_cols(x0, x1) && clip_rows(y0, y1);
}

void set_rows(std::int64_t y0, std::int64_t y1) {
  const int n = int(y1 - y0 + 1);
  n_rows = (n + lanes - 1) / lanes * lanes;
  for (int k = 0; k < 6; ++k) {
    for (int j = 0; j < n; ++j) rows[k][j] = std::int32_t(sqr(vy[k] - (y0 + j)));
    for (int j = n; j < n_rows; ++j) rows[k][j] = pad_row;
  }
}

// The six squared distances of prepared row j at column x (its squared x
// distances in a), reduced to the running extremes of the centre test: a plain
// minimum starting at 3000000 and a plain maximum.
// Written with conditional expressions: GCC's -O2 turns those into vector
// minima and maxima, but not std::min's references nor an initializer list.
inline std::int32_t least(std::int32_t a, std::int32_t b) { return b < a ? b : a; }
inline std::int32_t most(std::int32_t a, std::int32_t b) { return a < b ? b : a; }
inline void extremes(const std::int32_t* a, int j, std::int32_t& lo, std::int32_t& hi) {
  const std::int32_t d0 = a[0] + rows[0][j], d1 = a[1] + rows[1][j], d2 = a[2] + rows[2][j];
  const std::int32_t d3 = a[3] + rows[3][j], d4 = a[4] + rows[4][j], d5 = a[5] + rows[5][j];
  lo = least(least(least(std::int32_t(min_start), d0), least(d1, d2)), least(least(d3, d4), d5));
  hi = most(most(most(d0, d1), d2), most(most(d3, d4), d5));
}

// The centre test for a whole column, in two branch-free passes. The first
// screens with hi <= lo + lo / 4, which every passing candidate meets
// (hi <= 1.2321 lo, and hi is whole), at the cost of a shift; only a column
// that survives it is run again with the exact 64-bit ratio products.
// On x86-64 with GCC or Clang it is built for AVX-512, AVX2 and plain x86-64,
// chosen at load time; Clang makes the dispatcher only where a caller sees the
// attribute, so the clones stay in this file behind the plain column_passes.
// Elsewhere (another processor, another compiler, a fuzzing build, whose
// coverage pass cannot take the clones, or HEXAGON_NO_CLONES) the one loop is
// built for the target as configured; every version gives the same answers.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION) && !defined(HEXAGON_NO_CLONES)
#define SCAN_VERSIONS __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define SCAN_VERSIONS
#endif
// Each lane keeps its own flag across the blocks and the flags are joined once
// at the end: a single flag would be joined across the vector at every block,
// a chain of shuffles longer than the block's own work.
SCAN_VERSIONS
static bool column_scan(std::int64_t x) {
  std::int32_t a[6];
  for (int k = 0; k < 6; ++k) a[k] = std::int32_t(sqr(vx[k] - x));
  std::int32_t maybe[lanes] = {};
  for (int b = 0; b < n_rows; b += lanes)
    for (int l = 0; l < lanes; ++l) {
      std::int32_t lo, hi;
      extremes(a, b + l, lo, hi);
      maybe[l] |= hi - lo <= lo >> 2;
    }
  std::int32_t screened = 0;
  for (int l = 0; l < lanes; ++l) screened |= maybe[l];
  if (!screened) return false;
  std::int32_t pass[lanes] = {};
  for (int b = 0; b < n_rows; b += lanes)
    for (int l = 0; l < lanes; ++l) {
      std::int32_t lo, hi;
      extremes(a, b + l, lo, hi);
      pass[l] |= std::int64_t(hi) * hexagon::ratio_den <= std::int64_t(lo) * hexagon::ratio_num;
    }
  std::int32_t any = 0;
  for (int l = 0; l < lanes; ++l) any |= pass[l];
  return any != 0;
}

bool column_passes(std::int64_t x) { return column_scan(x); }

namespace {

using i64 = std::int64_t;
// The sweep (column_sweep).
constexpr i64 num = hexagon::ratio_num, den = hexagon::ratio_den;
// The largest squared distance a passing centre can have: the minimum counts
// as at most min_start, and d * den <= min_start * num exactly when d <= cap.
constexpr i64 cap = hexagon::min_start * num / den;

i64 isqrt(i64 v) {
  i64 s = i64(std::sqrt(double(v)));
  while (s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

// Row y of the column fails because vertex i is too far against vertex j
// (d[] the row's squared distances): the first row after y, up to y1 + 1,
// where that pair holds. Rows y + u follow
// f(u) = num * d_j(y + u) - den * d_i(y + u) = f0 + 2 b u + (num - den) u^2,
// b = num (y - y_j) - den (y - y_i), with f(0) < 0; its larger real root
// gives u, corrected by exact values. Within the clipped box every term is
// far below 2^53, so the root is close and f exact.
i64 past_pair(int i, int j, i64 y, i64 y1, const i64* d) {
  const i64 f0 = num * d[j] - den * d[i], b = num * (y - vy[j]) - den * (y - vy[i]);
  const auto f = [&](i64 u) { return f0 + 2 * b * u + (num - den) * u * u; };
  const double root = (-double(b) + std::sqrt(double(b) * double(b) - double(num - den) * double(f0))) / double(num - den);
  i64 u = root < 0 ? 0 : root >= double(y1 - y) ? y1 - y : i64(root);
  while (u < y1 - y && f(u + 1) < 0) ++u;
  while (f(u) >= 0) --u;
  return y + u + 1;
}

}  // namespace

// Each failing row is passed with the whole interval of rows where the same
// pair, or the same vertex's cap, fails (why that is one interval and the
// sweep's bound: hexagon/box_sweep.cpp).
bool column_sweep(std::int64_t x, std::int64_t y0, std::int64_t y1) {
  i64 a[6];
  for (int k = 0; k < 6; ++k) a[k] = sqr(vx[k] - x);
  for (i64 y = y0; y <= y1;) {
    i64 d[6];
    int near = 0, far = 0;
    for (int k = 0; k < 6; ++k) {
      d[k] = a[k] + sqr(vy[k] - y);
      if (d[k] < d[near]) near = k;
      if (d[k] > d[far]) far = k;
    }
    const i64 lo = d[near] < hexagon::min_start ? d[near] : hexagon::min_start;
    if (within_ratio(lo, d[far])) return true;
    if (d[near] < hexagon::min_start) {
      y = past_pair(far, near, y, y1, d);
    } else {
      // d[far] > cap: farther rows only go further from vertex far.
      if (a[far] > cap || y >= vy[far]) return false;
      y = vy[far] - isqrt(cap - a[far]);
    }
  }
  return false;
}

int body() {
  const std::int64_t t = io::read_i64_in(0, io::no_max, "a case count");
  // Grown case by case: a huge t with too little input fails on the missing
  // token instead of reserving memory for answers that never come.
  std::string answer;
  io::memory_what = "the answers of the cases";
  answer.reserve(std::size_t(std::min<std::int64_t>(t, 1 << 20)));
  for (std::int64_t i = 0; i < t; ++i) {
    for (int k = 0; k < 6; ++k) {
      vx[k] = read_coord();
      vy[k] = read_coord();
    }
    vx[6] = vx[0];
    vy[6] = vy[0];
    answer.push_back(check_hexagon() ? '1' : '0');
  }
  io::put_str(answer.data(), answer.size());
  io::put_char('\n');
  io::flush_out();
  return 0;
}
