// The hexagon input as it stands in the text: t, then t cases of six points,
// x0 y0 ... x5 y5. Values are held as read (signed 64-bit, as the programs
// read them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/model/model.hpp"

namespace model::hexagon {

struct Case {
  std::int64_t x[6] = {}, y[6] = {};
  Pos at;  // of x0
};

struct Input {
  std::int64_t t = 0;  // as read; cases holds max(t, 0) cases
  std::vector<Case> cases;
};

// Strict: every token an integer of at most 64 bits, nothing after the last case.
std::string parse(const std::string& text, Input& in);

// One case as its twelve numbers on one line.
inline void write_case(std::string& s, const Case& c) {
  for (int k = 0; k < 6; ++k) put(s, c.x[k], ' '), put(s, c.y[k], k < 5 ? ' ' : '\n');
}

inline std::string write(const Input& in) {
  std::string s;
  put(s, in.t, '\n');
  for (const Case& c : in.cases) write_case(s, c);
  return s;
}

}  // namespace model::hexagon
