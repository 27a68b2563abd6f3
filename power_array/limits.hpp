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

// The perfect-power table covers the values 0 .. table_bound - 1.
inline constexpr std::int64_t table_bound = value_limit + 1;

}  // namespace power_array
