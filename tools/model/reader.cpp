/*
 * Walks the text with one cursor, pos, in a Reader that also holds the last token's number and
 * bounds and the first error. The scan functions move the cursor and report how it went; the error
 * functions build the message from those bounds, so they must run before another token is scanned.
 * Once error is set, read_int, read_op and at_end return false without moving, which keeps the
 * first message.
 */
#include "tools/model/reader.hpp"

namespace model {

namespace {

bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skip_space(Reader& rd) {
  const std::string& s = *rd.text;
  while (rd.pos < s.size() && space(s[rd.pos])) ++rd.pos;
}

std::string shown(const Reader& rd) {
  std::string t = rd.text->substr(rd.tok_begin, rd.tok_end - rd.tok_begin);
  if (t.size() > 24) t = t.substr(0, 21) + "...";
  return "'" + t + "'";
}

std::string where(const Reader& rd) {
  return fmt("token %lld at byte %zu (%s)", rd.count, rd.tok_begin, shown(rd).c_str());
}

}  // namespace

Reader make_reader(const std::string& text) {
  Reader rd;
  // Only the address is kept, so text must outlive the Reader.
  rd.text = &text;
  return rd;
}

IntRead scan_int(Reader& rd, std::int64_t& v, int bits) {
  const std::string& s = *rd.text;
  skip_space(rd);
  // Counted before the token is known to exist, so that a missing one is reported under the number
  // it would have had.
  ++rd.count;
  rd.tok_begin = rd.pos;
  while (rd.pos < s.size() && !space(s[rd.pos])) ++rd.pos;
  rd.tok_end = rd.pos;
  if (rd.tok_begin == rd.tok_end) return IntRead::missing;
  std::size_t i = rd.tok_begin;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  if (i == rd.tok_end) return IntRead::not_integer;
  // x saturates at UINT64_MAX, which is beyond every width asked for.
  std::uint64_t x = 0;
  for (; i < rd.tok_end; ++i) {
    const unsigned d = unsigned(static_cast<unsigned char>(s[i])) - '0';
    if (d > 9) return IntRead::not_integer;
    x = x > (UINT64_MAX - d) / 10 ? UINT64_MAX : x * 10 + d;
  }
  // The negative side reaches one further: at 32 bits 2147483648 is too wide, but -2147483648 is
  // accepted.
  const std::uint64_t lim = (std::uint64_t(1) << (bits - 1)) - (neg ? 0 : 1);
  if (x > lim) return IntRead::too_wide;
  // Negated while unsigned, since the lowest 64-bit value has no positive counterpart to negate.
  v = neg ? std::int64_t(0 - x) : std::int64_t(x);
  return IntRead::ok;
}

void int_error(Reader& rd, IntRead why, int bits, const std::string& what) {
  switch (why) {
    case IntRead::ok:
      return;
    case IntRead::missing:
      rd.error = fmt("the input ends before token %lld: expected %s", rd.count, what.c_str());
      return;
    case IntRead::not_integer:
      rd.error = fmt("%s: expected %s, an integer", where(rd).c_str(), what.c_str());
      return;
    case IntRead::too_wide:
      rd.error = fmt("%s: %s is beyond signed %d bits", where(rd).c_str(), what.c_str(), bits);
      return;
  }
}

bool read_int(Reader& rd, std::int64_t& v, int bits, const std::string& what) {
  // The lambda selects the template overload; passing what itself would call this function again
  // without end.
  return read_int(rd, v, bits, [&] { return what; });
}

bool scan_op(Reader& rd, char& c) {
  skip_space(rd);
  ++rd.count;
  rd.tok_begin = rd.pos;
  if (rd.pos >= rd.text->size()) return false;
  c = (*rd.text)[rd.pos++];
  rd.tok_end = rd.pos;
  return true;
}

void op_error(Reader& rd, const std::string& what) {
  rd.error = fmt("the input ends before token %lld: expected %s", rd.count, what.c_str());
}

bool read_op(Reader& rd, char& c, const std::string& what) {
  return read_op(rd, c, [&] { return what; });
}

bool at_end(Reader& rd, const std::string& after) {
  if (!rd.error.empty()) return false;
  skip_space(rd);
  if (rd.pos >= rd.text->size()) return true;
  ++rd.count;
  rd.tok_begin = rd.pos;
  while (rd.pos < rd.text->size() && !space((*rd.text)[rd.pos])) ++rd.pos;
  rd.tok_end = rd.pos;
  rd.error = fmt("%s: nothing may follow %s", where(rd).c_str(), after.c_str());
  return false;
}

bool rest_integers(Reader& rd, int bits, std::vector<std::int64_t>* into) {
  for (;;) {
    skip_space(rd);
    // Tested before read_int, which would report a missing token at the normal end of the text.
    if (rd.pos >= rd.text->size()) return true;
    std::int64_t v;
    if (!read_int(rd, v, bits, "an integer")) return false;
    if (into) into->push_back(v);
  }
}

}  // namespace model
