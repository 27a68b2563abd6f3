// The shrinker's offers: each is well-formed in the task's grammar and is
// smaller than the input it came from, so that shrinking ends.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

#include "tools/lib/toolkit.hpp"

namespace {

// What a cut must lower: the number of tokens, or with as many tokens the sum
// of the numbers' magnitudes (one vertex or element less, an element made 1).
std::pair<long long, long double> size_of(const std::string& s) {
  long long n = 0;
  long double sum = 0, run = 0;
  bool in = false;
  for (char c : s) {
    const bool sp = c == ' ' || (c >= '\t' && c <= '\r');
    n += !sp && !in;
    in = !sp;
    if (c >= '0' && c <= '9') {
      run = run * 10 + (c - '0');
    } else {
      sum += run;
      run = 0;
    }
  }
  return {n, sum + run};
}

void offers_stay_well_formed(const std::string& task_name) {
  const tk::Task& task = *tk::find_task(task_name);
  tk::GenOptions o;
  o.task = task_name;
  o.seed = *rc::gen::arbitrary<std::uint64_t>();
  o.size = *rc::gen::inRange<long long>(1, 9);
  o.bad = *rc::gen::element<long long>(0, 40);
  const std::string input = tk::generate(o);
  RC_ASSERT(tk::classify(task, input).status != tk::malformed);
  int offered = 0;
  tk::shrink_step(task, input, [&](const std::string& smaller) {
    const tk::Verdict v = tk::classify(task, smaller);
    RC_ASSERT(v.status != tk::malformed);
    RC_ASSERT(size_of(smaller) < size_of(input));
    return ++offered >= 300;
  });
  RC_TAG(offered > 0 ? "offers" : "nothing to cut");
}

RC_GTEST_PROP(Shrink, PeelingOffersStayWellFormed, ()) { offers_stay_well_formed("peeling"); }
RC_GTEST_PROP(Shrink, TreeTourOffersStayWellFormed, ()) { offers_stay_well_formed("tree_tour"); }
RC_GTEST_PROP(Shrink, PowerArrayOffersStayWellFormed, ()) { offers_stay_well_formed("power_array"); }
RC_GTEST_PROP(Shrink, HexagonOffersStayWellFormed, ()) { offers_stay_well_formed("hexagon"); }

// Cutting an attachment also cuts every query that names the vertex it made,
// and the numbers of the later vertices close up.
TEST(Shrink, TreeTourRenumbersAfterACut) {
  const tk::Task& task = *tk::find_task("tree_tour");
  const std::string input = "2\n1 2\n3\n+ 1\n+ 3\n- 4\n";
  std::vector<std::string> seen;
  tk::shrink_step(task, input, [&](const std::string& s) {
    seen.push_back(s);
    return false;
  });
  // Dropping the first query takes vertex 3 with it, and the queries on 3 and 4.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "2\n1 2\n0\n"), seen.end());
  // Dropping the second query takes the deletion of the vertex it made too.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "2\n1 2\n1\n+ 1\n"), seen.end());
  // Dropping initial leaf 2 moves vertex 3 down to 2.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "1\n3\n+ 1\n+ 2\n- 3\n"), seen.end());
}

}  // namespace
