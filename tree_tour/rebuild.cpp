// tree_tour_rebuild: after every query, remeasures the diameter from scratch
// with two depth walks from the smallest alive vertex.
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
