// What both power-array programs read, with the limits they enforce: a value
// outside them ends the run through io::fail_value (answers so far written).
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/io.hpp"

// Every element lies in 1 .. value_limit, at the start and after every query.
inline constexpr std::int64_t value_limit = 100000;

inline std::int64_t read_element() {
  const std::int64_t v = io::read_i64();
  if (v < 1 || v > value_limit) io::fail_value("an element in 1..100000");
  return v;
}

// A negative count would never bring the query loop to 0.
inline std::int64_t read_query_count() {
  const std::int64_t count = io::read_i64();
  if (count < 0) io::fail_value("a query count of at least 0");
  return count;
}

// A 1-based position of a sum query, in 1 .. last.
inline std::int64_t read_position(std::int64_t last) {
  const std::int64_t p = io::read_i64();
  if (p < 1 || p > last) {
    char what[48];
    std::snprintf(what, sizeof what, "a position in 1..%lld", static_cast<long long>(last));
    io::fail_value(what);
  }
  return p;
}
