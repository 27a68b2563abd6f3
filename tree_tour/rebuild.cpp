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
 */
#include "tree_tour/walk.hpp"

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

int main() { return io::run("tree_tour_rebuild", body); }
