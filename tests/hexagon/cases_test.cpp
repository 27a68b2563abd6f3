// The hexagon programs on hand-made cases, one run per case and all in one
// run, and on input they refuse: a negative case count, a coordinate beyond
// their bound, a missing or non-numeric token. hexagon_box_sweep must answer
// as hexagon_box_scan on every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tools/gen/hexagon.hpp"

namespace {

const char* const programs[] = {"hexagon_box_scan", "hexagon_window_scan", "hexagon_box_sweep"};
const char* const window_scan = programs[1];

// x0 y0 x1 y1 ... x5 y5, as in the input.
gen::Hexagon hex(std::initializer_list<std::int64_t> v) {
  gen::Hexagon h;
  auto p = v.begin();
  for (int k = 0; k < 6; ++k) h.x[k] = *p++, h.y[k] = *p++;
  return h;
}

// Squared sides 10069 10000 10069 10069 10000 10069, long diagonals 40000
// 40276 40276, squared distances 10000 and 10069 from 500 500.
const gen::Hexagon example = hex({600, 500, 550, 587, 450, 587, 400, 500, 450, 413, 550, 413});

struct Case {
  std::string name;
  gen::Hexagon h;
  char box, window;  // expected answers
};

std::vector<Case> table() {
  std::vector<Case> t = {
      {"example", example, '1', '1'},
      {"mirrored in y", hex({600, 500, 550, 413, 450, 413, 400, 500, 450, 587, 550, 587}), '1', '1'},
      // Squared sides 30069 10000 30069 10069 10000 10069.
      {"second and third swapped", hex({600, 500, 450, 587, 550, 587, 400, 500, 450, 413, 550, 413}), '0', '0'},
      // Squared sides 12321 10600 11125 10000 10909 10309; centroid 506 490
      // at squared distances 10600 to 11236.
      {"side extremes 10000 and 12321", hex({450, 400, 561, 400, 611, 490, 556, 580, 456, 580, 403, 490}), '1', '1'},
      // The same with vertex 1 one higher: squared sides 12322 10421 ...
      {"side extremes 10000 and 12322", hex({450, 400, 561, 401, 611, 490, 556, 580, 456, 580, 403, 490}), '0', '0'},
      {"six equal points", hex({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}), '1', '1'},
      {"six equal points at 0 0", hex({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), '1', '1'},
      {"six equal points at 1000 1000", hex({1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}), '1', '1'},
      // The box runs from 1000 to 5000000 in x and up to 0 in y, so it holds the point.
      {"six equal points far out",
       hex({5000000, -5000000, 5000000, -5000000, 5000000, -5000000, 5000000, -5000000, 5000000, -5000000, 5000000,
            -5000000}),
       '1', '1'},
      {"two equal consecutive vertices", hex({600, 500, 600, 500, 450, 587, 400, 500, 450, 413, 550, 413}), '0', '0'},
      // Box only (0, 0) and (1, 0); the window reaches (0, 3) at 9 and 10.
      {"zig-zag", hex({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}), '0', '1'},
      {"moved right by 700", gen::moved(example, 700, 0), '1', '1'},
      // The box reaches back to x = 1000, where (1090, 500) is at 100 and 121;
      // the window finds (1100, 503) at 9 and 10.
      {"zig-zag right of 1000", hex({1100, 500, 1101, 500, 1100, 500, 1101, 500, 1100, 500, 1101, 500}), '1', '1'},
      // Likewise up to x = 0, with (-90, 500) at 100 and 121.
      {"zig-zag left of 0", hex({-101, 500, -100, 500, -101, 500, -100, 500, -101, 500, -100, 500}), '1', '1'},
      // Box only (500, 500) and (501, 500).
      {"zig-zag inside", hex({500, 500, 501, 500, 500, 500, 501, 500, 500, 500, 501, 500}), '0', '1'},
      {"centred at 200 700", gen::moved(example, -300, 200), '1', '1'},
      // Sums -448 and -328: the centroid is -74 -54 toward zero. The only
      // passing candidates near it are (-119, -5) and (-118, -5), on the top row
      // y = -54 + 49 of the window; outside the box, which ends at y = 0 but
      // starts at y = -57.
      {"negative centroid sums", hex({-80, -57, -68, -56, -80, -57, -69, -52, -80, -57, -71, -49}), '0', '1'},
      // Centroid 416 113. Within 50 of it only (366, 101) passes (squared
      // distances 2609 to 3209), one column beyond the 99 by 99 window.
      {"passing only 50 from the centroid", hex({417, 106, 419, 121, 417, 106, 416, 121, 417, 106, 413, 121}), '0', '0'},
      // Centroid 501 504. Within the window only (550, 500) and (550, 501)
      // pass, in its last column, 49 right of the centroid.
      {"passing only 49 from the centroid", hex({500, 500, 506, 524, 500, 500, 502, 477, 499, 500, 500, 524}), '0',
       '1'},
      // Sums 3011 and 3027: the centroid is 501 504, truncated. The nearest
      // passing column is x = 551, which a rounded centroid (502) would reach.
      {"centroid sum not a multiple of 6", hex({502, 500, 502, 526, 499, 500, 506, 475, 502, 500, 500, 526}), '0',
       '0'},
      // Every side and long diagonal 3694084 = 1922^2: above 3000000, so the
      // minimum stays at 3000000, and 3694084 * 10000 <= 3000000 * 12321.
      {"long zig-zag within the cap", hex({0, 0, 1922, 0, 0, 0, 1922, 0, 0, 0, 1922, 0}), '1', '1'},
      // 1923^2 = 3697929 is too long against the capped minimum.
      {"long zig-zag beyond the cap", hex({0, 0, 1923, 0, 0, 0, 1923, 0, 0, 0, 1923, 0}), '0', '0'},
      // Alternate circumradii 300 and 345: equal sides and long diagonals, no centre.
      {"alternating radii", hex({785, 593, 572, 837, 277, 701, 172, 393, 438, 207, 756, 269}), '0', '0'},
      // One column x = 0, rows 0..1922: only rows near 961 are within the
      // ratio of both ends, the first ones beyond it against the far end.
      {"long vertical zig-zag", hex({0, 0, 0, 1922, 0, 0, 0, 1922, 0, 0, 0, 1922}), '1', '1'},
      // Squared sides 100, 106, 106 and long diagonals 0; (5, 3) is at 34, 34
      // and 36 from the three corners.
      {"equilateral triangle twice", hex({0, 0, 10, 0, 5, 9, 0, 0, 10, 0, 5, 9}), '1', '1'},
      {"moved by a million", gen::moved(example, 1000000, 1000000), '1', '1'},
      {"moved left by a million", gen::moved(example, -1000000, 0), '1', '1'},
      {"touching the coordinate limit", gen::moved(example, 10000000 - 600, -10000000 - 413), '1', '1'},
  };
  for (int s = 1; s < 6; ++s) t.push_back({"listed from vertex " + std::to_string(s), gen::relist(example, s, false), '1', '1'});
  for (int s = 0; s < 6; ++s) t.push_back({"reversed from vertex " + std::to_string(s), gen::relist(example, s, true), '1', '1'});
  return t;
}

TEST(HexagonCases, EachCaseAlone) {
  for (const auto& c : table())
    for (const char* p : programs) {
      const auto r = harness::run(p, "1\n" + gen::render_case(c.h));
      EXPECT_EQ(r.status, 0) << p << ", " << c.name << ": " << r.err;
      EXPECT_EQ(r.out, std::string(1, p == window_scan ? c.window : c.box) + "\n") << p << ", " << c.name;
    }
}

TEST(HexagonCases, AllCasesInOneRunInOrder) {
  std::vector<gen::Hexagon> cases;
  std::string box, window;
  for (const auto& c : table()) cases.push_back(c.h), box += c.box, window += c.window;
  const std::string input = gen::render(cases);
  for (const char* p : programs) EXPECT_EQ(harness::run(p, input).out, (p == window_scan ? window : box) + "\n") << p;
}

TEST(HexagonCases, LineBreaksCarryNoMeaning) {
  // Three cases on one line, then one token per line with tabs and spaces.
  std::string one_line = "3 " + gen::render_case(example) + gen::render_case(example) + "0 0 1 0 0 0 1 0 0 0 1 0";
  for (char& ch : one_line)
    if (ch == '\n') ch = ' ';
  std::string spread;
  for (char ch : one_line) spread += ch == ' ' ? std::string("\n\t ") : std::string(1, ch);
  for (const std::string& input : {one_line, spread})
    for (const char* p : programs)
      EXPECT_EQ(harness::run(p, input).out, p == window_scan ? "111\n" : "110\n") << p << " on '" << input << "'";
}

TEST(HexagonCases, NoCasesGiveALoneNewline) {
  for (const char* p : programs) {
    const auto r = harness::run(p, "0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\n") << p;
  }
}

struct Bad {
  std::string name, input;
  int token;         // the token the error line names
  std::string tail;  // the error line after "(byte B): "
};

TEST(HexagonCases, BadInputFailsWithOneLineAndNoAnswers) {
  const std::string good = gen::render_case(example);
  const std::string i64 = "expected a signed 64-bit integer";
  const std::string coord = "expected a coordinate of magnitude at most 10000000";
  const Bad bad[] = {
      {"negative count", "-1\n", 1, "-1, expected a case count of at least 0"},
      {"missing coordinate", "1\n600 500 550", 5, i64 + ", found end of input"},
      {"non-numeric coordinate", "1\n600 500 abc", 4, i64 + ", found 'a'"},
      {"second case cut short", std::string("2\n").append(good).append("600 500"), 16, i64 + ", found end of input"},
      {"count beyond the input", std::string("1000000000000000000\n").append(good), 14, i64 + ", found end of input"},
      {"coordinate above the limit", "1\n10000001 0 0 0 0 0 0 0 0 0 0 0", 2, "10000001, " + coord},
      {"coordinate below the limit", "1\n0 0 0 0 0 0 0 0 0 0 0 -10000001", 13, "-10000001, " + coord},
      {"coordinate beyond 64 bits", "1\n0 99999999999999999999", 3, i64 + ", found a value out of range"},
      {"coordinate whose square overflows", "1\n3037000500 0 0 0 0 0 0 0 0 0 0 0", 2, "3037000500, " + coord},
  };
  for (const auto& b : bad)
    for (const char* p : programs) {
      const auto r = harness::run(p, b.input);
      EXPECT_EQ(r.status, 1) << p << ", " << b.name;
      EXPECT_EQ(r.out, "") << p << ", " << b.name;
      const std::string head = std::string(p).append(": token ").append(std::to_string(b.token)).append(" (byte ");
      const std::string end = std::string("): ").append(b.tail).append("\n");
      const bool one_line = r.err.find('\n') == r.err.size() - 1;
      EXPECT_TRUE(one_line && r.err.starts_with(head) && r.err.ends_with(end) &&
                  r.err.find_first_not_of("0123456789", head.size()) == r.err.size() - end.size())
          << p << ", " << b.name << ": " << r.err;
    }
}

TEST(HexagonCases, CoordinatesAtTheLimitAreAccepted) {
  // Side test only: every length is far above the cap, so all answer 0
  // without any search, and no product overflows.
  const std::string input = "1\n10000000 10000000 -10000000 -10000000 10000000 -10000000 -10000000 10000000 0 0 10000000 0\n";
  for (const char* p : programs) {
    const auto r = harness::run(p, input);
    EXPECT_EQ(r.status, 0) << p << ": " << r.err;
    EXPECT_EQ(r.out, "0\n") << p;
  }
}

}  // namespace
