// The exponent-tracking engine of power_array_tracked: the array is held as
// fixed common roots and one current exponent, cur_exp; sums come from prefix
// sums prepared for every exponent the maximum allows. Its state lives in
// engine.cpp alone; these functions are the only way to it.
#pragma once

#include <cstdint>

std::int64_t gcd(std::int64_t a, std::int64_t b);

// The g-th root of an exact g-th power v, given w = 1.0 / g: pow(v + 0.1, w)
// truncated. The margin keeps the result off both neighbouring integers by far
// more than the error of pow or of w.
std::int64_t common_root(std::int64_t v, double w);

// Reads the n elements (each in 1..value_limit); returns their maximum, peak.
std::int64_t read_array(std::int64_t n);
// The common exponent g, the common roots, the levels and their prefix sums;
// cur_exp starts at g. Needs peak >= 2.
void prepare();

// The same operations, under the same names, as in power_array_direct.
void go_exp(std::int64_t x);                     // power query: all or nothing
void go_dec(std::int64_t x);                     // root query: all or nothing
std::int64_t go_query(std::int64_t l, std::int64_t r);  // sum of positions l..r, 1-based

// Every element is 1: reads q and the queries, answers every sum by counting.
void answer_all_ones();
