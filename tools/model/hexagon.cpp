/*
 * Turns the text into cases in one pass over a Reader; the first bad token ends the pass and its
 * message becomes the return value.
 */
#include "tools/model/hexagon.hpp"

#include "tools/model/reader.hpp"

namespace model::hexagon {

std::string parse(const std::string& text, Input& in) {
  in = {};
  Reader rd = make_reader(text);
  if (!read_int(rd, in.t, 64, "the case count t")) return rd.error;
  for (std::int64_t i = 0; i < in.t; ++i) {
    Case c;
    for (int k = 0; k < 6; ++k) {
      if (!read_int(rd, c.x[k], 64, [&] { return fmt("x%d of case %lld", k, (long long)i + 1); })) return rd.error;
      // Taken before y0 is read, because that read moves count and tok_begin on.
      if (k == 0) c.at = {rd.count, rd.tok_begin};
      if (!read_int(rd, c.y[k], 64, [&] { return fmt("y%d of case %lld", k, (long long)i + 1); })) return rd.error;
    }
    in.cases.push_back(c);
  }
  if (!at_end(rd, in.t > 0 ? "the last case" : "t")) return rd.error;
  return "";
}

}  // namespace model::hexagon
