// The input and output of the degree-peeling task, as every peeling program's
// --help states them.
#pragma once

#include <string>

namespace peeling {

inline std::string task_usage() {
  return "Reads t, then t graphs, each \"n m\" and m edges \"a b\" (endpoints 1..n), as\n"
         "whitespace-separated decimal integers; writes one line per graph: the number\n"
         "of waves that remove every vertex, each wave taking every vertex of the\n"
         "current maximum degree.\n";
}

}  // namespace peeling
