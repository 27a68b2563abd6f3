// The input and output of the tree-tour task, as every tree-tour program's
// --help states them.
#pragma once

#include <string>

namespace tree_tour {

inline std::string task_usage() {
  return "Reads n, the n - 1 edges of a tree on 1..n, q, and q queries \"+ v\" (attach\n"
         "a new leaf under v) or \"- v\" (delete v); writes one line per query: the tour\n"
         "length 2V - 2 - D of the current tree (V vertices, diameter D).\n";
}

}  // namespace tree_tour
