/**
 * Program: tree_tour_incremental
 * Description: the walks of tree_tour_rebuild, plus each vertex's distances
 *  to both ends of the diameter, so that an attachment which cannot lengthen
 *  the diameter is answered without any walk.
 * Time: O(n + q log(n + q)) plus O(n + q) for each deletion and each
 *  attachment that lengthens the diameter; O(q (n + q)) at worst.
 * Memory: O(n + q), as many vertices as memory holds; the walks keep their
 *  path in memory, not on the call stack, so any depth of tree is answered.
 * Refuses: n < 0, an edge end or query vertex outside 1..(vertices so far),
 *  edges that do not form a tree, q < 0, n + q above max_vertices_and_queries
 *  (tree_tour/limits.hpp).
 * Tested by: tests/tree_tour/cases_test.cpp, tests/tree_tour/differential_test.cpp,
 *  tests/tree_tour/bad_input_test.cpp, tests/tree_tour/deep_test.cpp,
 *  tests/tree_tour/deep_long_test.cpp, tests/limits/limits_test.cpp,
 *  tests/robustness/, tests/programs/command_line_test.cpp.
 */
#include "tree_tour/walk.hpp"
#include "tree_tour/usage.hpp"

// Distances to the second end (depth) and to the first end (depth_a) of the
// diameter, by position, exact for the measured part; other entries keep
// their last value.
static std::vector<std::int32_t> depth, depth_a;

// The first pass finds the first end a; the second, from a, records into
// depth_a and finds the second end b; the third, from b, records into depth.
// An entry outside the measured part is only ever tested by an attachment to
// a vertex there, and such a leaf cannot change the answer whether or not it
// remeasures, so the passes need not copy depth into depth_a.
static void rebuild() {
  if (sweep<&depth_a>()) walk<&depth>(far_vertex, 0);
}

static int body() {
  read_tree();
  qcnt = tree_tour::read_query_count(vcnt);
  depth.assign(std::size_t(vcnt), 0);
  depth_a.assign(std::size_t(vcnt), 0);
  while (qcnt--) {
    const char op = io::read_char();
    const std::int32_t v = read_vertex();
    if (op == '+') {
      attach(v);
      // A leaf under v lies one farther than v from each end: the diameter
      // grows exactly when one of v's distances already reaches it.
      if (depth_a[v] >= far_depth || depth[v] >= far_depth) {
        depth_a.push_back(0);
        depth.push_back(0);
        rebuild();
      } else {
        depth_a.push_back(depth_a[v] + 1);
        depth.push_back(depth[v] + 1);
      }
    } else {
      erase_vertex(v);
      rebuild();
    }
    io::put_line(tour_length());
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "tree_tour_incremental",
      [] {
        return io::usage("Tree tour lengths, keeping distances to the diameter's ends.", tree_tour::task_usage(),
                         "Each query is answered as it is read; an attachment that cannot lengthen the\n"
                         "diameter needs no walk. Off the common ground it agrees with\n"
                         "tree_tour_rebuild, not with tree_tour_offline.\n",
                         "Tree tour");
      },
      body);
}
