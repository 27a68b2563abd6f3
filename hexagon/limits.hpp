// Every bound and sentinel the hexagon programs use, in one place: the
// programs, the validator, the generators and the documents take them from here.
#pragma once

#include <cstdint>

namespace hexagon {

// Accepted coordinate magnitude. Every square, sum and ratio product formed by
// the tests and by either search stays below 2^63 up to this bound (see
// hexagon.cpp); anything larger is refused as bad input.
inline constexpr std::int64_t coord_limit = 10000000;

// Every running minimum of squared distances starts here, so a squared
// distance above it still counts as this much.
inline constexpr std::int64_t min_start = 3000000;

// hexagon_box_scan's box starts at x, y in box_start_hi..box_start_lo (that
// is, empty) and widens to the vertices: a hexagon right of 1000 is scanned
// from 1000, one left of 0 up to 0.
inline constexpr std::int64_t box_start_lo = 0, box_start_hi = 1000;

// Two squared distances lo <= hi are within the ratio 1.11 when
// hi * ratio_den <= lo * ratio_num (1.11^2 = 12321 / 10000).
inline constexpr std::int64_t ratio_num = 12321, ratio_den = 10000;

// hexagon_window_scan searches within this distance of the centroid on each axis.
inline constexpr std::int64_t window_half = 49;

// The problem package's bounds: inputs within them whose every case gets the
// same answer from both centre searches are answered alike by every program.
// t stops where the package's validator, which decides both searches for
// every case by a search of the whole box, can still check the largest test:
// 10000 hexagons of radius about 440 with no centre take it 31 s as a judge
// builds it (one file, -O2), within the 60 s the checkers give a validator.
// There hexagon_box_scan takes 0.81 s, hexagon_box_sweep 0.24 s and
// hexagon_window_scan 0.01 s, so the package accepts all three; a search of
// the box that tests every point in turn, unvectorised, takes about 30 s
// and is too slow. Each entry's text says what it bounds.
namespace package {

struct Bound {
  const char* name;
  std::int64_t value;
  const char* text;
};

inline constexpr std::int64_t t_min = 1, t_max = 10000;
// Within these the box hexagon_box_scan searches is the hexagon's bounding box.
inline constexpr std::int64_t coord_min = box_start_lo, coord_max = box_start_hi;

inline constexpr Bound bounds[] = {
    {"t_min", t_min, "hexagons in one input, at least"},
    {"t_max", t_max, "hexagons in one input, at most"},
    {"coord_min", coord_min, "a coordinate, at least"},
    {"coord_max", coord_max, "a coordinate, at most"},
};
static_assert(coord_max <= coord_limit, "both programs accept every coordinate");

}  // namespace package

}  // namespace hexagon
