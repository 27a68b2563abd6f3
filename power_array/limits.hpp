// Every bound the power-array programs enforce, in one place: the programs,
// the validator, the generators and the documents take them from here.
#pragma once

#include <cstdint>

namespace power_array {

// Every element lies in 1..value_limit, at the start and after every query.
inline constexpr std::int64_t value_limit = 100000;

// power_array_direct holds the array in fixed tables of this many entries,
// which bounds n; power_array_tracked grows its arrays with n.
inline constexpr std::int64_t direct_max_elements = 100100;

// The least exponent e with 2^e > value_limit: a power or root query with a
// larger x changes nothing within the value limit except on ones, and the
// tracked engine keeps at most this many levels of roots.
inline constexpr std::int64_t power_guard = 17;
static_assert((std::int64_t(1) << power_guard) > value_limit && (std::int64_t(1) << (power_guard - 1)) <= value_limit,
              "power_guard is the least e with 2^e above value_limit");

// The perfect-power table covers the values 0 .. table_bound - 1.
inline constexpr std::int64_t table_bound = value_limit + 1;

// The problem package's bounds: inputs within them that keep to the common
// ground (type codes 1 to 3, l <= r in every sum) are answered alike by both
// programs. They are set so that only a method with O(1) queries passes: at
// n = q = 100000 over common powers power_array_tracked takes 0.01 s and
// power_array_direct, which rewrites every element on every power and root,
// 18 s, so the package accepts the tracked program and files the direct one
// as too slow. n stays within power_array_direct's tables. Each entry's text
// says what it bounds.
namespace package {

struct Bound {
  const char* name;
  std::int64_t value;
  const char* text;
};

inline constexpr std::int64_t n_min = 1, n_max = 100000;
inline constexpr std::int64_t q_min = 1, q_max = 100000;
inline constexpr std::int64_t a_min = 1, a_max = value_limit;
inline constexpr std::int64_t x_min = 1, x_max = 1000000000;

inline constexpr Bound bounds[] = {
    {"n_min", n_min, "elements, at least"},
    {"n_max", n_max, "elements, at most"},
    {"q_min", q_min, "queries, at least"},
    {"q_max", q_max, "queries, at most"},
    {"a_min", a_min, "an element's value, at least (at the start and after every query)"},
    {"a_max", a_max, "an element's value, at most (at the start and after every query)"},
    {"x_min", x_min, "the x of a power or root query, at least"},
    {"x_max", x_max, "the x of a power or root query, at most"},
};
static_assert(n_max <= direct_max_elements, "power_array_direct's tables hold n_max elements");

}  // namespace package

}  // namespace power_array
