#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/io.hpp"

namespace {

// Points standard input at a file holding `bytes` and resets the reader.
void feed(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  std::rewind(f);
  // The duplicate shares its offset with f, so the rewind makes descriptor 0 start at byte 0, and
  // it keeps the unnamed file open after fclose. The flush has to come earlier, since reads on a
  // descriptor do not see stdio's buffer.
  dup2(fileno(f), 0);
  std::fclose(f);
  io::reset_input();
  io::program_name = "io_test";
}

struct Good {
  const char* input;
  long long value;
  bool wide;  // read as 64-bit
};

TEST(Reader, AcceptsFormattedDecimals) {
  const Good cases[] = {
      {" \t\n\v\f\r12", 12, false},
      {"+5", 5, false},
      {"-5", -5, false},
      {"0007", 7, false},
      {"-0", 0, false},
      {"2147483647", INT32_MAX, false},
      {"-2147483648", INT32_MIN, false},
      {"9223372036854775807", LLONG_MAX, true},
      {"-9223372036854775808", LLONG_MIN, true},
      {"00000000000000000000000000042", 42, true},
  };
  for (const auto& c : cases) {
    feed(c.input);
    // Both widths land in a long long, so one expected-value field serves 32-bit and 64-bit cases.
    long long got = c.wide ? io::read_i64() : io::read_i32();
    EXPECT_EQ(got, c.value) << "input '" << c.input << "'";
  }
}

struct Bad {
  std::string input;
  bool wide;
  std::string message;  // regex for the one line on standard error
};

TEST(Reader, RejectsWithOneLineAndStatusOne) {
  const Bad cases[] = {
      {"2147483648", false, "^io_test: token 1 \\(byte 0\\): expected a signed 32-bit integer, found a value out of range\n$"},
      {"-2147483649", false, "out of range"},
      {"9223372036854775808", true, "expected a signed 64-bit integer, found a value out of range"},
      {"-9223372036854775809", true, "out of range"},
      // Past 64 bits: 2^64 wraps to 0 and 2^64 + 5 to 5 in a 64-bit sum.
      {"18446744073709551616", true, "token 1 \\(byte 0\\): expected a signed 64-bit integer, found a value out of range"},
      {"18446744073709551621", true, "out of range"},
      {"-18446744073709551615", true, "out of range"},
      {"99999999999999999999", true, "out of range"},
      {"00000000000000000009223372036854775808", true, "out of range"},
      // 2^32 + 7 keeps 7 in its low 32 bits; 15 and 16 digits fall on either
      // side of the two-load path's limit.
      {"4294967303", false, "out of range"},
      {"-0000000000002147483649", false, "out of range"},
      {"100000000000000", false, "out of range"},
      {"1000000000000000", false, "out of range"},
      {"-999999999999999", false, "out of range"},
      // Across the end of the first buffer fill: the token's byte is where it starts.
      {std::string(io::in_cap - 5, ' ') + "9223372036854775808", true,
       "^io_test: token 1 \\(byte " + std::to_string(io::in_cap - 5) +
           "\\): expected a signed 64-bit integer, found a value out of range\n$"},
      {std::string(io::in_cap - 9, ' ') + "-2147483649 1", false,
       "token 1 \\(byte " + std::to_string(io::in_cap - 9) + "\\): .*out of range"},
      {"", false, "token 1 \\(byte 0\\): expected a signed 32-bit integer, found end of input"},
      {"   ", true, "found end of input"},
      {"-", false, "found end of input"},
      {"+ 5", false, "found byte 0x20"},
      {"  x1", false, "token 1 \\(byte 2\\): expected a signed 32-bit integer, found 'x'"},
      {"--1", false, "found '-'"},
      {"\xff", true, "found byte 0xff"},
      {std::string("\0", 1), true, "found byte 0x00"},
  };
  for (const auto& c : cases)
    // A number that ends the input, and the same number followed by more.
    for (const char* more : {"", " 7"}) {
      if (*more && (c.input.empty() || unsigned(c.input.back() - '0') > 9u)) continue;
      const std::string input = c.input + more;
      EXPECT_EXIT(
          {
            feed(input);
            c.wide ? io::read_i64() : io::read_i32();
          },
          testing::ExitedWithCode(1), c.message)
          << "input '" << input << "'";
    }
}

TEST(Reader, TokenEndsAtFirstNonDigit) {
  EXPECT_EXIT(
      {
        feed("12abc");
        if (io::read_i32() != 12) std::_Exit(3);
        io::read_i32();
      },
      testing::ExitedWithCode(1), "token 2 \\(byte 2\\): expected a signed 32-bit integer, found 'a'");
}

// The value of a token as formatted extraction reads it, from the C library.
long long reference(const std::string& token) { return std::strtoll(token.c_str(), nullptr, 10); }

// Every width from 1 to 19 digits: the prefixes of INT64_MAX (whose digits
// tell any two places apart) with and without a minus sign, and 1 after up to
// 18 leading zeros and a plus sign; then INT64_MIN, and both extremes padded
// with zeros past 19 digits.
std::vector<std::string> every_width() {
  std::vector<std::string> tokens;
  const std::string digits = "9223372036854775807";
  for (std::size_t w = 1; w <= digits.size(); ++w) {
    const std::string prefix = digits.substr(0, w);
    tokens.push_back(prefix);
    tokens.push_back(std::string(1, '-').append(prefix));
    tokens.push_back(std::string(1, '+').append(w - 1, '0').append(1, '1'));
  }
  tokens.push_back("-9223372036854775808");
  tokens.push_back("000000000000000000000000009223372036854775807");
  tokens.push_back("-00000000000000000000000009223372036854775808");
  return tokens;
}

// A number of each width stops at the first byte that is not a digit,
// including the bytes next to '0'..'9' and those whose low half looks like a
// digit, and that byte is left unread.
TEST(Reader, EveryWidthEndsAtItsFirstNonDigit) {
  const char stops[] = {' ', '\n', '/', ':', '\x00', '\xb0', '\xb9', '\xf9', '\xfa', '\xff', 'a'};
  for (const std::string& token : every_width())
    for (const char stop : stops) {
      std::string in = token + stop + "5 6";
      feed(in);
      ASSERT_EQ(io::read_i64(), reference(token)) << "token '" << token << "' before byte " << int(stop);
      ASSERT_EQ(io::peek(), static_cast<unsigned char>(stop)) << "token '" << token << "'";
      if (reference(token) >= INT32_MIN && reference(token) <= INT32_MAX) {
        feed(in);
        ASSERT_EQ(io::read_i32(), reference(token)) << "token '" << token << "' read as 32-bit";
      }
    }
}

// A number of each width read from every place around the end of the first
// buffer fill: wholly before it, ending on its last byte, cut by it at every
// digit, and wholly after it; then followed by one more token, or ending the
// input.
TEST(Reader, EveryWidthAcrossTheBufferEnd) {
  for (const std::string& token : every_width())
    for (std::size_t before = 0; before <= token.size() + 1; ++before)
      for (const bool last : {false, true}) {
        feed(std::string(io::in_cap - before, ' ') + token + (last ? "" : "\n7"));
        ASSERT_EQ(io::read_i64(), reference(token)) << "token '" << token << "' with " << before << " bytes in the first fill";
        if (!last) {
          ASSERT_EQ(io::read_i64(), 7) << "after '" << token << "' with " << before << " bytes in the first fill";
        }
        ASSERT_EQ(io::skip_space(), -1);
      }
}

// A short last fill leaves the previous fill's bytes after it in the buffer;
// a number ending the input must stop at the end of what was read.
TEST(Reader, LastShortFillStopsAtItsEnd) {
  std::string full;
  while (full.size() < io::in_cap) full += "99999999999 ";
  full.resize(io::in_cap - 1);
  full += '\n';
  const std::string digits = "1234567890123456789";
  for (std::size_t w = 1; w <= digits.size(); ++w) {
    feed(full + digits.substr(0, w));
    for (std::size_t i = 0; i < io::in_cap / 12; ++i) ASSERT_EQ(io::read_i64(), 99999999999LL);
    ASSERT_EQ(io::read_i64(), 999);  // cut off by the newline that ends the first fill
    ASSERT_EQ(io::read_i64(), std::stoll(digits.substr(0, w))) << w << " digits";
    ASSERT_EQ(io::skip_space(), -1);
  }
}

TEST(Reader, CharacterIsNextNonWhitespace) {
  feed(" \n+5 -\t7\n?x");
  EXPECT_EQ(io::read_char(), '+');
  EXPECT_EQ(io::read_i32(), 5);
  EXPECT_EQ(io::read_char(), '-');
  EXPECT_EQ(io::read_i32(), 7);
  EXPECT_EQ(io::read_char(), '?');
  EXPECT_EQ(io::read_char(), 'x');
  // The six reads above count as tokens 1 to 6, a lone sign included, so the failing one is token
  // 7.
  EXPECT_EXIT(io::read_char(), testing::ExitedWithCode(1), "token 7 .*expected a character, found end of input");
}

TEST(Reader, ManyTokensAcrossBufferRefills) {
  std::string in;
  // The values run from -1000000 to 2374692081, past the 32-bit range, hence read_i64 below.
  for (long long i = 0; i < 300000; ++i) in += std::to_string(i * 7919 - 1000000) + (i % 3 ? " " : "\n");
  feed(in);
  for (long long i = 0; i < 300000; ++i) ASSERT_EQ(io::read_i64(), i * 7919 - 1000000) << "token " << i;
  EXPECT_EQ(io::skip_space(), -1);
}

TEST(Reader, FailValueNamesTheLastToken) {
  EXPECT_EXIT(
      {
        feed("3 99");
        io::read_i32();
        io::read_i32();
        io::fail_value("a vertex in 1..3");
      },
      testing::ExitedWithCode(1), "^io_test: token 2 \\(byte 2\\): 99, expected a vertex in 1..3\n$");
}

TEST(Writer, AnswersSoFarPrecedeTheErrorExit) {
  FILE* f = std::tmpfile();
  pid_t child = fork();
  if (child == 0) {
    dup2(fileno(f), 1);
    for (int i = 0; i < 100000; ++i) io::put_line(i - 50000);
    io::put_line(4294967295u);
    io::put_char('x');
    io::put_str("yz\n", 3);
    feed("");
    io::read_i32();  // fails: flushes, then exits 1
    // Reached only if the read returns; status 5 would then show that no failure was raised.
    std::_Exit(5);
  }
  int ws = 0;
  waitpid(child, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 1);
  std::string expect;
  for (int i = 0; i < 100000; ++i) expect += std::to_string(i - 50000) + "\n";
  expect += "4294967295\nxyz\n";
  // Ten spare bytes let surplus output show up as a difference instead of being cut off.
  std::string got(expect.size() + 10, '\0');
  // Parent and child share one file offset, which the child's writes have left at the end.
  std::rewind(f);
  got.resize(std::fread(got.data(), 1, got.size(), f));
  std::fclose(f);
  EXPECT_EQ(got, expect);
}

// Numbers of every width from 1 to 20 characters (sign included), as lines and
// bare, in an order that lands each width at every distance from the end of
// the output buffer over many fills.
TEST(Writer, NumbersOfEveryWidthAcrossBufferFills) {
  FILE* f = std::tmpfile();
  pid_t child = fork();
  if (child == 0) {
    dup2(fileno(f), 1);
    std::uint64_t state = 1;
    for (int i = 0; i < 200000; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // The top five bits give 0..31, so widths 1 to 12 come up from two values each and 13 to 20
      // from one.
      const int width = int(state >> 59) % 20 + 1;
      // The widest value of that width: 9...9, or -9...9 for odd widths of at
      // least 2; 20 characters come from UINT64_MAX and INT64_MIN.
      if (width == 20) {
        if (state & 1) io::put_line(std::uint64_t(UINT64_MAX)); else io::put_int(std::int64_t(INT64_MIN));
      } else {
        std::int64_t v = 0;
        const bool neg = width % 2 == 1 && width > 1;
        // Width 3 gives -99 and width 4 gives 9999; at most 18 nines are formed, which fits in 64
        // bits.
        for (int d = 0; d < width - neg; ++d) v = v * 10 + 9;
        if (neg) v = -v;
        if (state >> 58 & 1) io::put_line(v); else io::put_int(v), io::put_char(' ');
      }
    }
    // _Exit runs no exit handlers or destructors, so what is still buffered must be written here.
    io::flush_out();
    std::_Exit(0);
  }
  int ws = 0;
  waitpid(child, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 0);
  std::string expect;
  // Replays the child's sequence from the same seed; the recurrence and the bits tested must stay
  // the same in both loops.
  std::uint64_t state = 1;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int width = int(state >> 59) % 20 + 1;
    if (width == 20) {
      expect += state & 1 ? "18446744073709551615\n" : "-9223372036854775808";
    } else {
      const bool neg = width % 2 == 1 && width > 1;
      if (neg) expect += '-';
      expect.append(std::size_t(width - neg), '9');
      expect += state >> 58 & 1 ? '\n' : ' ';
    }
  }
  // Guards the premise of the test: the output must fill the buffer many times over.
  ASSERT_GT(expect.size(), 20 * io::out_cap);
  std::string got(expect.size() + 10, '\0');
  std::rewind(f);
  got.resize(std::fread(got.data(), 1, got.size(), f));
  std::fclose(f);
  ASSERT_EQ(got.size(), expect.size());
  // A plain truth check keeps megabytes of text out of a failure message. The three-iterator
  // mismatch relies on the equal sizes asserted above.
  EXPECT_TRUE(got == expect) << "first difference at byte " << std::mismatch(got.begin(), got.end(), expect.begin()).first - got.begin();
}

}  // namespace
