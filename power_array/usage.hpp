// The input and output of the power-array task, as both programs' --help
// states them.
#pragma once

#include <string>

#include "power_array/limits.hpp"

namespace power_array {

inline std::string task_usage() {
  const std::string limit = std::to_string(value_limit);
  return "Reads n, n elements in 1.." + limit + ", q, and q queries \"1 x\" (raise every\n" +
         "element to the power x, unless the maximum would pass " + limit + "), \"2 x\" (take\n" +
         "every element's exact x-th root, unless one has none) or \"3 l r\"; writes one\n"
         "line per \"3 l r\": the sum of positions l..r.\n";
}

}  // namespace power_array
