// Inputs the programs refuse, where a program taking them at their word would
// crash, hang or write out of bounds: the answers of the queries before the
// bad token, the same from all three, then one line on standard error naming
// the token, and exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/harness.hpp"
#include "tools/gen/tree_tour.hpp"

namespace {

const char* const programs[] = {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"};

struct Bad {
  const char* name;
  std::string input;
  const char* out;      // the answers of the queries before the bad token
  const char* message;  // the error line, after "<program>: "
};

const Bad bad[] = {
    {"negative vertex count", "-1\n", "", "token 1 (byte 0): -1, expected a vertex count of at least 0"},
    {"edge end above n", "3\n1 2\n2 4\n0\n", "", "token 5 (byte 8): 4, expected a vertex in 1..3"},
    {"edge end 0", "3\n0 2\n2 3\n0\n", "", "token 2 (byte 2): 0, expected a vertex in 1..3"},
    {"cycle", "4\n1 2\n2 3\n3 1\n1\n+1\n", "",
     "edge 3 (tokens 6 and 7): 3 1 closes a cycle, expected the edges of a tree"},
    {"self-loop", "3\n1 2\n3 3\n1\n-1\n", "",
     "edge 2 (tokens 4 and 5): 3 3 closes a cycle, expected the edges of a tree"},
    {"repeated edge", "3\n1 2\n2 1\n1\n-1\n", "",
     "edge 2 (tokens 4 and 5): 2 1 closes a cycle, expected the edges of a tree"},
    {"negative query count", "2\n1 2\n-1\n", "", "token 4 (byte 6): -1, expected a query count of at least 0"},
    {"n + q past 32 bits", "2\n1 2\n2147483646\n", "",
     "token 4 (byte 6): 2147483646, expected a query count with n + q at most 2147483647"},
    {"deleting a vertex never created", "3\n1 2\n2 3\n2\n-1\n-4\n", "1\n",
     "token 10 (byte 16): 4, expected a vertex in 1..3"},
    {"attaching below a vertex not yet created", "3\n1 2\n2 3\n3\n+3\n+5\n-1\n", "3\n",
     "token 10 (byte 16): 5, expected a vertex in 1..4"},
    {"vertex 0 in a query", "2\n1 2\n1\n-0\n", "", "token 6 (byte 9): 0, expected a vertex in 1..2"},
    {"no vertex to name", "0\n1\n+1\n", "", "token 4 (byte 5): 1, expected a vertex in 1..0"},
    {"fewer queries than counted", "3\n1 2\n2 3\n2\n-1\n", "1\n",
     "token 9 (byte 15): expected a character, found end of input"},
};

TEST(TreeTourBadInput, AnswersSoFarThenOneLineAndStatusOne) {
  for (const Bad& b : bad) {
    for (const std::string p : programs) {
      const auto r = harness::run(p, b.input);
      EXPECT_EQ(r.status, 1) << p << ", " << b.name;
      EXPECT_EQ(r.out, b.out) << p << ", " << b.name;
      EXPECT_EQ(r.err, p + ": " + b.message + "\n") << p << ", " << b.name;
    }
  }
}

// The offline program's tables hold 1000005 vertices; anything beyond is refused.
TEST(TreeTourBadInput, OfflineRefusesMoreVerticesThanItsTables) {
  auto r = harness::run("tree_tour_offline", "1000006\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tree_tour_offline: token 1 (byte 0): 1000006, expected a vertex count of at most 1000005\n");

  // A path of 1000000 and six attachments: the sixth would be vertex 1000006.
  // The five before it are answered as if the input had ended there.
  gen::tree_tour::Instance in{gen::tree_tour::path(1000000), {}};
  for (int i = 0; i < 6; ++i) in.queries.push_back({'+', 1});
  r = harness::run("tree_tour_offline", gen::tree_tour::render(in), 120000);
  EXPECT_EQ(r.status, 1);
  in.queries.pop_back();
  EXPECT_EQ(r.out, harness::run("tree_tour_offline", gen::tree_tour::render(in), 120000).out);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
  EXPECT_EQ(r.err,
            "tree_tour_offline: token 2000011: an attachment would create vertex 1000006, expected at most 1000005 "
            "vertices\n");
}

}  // namespace
