#include "power_array/engine.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/io.hpp"
#include "power_array/limits.hpp"
#include "power_array/perfect_power.hpp"

namespace {

// 2^(power_guard - 1) <= value_limit < 2^power_guard: at most power_guard - 1
// levels over roots whose maximum is >= 2.
constexpr int level_slots = int(power_array::power_guard);

std::int64_t n;
std::vector<std::int64_t> orig;  // the elements as read
std::int64_t peak;               // maximum of orig, later of the common roots
std::int64_t cur_exp;            // the array is root_i^cur_exp, 1 <= cur_exp <= max_level
std::int64_t max_level;          // largest c with peak^c <= 100000
// pref[c][i] = root_0^c + ... + root_i^c for 1 <= c <= max_level; other slots empty.
std::vector<std::int64_t> pref[level_slots];

// gcd of max_exp over the elements other than 1, starting from that of peak.
std::int64_t common_exponent() {
  std::int64_t g = max_exp[peak];
  for (const std::int64_t v : orig) {
    const std::int64_t e = max_exp[v];
    if (e != 0) g = gcd(g, e);
  }
  return g;
}

// pref[1] = the common roots; peak becomes their maximum.
void take_roots(std::int64_t g) {
  pref[1] = orig;
  if (g >= 2) {
    const double w = 1.0 / static_cast<double>(g);
    for (auto& v : pref[1]) v = common_root(v, w);
  }
  peak = *std::max_element(pref[1].begin(), pref[1].end());
}

// max_level, then the powers and prefix sums of every level.
void build_levels() {
  max_level = 1;
  for (std::int64_t p = peak * peak; p < power_array::table_bound; p *= peak) {
    ++max_level;
    pref[max_level].resize(static_cast<std::size_t>(n));
  }
  const auto& base = pref[1];
  for (std::int64_t c = 2; c <= max_level; ++c) {
    const auto& below = pref[c - 1];
    auto& level = pref[c];
    for (std::int64_t i = 0; i < n; ++i) level[i] = below[i] * base[i];
  }
  for (std::int64_t c = 1; c <= max_level; ++c) {
    auto& level = pref[c];
    for (std::int64_t i = 1; i < n; ++i) level[i] += level[i - 1];
  }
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
  // Grows with the elements actually read: a huge n on a short input ends at
  // the missing token rather than in a huge allocation.
  orig.clear();
  orig.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 1 << 20)));
  for (std::int64_t i = 0; i < n; ++i) orig.push_back(io::read_i64_in(1, power_array::value_limit, "an element"));
  peak = *std::max_element(orig.begin(), orig.end());
  return peak;
}

void prepare() {
  const std::int64_t g = common_exponent();
  take_roots(g);
  build_levels();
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
  const auto& level = pref[cur_exp];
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
