// The degree-peeling input as it stands in the text: t, then per test case
// n, m and, when m > 0, m edges. Values are held as read (signed 64-bit, the
// widest any program reads), whether or not a program accepts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/model/model.hpp"

namespace model::peeling {

struct Edge {
  std::int64_t a = 0, b = 0;
  Pos at;  // of a
};

struct Case {
  std::int64_t n = 0, m = 0;  // m as read; edges holds max(m, 0) edges
  std::vector<Edge> edges;
  Pos at;  // of n
};

struct Input {
  std::int64_t t = 0;  // as read; cases holds max(t, 0) test cases
  std::vector<Case> cases;
};

// Strict: every token an integer of at most 64 bits, nothing after the last
// test case. Returns "" or the malformed message naming the token.
std::string parse(const std::string& text, Input& in);

// "t", then per test case "n m" and one line per edge.
inline void write_case(std::string& s, const Case& c) {
  put(s, c.n, ' ');
  put(s, c.m, '\n');
  for (const Edge& e : c.edges) put(s, e.a, ' '), put(s, e.b, '\n');
}

inline std::string write(const Input& in) {
  std::string s;
  put(s, in.t, '\n');
  for (const Case& c : in.cases) write_case(s, c);
  return s;
}

}  // namespace model::peeling
