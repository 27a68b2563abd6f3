/*
 * Reads the elements, then the queries, letting each type code decide how many arguments follow. A
 * code that takes a known number of arguments yields a Query; the first other code ends structured
 * reading and sends the remaining tokens to the tail.
 */
#include "tools/model/power_array.hpp"

#include "tools/model/reader.hpp"

namespace model::power_array {

std::string parse(const std::string& text, Input& in) {
  in = {};
  Reader rd = make_reader(text);
  if (!read_int(rd, in.n, 64, "the element count n")) return rd.error;
  for (std::int64_t i = 0; i < in.n; ++i) {
    std::int64_t x;
    if (!read_int(rd, x, 64, [&] { return fmt("element %lld", (long long)i + 1); })) return rd.error;
    in.elements.push_back(x);
  }
  if (!read_int(rd, in.q, 64, "the query count q")) return rd.error;
  for (std::int64_t j = 0; j < in.q; ++j) {
    const long long J = j + 1;
    Query z;
    if (!read_int(rd, z.t, 64, [&] { return fmt("the type code of query %lld", J); })) return rd.error;
    z.at = {rd.count, rd.tok_begin};
    if (arguments(z.t) == 1) {
      if (!read_int(rd, z.a, 64, [&] { return fmt("the argument x of query %lld", J); })) return rd.error;
    } else if (arguments(z.t) == 2) {
      if (!read_int(rd, z.a, 64, [&] { return fmt("l of query %lld", J); }) || !read_int(rd, z.b, 64, [&] { return fmt("r of query %lld", J); }))
        return rd.error;
    } else {
      // From here q no longer bounds the reading: with q = 2, "1 5 7 2 9" gives one query (1, 5)
      // and the tail 7 2 9.
      in.tail_at = z.at;
      in.tail.push_back(z.t);
      if (!rest_integers(rd, 64, &in.tail)) return rd.error;
      return "";
    }
    in.queries.push_back(z);
  }
  if (!at_end(rd, in.q > 0 ? "the last query" : "q")) return rd.error;
  return "";
}

}  // namespace model::power_array
