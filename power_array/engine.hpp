// The exponent-tracking engine: the array is held as fixed common roots and
// one current exponent; sums come from prefix sums prepared for every
// exponent the maximum allows.
#pragma once

#include <cstdint>
#include <vector>

// 2^16 <= 100000 < 2^17: at most 16 levels over roots whose maximum is >= 2.
inline constexpr int level_slots = 17;

extern std::int64_t n, q;
extern std::vector<std::int64_t> orig;  // the elements as read
extern std::int64_t peak;               // maximum of orig, later of the common roots
extern std::int64_t cur_exp;            // the array is root_i^cur_exp, 1 <= cur_exp <= max_level
extern std::int64_t max_level;          // largest c with peak^c <= 100000
// pref[c][i] = root_0^c + ... + root_i^c for 1 <= c <= max_level; other slots empty.
extern std::vector<std::int64_t> pref[level_slots];

std::int64_t gcd(std::int64_t a, std::int64_t b);

// The g-th root of an exact g-th power v, given w = 1.0 / g: pow(v + 0.1, w)
// truncated. The margin keeps the result off both neighbouring integers by far
// more than the error of pow or of w.
std::int64_t common_root(std::int64_t v, double w);

// Reads n and the elements into orig.
void read_array();
// gcd of max_exp over the elements other than 1, starting from that of peak.
std::int64_t common_exponent();
// pref[1] = the common roots; peak becomes their maximum.
void take_roots(std::int64_t g);
// max_level, then the powers and prefix sums of every level.
void build_levels();

void go_power(std::int64_t x);
void go_root(std::int64_t x);
// Sum of positions l .. r (1-based); for l > r the prefix difference.
std::int64_t range_sum(std::int64_t l, std::int64_t r);

// Every element is 1: reads q and the queries, answers every sum by counting.
void answer_all_ones();
