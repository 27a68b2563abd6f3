/*
 * Runs the direct and the tracked power-array programs on fixed inputs and compares exit status,
 * standard output and standard error with literal text. An input is a count, the elements, a query
 * count and the queries: code 1 raises the elements to x, code 2 takes their x-th root, code 3
 * sums a range. Accepted inputs go through expect_outputs, which runs both programs on one Case;
 * rejected ones sit in a table of Bad and must end with status 1 and one exact error line. Inputs
 * that the two programs treat differently have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.hpp"

namespace {

// A row with three fields leaves tracked null and so demands the same output from both programs; a
// fourth field is needed only where they part.
struct Case {
  const char* name;
  std::string input;
  const char* direct;             // expected standard output of power_array_direct
  const char* tracked = nullptr;  // of power_array_tracked, when it differs
};

// EXPECT rather than ASSERT, so a mismatch in one program still leaves the other one run. The
// status message carries the standard error text, which shows why a program stopped.
void expect_outputs(const Case& c) {
  const char* tracked = c.tracked ? c.tracked : c.direct;
  // The list's element type is deduced from the first entry alone, so that one has to name
  // std::pair; the second pair of braces then converts to it.
  for (const auto& [program, expect] : {std::pair{"power_array_direct", c.direct}, {"power_array_tracked", tracked}}) {
    const auto r = harness::run(program, c.input);
    EXPECT_EQ(r.status, 0) << program << " on " << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << program << " on " << c.name;
    EXPECT_EQ(r.out, expect) << program << " on " << c.name;
  }
}

TEST(PowerArrayCases, WithinTheLimits) {
  // A power or root applies to the whole array or not at all, and a refused one prints nothing. In
  // the first row 2 4 8 sums to 14 and its squares 4 16 64 to 84; the square root brings back 2 4
  // 8, the cube root is refused because 2 has none, and positions 2 to 3 still give 4 + 8 = 12.
  const Case cases[] = {
      {"square, square root, refused cube root", "3\n2 4 8\n6\n3 1 3\n1 2\n3 1 3\n2 2\n2 3\n3 2 3\n", "14\n84\n12\n"},
      {"second square root refused, fourth power allowed", "3\n4 16 64\n7\n3 1 3\n2 2\n3 1 3\n2 2\n3 1 3\n1 4\n3 1 1\n",
       "84\n14\n14\n16\n"},
      {"power giving exactly 100000", "1\n10\n2\n1 5\n3 1 1\n", "100000\n"},
      {"power one step past the limit", "1\n10\n2\n1 6\n3 1 1\n", "10\n"},
      // 65536 = 2^16 has exponent 16, the largest an element can have; 10^5 shares none with it.
      {"an element of 100000 beside 65536", "2\n100000 65536\n1\n3 1 2\n", "165536\n"},
      {"2^16, then a refused square", "1\n2\n4\n1 16\n3 1 1\n1 2\n3 1 1\n", "65536\n65536\n"},
      {"ones under powers and roots of any x", "3\n1 1 1\n9\n1 5\n2 3\n1 17\n1 18\n2 18\n2 1\n2 0\n1 -3\n3 1 3\n",
       "3\n"},
      {"single element", "1\n77\n1\n3 1 1\n", "77\n"},
      {"no queries", "2\n5 6\n0\n", ""},
      {"a 2 without square root keeps the 1", "2\n1 2\n2\n2 2\n3 1 2\n", "3\n"},
      {"only the last element has no root", "4\n4 9 16 2\n3\n2 2\n3 1 4\n3 1 1\n", "31\n4\n"},
      {"exponents 1, 2, 3: square allowed, then cube refused", "3\n2 4 8\n4\n1 2\n3 1 3\n1 3\n3 1 3\n", "84\n84\n"},
      {"64: fourth root refused, cube root allowed", "1\n64\n4\n2 4\n3 1 1\n2 3\n3 1 1\n", "64\n4\n"},
      {"a 1 takes no part in the common exponent", "2\n1 4\n3\n2 2\n1 16\n3 1 2\n", "65537\n"},
      {"root 316 allows one square", "1\n316\n4\n1 2\n3 1 1\n1 2\n3 1 1\n", "99856\n99856\n"},
      {"root 317 allows none", "1\n317\n2\n1 2\n3 1 1\n", "317\n"},
      {"100000 as 10^5", "1\n100000\n5\n2 5\n3 1 1\n2 2\n1 5\n3 1 1\n", "10\n100000\n"},
      {"the maximum alone refuses", "2\n2 400\n2\n1 2\n3 1 2\n", "402\n"},
      {"x = 1 changes nothing", "3\n4 9 25\n3\n1 1\n2 1\n3 1 3\n", "38\n"},
      {"l = r and the whole range", "4\n2 3 5 7\n2\n3 3 3\n3 1 4\n", "5\n17\n"},
      // 4 and 16 are 2^2 and 4^2: common exponent 2 over the roots 2 and 4.
      {"x of 0, negative or huge is refused; then a square",
       "2\n4 16\n14\n1 0\n1 -1\n1 -9223372036854775808\n1 9223372036854775807\n1 4611686018427387906\n1 18\n"
       "2 0\n2 -2\n2 -9223372036854775808\n2 9223372036854775807\n2 18\n3 1 2\n1 2\n3 1 2\n",
       "20\n272\n"},
      // 16 = 2^4: 4 * (2^62 + 2) wraps around to 8 in 64 bits.
      {"a power whose product with the exponent overflows", "1\n16\n2\n1 4611686018427387906\n3 1 1\n", "16\n"},
  };
  for (const auto& c : cases) expect_outputs(c);
}

// 100100 is the largest count the direct program accepts. The full sum, 100100 * 100000 =
// 10010000000, does not fit in 32 bits, and after the fifth root (100000 = 10^5) the last position
// must hold 10.
TEST(PowerArrayCases, FullTable) {
  std::string input = "100100\n";
  for (int i = 0; i < 100100; ++i) input += "100000 ";
  input += "\n3\n3 1 100100\n2 5\n3 100100 100100\n";
  expect_outputs({"100100 elements of 100000", input, "10010000000\n10\n"});
}

// Outside the limits each program keeps its own defined behaviour.
TEST(PowerArrayCases, WhereTheProgramsDiffer) {
  // With prefix sums 2, 5, 10, 17, the tracked answer to 3 4 1 is 2 - 10 = -8. In the code 0 row
  // the tracked program takes 3 and 1 as the ends, writes 1 - 3 = -2, then reads two cube roots,
  // both refused; the direct one consumes just the 0 and goes on to 3 1 2 and 3 2 3. An unknown
  // code still uses up one of the counted queries, so the direct program can finish with status 0
  // while tokens remain unread.
  const Case cases[] = {
      // The direct program writes 0, the tracked one the prefix difference.
      {"reversed ranges", "4\n2 3 5 7\n3\n3 4 1\n3 3 2\n3 2 2\n", "0\n0\n3\n", "-8\n0\n3\n"},
      {"reversed ranges on ones", "3\n1 1 1\n2\n3 3 1\n3 2 1\n", "0\n0\n", "-1\n0\n"},
      // The direct program reads nothing after an unknown code; the tracked
      // one reads it as a sum query.
      {"code 0", "3\n1 2 3\n3\n0 3 1 2 3 2 3\n", "3\n5\n", "-2\n"},
      {"codes 4 and 9", "2\n5 6\n2\n4 1 2 9 2 2\n", "", "11\n6\n"},
      {"code -1", "2\n5 6\n2\n-1 1 1 3 1 2\n", "", "5\n11\n"},
      // On ones the tracked program reads a sum for every code above 2 and
      // one argument for every other code.
      {"unknown codes on ones", "3\n1 1 1\n3\n5 1 3 2 7 0 9\n", "", "3\n"},
  };
  for (const auto& c : cases) expect_outputs(c);
}

// One element more than the direct program allows. Ones stand at even i and fours at odd i, so the
// square root is accepted and the sum becomes 50051 + 2 * 50050 = 150151.
TEST(PowerArrayCases, TrackedTakesMoreThanTheDirectTable) {
  std::string input = "100101\n";
  for (int i = 0; i < 100101; ++i) input += i % 2 ? "4 " : "1 ";
  input += "\n2\n2 2\n3 1 100101\n";
  const auto t = harness::run("power_array_tracked", input);
  EXPECT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(t.out, "150151\n");  // 50051 ones, then 50050 twos
  // The count is rejected as token 1, so the direct program writes no answer even though the rest
  // of the input is well formed.
  const auto d = harness::run("power_array_direct", input);
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.out, "");
  EXPECT_EQ(d.err, "power_array_direct: token 1 (byte 0): 100101, expected an element count in 1..100100\n");
}

// In the messages tokens count from 1 and bytes from 0, with spaces and newlines included: in
// "3\n1 0 2\n0\n" the element 0 is token 3 at byte 4. Input that ends too early is reported as the
// next token, at the byte just past the end.
struct Bad {
  const char* name;
  std::string input;
  // Applies to the direct program as well, so answers it still holds in its buffer must be written
  // out before it exits with an error.
  const char* out;          // answers written before the error, by both programs
  const char* direct_err;   // the one line on standard error, after "<program>: "
  const char* tracked_err;  // nullptr when it is the direct program's
};

TEST(PowerArrayCases, BadInput) {
  // The expected errors differ only over the element count, for which the tracked program has no
  // upper bound; elements, query counts and positions share one wording.
  const Bad cases[] = {
      {"no elements", "0\n0\n", "", "token 1 (byte 0): 0, expected an element count in 1..100100",
       "token 1 (byte 0): 0, expected an element count of at least 1"},
      {"negative count", "-3\n1 2 3\n", "", "token 1 (byte 0): -3, expected an element count in 1..100100",
       "token 1 (byte 0): -3, expected an element count of at least 1"},
      {"element 0", "3\n1 0 2\n0\n", "", "token 3 (byte 4): 0, expected an element in 1..100000", nullptr},
      {"element 100001", "2\n100001 2\n0\n", "", "token 2 (byte 2): 100001, expected an element in 1..100000", nullptr},
      {"negative element", "2\n5 -5\n0\n", "", "token 3 (byte 4): -5, expected an element in 1..100000", nullptr},
      {"negative query count", "1\n5\n-1\n3 1 1\n", "", "token 3 (byte 4): -1, expected a query count of at least 0",
       nullptr},
      {"negative query count on ones", "2\n1 1\n-1\n", "", "token 4 (byte 6): -1, expected a query count of at least 0",
       nullptr},
      {"left end 0", "2\n3 4\n2\n3 1 2\n3 0 1\n", "7\n", "token 9 (byte 16): 0, expected a position in 1..2", nullptr},
      {"right end past n", "2\n3 4\n1\n3 1 3\n", "", "token 7 (byte 12): 3, expected a position in 1..2", nullptr},
      {"left end past n", "2\n3 4\n1\n3 5 1\n", "", "token 6 (byte 10): 5, expected a position in 1..2", nullptr},
      {"right end past n on ones", "2\n1 1\n2\n3 1 2\n3 1 3\n", "2\n",
       "token 10 (byte 18): 3, expected a position in 1..2", nullptr},
      {"missing argument", "2\n3 4\n3\n3 1 2\n1\n", "7\n",
       "token 9 (byte 16): expected a signed 64-bit integer, found end of input", nullptr},
      {"missing elements", "3\n1 2\n", "", "token 4 (byte 6): expected a signed 64-bit integer, found end of input",
       nullptr},
      {"missing queries", "2\n3 4\n2\n3 1 2\n", "7\n",
       "token 8 (byte 14): expected a signed 64-bit integer, found end of input", nullptr},
      {"non-numeric token", "2\n3 4\n1\n3 1 x\n", "", "token 7 (byte 12): expected a signed 64-bit integer, found 'x'",
       nullptr},
      {"beyond 64 bits", "1\n5\n1\n1 9223372036854775808\n", "",
       "token 5 (byte 8): expected a signed 64-bit integer, found a value out of range", nullptr},
      // A huge n must fail on the missing elements, not on memory.
      {"huge count, few elements", "1000000000000000000\n1 2\n", "",
       "token 1 (byte 0): 1000000000000000000, expected an element count in 1..100100",
       "token 4 (byte 24): expected a signed 64-bit integer, found end of input"},
  };
  for (const auto& c : cases) {
    for (const char* program : {"power_array_direct", "power_array_tracked"}) {
      // Compared as std::string because == on two const char* would compare addresses, not text.
      const bool tracked = std::string(program) == "power_array_tracked";
      const char* err = tracked && c.tracked_err ? c.tracked_err : c.direct_err;
      const auto r = harness::run(program, c.input);
      EXPECT_EQ(r.status, 1) << program << " on " << c.name;
      EXPECT_EQ(r.out, c.out) << program << " on " << c.name;
      // Matches the whole stream, program name and newline included, so a second diagnostic line
      // would fail the test too.
      EXPECT_EQ(r.err, std::string(program) + ": " + err + "\n") << program << " on " << c.name;
    }
  }
}

}  // namespace
