/**
 * Program: hexagon_window_scan
 * Description: decides for each case whether its sides, its long diagonals
 *  and its distances from some integer centre agree within a factor of 1.11;
 *  the centre is searched only within hexagon::window_half of the centroid
 *  in each coordinate, starting at the centroid and working outward.
 * Time: O(t * (2 window_half + 1)^2 / 16) at worst.
 * Memory: O(t) for the answer line.
 * Refuses: t < 0, a coordinate beyond hexagon::coord_limit in magnitude, a
 *  token beyond signed 64 bits.
 * Tested by: tests/hexagon/cases_test.cpp, tests/hexagon/differential_test.cpp,
 *  tests/hexagon/module_test.cpp, tests/limits/limits_test.cpp,
 *  tests/robustness/, tests/programs/command_line_test.cpp.
 */
#include "common/io.hpp"
#include "hexagon/hexagon.hpp"
#include "hexagon/usage.hpp"
#include "hexagon/limits.hpp"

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
  constexpr std::int64_t w = hexagon::window_half;
  std::int64_t x0 = cx - w, x1 = cx + w, y0 = cy - w, y1 = cy + w;
  if (!clip_cols(x0, x1) || !clip_rows(y0, y1)) return false;
  set_rows(y0, y1);
  for (std::int64_t i = 0; i <= w; ++i) {
    if (cx + i >= x0 && cx + i <= x1 && column_passes(cx + i)) return true;
    if (i > 0 && cx - i >= x0 && cx - i <= x1 && column_passes(cx - i)) return true;
  }
  return false;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "hexagon_window_scan",
      [] {
        return io::usage("Hexagon detection, searching the centre near the centroid.", hexagon::task_usage(),
                         "The centre is searched only within " + std::to_string(hexagon::window_half) +
                             " of the centroid in each coordinate;\n"
                             "hexagon_box_scan searches the whole bounding box, so the two may differ\n"
                             "where the only passing centre lies far from the centroid.\n",
                         "Hexagon detection");
      },
      body);
}
