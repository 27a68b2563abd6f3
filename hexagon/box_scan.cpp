// hexagon_box_scan: decides for each case whether its sides, its long
// diagonals and its distances from some integer centre agree within a factor
// of 1.11; the centre is searched over every integer point of the bounding
// box of the six vertices (widened to reach 0..1000), x driving the outer loop.
// Time: O(t * W * H / 16) at worst, W x H the box clipped to the 3845-wide
// reach of every vertex. Memory: O(t) for the answer line.
// Refuses: t < 0, a coordinate beyond hexagon::coord_limit in magnitude, a
// token beyond signed 64 bits.
#include "common/io.hpp"
#include "hexagon/hexagon.hpp"

bool find_centre() {
  // The bounds start at 1000 and 0, so a hexagon right of x = 1000 is scanned
  // from 1000 and one left of 0 up to 0 (likewise for y).
  std::int64_t x0 = hexagon::box_start_hi, x1 = hexagon::box_start_lo;
  std::int64_t y0 = hexagon::box_start_hi, y1 = hexagon::box_start_lo;
  for (int k = 0; k < 6; ++k) {
    if (vx[k] < x0) x0 = vx[k];
    if (vx[k] > x1) x1 = vx[k];
    if (vy[k] < y0) y0 = vy[k];
    if (vy[k] > y1) y1 = vy[k];
  }
  // Points out of reach of some vertex cannot pass; leaving them out changes
  // only the running time.
  if (!clip_cols(x0, x1) || !clip_rows(y0, y1)) return false;
  set_rows(y0, y1);
  for (std::int64_t x = x0; x <= x1; ++x)
    if (column_passes(x)) return true;
  return false;
}

int main() { return io::run("hexagon_box_scan", body); }
