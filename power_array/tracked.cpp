// power_array_tracked: never changes the array; a power query multiplies the
// common exponent, a root query divides it, a sum reads two prefix sums.
#include <algorithm>
#include <cstdint>
#include <new>

#include "common/io.hpp"
#include "power_array/engine.hpp"
#include "power_array/perfect_power.hpp"
#include "power_array/task.hpp"

int body() {
  build_table();
  try {
    read_array();
    peak = *std::max_element(orig.begin(), orig.end());
    if (peak == 1) {
      answer_all_ones();
      return 0;
    }
    const std::int64_t g = common_exponent();
    take_roots(g);
    build_levels();
    cur_exp = g;
  } catch (const std::bad_alloc&) {
    io::fail("not enough memory for %lld elements", static_cast<long long>(n));
  }
  q = read_query_count();
  while (q--) {
    const std::int64_t t = io::read_i64();
    if (t == 1) {
      go_power(io::read_i64());
    } else if (t == 2) {
      go_root(io::read_i64());
    } else {
      // Every other code is a sum query.
      const std::int64_t l = read_position(n);
      const std::int64_t r = read_position(n);
      io::put_line(range_sum(l, r));
      io::flush_out();
    }
  }
  return 0;
}

int main() { return io::run("power_array_tracked", body); }
