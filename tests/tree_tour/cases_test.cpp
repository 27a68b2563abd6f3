// Small inputs with answers worked out by hand from the task's rules: where
// the three programs agree, and every point where the offline program parts
// ways with the other two.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.hpp"

namespace {

struct Case {
  const char* name;
  const char* input;
  const char* walked;   // tree_tour_rebuild and tree_tour_incremental
  const char* offline;  // tree_tour_offline
};

const Case cases[] = {
    // Inside the common ground: all three alike.
    {"no queries", "3\n1 2\n2 3\n0\n", "", ""},
    {"one vertex, then a leaf", "1\n1\n+1\n", "1\n", "1\n"},
    {"star: delete a leaf, attach below another", "4\n1 2\n1 3\n1 4\n2\n-4\n+2\n", "2\n3\n", "2\n3\n"},
    {"path: attach at an end, delete the other", "3\n1 2\n2 3\n2\n+3\n-1\n", "3\n2\n", "3\n2\n"},
    {"operator glued to its number", "3 1 2 2 3 2 +3 -1", "3\n2\n", "3\n2\n"},
    {"any whitespace, any other character deletes", "3\t1\r\n2\v2\f3\n2\n+\n3\nx1", "3\n2\n", "3\n2\n"},
    {"numbering ignores deletions", "3\n1 2\n2 3\n4\n-3\n+1\n+1\n+5\n", "1\n2\n4\n5\n", "1\n2\n4\n5\n"},
    {"next smallest vertex starts after the smallest goes", "4\n1 2\n2 3\n3 4\n2\n-1\n-2\n", "2\n1\n", "2\n1\n"},
    {"the first query remeasures", "4\n1 2\n1 3\n1 4\n1\n+2\n", "5\n", "5\n"},
    // Distance D - 1 from an end keeps D; distance D lengthens it.
    {"attachments beside and at an end", "5\n1 2\n2 3\n3 4\n4 5\n3\n-5\n+2\n+6\n", "3\n5\n6\n", "3\n5\n6\n"},
    {"three candidates of equal length", "3\n1 2\n2 3\n2\n+2\n-4\n", "4\n2\n", "4\n2\n"},
    {"one vertex left", "2\n1 2\n1\n-2\n", "0\n", "0\n"},

    // Where the offline program parts ways.
    {"deleting an inner vertex", "3\n1 2\n2 3\n1\n-2\n", "2\n", "1\n"},
    {"deleting an inner vertex of a longer path", "5\n1 2\n2 3\n3 4\n4 5\n2\n-2\n-1\n", "6\n2\n", "3\n1\n"},
    {"deleting a star's centre twice", "4\n1 2\n1 3\n1 4\n2\n-1\n-1\n", "4\n4\n", "2\n1\n"},
    {"attaching to a deleted vertex", "3\n1 2\n2 3\n2\n-3\n+3\n", "1\n3\n", "1\n1\n"},
    {"attaching beyond a cut", "5\n1 2\n2 3\n3 4\n4 5\n3\n-3\n+5\n+6\n", "5\n7\n9\n", "5\n3\n4\n"},
    {"deleting a vertex twice", "3\n1 2\n2 3\n2\n-3\n-3\n", "1\n1\n", "1\n-1\n"},
    {"deleting every vertex", "2\n1 2\n2\n-2\n-1\n", "0\n0\n", "0\n-2\n"},
    {"deleting the only vertex", "1\n1\n-1\n", "0\n", "-2\n"},
    {"attaching after everything is deleted", "2\n1 2\n4\n-2\n-1\n+1\n+3\n", "0\n0\n0\n1\n", "0\n-2\n-1\n0\n"},
};

const char* const walked_programs[] = {"tree_tour_rebuild", "tree_tour_incremental"};

TEST(TreeTourCases, EachProgramAnswersAsWorkedOut) {
  for (const Case& c : cases) {
    for (const char* p : walked_programs) {
      const auto r = harness::run(p, c.input);
      EXPECT_EQ(r.status, 0) << p << ", " << c.name << ": " << r.err;
      EXPECT_EQ(r.out, c.walked) << p << ", " << c.name;
      EXPECT_EQ(r.err, "") << p << ", " << c.name;
    }
    const auto r = harness::run("tree_tour_offline", c.input);
    EXPECT_EQ(r.status, 0) << "tree_tour_offline, " << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.offline) << "tree_tour_offline, " << c.name;
    EXPECT_EQ(r.err, "") << "tree_tour_offline, " << c.name;
  }
}

}  // namespace
