// Judging runs against a verdict, with made-up runs: what stress and
// side_by_side call a violation.
#include <gtest/gtest.h>

#include "tools/lib/toolkit.hpp"

namespace {

// Three programs of one task; judging needs only their names.
const tk::Task& peeling() {
  // Built on the first call and kept, so later calls return the same object. The names fix the
  // order used by every table row below: index 0 is peel_waves_set, 1 is peel_waves_multiset and 2
  // is peel_waves_scan, in the verdict's vectors as in the runs.
  static const tk::Task three = [] {
    const tk::Task& all = *tk::find_task("peeling");
    std::vector<int> which;
    tk::select_programs(all, "peel_waves_set,peel_waves_multiset,peel_waves_scan", which);
    return tk::restrict_task(all, which);
  }();
  return three;
}

// Sets the ending to match the status, so a run made here is consistent in itself. A signal or a
// timeout has no exit status, and those cases overwrite the fields afterwards.
tk::RunResult ran(const std::string& out, int status = 0, const std::string& err = "") {
  tk::RunResult r;
  r.out = out, r.status = status, r.err = err;
  r.ending = status == 0 ? tk::Ending::exited : tk::Ending::exit_status;
  return r;
}

// All three agree on every row, all must run.
tk::Verdict agree_all() {
  tk::Verdict v;
  // A span starts at a row, counted from 0, and holds until the next span starts. Its numbers are
  // one group per program: equal groups must print the same row, and -1 leaves that program's row
  // unchecked. This single span therefore covers the whole output.
  v.spans = {{0, {0, 0, 0}}};
  v.exit = {tk::must_run, tk::must_run, tk::must_run};
  // -1 sets no limit on the rows printed before a refusal, and nullopt below means there is no
  // known answer to compare with.
  v.max_rows = {-1, -1, -1};
  v.expect.assign(3, std::nullopt);
  return v;
}

struct Case {
  const char* name;
  tk::Verdict verdict;
  std::vector<tk::RunResult> runs;
  std::optional<tk::ViolationKind> kind;  // none when every run holds
  // Counted from 0, or -1 when the violation concerns the run's ending and no particular row.
  long long row;
};

std::vector<Case> cases() {
  std::vector<Case> c;
  c.push_back({"identical", agree_all(), {ran("2\n1\n"), ran("2\n1\n"), ran("2\n1\n")}, std::nullopt, -1});
  c.push_back({"one row differs", agree_all(), {ran("2\n1\n"), ran("2\n1\n"), ran("2\n2\n")}, tk::ViolationKind::differ, 1});
  c.push_back({"a missing row", agree_all(), {ran("2\n1\n"), ran("2\n"), ran("2\n1\n")}, tk::ViolationKind::differ, 1});
  // The newline belongs to the row: "1" and "1\n" differ at row 1.
  c.push_back({"a missing newline", agree_all(), {ran("2\n1\n"), ran("2\n1"), ran("2\n1\n")}, tk::ViolationKind::differ, 1});
  {
    tk::Verdict v = agree_all();
    // Only the first program is free, and only on row 1: its 7 passes beside two 3s. The span at
    // row 2 brings it back into the comparison, so in the second case its 5 against 1 is found
    // there.
    v.spans = {{0, {0, 0, 0}}, {1, {-1, 0, 0}}, {2, {0, 0, 0}}};
    c.push_back({"a free row", v, {ran("2\n7\n1\n"), ran("2\n3\n1\n"), ran("2\n3\n1\n")}, std::nullopt, -1});
    c.push_back({"free only on its row", v, {ran("2\n7\n5\n"), ran("2\n3\n1\n"), ran("2\n3\n1\n")}, tk::ViolationKind::differ, 2});
  }
  {
    tk::Verdict v = agree_all();
    v.spans = {{0, {0, 0, 1}}};
    c.push_back({"two groups", v, {ran("4\n"), ran("4\n"), ran("5\n")}, std::nullopt, -1});
  }
  {
    tk::Verdict v = agree_all();
    v.exit[2] = tk::must_reject;
    // The third program may print one row before it refuses. "2\n" fits and its absent second row
    // is no difference, while "2\n1\n" is one row too many.
    v.max_rows[2] = 1;
    c.push_back({"rejects after the rows decided",
                 v,
                 {ran("2\n1\n"), ran("2\n1\n"), ran("2\n", 1, "peel_waves_scan: token 9 (byte 20): 300000, expected ...\n")},
                 std::nullopt,
                 -1});
    c.push_back({"rejects with more rows than decided",
                 v,
                 {ran("2\n1\n"), ran("2\n1\n"), ran("2\n1\n", 1, "peel_waves_scan: token 9: bad\n")},
                 tk::ViolationKind::exit,
                 -1});
    // Rows printed before a refusal are still compared: 3 against 2 on row 0.
    c.push_back({"rejects with a wrong answer first",
                 v,
                 {ran("2\n1\n"), ran("2\n1\n"), ran("3\n", 1, "peel_waves_scan: token 9: bad\n")},
                 tk::ViolationKind::differ,
                 0});
    c.push_back({"does not reject", v, {ran("2\n1\n"), ran("2\n1\n"), ran("2\n1\n")}, tk::ViolationKind::exit, -1});
    c.push_back({"message without the program's name",
                 v,
                 {ran("2\n1\n"), ran("2\n1\n"), ran("2\n", 1, "error: bad\n")},
                 tk::ViolationKind::exit,
                 -1});
    c.push_back({"message of two lines",
                 v,
                 {ran("2\n1\n"), ran("2\n1\n"), ran("2\n", 1, "peel_waves_scan: bad\nmore\n")},
                 tk::ViolationKind::exit,
                 -1});
    c.push_back({"status 2 instead of 1", v, {ran("2\n1\n"), ran("2\n1\n"), ran("2\n", 2, "peel_waves_scan: bad\n")},
                 tk::ViolationKind::exit, -1});
  }
  {
    tk::Verdict v = agree_all();
    v.exit = {tk::may_reject, tk::may_reject, tk::must_run};
    // The empty output of a permitted refusal does not count as missing rows.
    c.push_back({"may reject, does", v, {ran("", 1, "peel_waves_set: no memory\n"), ran("1\n"), ran("1\n")}, std::nullopt, -1});
    c.push_back({"may reject, does not", v, {ran("1\n"), ran("1\n"), ran("1\n")}, std::nullopt, -1});
    // Nothing after "name: " is no one-line message.
    c.push_back({"may reject, with an empty message", v, {ran("", 1, "peel_waves_set: \n"), ran("1\n"), ran("1\n")},
                 tk::ViolationKind::exit, -1});
  }
  // The output lacks row 0 as well, but the exit violation has to come first, since the test looks
  // at the first one found.
  c.push_back({"rejects when it must run", agree_all(), {ran("1\n"), ran("", 1, "peel_waves_multiset: x\n"), ran("1\n")},
               tk::ViolationKind::exit, -1});
  c.push_back({"writes on standard error", agree_all(), {ran("1\n"), ran("1\n", 0, "warning\n"), ran("1\n")}, tk::ViolationKind::exit, -1});
  {
    // The output equals that of the others, so only the ending can cause the violation.
    tk::RunResult crashed = ran("1\n");
    crashed.status = tk::not_exited, crashed.signal = 11, crashed.ending = tk::Ending::signal;
    c.push_back({"killed by a signal", agree_all(), {ran("1\n"), crashed, ran("1\n")}, tk::ViolationKind::exit, -1});
    tk::RunResult slow = ran("");
    slow.status = tk::not_exited, slow.timed_out = true, slow.ending = tk::Ending::timeout;
    c.push_back({"timed out", agree_all(), {slow, ran("1\n"), ran("1\n")}, tk::ViolationKind::exit, -1});
  }
  {
    tk::Verdict v = agree_all();
    // Comparing the programs with each other finds nothing here; only the known answer 2 exposes
    // the common 3.
    v.expect = {std::string("2\n"), std::string("2\n"), std::string("2\n")};
    c.push_back({"all agree on the wrong answer", v, {ran("3\n"), ran("3\n"), ran("3\n")}, tk::ViolationKind::expect, 0});
  }
  return c;
}

TEST(Check, Table) {
  for (const Case& c : cases()) {
    const std::vector<tk::Violation> found = tk::check(peeling(), c.verdict, c.runs);
    if (!c.kind) {
      EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0].text);
      continue;
    }
    // Stops the whole test on an empty result, because found[0] is read next.
    ASSERT_FALSE(found.empty()) << c.name;
    EXPECT_EQ(found[0].kind, *c.kind) << c.name << ": " << found[0].text;
    EXPECT_EQ(found[0].row, c.row) << c.name << ": " << found[0].text;
  }
}

TEST(Check, HexagonRowsAreCharacters) {
  const tk::Task& hex = *tk::find_task("hexagon");
  // The newline is a row of its own, so "101\n" has four rows, 0 to 3.
  EXPECT_EQ(tk::split_rows(hex, "101\n"), (std::vector<std::string>{"1", "0", "1", "\n"}));
  tk::Verdict v;
  // Row 1 is free for all three, which lets 0 and 1 stand side by side there. The last span covers
  // row 2 and the newline, so "100" against "101" is reported at row 2.
  v.spans = {{0, {0, 0, 0}}, {1, {-1, -1, -1}}, {2, {0, 0, 0}}};
  v.exit = {tk::must_run, tk::must_run, tk::must_run};
  v.max_rows = {-1, -1, -1};
  v.expect.assign(3, std::nullopt);
  EXPECT_TRUE(tk::check(hex, v, {ran("101\n"), ran("111\n"), ran("101\n")}).empty());
  const auto found = tk::check(hex, v, {ran("101\n"), ran("100\n"), ran("101\n")});
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].row, 2);
}

}  // namespace
