/**
 * Program: hexagon_box_sweep
 * Description: hexagon_box_scan's answers, with its tests and its box of
 *  candidate centres, each column of the box swept by jumps over rows that
 *  cannot pass instead of row by row. With d_k the squared distance of a
 *  candidate to vertex k, it passes when 10000 d_i <= 12321 d_j for every
 *  pair i != j, and 10000 d_i <= 12321 * 3000000 (the capped minimum) for
 *  every i. In column x, d_k = a_k + (y - y_k)^2, so 12321 d_j - 10000 d_i is
 *  a quadratic in y with leading coefficient 2321 > 0: the rows where pair
 *  (i, j) fails form one interval, and those where vertex i keeps within the
 *  cap form one interval. The sweep tests row y exactly; when it fails, the
 *  pair (farthest, nearest) fails there, or the farthest vertex is beyond the
 *  cap, and the sweep goes on past the end of that interval (found from the
 *  real root, then corrected by exact tests) or past the column. Once past an
 *  interval the sweep never meets it again, so a column costs at most 30 + 6
 *  + 1 exact tests. The columns are taken outward from the centroid's, which
 *  changes only how soon a passing one is found.
 * Time: O(t * W), W the width of the box clipped to the 3845-wide reach of
 *  every vertex; at most 37 centre tests and 36 square roots a column.
 * Memory: O(t) for the answer line.
 * Refuses: as hexagon_box_scan: t < 0, a coordinate beyond
 *  hexagon::coord_limit in magnitude, a token beyond signed 64 bits.
 * Tested by: tests/hexagon/sweep_test.cpp, tests/hexagon/module_test.cpp,
 *  tests/hexagon/cases_test.cpp, tests/robustness/,
 *  tests/programs/command_line_test.cpp.
 */
#include <algorithm>

#include "common/io.hpp"
#include "hexagon/hexagon.hpp"
#include "hexagon/usage.hpp"

bool find_centre() {
  std::int64_t x0, x1, y0, y1;
  if (!box_candidates(x0, x1, y0, y1)) return false;
  // Only whether some column passes counts, so the columns go outward from
  // the centroid's, where a near-regular hexagon's centre lies.
  std::int64_t sx = 0;
  for (int k = 0; k < 6; ++k) sx += vx[k];
  const std::int64_t c = std::clamp(sx / 6, x0, x1);
  for (std::int64_t i = 0; c - i >= x0 || c + i <= x1; ++i) {
    if (c + i <= x1 && column_sweep(c + i, y0, y1)) return true;
    if (i > 0 && c - i >= x0 && column_sweep(c - i, y0, y1)) return true;
  }
  return false;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "hexagon_box_sweep",
      [] {
        return io::usage("Hexagon detection over the bounding box, column by column in linear time.",
                         hexagon::task_usage(),
                         "A companion of the two hexagon programs: it searches the centre over the\n"
                         "box hexagon_box_scan searches and gives its answers, sweeping each column\n"
                         "of the box past the rows that cannot pass, in time linear in its width.\n",
                         "Companion: hexagon_box_sweep");
      },
      body);
}
