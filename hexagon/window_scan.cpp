// hexagon_window_scan: the centre is searched only within 49 of the centroid in
// each coordinate, starting at the centroid and working outward.
#include "common/io.hpp"
#include "hexagon/hexagon.hpp"

bool find_centre() {
  std::int64_t sx = 0, sy = 0;
  for (int k = 0; k < 6; ++k) {
    sx += vx[k];
    sy += vy[k];
  }
  const std::int64_t cx = sx / 6, cy = sy / 6;  // truncated toward zero
  if (check_centre(cx, cy)) return true;
  // The rest of the 99 by 99 window, a column at a time outward from cx. Points
  // out of reach of some vertex cannot pass and are left out.
  std::int64_t x0 = cx - 49, x1 = cx + 49, y0 = cy - 49, y1 = cy + 49;
  if (!clip_cols(x0, x1) || !clip_rows(y0, y1)) return false;
  set_rows(y0, y1);
  for (std::int64_t i = 0; i <= 49; ++i) {
    if (cx + i >= x0 && cx + i <= x1 && column_passes(cx + i)) return true;
    if (i > 0 && cx - i >= x0 && cx - i <= x1 && column_passes(cx - i)) return true;
  }
  return false;
}

int main() { return io::run("hexagon_window_scan", body); }
