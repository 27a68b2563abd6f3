/**
 * Program: hexagon_box_scan
 * Description: decides for each case whether its sides, its long diagonals
 *  and its distances from some integer centre agree within a factor of 1.11;
 *  the centre is searched over every integer point of the bounding box of the
 *  six vertices (widened to reach hexagon::box_start_lo..box_start_hi), x
 *  driving the outer loop.
 * Time: O(t * W * H / 16) at worst, W x H the box clipped to the 3845-wide
 *  reach of every vertex.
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

bool find_centre() {
  std::int64_t x0, x1, y0, y1;
  if (!box_candidates(x0, x1, y0, y1)) return false;
  set_rows(y0, y1);
  for (std::int64_t x = x0; x <= x1; ++x)
    if (column_passes(x)) return true;
  return false;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "hexagon_box_scan",
      [] {
        return io::usage("Hexagon detection, searching the centre over the bounding box.", hexagon::task_usage(),
                         "The centre is searched over every integer point of the hexagon's bounding\n"
                         "box, widened to reach " +
                             std::to_string(hexagon::box_start_lo) + ".." + std::to_string(hexagon::box_start_hi) +
                             "; hexagon_window_scan searches only within " + std::to_string(hexagon::window_half) +
                             "\n"
                             "of the centroid, so the two may differ where the only passing centre lies\n"
                             "far from it.\n",
                         "Hexagon detection");
      },
      body);
}
