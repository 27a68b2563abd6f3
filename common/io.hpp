// Token input, answer output and the bad-input exit, shared by every program.
//
// Input follows formatted decimal extraction: any of " \t\n\v\f\r" is skipped,
// then an optional '+' or '-', then at least one digit. A value that does not
// fit the requested width, a missing token or a non-numeric one ends the run
// through fail(). Standard input is refilled with one read() when the buffer
// runs dry, so a program never waits for bytes it does not need yet. A read
// that fails (a directory, a closed descriptor, an I/O error) is not the end
// of the input: it ends the run through fail(), "cannot read the input: ...".
//
// Output is appended to one buffer and written with write(); flush_out() on
// request, when the buffer is full, and when the program body returns. A
// write that fails ends the run through fail(): the answers are lost, and the
// exit status must say so. SIGPIPE keeps its default action, so a reader that
// closes the pipe early ends the program as it ends any Unix filter.
//
// Memory exhaustion anywhere in the program body (std::bad_alloc) ends the run
// through fail() as well, with "<memory_what> do not fit in memory".
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace io {

inline constexpr std::size_t in_cap = 1 << 16;
inline constexpr std::size_t out_cap = 1 << 16;

inline char in_buf[in_cap + 16];  // 0 at in_len, then slack for 8-byte loads
inline std::size_t in_pos = 0, in_len = 0;
inline std::uint64_t in_consumed = 0;  // bytes before in_buf[0]
inline bool in_eof = false;
inline std::uint64_t tok_count = 0;  // tokens started so far
inline std::uint64_t tok_start = 0;  // byte offset of the last token
inline std::int64_t tok_value = 0;   // value of the last integer token

inline char out_buf[out_cap];
inline std::size_t out_len = 0;

inline const char* program_name = "program";
// What the memory-exhaustion message names; a program that knows what did not
// fit sets it before allocating.
inline const char* memory_what = "the data of this input";
// The machine's physical memory in bytes. A program bounded only by memory
// refuses a table larger than this before asking for it, so that it ends
// with the memory message in every build (a sanitizer's allocator aborts on
// such a request where the plain one throws).
std::uint64_t physical_memory();
// When set, called once on the error path before the pending answers are
// written: a program that answers only after reading everything uses it to
// answer what it has read so far.
inline void (*before_fail)() = nullptr;
// When set, pending answers are written before a read that would wait for
// input, so a pipe gets each answer before the program blocks, without a write
// per answer while the input is already there.
inline bool flush_before_wait = false;

void refill();       // reads more input; sets in_eof when none comes, fails when the read does
void reset_input();  // forgets all buffered input (tests and benchmarks reuse descriptor 0)
void flush_out();
[[noreturn]] void fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Fails naming the last integer token: "token N: V, expected <what>".
[[noreturn]] void fail_value(const char* what);
// Fails on the token being read: "token N (byte B): expected <expected>, found <found>".
[[noreturn]] void fail_token(const char* expected, const char* found);

namespace detail {
inline constexpr std::uint64_t pow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
inline constexpr std::uint64_t zeros = 0x3030303030303030ULL;  // eight '0'
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
// Nonzero in every byte of `chunk` that is not an ASCII digit, in bits 4..7 of
// that byte. A carry can only spoil bytes after the first non-digit, which are
// never used.
inline std::uint64_t nondigits(std::uint64_t chunk) {
  const std::uint64_t hi = 0xF0F0F0F0F0F0F0F0ULL;
  return ((chunk & hi) ^ zeros) | (((chunk + 0x0606060606060606ULL) & hi) ^ zeros);
}
// How many of the bytes of `chunk` lead before its first non-digit, 0..8,
// without a branch: the non-digit bits moved down to bits 3..6 of their byte,
// with bit 63 standing in for a non-digit past the chunk.
inline unsigned digit_run(std::uint64_t chunk) {
  return (unsigned(__builtin_ctzll(nondigits(chunk) >> 1 | 1ULL << 63)) + 1) >> 3;
}
// The value of the first `len` bytes of `chunk`, 1..8 ASCII digits, the first
// in the lowest byte: the digits are moved to the top (zeros come in below
// them), then paired up three times by multiply-shift.
inline std::uint64_t digits_value(std::uint64_t chunk, unsigned len) {
  std::uint64_t x = (chunk << (64 - 8 * len)) & 0x0F0F0F0F0F0F0F0FULL;
  x = (x * (10 << 8 | 1)) >> 8 & 0x00FF00FF00FF00FFULL;
  x = (x * (100 << 16 | 1)) >> 16 & 0x0000FFFF0000FFFFULL;
  return (x * (10000ULL << 32 | 1)) >> 32;
}
}  // namespace detail

inline bool is_space(unsigned char c) { return c == ' ' || unsigned(c - '\t') < 5u; }

// in_buf[in_len] is always 0: scans stop there without a bounds test, and only
// a stop at in_len asks for more input.

// Skips whitespace; returns the next byte without consuming it, or -1 at end of input.
inline int skip_space() {
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(in_buf[in_pos]);
    if (is_space(c)) {
      ++in_pos;
    } else if (in_pos != in_len) {
      return c;
    } else {
      refill();
      if (in_len == 0) return -1;
    }
  }
}

// The next byte without consuming it, or -1 at end of input.
inline int peek() {
  if (in_pos == in_len) {
    refill();
    if (in_len == 0) return -1;
  }
  return static_cast<unsigned char>(in_buf[in_pos]);
}

// Reads one integer token in [lo, hi]; `what` names the width for messages.
inline std::int64_t read_int(std::int64_t lo, std::int64_t hi, const char* what) {
  int c = skip_space();
  ++tok_count;
  tok_start = in_consumed + in_pos;
  if (c < 0) fail_token(what, "end of input");
  bool neg = false;
  if (c == '-' || c == '+') {
    neg = c == '-';
    ++in_pos;
    c = peek();
  }
  if (unsigned(c - '0') > 9u) fail_token(what, nullptr);
  const char* p = in_buf + in_pos;
  // Fast path. The byte at p is a digit, so a number of 1 to 8 digits ends
  // among the 8 bytes after it: the branch goes the same way for every width
  // below 10^8, however they mix, and the number is counted from those bytes
  // and converted from the 8 at p. 9 to 15 digits go the other way, with a
  // second load. Either needs the run to end inside the buffer (which has 16
  // bytes of slack past in_len); the rest take the byte loop below.
  const std::uint64_t c1 = detail::load8(p), after = detail::nondigits(detail::load8(p + 1));
  std::uint64_t v;
  unsigned run;
  if (after != 0) {
    run = 1 + (unsigned(__builtin_ctzll(after)) >> 3);
    v = detail::digits_value(c1, run);
  } else {
    const std::uint64_t c2 = detail::load8(p + 8);
    const unsigned r2 = detail::digit_run(c2);  // at least 1: the ninth byte is a digit
    run = 8 + r2;
    v = detail::digits_value(c1, 8) * detail::pow10[r2] + detail::digits_value(c2, r2);
  }
  if (run < 16 && p + run < in_buf + in_len) {
    in_pos += run;
    const std::uint64_t lim = neg ? std::uint64_t(0) - std::uint64_t(lo) : std::uint64_t(hi);
    if (v > lim) fail_token(what, "a value out of range");
    tok_value = neg ? -std::int64_t(v) : std::int64_t(v);
    return tok_value;
  }
  // Up to 19 significant digits fit in 64 unsigned bits; more never fit any width.
  v = 0;
  int digits = 0;
  for (;;) {
    unsigned d = unsigned(static_cast<unsigned char>(*p)) - '0';
    if (d > 9) {
      if (p != in_buf + in_len) break;
      refill();
      p = in_buf;
      if (in_len == 0) break;
      continue;
    }
    // Leading zeros leave v at 0 and are not counted.
    if (v == 0 && d == 0) {
      ++p;
      continue;
    }
    ++digits;
    v = v * 10 + d;
    ++p;
  }
  in_pos = std::size_t(p - in_buf);
  const std::uint64_t lim = neg ? std::uint64_t(0) - std::uint64_t(lo) : std::uint64_t(hi);
  if (digits > 19 || v > lim) fail_token(what, "a value out of range");
  tok_value = neg ? std::int64_t(std::uint64_t(0) - v) : std::int64_t(v);
  return tok_value;
}

inline std::int32_t read_i32() {
  return static_cast<std::int32_t>(read_int(INT32_MIN, INT32_MAX, "a signed 32-bit integer"));
}
inline std::int64_t read_i64() { return read_int(INT64_MIN, INT64_MAX, "a signed 64-bit integer"); }

// Bounded reads. A token outside the width fails as above; a value inside the
// width but outside lo..hi fails naming it and the bounds:
// "token N (byte B): V, expected <what> in lo..hi", or "of at least lo" when
// hi is no_max, "of at most hi" when lo is no_min.
inline constexpr std::int64_t no_min = INT64_MIN, no_max = INT64_MAX;
[[noreturn]] void fail_range(const char* what, std::int64_t lo, std::int64_t hi);

inline std::int64_t read_i64_in(std::int64_t lo, std::int64_t hi, const char* what) {
  const std::int64_t v = read_i64();
  if (v < lo || v > hi) fail_range(what, lo, hi);
  return v;
}
inline std::int32_t read_i32_in(std::int64_t lo, std::int64_t hi, const char* what) {
  const std::int32_t v = read_i32();
  if (v < lo || v > hi) fail_range(what, lo, hi);
  return v;
}

// The next non-whitespace character, consumed.
inline char read_char() {
  int c = skip_space();
  ++tok_count;
  tok_start = in_consumed + in_pos;
  if (c < 0) fail_token("a character", "end of input");
  ++in_pos;
  return static_cast<char>(c);
}

inline void put_char(char c) {
  if (out_len == out_cap) flush_out();
  out_buf[out_len++] = c;
}

inline void put_str(const char* s, std::size_t len) {
  while (len > 0) {
    if (out_len == out_cap) flush_out();
    std::size_t n = out_cap - out_len < len ? out_cap - out_len : len;
    std::memcpy(out_buf + out_len, s, n);
    out_len += n;
    s += n;
    len -= n;
  }
}

template <class Int>
inline void put_int(Int v) {
  if (out_cap - out_len < 24) flush_out();
  out_len = std::size_t(std::to_chars(out_buf + out_len, out_buf + out_cap, v).ptr - out_buf);
}

// An answer line, the number and '\n', written at p (room up to end);
// returns the byte after it. For a program that makes its lines ahead of
// writing them.
template <class Int>
inline char* line_at(char* p, char* end, Int v) {
  p = std::to_chars(p, end - 1, v).ptr;
  *p = '\n';
  return p + 1;
}

// An answer line on standard output.
template <class Int>
inline void put_line(Int v) {
  if (out_cap - out_len < 24) flush_out();
  out_len = std::size_t(line_at(out_buf + out_len, out_buf + out_cap, v) - out_buf);
}

// The stack every program body runs on, whatever the shell's limit, so that
// no body's depth of calls depends on the shell it is started from.
inline constexpr std::size_t stack_bytes = std::size_t(256) << 20;

// The command line, read before any input: no argument runs the body; -h or
// --help prints what `usage` gives, built only then (its first line says what the program computes, the rest what
// it reads and writes and how it differs from the other programs of its task)
// with the options and exit statuses, and --version the name and the
// project's version, both on standard output with status 0; anything else is
// a usage error, one line on standard error and status 2.
//
// Then runs body on a thread with a stack_bytes stack, flushes the output and
// returns the body's status. `name` prefixes every error message.
int run(int argc, char** argv, const char* name, std::string (*usage)(), int (*body)());

// A program's --help text in its one form: the summary line, the task's input
// and output (from the room), what sets this program apart, and the README
// section that says more.
std::string usage(const std::string& summary, const std::string& task, const std::string& own,
                  const std::string& readme_section);
// The body alone, for test and benchmark drivers that take no command line.
int run(const char* name, int (*body)());

}  // namespace io
