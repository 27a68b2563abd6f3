#include "power_array/engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "power_array/limits.hpp"
#include "power_array/perfect_power.hpp"

namespace {

// 2^(power_guard - 1) <= value_limit < 2^power_guard: at most power_guard - 1
// levels over roots whose maximum is >= 2.
constexpr int level_slots = int(power_array::power_guard);

std::int64_t n;
// The elements as read; then, in place, the prefix sums of their common roots
// (level 1), so that the array is held only once. Grown by realloc, which
// moves a large block's pages to a larger place rather than copying them, so
// that every page is faulted in once.
std::int64_t* orig = nullptr;
std::size_t orig_cap = 0;
// Every element lies in 1..value_limit, so what depends on an element's value
// alone is worked out once per distinct value rather than once per element:
// exps_seen has bit e set when some element has max_exp e, and root_of[v],
// with g >= 2, is v's common root (at most 316) once some element was v, else
// 0. It is taken zero-filled from the system and only the pages of values
// present are touched.
std::uint32_t exps_seen;
std::uint16_t* root_of = nullptr;
double root_w;  // 1.0 / g
std::int64_t peak;       // maximum of orig, later of the common roots
std::int64_t cur_exp;    // the array is root_i^cur_exp, 1 <= cur_exp <= max_level
std::int64_t max_level;  // largest c with peak^c <= 100000
// Levels 2..max_level, each written once, so taken without being cleared first.
std::unique_ptr<std::int64_t[]> above[level_slots];
// pref[c][i] = root_0^c + ... + root_i^c for 1 <= c <= max_level; other slots null.
const std::int64_t* pref[level_slots];

// gcd of max_exp over the elements other than 1, starting from that of peak:
// each exponent present taken once.
std::int64_t common_exponent() {
  std::int64_t g = max_exp[peak];
  for (std::int64_t e = 1; e < 32; ++e)
    if (exps_seen >> e & 1) g = gcd(g, e);
  return g;
}

// Makes ready to take the common roots; peak becomes their maximum, the root
// of the largest element, since the root grows with the value.
void take_roots(std::int64_t g) {
  if (g == 1) return;  // every root is its value, and peak stays
  if (root_of == nullptr) {
    root_of = static_cast<std::uint16_t*>(std::calloc(power_array::table_bound, sizeof(std::uint16_t)));
    if (root_of == nullptr) throw std::bad_alloc();
  } else {
    std::fill(root_of, root_of + power_array::table_bound, 0);
  }
  root_w = 1.0 / static_cast<double>(g);
  peak = common_root(peak, root_w);
}

// Every level of every element in one pass: the powers by repeated
// multiplication, each level's running sum kept apart. With the level count a
// constant the sums stay in registers.
template <int levels, bool rooted>
void fill_levels() {
  std::int64_t sum[levels + 1] = {};
  std::int64_t* level[levels + 1] = {};
  level[1] = orig;
  for (int c = 2; c <= levels; ++c) level[c] = above[c].get();
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t v = level[1][i];
    std::int64_t r = v;
    if (rooted) {
      r = root_of[static_cast<std::size_t>(v)];
      if (r == 0) root_of[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(r = common_root(v, root_w));
    }
    std::int64_t p = r;
    sum[1] += p;
    level[1][i] = sum[1];
    for (int c = 2; c <= levels; ++c) {
      p *= r;
      sum[c] += p;
      level[c][i] = sum[c];
    }
  }
}

template <int... L>
void fill_levels(std::int64_t levels, bool rooted, std::integer_sequence<int, L...>) {
  ((levels == L + 1 ? rooted ? fill_levels<L + 1, true>() : fill_levels<L + 1, false>() : void()), ...);
}

// max_level, then the powers and prefix sums of every level.
void build_levels(bool rooted) {
  max_level = 1;
  for (std::int64_t p = peak * peak; p < power_array::table_bound; p *= peak) {
    ++max_level;
    above[max_level].reset(new std::int64_t[static_cast<std::size_t>(n)]);
  }
  fill_levels(max_level, rooted, std::make_integer_sequence<int, level_slots - 1>());
  pref[1] = orig;
  for (std::int64_t c = 2; c <= max_level; ++c) pref[c] = above[c].get();
}

void grow_orig(std::size_t cap) {
  void* p = std::realloc(orig, sizeof(std::int64_t) * cap);
  if (p == nullptr) throw std::bad_alloc();
  orig = static_cast<std::int64_t*>(p);
  orig_cap = cap;
}

}  // namespace

std::int64_t gcd(std::int64_t a, std::int64_t b) {
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

std::int64_t common_root(std::int64_t v, double w) {
  return static_cast<std::int64_t>(std::pow(static_cast<double>(v) + 0.1, w));
}

std::int64_t read_array(std::int64_t count) {
  n = count;
  exps_seen = 0;
  peak = 0;
  // Grows with the elements actually read: a huge n on a short input ends at
  // the missing token rather than in a huge allocation.
  if (orig_cap == 0) grow_orig(static_cast<std::size_t>(std::min<std::int64_t>(n, 1 << 20)));
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const std::int64_t v = io::read_i64_in(1, power_array::value_limit, "an element");
    if (i == orig_cap) grow_orig(2 * orig_cap);
    orig[i] = v;
    peak = std::max(peak, v);
    exps_seen |= std::uint32_t(1) << max_exp[static_cast<std::size_t>(v)];
  }
  return peak;
}

void prepare() {
  const std::int64_t g = common_exponent();
  take_roots(g);
  build_levels(g >= 2);
  cur_exp = g;
}

void go_exp(std::int64_t x) {
  // x <= max_level / cur_exp is cur_exp * x <= max_level without the product,
  // which a huge x would overflow. An x <= 0 is no factor of an exponent.
  if (x >= 1 && x <= max_level / cur_exp) cur_exp *= x;
}

void go_dec(std::int64_t x) {
  // Every element has an x-th root exactly when x divides cur_exp.
  if (x >= 1 && cur_exp % x == 0) cur_exp /= x;
}

std::int64_t go_query(std::int64_t l, std::int64_t r) {
  const std::int64_t* level = pref[cur_exp];
  std::int64_t s = level[r - 1];
  if (l - 1 > 0) s -= level[l - 2];
  return s;
}

void answer_all_ones() {
  std::int64_t q = io::read_i64_in(0, io::no_max, "a query count");
  while (q--) {
    const std::int64_t t = io::read_i64();
    if (t > 2) {
      const std::int64_t l = io::read_i64_in(1, n, "a position");
      const std::int64_t r = io::read_i64_in(1, n, "a position");
      io::put_line(r - l + 1);
      io::flush_out();
    } else {
      io::read_i64();  // a power or root changes no 1
    }
  }
}
