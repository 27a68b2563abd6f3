// The tree-tour input as it stands in the text: n, n - 1 edges, q, then q
// queries of an operation character and a vertex number. Values are held as
// read (signed 32-bit, as every program reads them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/model/model.hpp"

namespace model::tree_tour {

struct Edge {
  std::int64_t a = 0, b = 0;
  Pos at;
};

struct Query {
  char op = '+';  // any character: the programs treat every one but '+' as a deletion
  std::int64_t v = 0;
  Pos at;  // of the operation
};

struct Input {
  std::int64_t n = 0;       // edges holds max(n - 1, 0) edges
  std::vector<Edge> edges;
  std::int64_t q = 0;       // as read; queries holds max(q, 0) queries
  std::vector<Query> queries;
};

// Strict: integers of at most 32 bits, an operation any one non-whitespace
// character (its number may follow it directly), nothing after the last query.
std::string parse(const std::string& text, Input& in);

// With `glued`, each operation is written against its number ("+3"), which
// reads the same as "+ 3".
inline std::string write(const Input& in, bool glued = false) {
  std::string s;
  s.reserve(16 * (in.edges.size() + in.queries.size()) + 32);
  put(s, in.n, '\n');
  for (const Edge& e : in.edges) put(s, e.a, ' '), put(s, e.b, '\n');
  put(s, in.q, '\n');
  for (const Query& z : in.queries) {
    s += z.op;
    if (!glued) s += ' ';
    put(s, z.v, '\n');
  }
  return s;
}

}  // namespace model::tree_tour
