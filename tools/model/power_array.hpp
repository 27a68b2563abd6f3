// The power-array input as it stands in the text: n, n elements, q, then the
// queries. A query is a type code and its arguments: 1 (power) and 2 (root)
// take x, 3 (sum) takes l and r. From the first other code on the two programs
// read the text differently (the direct one reads nothing for it, the tracked
// one a sum range), so everything from there is kept as plain tokens, `tail`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/model/model.hpp"

namespace model::power_array {

// The arguments a type code takes: one x for 1 (power) and 2 (root), l and r
// for 3 (sum); -1 for any other code, an unknown one, from which the programs
// read the rest differently.
inline int arguments(std::int64_t code) { return code == 1 || code == 2 ? 1 : code == 3 ? 2 : -1; }

struct Query {
  std::int64_t t = 3, a = 1, b = 1;  // x = a for codes 1 and 2; l = a, r = b for 3
  Pos at;                            // of the type code
};

struct Input {
  std::int64_t n = 0;  // as read; elements holds max(n, 0) of them
  std::vector<std::int64_t> elements;
  std::int64_t q = 0;  // as read
  std::vector<Query> queries;      // the queries before any unknown code
  std::vector<std::int64_t> tail;  // every token from the first unknown code on
  Pos tail_at;
};

// Strict: every token an integer of at most 64 bits; without an unknown code,
// nothing after the last query. Returns "" or the malformed message.
std::string parse(const std::string& text, Input& in);

inline void write_query(std::string& s, const Query& z) {
  switch (arguments(z.t)) {
    case 2: put(s, z.t, ' '), put(s, z.a, ' '), put(s, z.b, '\n'); break;
    case 1: put(s, z.t, ' '), put(s, z.a, '\n'); break;
    default: put(s, z.t, '\n');
  }
}

// n, the elements on one line, q, one query per line; the tail laid out as
// power_array_direct reads it (an unknown code alone on its line).
inline std::string write(const Input& in) {
  std::string s;
  s.reserve(in.elements.size() * 7 + (in.queries.size() + in.tail.size()) * 14 + 32);
  put(s, in.n, '\n');
  for (std::size_t i = 0; i < in.elements.size(); ++i) put(s, in.elements[i], i + 1 == in.elements.size() ? '\n' : ' ');
  if (in.elements.empty()) s.push_back('\n');
  put(s, in.q, '\n');
  for (const Query& z : in.queries) write_query(s, z);
  for (std::size_t i = 0; i < in.tail.size();) {
    const std::int64_t t = in.tail[i];
    const std::size_t args = std::size_t(std::max(0, arguments(t)));
    const std::size_t end = std::min(in.tail.size(), i + 1 + args);
    for (; i < end; ++i) put(s, in.tail[i], i + 1 == end ? '\n' : ' ');
  }
  return s;
}

}  // namespace model::power_array
