// The package's validator as a judge builds it (g++ with no flags): 42 on the
// generated inputs the package keeps, small and at its bounds, 43 on every row
// of the task's table of invalid inputs, with what `pp-validate --strict` says.
#include <algorithm>

#include "tests/package/package.hpp"

namespace {

using namespace package_test;

class Validator : public testing::TestWithParam<std::string> {};

TEST_P(Validator, JudgeBuildsItAndItKeepsToTheTable) {
  const std::string task = GetParam();
  const std::string exe = work + "/validator_" + task;
  ASSERT_EQ(compile(plain_judge, package_file(task, "validator.cpp"), exe), "");

  std::string text, why;
  ASSERT_TRUE(tk::read_file(package_file(task, "invalid_inputs.txt"), text, &why)) << why;
  std::vector<tk::NamedInput> rows;
  ASSERT_EQ(tk::parse_invalid_inputs(text, rows), "");
  // Every kind of layout that `bt validate` tries on a valid input is a row.
  for (const char* kind : {"leading_plus", "leading_zero", "crlf", "no_final_newline", "double_space", "trailing_space",
                           "blank_line", "extra_final_newline", "empty", "trailing_token"}) {
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const tk::NamedInput& r) { return r.name == kind; }))
        << task << " has no row " << kind;
  }
  for (const tk::NamedInput& row : rows) {
    const harness::Result r = harness::run_argv({exe}, row.input);
    EXPECT_EQ(r.status, 43) << task << " " << row.name << ": " << r.err;
    EXPECT_NE(r.err, "") << task << " " << row.name;
    const harness::Result v = tools_test::tool("validate", {task, "--strict"}, row.input);
    EXPECT_TRUE(v.status == 1 || v.status == 2) << task << " " << row.name << ": " << v.out;
    EXPECT_EQ(r.err, v.out) << task << " " << row.name;
  }
  for (const std::string& input : kept_inputs(task)) {
    const harness::Result r = harness::run_argv({exe, "--ignored-flag"}, input);
    EXPECT_EQ(r.status, 42) << task << ": " << r.err;
    const harness::Result v = tools_test::tool("validate", {task, "--strict"}, input);
    EXPECT_EQ(v.status, 0) << task << ": " << v.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, Validator, testing::ValuesIn(task_list()), task_name);

// The bounds the statements are filled in from: each task's table, in the
// order of its header, ends the ranges the validator checks.
TEST(Validator, EveryTaskHasBoundsAndAcceptsItsPrograms) {
  for (const tk::Task& t : tk::tasks()) {
    EXPECT_FALSE(t.bounds.empty()) << t.name;
    for (const tk::Bound& b : t.bounds) EXPECT_FALSE(b.text.empty()) << t.name << " " << b.name;
    EXPECT_EQ(t.accepted, t.programs) << t.name;
    for (const std::string& p : t.accepted)
      EXPECT_TRUE(std::filesystem::exists(package_file(t.name, "accepted/" + p + ".cpp"))) << p;
  }
}

}  // namespace
