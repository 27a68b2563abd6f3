// The hexagon task shared by both centre searches: input, driver, the vertex
// table and the three regularity tests. Each program supplies find_centre.
#pragma once

#include <cstdint>

#include "hexagon/limits.hpp"

// The current case: vertices 0..5 in input order, entry 6 repeats entry 0 so
// that side k joins entries k-1 and k.
inline std::int64_t vx[7], vy[7];

std::int64_t sqr(std::int64_t v);
std::int64_t len2(std::int64_t dx, std::int64_t dy);
bool within_ratio(std::int64_t lo, std::int64_t hi);
bool check_sides();
bool check_diagonals();
bool check_centre(std::int64_t x, std::int64_t y);
bool check_hexagon();
bool find_centre();  // supplied by each program

// Fast exact search over a rectangle of candidates, shared by both programs.
// clip_rows / clip_cols shrink a range to the candidates that can pass at all
// (returns false when none is left); set_rows prepares rows y0..y1 once per
// case; column_passes(x) is true when some prepared row passes check_centre at
// column x. Only clipped ranges may be prepared.
bool clip_cols(std::int64_t& x0, std::int64_t& x1);
bool clip_rows(std::int64_t& y0, std::int64_t& y1);
void set_rows(std::int64_t y0, std::int64_t y1);
// hexagon_box_scan's candidates x0..x1 by y0..y1: the bounding box of the six
// vertices, its bounds starting empty at box_start_hi..box_start_lo, then
// clipped; false when no candidate is left.
bool box_candidates(std::int64_t& x0, std::int64_t& x1, std::int64_t& y0, std::int64_t& y1);
// True when some row y0..y1 of column x passes check_centre, found by jumps
// over the rows that cannot pass (hexagon_box_sweep); the ranges must be
// clipped ones, no preparation needed.
bool column_sweep(std::int64_t x, std::int64_t y0, std::int64_t y1);
bool column_passes(std::int64_t x);

// Reads every case, decides it and writes the answer line.
int body();
