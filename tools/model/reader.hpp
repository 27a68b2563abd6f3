// The strict token reader under every task model: the whole input as one
// string, every token checked, and a message naming the token and byte where
// reading fails. The lowest layer of the tools: it includes nothing of theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace model {

// Tokens are runs of non-whitespace; whitespace is any of " \t\n\v\f\r", as in
// formatted extraction. An integer token is an optional sign and decimal
// digits, nothing else: "12abc", "1.5" and "0x10" are malformed here although
// a program would read a prefix of them.
struct Reader {
  const std::string* text = nullptr;
  std::size_t pos = 0;
  long long count = 0;           // tokens read so far (an operation character counts as one)
  std::string error;             // the malformed message, once something failed
  std::size_t tok_begin = 0, tok_end = 0;
};

Reader make_reader(const std::string& text);

enum class IntRead { ok, missing, not_integer, too_wide };

// Reads one integer token that must fit in `bits` (32 or 64) signed bits.
// On failure records a message naming the token and `what` in rd.error.
bool read_int(Reader& rd, std::int64_t& v, int bits, const std::string& what);
// Reads one non-whitespace character; the rest of its run stays for the next token.
bool read_op(Reader& rd, char& c, const std::string& what);

// The same steps without a message: what read_int and read_op do before they
// record one.
IntRead scan_int(Reader& rd, std::int64_t& v, int bits);
bool scan_op(Reader& rd, char& c);
void int_error(Reader& rd, IntRead why, int bits, const std::string& what);
void op_error(Reader& rd, const std::string& what);

// read_int and read_op with `what` made only when the read fails, for the
// items read in a loop: a valid input of a million edges formats no message.
template <class What>
  requires std::is_invocable_r_v<std::string, What>
bool read_int(Reader& rd, std::int64_t& v, int bits, What&& what) {
  if (!rd.error.empty()) return false;
  const IntRead r = scan_int(rd, v, bits);
  if (r == IntRead::ok) return true;
  int_error(rd, r, bits, what());
  return false;
}
template <class What>
  requires std::is_invocable_r_v<std::string, What>
bool read_op(Reader& rd, char& c, What&& what) {
  if (!rd.error.empty()) return false;
  if (scan_op(rd, c)) return true;
  op_error(rd, what());
  return false;
}
// True when only whitespace is left; otherwise records a message.
bool at_end(Reader& rd, const std::string& after);
// Skips every remaining token, each of which must still be an integer of `bits` bits.
bool rest_integers(Reader& rd, int bits, std::vector<std::int64_t>* into = nullptr);

// printf into a std::string (messages are short).
template <class... A>
std::string fmt(const char* f, A... a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, f, a...);
  return buf;
}

}  // namespace model
