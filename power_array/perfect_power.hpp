// Largest perfect-power exponent of every value an element can take.
#pragma once

#include <cstdint>
#include <vector>

#include "power_array/limits.hpp"

// max_exp[v], 2 <= v <= 100000: the largest k >= 2 with v = b^k, b >= 2, or 1
// when there is none. max_exp[1] = 0 and max_exp[0] = 1. Empty until built.
extern std::vector<std::int64_t> max_exp;

// Fills max_exp; depends on nothing but power_array::table_bound.
void build_table();
