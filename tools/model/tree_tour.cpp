/*
 * Reads the edges and then the queries, mixing integer tokens with single-character operations on
 * the same Reader. The first failed read ends the parse with its message.
 */
#include "tools/model/tree_tour.hpp"

#include "tools/model/reader.hpp"

namespace model::tree_tour {

std::string parse(const std::string& text, Input& in) {
  in = {};
  Reader rd = make_reader(text);
  if (!read_int(rd, in.n, 32, "the initial vertex count n")) return rd.error;
  // Starts at 1 to read n - 1 edges; with n of 1 or less there are none and the next token is q.
  for (std::int64_t i = 1; i < in.n; ++i) {
    Edge e;
    if (!read_int(rd, e.a, 32, [&] { return fmt("the first end of edge %lld", (long long)i); })) return rd.error;
    e.at = {rd.count, rd.tok_begin};
    if (!read_int(rd, e.b, 32, [&] { return fmt("the second end of edge %lld", (long long)i); })) return rd.error;
    in.edges.push_back(e);
  }
  if (!read_int(rd, in.q, 32, "the query count q")) return rd.error;
  for (std::int64_t j = 0; j < in.q; ++j) {
    Query z;
    if (!read_op(rd, z.op, [&] { return fmt("the operation of query %lld", (long long)j + 1); })) return rd.error;
    // For "+3" this is the position of "+"; the 3 then counts as the next token, one byte on.
    z.at = {rd.count, rd.tok_begin};
    if (!read_int(rd, z.v, 32, [&] { return fmt("the vertex of query %lld", (long long)j + 1); })) return rd.error;
    in.queries.push_back(z);
  }
  if (!at_end(rd, in.q > 0 ? "the last query" : "q")) return rd.error;
  return "";
}

}  // namespace model::tree_tour
