/*
 * Builds the test cases in one pass, with the t and m just read as loop bounds. The first failed
 * read returns its message, and in then holds only the cases completed before it.
 */
#include "tools/model/peeling.hpp"

#include "tools/model/reader.hpp"

namespace model::peeling {

std::string parse(const std::string& text, Input& in) {
  in = {};
  Reader rd = make_reader(text);
  if (!read_int(rd, in.t, 64, "the number of test cases t")) return rd.error;
  for (std::int64_t k = 0; k < in.t; ++k) {
    const long long K = k + 1;
    Case c;
    if (!read_int(rd, c.n, 64, [&] { return fmt("n of test case %lld", K); })) return rd.error;
    c.at = {rd.count, rd.tok_begin};
    if (!read_int(rd, c.m, 64, [&] { return fmt("m of test case %lld", K); })) return rd.error;
    // A zero or negative m runs no iteration, so the next token is taken as the n of the following
    // case.
    for (std::int64_t e = 0; e < c.m; ++e) {
      Edge x;
      if (!read_int(rd, x.a, 64, [&] { return fmt("the first endpoint of edge %lld of test case %lld", (long long)e + 1, K); }))
        return rd.error;
      x.at = {rd.count, rd.tok_begin};
      if (!read_int(rd, x.b, 64, [&] { return fmt("the second endpoint of edge %lld of test case %lld", (long long)e + 1, K); }))
        return rd.error;
      c.edges.push_back(x);
    }
    in.cases.push_back(std::move(c));
  }
  if (!at_end(rd, in.t > 0 ? "the last test case" : "t")) return rd.error;
  return "";
}

}  // namespace model::peeling
