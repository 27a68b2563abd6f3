/**
 * Program: power_array_tracked
 * Description: never changes the array. On reading, every element is written
 *  as a common root raised to one common exponent, cur_exp; a power query
 *  multiplies cur_exp, a root query divides it, a sum reads two prefix sums
 *  of the roots' cur_exp-th powers. An array of ones is answered apart
 *  (answer_all_ones), since 1 is every power of itself.
 * Time: O(n log 100000) to prepare, O(1) per query.
 * Memory: at most power_array::power_guard - 1 arrays of n 64-bit values (the
 *  array itself is the first), plus the perfect-power table and, when the
 *  common exponent is at least 2, a 16-bit root per value.
 * Refuses: n < 1, an element outside 1..power_array::value_limit, q < 0, a
 *  sum position outside 1..n, a token beyond signed 64 bits; n beyond memory.
 * Tested by: tests/power_array/cases_test.cpp,
 *  tests/power_array/differential_test.cpp, tests/power_array/table_test.cpp,
 *  tests/limits/limits_test.cpp, tests/pipes/pipe_test.cpp,
 *  tests/robustness/, tests/programs/command_line_test.cpp.
 */
#include <cstdint>
#include <new>

#include "common/io.hpp"
#include "power_array/engine.hpp"
#include "power_array/limits.hpp"
#include "power_array/perfect_power.hpp"
#include "power_array/usage.hpp"

int body() {
  build_table();
  const std::int64_t n = io::read_i64_in(1, io::no_max, "an element count");
  try {
    if (read_array(n) == 1) {
      answer_all_ones();
      return 0;
    }
    prepare();
  } catch (const std::bad_alloc&) {
    io::fail("%lld elements do not fit in memory", static_cast<long long>(n));
  }
  std::int64_t q = io::read_i64_in(0, io::no_max, "a query count");
  while (q--) {
    const std::int64_t t = io::read_i64();
    if (t == 1) {
      go_exp(io::read_i64());
    } else if (t == 2) {
      go_dec(io::read_i64());
    } else {
      // Every other code is a sum query.
      const std::int64_t l = io::read_i64_in(1, n, "a position");
      const std::int64_t r = io::read_i64_in(1, n, "a position");
      io::put_line(go_query(l, r));
      io::flush_out();
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "power_array_tracked",
      [] {
        return io::usage("Power array, tracking one common exponent instead of the array.", power_array::task_usage(),
                         "Answers every query in constant time from prefix sums of common roots; it\n"
                         "holds as many elements as memory allows and agrees with power_array_direct\n"
                         "wherever both accept the input.\n",
                         "Power array");
      },
      body);
}
