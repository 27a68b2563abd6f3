// What every task model shares: where a value was read, and the decimal
// writing of the writers.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

// Where a token sits in the text it was parsed from: its number (1-based, as
// the programs' messages count) and its first byte.
struct Pos {
  long long token = 0;
  std::size_t byte = 0;
};

// Appends v in decimal, then `after` (none when after is 0).
inline void put(std::string& s, std::int64_t v, char after) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  if (after) s.push_back(after);
}

}  // namespace model
