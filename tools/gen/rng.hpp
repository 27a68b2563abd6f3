// The one random source of generators and tests: splitmix64, reduced by our own
// code, so that the same seed gives the same numbers on every compiler.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace gen {

struct Rng {
  std::uint64_t state;
  explicit Rng(std::uint64_t seed) : state(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi] (lo <= hi), by rejection so that no value is favoured.
  std::int64_t range(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo);
    if (span == UINT64_MAX) return std::int64_t(next());
    const std::uint64_t n = span + 1, limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do x = next();
    while (x >= limit);
    return std::int64_t(std::uint64_t(lo) + x % n);
  }
  // True with probability num/den.
  bool chance(std::int64_t num, std::int64_t den) { return range(0, den - 1) < num; }
  // A double in [0, 1) from the top 53 bits.
  double unit() { return double(next() >> 11) * 0x1.0p-53; }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[std::size_t(range(0, std::int64_t(i) - 1))]);
  }
};

}  // namespace gen
