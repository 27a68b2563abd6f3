#include "power_array/perfect_power.hpp"

std::vector<std::int64_t> max_exp;

void build_table() {
  max_exp.assign(power_array::table_bound, 1);
  max_exp[1] = 0;
  // Bases in increasing order: the first base to reach p is the smallest and
  // carries the largest exponent; later bases reach p with smaller ones.
  for (std::int64_t b = 2; b * b < power_array::table_bound; ++b) {
    std::int64_t k = 2;
    for (std::int64_t p = b * b; p < power_array::table_bound; p *= b, ++k)
      if (max_exp[p] < k) max_exp[p] = k;
  }
}
