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

}  // namespace power_array
