// The validators as users run them: one input on standard input, one or two
// lines on standard output, exit status 0 inside, 1 outside, 2 malformed.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/common.hpp"

namespace {

// Two table-driven suites and two plain tests pin down the verdicts on inputs inside, at and
// beyond the programs' limits. The first table goes through tools_test::tool and compares the full
// output text, so a change of wording in a message has to be made here as well. The second table
// calls tk::classify directly and checks the per-program fields of the verdict, which the printed
// text shows only indirectly. In both, a row flows from the table through ValuesIn into a
// parameterised test, and a generator turns its task and name into the test's name. The last tests
// cover the example inputs and the command line.
struct Case {
  // Passed to the tool as its only argument and also used as the prefix of the test's name.
  const char* task;
  // Must stay distinct within a task even after every character other than a letter or digit has
  // become an underscore, because googletest refuses duplicate parameter names.
  const char* name;
  std::string input;
  int status;
  // Compared as a whole, so it includes the final newline and, where there is one, the "then:" or
  // "note:" line.
  std::string out;
};

// A power-array input of n elements 1 and no queries.
std::string ones(int n) {
  // ones(3) gives "3\n1 1 1 \n0\n": the count, the elements each followed by a space, then a query
  // count of 0. Only n varies, so a row built from it tests the size limit and nothing else.
  std::string s = std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) s += "1 ";
  return s + "\n0\n";
}

const Case cases[] = {
    // Degree peeling.
    {"peeling", "self-loops are inside", "1\n2 2\n1 2\n2 2\n", 0, "inside: all four programs must print the same bytes\n"},
    {"peeling", "no test case", "0\n", 0, "inside: all four programs must print the same bytes\n"},
    {"peeling", "repeated edge", "1\n3 3\n1 2\n2 1\n2 3\n", 1,
     "outside: test case 1 gives the edge 1-2 again as edge 2 (2-1): peel_waves_set holds a repeated edge once and "
     "lowers the other end's degree by 1, so it may differ from peel_waves_multiset, peel_waves_scan and "
     "peel_waves_bucket, which still agree (answer 1 only)\n"},
    {"peeling", "endpoint outside 1..n", "2\n1 0\n3 1\n1 4\n", 1,
     "outside: edge 1 of test case 2 names vertex 4, outside 1..3: all four programs reject it with the bad-input "
     "error after the answer of test case 1\n"},
    {"peeling", "n at the scan table's bound", "1\n200200 0\n", 0, "inside: all four programs must print the same bytes\n"},
    {"peeling", "n above the scan table", "1\n200201 0\n", 1,
     "outside: test case 1 has n = 200201, above the 200200 entries of peel_waves_scan's table: peel_waves_scan "
     "rejects it with the bad-input error; peel_waves_set, peel_waves_multiset and peel_waves_bucket still agree\n"},
    {"peeling", "negative n", "2\n2 0\n-1 0\n", 1,
     "outside: test case 2 has n = -1: peel_waves_set, peel_waves_multiset and peel_waves_bucket reject it with the bad-input error after "
     "the answer of test case 1; peel_waves_scan reads no vertex there and answers 0\n"},
    {"peeling", "m beyond 32 bits", "1\n0 -5000000000\n", 1,
     "outside: test case 1 has m = -5000000000, beyond signed 32 bits: peel_waves_scan rejects it with the bad-input "
     "error; peel_waves_set, peel_waves_multiset and peel_waves_bucket still agree\n"},
    // The reader's widest negative: the signed 64-bit minimum is a number, not a malformed token.
    {"peeling", "t at the signed 64-bit minimum", "-9223372036854775808\n", 1,
     "outside: t = -9223372036854775808 is beyond signed 32 bits: peel_waves_scan rejects it with the bad-input "
     "error; peel_waves_set, peel_waves_multiset and peel_waves_bucket still agree\n"},
    {"peeling", "a second point on line two", "2\n3 3\n1 2\n2 1\n2 3\n200201 0\n", 1,
     "outside: test case 1 gives the edge 1-2 again as edge 2 (2-1): peel_waves_set holds a repeated edge once and "
     "lowers the other end's degree by 1, so it may differ from peel_waves_multiset, peel_waves_scan and "
     "peel_waves_bucket, which still agree (answer 1 only)\n"
     "then: test case 2 has n = 200201, above the 200200 entries of peel_waves_scan's table: peel_waves_scan rejects "
     "it with the bad-input error after the answer of test case 1; peel_waves_set, peel_waves_multiset and peel_waves_bucket still agree\n"},
    {"peeling", "above the ordered programs' bound", "1\n100000001 0\n", 1,
     "outside: test case 1 has n = 100000001, above the 100000000 vertices that peel_waves_set and peel_waves_multiset "
     "accept: peel_waves_set and peel_waves_multiset reject it with the bad-input error\n"
     "then: test case 1 has n = 100000001, above the 200200 entries of peel_waves_scan's table: peel_waves_scan "
     "rejects it with the bad-input error; peel_waves_bucket goes on where memory allows (it may reject it for "
     "memory)\n"},
    {"peeling", "not an integer", "1\n3 2\n1 2\n2 x\n", 2,
     "malformed: token 7 at byte 12 ('x'): expected the second endpoint of edge 2 of test case 1, an integer\n"},
    {"peeling", "missing test case", "2\n2 1\n1 2\n", 2, "malformed: the input ends before token 6: expected n of test case 2\n"},
    {"peeling", "trailing token", "1\n2 1 1 2 7\n", 2, "malformed: token 6 at byte 10 ('7'): nothing may follow the last test case\n"},
    {"peeling", "beyond 64 bits", "1\n99999999999999999999 0\n", 2,
     "malformed: token 2 at byte 2 ('99999999999999999999'): n of test case 1 is beyond signed 64 bits\n"},

    // Tree tour.
    {"tree_tour", "one vertex, then a leaf", "1\n1\n+ 1\n", 0, "inside: all four programs must print the same bytes\n"},
    {"tree_tour", "inner deletion", "3\n1 2\n2 3\n1\n- 2\n", 1,
     "outside: query 1 deletes vertex 2, which has 2 neighbours: tree_tour_offline removes only one edge here and may "
     "differ from here on; tree_tour_timeline must reject it with the bad-input error before any answer; "
     "tree_tour_rebuild and tree_tour_incremental still agree\n"},
    {"tree_tour", "attaching to a deleted vertex", "3\n1 2\n2 3\n2\n- 3\n+ 3\n", 1,
     "outside: query 2 attaches vertex 4 to vertex 3, which is deleted: tree_tour_offline joins the new vertex through "
     "the deleted vertex's former edges and may differ from here on; tree_tour_timeline must reject it with the "
     "bad-input error after the answer of query 1; tree_tour_rebuild and tree_tour_incremental still agree\n"},
    {"tree_tour", "repeated deletion, glued operations", "3\n1 2\n2 3\n2\n-3\n-3\n", 1,
     "outside: query 2 deletes vertex 3 again: tree_tour_offline counts every deletion in its alive counter and may "
     "differ from here on; tree_tour_timeline must reject it with the bad-input error after the answer of query 1; "
     "tree_tour_rebuild and tree_tour_incremental still agree\n"},
    {"tree_tour", "a single vertex left, then a query", "2\n1 2\n2\n- 1\n+ 2\n", 1,
     "outside: query 1 deletes vertex 1 and leaves vertex 2 alone: all programs answer 0 there, but "
     "tree_tour_offline measures no diameter then, so from query 2 on it may differ from tree_tour_rebuild, "
     "tree_tour_incremental and tree_tour_timeline, which still agree\n"},
    {"tree_tour", "a single vertex left, then deleted", "2\n1 2\n4\n- 1\n+ 2\n- 3\n- 2\n", 1,
     "outside: query 1 deletes vertex 1 and leaves vertex 2 alone: all programs answer 0 there, but "
     "tree_tour_offline measures no diameter then, so from query 2 on it may differ from tree_tour_rebuild, "
     "tree_tour_incremental and tree_tour_timeline, which still agree\n"
     "then: query 4 deletes vertex 2, the last vertex alive: tree_tour_timeline must reject it with the bad-input "
     "error after the answers of queries 1 to 3; tree_tour_rebuild and tree_tour_incremental still agree\n"},
    {"tree_tour", "the last vertex deleted", "1\n1\n- 1\n", 1,
     "outside: query 1 deletes vertex 1, the last vertex alive: tree_tour_offline counts its alive vertices down to 0 "
     "and may differ from here on; tree_tour_timeline must reject it with the bad-input error before any answer; "
     "tree_tour_rebuild and tree_tour_incremental still agree\n"},
    {"tree_tour", "cycle", "3\n1 2\n2 1\n1\n+ 1\n", 1,
     "outside: edge 2 (2-1) closes a cycle, so the edge list is not a tree: all four programs reject it with the "
     "bad-input error before the first query\n"},
    {"tree_tour", "vertex not created yet", "2\n1 2\n2\n+ 1\n- 5\n", 1,
     "outside: query 2 names vertex 5, but only vertices 1 to 3 exist: all four programs reject it with the "
     "bad-input error (tree_tour_rebuild, tree_tour_incremental and tree_tour_timeline after the answer of query 1)\n"},
    {"tree_tour", "number glued to garbage", "2\n1 2\n1\n+1x\n", 2,
     "malformed: token 6 at byte 9 ('1x'): expected the vertex of query 1, an integer\n"},
    {"tree_tour", "beyond 32 bits", "2\n1 2\n1\n+ 3000000000\n", 2,
     "malformed: token 6 at byte 10 ('3000000000'): the vertex of query 1 is beyond signed 32 bits\n"},

    // Power array.
    {"power_array", "x = 0 is refused by both", "2\n1 2\n1\n2 0\n", 0,
     "inside: both programs must print the same bytes\n"
     "note: query 1 has x = 0, outside the task's limits: both programs refuse it and still agree\n"},
    {"power_array", "reversed range", "4\n2 3 5 7\n1\n3 4 1\n", 1,
     "outside: query 1 sums the reversed range 4..1: power_array_direct writes 0 and power_array_tracked the prefix "
     "difference, so answer 1 may differ; the other answers must still agree\n"},
    {"power_array", "empty range just past its start", "2\n5 7\n1\n3 2 1\n", 0,
     "inside: both programs must print the same bytes\n"
     "note: query 1 sums the empty range 2..1: both programs write 0\n"},
    {"power_array", "n at the direct program's bound", ones(100100), 0, "inside: both programs must print the same bytes\n"},
    {"power_array", "n above the direct program's bound", ones(100101), 1,
     "outside: n = 100101 is above the 100100 entries of power_array_direct's tables: power_array_direct rejects it "
     "with the bad-input error, power_array_tracked goes on\n"},
    {"power_array", "unknown type code", "1\n5\n1\n9\n", 1,
     "outside: query 1 has the type code 9: power_array_direct reads nothing more for it and power_array_tracked reads "
     "two more numbers as a sum range, so from here on the two read different queries and may differ\n"
     "then: power_array_tracked, reading on, runs out of input in a sum query and rejects the input with the bad-input "
     "error\n"},
    {"power_array", "element 0", "1\n0\n0\n", 1,
     "outside: element 1 is 0, outside 1..100000: both programs reject it with the bad-input error\n"},
    {"power_array", "range past n", "2\n1 2\n1\n3 1 3\n", 1,
     "outside: query 1 sums the range 1..3, outside 1..2: both programs reject it with the bad-input error\n"},
    {"power_array", "negative q", "2\n1 2\n-1\n", 1, "outside: q = -1 is negative: both programs reject it with the bad-input error\n"},
    {"power_array", "not an integer", "1\n5\n1\n3 1 1.5\n", 2, "malformed: token 6 at byte 10 ('1.5'): expected r of query 1, an integer\n"},

    // Hexagon.
    {"hexagon", "the regular example", "1\n600 500 550 587 450 587 400 500 450 413 550 413\n", 0,
     "inside: all three programs must print the same bytes\n"},
    {"hexagon", "zig-zag", "1\n0 0 1 0 0 0 1 0 0 0 1 0\n", 1,
     "outside: case 1 (0 0, 1 0, 0 0, 1 0, 0 0, 1 0): hexagon_box_scan answers 0 and hexagon_window_scan 1: its passing "
     "centres, such as (0, 3), lie only outside the box x 0..1, y 0..0 that hexagon_box_scan searches\n"},
    {"hexagon", "below 0, centres far off", "1\n96 -677 81 -657 58 -664 49 -686 64 -704 89 -700\n", 1,
     "outside: case 1 (96 -677, 81 -657, 58 -664, 49 -686, 64 -704, 89 -700): hexagon_box_scan answers 1 and "
     "hexagon_window_scan 0: its passing centres, such as (49, -239), lie only outside the 99 by 99 window x 23..121, "
     "y -730..-632 around the centroid that hexagon_window_scan searches\n"},
    {"hexagon", "negative t", "-2\n", 1, "outside: t = -2 is negative: all three programs reject it with the bad-input error\n"},
    {"hexagon", "coordinate beyond 10^7", "2\n600 500 550 587 450 587 400 500 450 413 550 413\n20000000 0 0 0 0 0 0 0 0 0 0 0\n",
     1,
     "outside: case 2 has the coordinate 20000000, beyond the 10000000 in magnitude that the programs accept: all "
     "three programs reject it with the bad-input error before writing anything\n"},
    {"hexagon", "trailing token", "1\n600 500 550 587 450 587 400 500 450 413 550 413 7\n", 2,
     "malformed: token 14 at byte 50 ('7'): nothing may follow the last case\n"},
    {"hexagon", "empty input", "", 2, "malformed: the input ends before token 1: expected the case count t\n"},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Without it a failing row would be shown as a dump of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.task << ": " << c.name; }

// Empty on purpose: it only carries the parameter type, and no state passes from one row to the
// next.
class Validate : public testing::TestWithParam<Case> {};

TEST_P(Validate, MessageAndStatus) {
  const Case& c = GetParam();
  // The input is handed over as text here, while AcceptsEveryExample gives the tool a file path as
  // a second argument instead.
  const harness::Result r = tools_test::tool("validate", {c.task}, c.input);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.status, c.status);
  // Standard error must stay empty even for malformed input, since that verdict too belongs on
  // standard output.
  EXPECT_EQ(r.err, "");
}

// The task is part of the name because some row names occur under two tasks: "trailing token" is
// used by both peeling and hexagon, and "not an integer" by both peeling and power_array.
INSTANTIATE_TEST_SUITE_P(Table, Validate, testing::ValuesIn(cases), [](const auto& p) {
  std::string n = std::string(p.param.task) + "_" + p.param.name;
  // googletest allows only letters, digits and underscores here, so "n at the scan table's bound"
  // becomes peeling_n_at_the_scan_table_s_bound. The cast to unsigned char matters because isalnum
  // is undefined for negative values other than EOF.
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// --strict: the package's layout, bounds and rules on top of the verdict,
// each failure one line naming where it is, status 1; malformed stays 2.
const std::string layout = "; the package's inputs are laid out as its writer lays them out (single spaces, a line "
                           "feed at the end of every line, nothing more)\n";
const std::string regular = "600 500 550 587 450 587 400 500 450 413 550 413\n";

const Case strict_cases[] = {
    {"peeling", "kept", "1\n3 2\n1 2\n2 3\n", 0,
     "inside: all four programs must print the same bytes; the input keeps to the package's layout and bounds\n"},
    {"peeling", "a plus sign", "1\n+3 2\n1 2\n2 3\n", 1,
     "strict: byte 2 (line 2, column 1): a '+' sign (a number has no sign but a '-' of its own)" + layout},
    {"peeling", "a leading zero", "1\n3 2\n1 02\n2 3\n", 1, "strict: byte 8 (line 3, column 3): a leading zero" + layout},
    {"peeling", "CRLF", "1\r\n3 2\r\n1 2\r\n2 3\r\n", 1,
     "strict: byte 1 (line 1, column 2): a carriage return (lines end with a line feed alone)" + layout},
    {"peeling", "no final newline", "1\n3 2\n1 2\n2 3", 1,
     "strict: byte 13 (line 4, column 4): the last line has no line feed at its end" + layout},
    {"peeling", "two spaces", "1\n3  2\n1 2\n2 3\n", 1,
     "strict: byte 4 (line 2, column 3): a space too many (the layout has '2' here)" + layout},
    {"peeling", "a blank line at the end", "1\n3 2\n1 2\n2 3\n\n", 1,
     "strict: byte 14 (line 5, column 1): a line feed after the last line" + layout},
    {"peeling", "an edge list on one line", "1\n3 2\n1 2 2 3\n", 1,
     "strict: byte 9 (line 3, column 4): a space where the layout has a line feed" + layout},
    {"peeling", "t = 0", "0\n", 1, "strict: t = 0 at byte 0 (line 1, column 1) is outside the package's bounds 1..10000\n"},
    {"peeling", "m = -1", "1\n3 -1\n", 1,
     "strict: m of test case 1 = -1 at byte 4 (line 2, column 3) is outside the package's bounds 0..400000\n"},
    {"peeling", "n past the bound", "2\n1 0\n200001 0\n", 1,
     "strict: n of test case 2 = 200001 at byte 6 (line 3, column 1) is outside the package's bounds 1..200000\n"},
    {"peeling", "the vertices' sum past the bound", "2\n100000 0\n100001 0\n", 1,
     "strict: the vertices of test cases 1 to 2 add up to 200001 at byte 11 (line 3, column 1), above the package's "
     "bound 200000\n"},
    {"peeling", "a repeated edge: the verdict's line", "1\n3 3\n1 2\n2 1\n2 3\n", 1,
     "outside: test case 1 gives the edge 1-2 again as edge 2 (2-1): peel_waves_set holds a repeated edge once and "
     "lowers the other end's degree by 1, so it may differ from peel_waves_multiset, peel_waves_scan and "
     "peel_waves_bucket, which still agree (answer 1 only)\n"},
    {"peeling", "malformed stays malformed", "1\n3 2\n1 2\n", 2,
     "malformed: the input ends before token 6: expected the first endpoint of edge 2 of test case 1\n"},
    {"tree_tour", "kept", "3\n1 2\n2 3\n2\n+ 3\n- 1\n", 0,
     "inside: all four programs must print the same bytes; the input keeps to the package's layout and bounds\n"},
    {"tree_tour", "a glued operation", "3\n1 2\n2 3\n1\n+3\n", 1,
     "strict: byte 13 (line 5, column 2): '3' where the layout has a space" + layout},
    {"tree_tour", "another operation", "3\n1 2\n2 3\n1\n* 3\n", 1,
     "strict: the operation of query 1 at byte 12 (line 5, column 1) is '*'; the package's operations are '+' and '-'\n"},
    {"tree_tour", "one vertex left", "2\n1 2\n1\n- 1\n", 1,
     "strict: query 1 at byte 8 (line 4, column 1) leaves 1 vertex; the package keeps at least two after every "
     "deletion\n"},
    {"tree_tour", "q = 0", "1\n0\n", 1, "strict: q = 0 at byte 2 (line 2, column 1) is outside the package's bounds 1..200000\n"},
    {"power_array", "kept", "3\n4 9 16\n2\n2 2\n3 1 3\n", 0,
     "inside: both programs must print the same bytes; the input keeps to the package's layout and bounds\n"},
    {"power_array", "an element past the bound", "3\n4 100001 16\n1\n3 1 3\n", 1,
     "strict: element 2 = 100001 at byte 4 (line 2, column 3) is outside the package's bounds 1..100000\n"},
    {"power_array", "a root of degree 1", "3\n4 9 16\n1\n2 1\n", 0,
     "inside: both programs must print the same bytes; the input keeps to the package's layout and bounds\n"},
    {"power_array", "a power past the largest x", "3\n4 9 16\n1\n1 1000000001\n", 1,
     "strict: x of query 1 = 1000000001 at byte 13 (line 4, column 3) is outside the package's bounds 1..1000000000\n"},
    {"power_array", "an empty range", "3\n4 9 16\n1\n3 2 1\n", 1,
     "strict: query 1 at byte 11 (line 4, column 1) sums the range 2..1; the package's ranges have l <= r\n"},
    {"power_array", "an unknown code", "3\n4 9 16\n1\n4\n", 1,
     "strict: query 1 at byte 11 (line 4, column 1) has the type code 4; the package's codes are 1, 2 and 3\n"},
    {"hexagon", "kept", "1\n" + regular, 0,
     "inside: all three programs must print the same bytes; the input keeps to the package's layout and bounds\n"},
    {"hexagon", "a coordinate past the bound", "2\n" + regular + "600 500 550 587 450 587 400 500 450 413 550 1413\n", 1,
     "strict: y5 of case 2 = 1413 at byte 94 (line 3, column 45) is outside the package's bounds 0..1000\n"},
    {"hexagon", "the searches differ: the verdict's line", "1\n0 0 1 0 0 0 1 0 0 0 1 0\n", 1,
     "outside: case 1 (0 0, 1 0, 0 0, 1 0, 0 0, 1 0): hexagon_box_scan answers 0 and hexagon_window_scan 1: its passing "
     "centres, such as (0, 3), lie only outside the box x 0..1, y 0..0 that hexagon_box_scan searches\n"},
};

class Strict : public testing::TestWithParam<Case> {};

TEST_P(Strict, MessageAndStatus) {
  const Case& c = GetParam();
  const harness::Result r = tools_test::tool("validate", {c.task, "--strict"}, c.input);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, Strict, testing::ValuesIn(strict_cases), [](const auto& p) {
  std::string n = std::string(p.param.task) + "_" + p.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// The companions' rules, read from the verdict itself: whether each must run
// or refuse, after how many answers, and whom it must agree with.
struct Companion {
  const char* name;
  const char* task;
  std::string input;
  int exit;           // tk::Exit of the companion
  long long rows;     // its max_rows when it refuses, else -1
  // Counted from 0, so 1 means the answer of the second query; -1 skips the comparison. In a row
  // that refuses, it must lie below `rows`, as there is no later answer to compare.
  long long row;      // an answer row where it must agree with `peer`
  // Looked up only when `row` is 0 or more, so rows with -1 leave it empty.
  const char* peer;
};

// Builds a path 1-2-...-n with one query that attaches a leaf to vertex 1; long_path(3) gives
// "3\n1 2\n2 3\n1\n+ 1\n". Called with 1000006, it exceeds the 1000005 vertices of
// tree_tour_offline's tables before any query is read.
std::string long_path(long long n) {
  std::string s = std::to_string(n) + "\n";
  for (long long v = 1; v < n; ++v) s += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  return s + "1\n+ 1\n";
}

// Take "one vertex left, then deleted": query 1 leaves vertex 2 alone, query 2 creates vertex 3,
// query 3 deletes it and query 4 would delete the last vertex. The companion therefore refuses
// after 3 answers, and row 2, the last of them, must still match its peer.
const Companion companions[] = {
    {"a repeated edge: with multiset, not set", "peeling", "1\n3 3\n1 2\n2 1\n2 3\n", tk::must_run, -1, 0,
     "peel_waves_multiset"},
    {"self-loops: with scan", "peeling", "1\n2 2\n1 2\n2 2\n", tk::must_run, -1, 0, "peel_waves_scan"},
    {"above scan's table: runs on", "peeling", "2\n1 0\n200201 0\n", tk::must_run, -1, 0, "peel_waves_set"},
    {"above the ordered bound: memory only", "peeling", "1\n100000001 0\n", tk::may_reject, 0, -1, ""},
    {"negative n: refuses with the ordered ones", "peeling", "2\n1 0\n-1 0\n", tk::must_reject, 1, 0, "peel_waves_set"},
    {"attaching to a deleted vertex", "tree_tour", "3\n1 2\n2 3\n2\n- 3\n+ 3\n", tk::must_reject, 1, 0,
     "tree_tour_rebuild"},
    {"deleting an inner vertex", "tree_tour", "3\n1 2\n2 3\n1\n- 2\n", tk::must_reject, 0, -1, ""},
    {"deleting a deleted vertex", "tree_tour", "3\n1 2\n2 3\n2\n-3\n-3\n", tk::must_reject, 1, 0, "tree_tour_incremental"},
    {"deleting the last vertex", "tree_tour", "1\n1\n- 1\n", tk::must_reject, 0, -1, ""},
    {"one vertex left, then more", "tree_tour", "2\n1 2\n2\n- 1\n+ 2\n", tk::must_run, -1, 1, "tree_tour_rebuild"},
    {"one vertex left, then deleted", "tree_tour", "2\n1 2\n4\n- 1\n+ 2\n- 3\n- 2\n", tk::must_reject, 3, 2,
     "tree_tour_incremental"},
    {"beyond offline's tables", "tree_tour", long_path(1000006), tk::must_run, -1, 0, "tree_tour_rebuild"},
};

void PrintTo(const Companion& c, std::ostream* os) { *os << c.task << ": " << c.name; }

// A fixture of its own because TestWithParam is tied to one parameter type.
class Companions : public testing::TestWithParam<Companion> {};

// No program under test is started here: only the classification is checked, so even the row with
// a million vertices costs just the reading of its input.
TEST_P(Companions, VerdictRules) {
  const Companion& c = GetParam();
  const tk::Task& task = *tk::find_task(c.task);
  // The position found in the roster also indexes the verdict's exit and max_rows, the groups and
  // task.programs, so all of these must keep the same order.
  int me = -1;  // the task's companion, as the registry marks it
  for (std::size_t p = 0; p < task.roster.size(); ++p)
    if (task.roster[p].companion) me = int(p);
  // ASSERT rather than EXPECT, because the test must stop here: -1 cast to std::size_t would index
  // far past the end of the vectors below.
  ASSERT_GE(me, 0) << c.task << " has no companion";
  const tk::Verdict v = tk::classify(task, c.input);
  EXPECT_EQ(v.exit[std::size_t(me)], c.exit) << tk::verdict_text(v);
  // may_reject passes this test as well as must_reject, so "memory only" has its 0 compared. For
  // must_run the -1 in the table is a filler and is not compared.
  if (c.exit != tk::must_run) {
    EXPECT_EQ(v.max_rows[std::size_t(me)], c.rows) << tk::verdict_text(v);
  }
  if (c.row >= 0) {
    const tk::Groups& g = tk::groups_at(v, c.row);
    // Needed before the comparison that follows: if both programs had the same negative number,
    // they would compare equal although no agreement is claimed.
    EXPECT_GE(g[std::size_t(me)], 0);
    // Two programs that must print the same answer at this row carry the same group number, so
    // agreement is tested by comparing numbers, not outputs.
    EXPECT_EQ(g[std::size_t(me)], g[std::size_t(tk::program_index(task, c.peer))]) << tk::verdict_text(v);
  }
  // The text names the companion wherever it is not simply one of "all".
  if (v.status == tk::outside && c.exit != tk::must_run) {
    EXPECT_NE(tk::verdict_text(v).find(task.programs[std::size_t(me)]), std::string::npos) << tk::verdict_text(v);
  }
}

// The same naming scheme as for the first table; the names here contain colons and commas, which
// also become underscores.
INSTANTIATE_TEST_SUITE_P(Table, Companions, testing::ValuesIn(companions), [](const auto& row) {
  std::string n = std::string(row.param.task) + "_" + row.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// A plain TEST may share the name Validate with the fixture above, since the parameterised tests
// are registered under Table/Validate and so form a separate suite.
TEST(Validate, AcceptsEveryExample) {
  // Counts the examples actually run, for the check after the loop.
  int seen = 0;
  for (const tk::Task& task : tk::tasks()) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + task.name + ".txt";
    // A task without an example file is skipped, not failed.
    if (!std::filesystem::exists(path)) continue;
    ++seen;
    const harness::Result r = tools_test::tool("validate", {task.name, path});
    // Either verdict is accepted, because an example may lie outside the common ground; a
    // malformed one or a usage error fails.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << task.name << ": " << r.out;
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test. It ties the first word of the output to the exit status.
    EXPECT_EQ(r.out.rfind(r.status == 0 ? "inside: " : "outside: ", 0), 0u) << r.out;
  }
  // Without this, a wrong EXAMPLES_DIR would skip every task and the test would pass having
  // checked nothing.
  EXPECT_GT(seen, 0);
}

// Status 3 keeps a wrong call apart from the three verdicts, so a script cannot mistake a mistyped
// task for malformed input.
TEST(Validate, UsageErrors) {
  EXPECT_EQ(tools_test::tool("validate", {}).status, 3);
  EXPECT_EQ(tools_test::tool("validate", {"no_such_task"}).status, 3);
  // The task name is valid here, so the unreadable path alone must cause the error.
  EXPECT_EQ(tools_test::tool("validate", {"peeling", "/no/such/file"}).status, 3);
  const harness::Result help = tools_test::tool("validate", {"--help"});
  // Asking for help is not a usage error, so it ends with 0, the status that otherwise means
  // inside.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

}  // namespace
