// The package's validator as a judge builds it (the command its header names):
// 42 on the generated inputs the package keeps, small and at its bounds, with
// the bounds it reads written for `bt constraints`, 43 on every row of the
// task's table of invalid inputs, with what `pp-validate --strict` says. And
// the amalgamation that writes it refuses what it cannot inline.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/package/package.hpp"

namespace {

using namespace package_test;

class Validator : public testing::TestWithParam<std::string> {};

// The command the file's header gives ("// Build: g++ ... validator.cpp"),
// without the file's name.
std::string header_command(const std::string& source) {
  std::ifstream in(source);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("// Build: ", 0) == 0) return line.substr(10, line.rfind(' ') - 10);
  return "";
}

TEST_P(Validator, JudgeBuildsItAndItKeepsToTheTable) {
  const std::string task = GetParam();
  const std::string exe = work + "/validator_" + task;
  const std::string source = package_file(task, "validator.cpp");
  const std::string command = header_command(source);
  ASSERT_EQ(command.rfind("g++", 0), 0u) << "no '// Build: g++ ...' line in " << source;
  ASSERT_EQ(compile(command, source, exe), "");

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
  const tk::Task& rules = *tk::find_task(task);
  const std::string file = work + "/constraints_" + task;
  for (const std::string& input : kept_inputs(task)) {
    std::filesystem::remove(file);
    const harness::Result r = harness::run_argv({exe, "--ignored-flag", "--constraints_file", file}, input);
    EXPECT_EQ(r.status, 42) << task << ": " << r.err;
    const harness::Result v = tools_test::tool("validate", {task, "--strict"}, input);
    EXPECT_EQ(v.status, 0) << task << ": " << v.out;
    // One line per bound read, eight fields, the ends those of the bound and
    // the values read between them.
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
      std::istringstream fields(line);
      std::string loc, name;
      int low_met = -1, high_met = -1;
      long long least = 0, greatest = 0, low = 0, high = 0;
      ASSERT_TRUE(fields >> loc >> name >> low_met >> high_met >> least >> greatest >> low >> high) << line;
      EXPECT_TRUE(low <= least && least <= greatest && greatest <= high) << line;
      EXPECT_EQ(low_met, least == low) << line;
      EXPECT_EQ(high_met, greatest == high) << line;
    }
    EXPECT_EQ(lines, rules.reads(input).size()) << task;
    EXPECT_GE(lines, 2u) << task;
  }
  // Refused inputs write nothing.
  std::filesystem::remove(file);
  EXPECT_EQ(harness::run_argv({exe, "--constraints_file", file}, "").status, 43);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Every bound of the statement's table is one the validator reads, by name
// or as the end of a range it reads.
TEST(Validator, ReadsEveryBoundOfTheTable) {
  for (const tk::Task& t : tk::tasks()) {
    const std::vector<tk::BoundRead> reads = t.reads(tk::generate([&] {
      tk::GenOptions o;
      EXPECT_EQ(tk::parse_gen_args({t.name}, o), "");
      return o;
    }()));
    for (const tk::Bound& b : t.bounds)
      EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [&](const tk::BoundRead& r) {
        return r.low == b.value || r.high == b.value;
      })) << t.name << " " << b.name;
  }
}

// What the amalgamation refuses: status 1 and one line, no file written.
TEST(Amalgamation, RefusesWhatItCannotInline) {
  const std::string root = work + "/amalgamate_root", out = work + "/amalgamated.cpp";
  std::filesystem::create_directories(root + "/common");
  std::ofstream(root + "/main.cpp") << "#include \"common/nope.hpp\"\nint main() {}\n";
  std::ofstream(root + "/ok.cpp") << "int main() {}\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } rows[] = {
      {{"main.cpp"}, 1, "no file common/nope.hpp under " + root},
      {{"--define", "1X=2", "ok.cpp"}, 1, "--define 1X=2: not a macro name"},
      {{"absent.cpp"}, 1, "no file absent.cpp under " + root},
      {{"--define", "TASK=\"t\"", "ok.cpp"}, 0, ""},
  };
  for (const auto& row : rows) {
    std::filesystem::remove(out);
    std::string command = "python3 " + tk::shell_quote(std::string(PROJECT_SOURCE) + "/scripts/amalgamate.py") +
                          " --root " + tk::shell_quote(root) + " --out " + tk::shell_quote(out);
    for (const std::string& a : row.args) command.append(" ").append(tk::shell_quote(a));
    const harness::Result r = harness::run_shell(command, "", 60000);
    EXPECT_EQ(r.status, row.status) << command << ": " << r.err;
    EXPECT_EQ(std::filesystem::exists(out), row.status == 0) << command;
    if (row.status != 0) {
      EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, Validator, testing::ValuesIn(task_list()), task_name);

// The bounds the statements are filled in from: each task's table, in the
// order of its header, ends the ranges the validator checks. Every program is
// accepted or too slow, never both, in roster order; every companion is
// accepted.
TEST(Validator, EveryTaskHasBoundsAndAcceptsItsCompanions) {
  for (const tk::Task& t : tk::tasks()) {
    EXPECT_FALSE(t.bounds.empty()) << t.name;
    for (const tk::Bound& b : t.bounds) EXPECT_FALSE(b.text.empty()) << t.name << " " << b.name;
    std::vector<std::string> accepted, too_slow;
    for (const tk::Program& p : t.roster) {
      (std::count(t.too_slow.begin(), t.too_slow.end(), p.name) ? too_slow : accepted).push_back(p.name);
      EXPECT_TRUE(std::filesystem::exists(package_file(t.name, "accepted/" + p.name + ".cpp"))) << p.name;
      if (p.companion) {
        EXPECT_EQ(std::count(t.accepted.begin(), t.accepted.end(), p.name), 1) << p.name;
      }
    }
    EXPECT_EQ(accepted, t.accepted) << t.name;
    EXPECT_EQ(too_slow, t.too_slow) << t.name;
  }
}

}  // namespace
