// The shrinker's offers: each is well-formed in the task's grammar and is
// smaller than the input it came from, so that shrinking ends.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <sstream>

#include "tools/lib/shrink.hpp"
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

// ---- The budget: shrink() on a clock of the test's own, so that each trial
// costs a known time.

// One test case of n vertices and m edges, the last one a self-loop.
std::string peeling_with_loop(int n, int m) {
  std::string s = "1\n" + std::to_string(n) + " " + std::to_string(m) + "\n";
  for (int e = 1; e < m; ++e) s += std::to_string(1 + e % n) + " " + std::to_string(1 + (e + 1) % n) + "\n";
  return s + "3 3\n";
}

bool has_loop(const std::string& input) {
  std::istringstream in(input);
  long long t, n, m, a, b;
  in >> t;
  for (long long k = 0; k < t && in >> n >> m; ++k)
    for (long long e = 0; e < m && in >> a >> b; ++e)
      if (a == b) return true;
  return false;
}

struct FakeClock {
  double now = 100;  // any start
  std::function<double()> fn() {
    return [this] { return now; };
  }
};

TEST(ShrinkBudget, ShrinksToTheSmallestThatStillFails) {
  const tk::Task& task = *tk::find_task("peeling");
  const tk::ShrinkReport r = tk::shrink(task, peeling_with_loop(50, 200), has_loop, {100000, 1e9});
  EXPECT_EQ(r.end, tk::ShrinkEnd::done);
  EXPECT_EQ(r.input, "1\n1 1\n1 1\n");
  EXPECT_GT(r.steps, 0);
  EXPECT_GE(r.runs, r.steps);
}

// Each trial costs one second (or none while the step only builds offers):
// shrinking stops at the budget, also in the middle of one step whose offers
// are all declined.
TEST(ShrinkBudget, TheRunsAndSecondsHold) {
  const tk::Task& task = *tk::find_task("peeling");
  const std::string input = peeling_with_loop(1000, 8000);
  struct Case {
    long long runs;
    double seconds;
    bool accept;
    long long most_runs;
    tk::ShrinkEnd end;
  } cases[] = {
      {30, 1e9, true, 30, tk::ShrinkEnd::runs},
      {30, 1e9, false, 30, tk::ShrinkEnd::runs},
      {100000, 5, true, 5, tk::ShrinkEnd::seconds},
      {100000, 5, false, 5, tk::ShrinkEnd::seconds},
      {100000, 0, true, 0, tk::ShrinkEnd::seconds},
      {0, 1e9, true, 0, tk::ShrinkEnd::runs},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    tk::ShrinkOptions o;
    o.clock = clock.fn();
    long long calls = 0;
    const tk::ShrinkReport r = tk::shrink(
        task, input,
        [&](const std::string& candidate) {
          ++calls;
          clock.now += 1;
          return c.accept && has_loop(candidate);
        },
        {c.runs, c.seconds}, o);
    EXPECT_EQ(calls, c.most_runs) << c.runs << " runs, " << c.seconds << " s";
    EXPECT_EQ(r.runs, calls);
    EXPECT_EQ(r.end, c.end);
    EXPECT_DOUBLE_EQ(r.seconds, double(calls));
    EXPECT_TRUE(has_loop(r.input));
  }
}

TEST(ShrinkBudget, ProgressIsReportedAtItsInterval) {
  const tk::Task& task = *tk::find_task("peeling");
  FakeClock clock;
  tk::ShrinkOptions o;
  o.clock = clock.fn();
  std::vector<tk::ShrinkProgress> seen;
  o.progress = [&](const tk::ShrinkProgress& p) { seen.push_back(p); };
  const tk::ShrinkReport r = tk::shrink(
      task, peeling_with_loop(100, 400),
      [&](const std::string& candidate) {
        clock.now += 0.25;
        return has_loop(candidate);
      },
      {100000, 10}, o);
  EXPECT_EQ(r.end, tk::ShrinkEnd::seconds);
  ASSERT_GE(seen.size(), 9u);
  EXPECT_LE(seen.size(), 10u);
  for (std::size_t k = 1; k < seen.size(); ++k) {
    EXPECT_GE(seen[k].seconds - seen[k - 1].seconds, 1.0);
    EXPECT_GT(seen[k].runs, seen[k - 1].runs);
    EXPECT_LE(seen[k].bytes, seen[k - 1].bytes);
  }
}

// The caller's first step (pp-stress: the case at smaller sizes) spends the
// same budget, and what it takes is shrunk further.
TEST(ShrinkBudget, TheCallersFirstStepSharesTheBudget) {
  const tk::Task& task = *tk::find_task("peeling");
  tk::ShrinkOptions o;
  int offered = 0;
  o.first_step = [&](const std::function<bool(const std::string&)>& offer) {
    for (int k = 0; k < 10; ++k) {
      ++offered;
      if (offer(k < 3 ? "1\n2 1\n1 2\n" : peeling_with_loop(8, 8))) return;
    }
  };
  long long calls = 0;
  const auto fails = [&](const std::string& s) { return ++calls, has_loop(s); };
  tk::ShrinkReport r = tk::shrink(task, peeling_with_loop(50, 200), fails, {1000, 1e9}, o);
  EXPECT_EQ(offered, 4);
  EXPECT_EQ(r.input, "1\n1 1\n1 1\n");
  EXPECT_EQ(r.runs, calls);
  calls = 0, offered = 0;
  r = tk::shrink(task, peeling_with_loop(50, 200), fails, {2, 1e9}, o);
  EXPECT_EQ(offered, 3);  // the third offer finds the budget spent
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.input, peeling_with_loop(50, 200));
}

}  // namespace
