// The input and output of the hexagon task, as both programs' --help states
// them.
#pragma once

#include <string>

namespace hexagon {

inline std::string task_usage() {
  return "Reads t, then t hexagons of six integer points \"x0 y0 ... x5 y5\"; writes one\n"
         "line of t characters, 1 where the hexagon is close to regular (sides, long\n"
         "diagonals and the distances from some integer centre within a factor of\n"
         "1.11), 0 where it is not.\n";
}

}  // namespace hexagon
