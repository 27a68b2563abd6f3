/**
 * Program: tree_tour_rebuild
 * Description: after every query, remeasures the diameter from scratch with
 *  two depth walks from the smallest alive vertex, and prints 2V - 2 - D.
 * Time: O(q (n + q)): each query walks the tree once more, plus O(log(n + q))
 *  for the alive set.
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

static void rebuild() { sweep<nullptr>(); }

static int body() {
  read_tree();
  qcnt = tree_tour::read_query_count(vcnt);
  while (qcnt--) {
    const char op = io::read_char();
    const std::int32_t v = read_vertex();
    if (op == '+')
      attach(v);
    else
      erase_vertex(v);
    rebuild();
    io::put_line(tour_length());
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "tree_tour_rebuild",
      [] {
        return io::usage("Tree tour lengths, remeasuring the diameter after every query.", tree_tour::task_usage(),
                         "Each query is answered as it is read, with two walks of the current tree.\n"
                         "Off the common ground (a deletion of a vertex with several neighbours, an\n"
                         "attachment to a deleted vertex) it agrees with tree_tour_incremental, not\n"
                         "with tree_tour_offline.\n",
                         "Tree tour");
      },
      body);
}
