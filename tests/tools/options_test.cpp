// The tools' arguments: every malformed value refused with its usage error
// (status 3, on standard error, nothing on standard output), help and version
// on standard output with status 0.
#include <gtest/gtest.h>

#include "tests/tools/common.hpp"

namespace {

// One row is a whole command line and the error it must bring. The struct is an aggregate, so the
// rows below fill it by position: the tool's short name, which tk::tool_name turns into the name
// shown in messages, then its arguments, then the text to look for.
struct Refused {
  const char* tool;
  std::vector<std::string> args;
  // Looked up with find, so a row may quote only the part that matters: "--bogus" asks just that
  // the option be named.
  const char* message;  // part of the usage error
};

// Each row becomes a test of its own, so a new case needs only a new row. Range rows mostly sit
// right at the edge: 101 for 0..100, 0 for 1..480, and 18446744073709551616, which is 2^64, one
// more than 64 unsigned bits can hold. The "-j 0" row expects the long name --jobs in the message.
const Refused refused[] = {
    // Seeds are decimal: no octal, no hexadecimal, no sign, no wrap-around.
    {"gen", {"peeling", "--seed", "0x10"}, "--seed: '0x10' is not a non-negative decimal integer"},
    {"gen", {"peeling", "--seed", "-1"}, "--seed: '-1' is not a non-negative decimal integer"},
    {"stress", {"peeling", "--seed", "-1"}, "--seed: '-1' is not a non-negative decimal integer"},
    {"gen", {"peeling", "--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is outside 0..18446744073709551615"},
    {"gen", {"peeling", "--seed", "1e3"}, "--seed: '1e3' is not"},
    // Ranges are refused, never clamped.
    {"gen", {"peeling", "--bad", "200"}, "--bad: '200' is outside 0..100"},
    {"gen", {"peeling", "--size", "0"}, "--size: '0' is outside 1..100000000"},
    {"gen", {"tree_tour", "--outside", "101"}, "--outside: '101' is outside 0..100"},
    {"gen", {"hexagon", "--radius", "0"}, "--radius: '0' is outside 1..480"},
    {"side_by_side", {"peeling", "--timeout", "abc"}, "--timeout: 'abc' is not a non-negative decimal integer"},
    {"side_by_side", {"peeling", "--timeout", "0"}, "--timeout: '0' is outside 1..86400000"},
    {"stress", {"peeling", "--count", "-5"}, "--count: '-5' is not a non-negative decimal integer"},
    {"stress", {"peeling", "-j", "0"}, "--jobs: '0' is outside 1..1024"},
    {"stress", {"peeling", "--shrink-seconds", "1.5"}, "--shrink-seconds: '1.5' is not"},
    {"invocations", {"peeling", "-", "--dir", "d", "--answers", "peel_waves_set", "--time-limit", "0"},
     "--time-limit: '0' is outside 1..86400000"},
    // A missing value is named as such, also when an option follows.
    {"side_by_side", {"peeling", "--timeout"}, "--timeout needs a value"},
    {"stress", {"peeling", "--out"}, "--out needs a value"},
    {"gen", {"peeling", "--seed", "--size", "3"}, "--seed: needs a value (found the option --size)"},
    // Unknown tasks, shapes, options and programs.
    {"gen", {"square"}, "unknown task 'square'"},
    {"validate", {}, "task is required"},
    {"gen", {"peeling", "--shape", "square"}, "unknown shape 'square' for peeling"},
    {"gen", {"peeling", "--radius", "3"}, "--radius is not an option of peeling"},
    {"stress", {"peeling", "--bogus", "1"}, "--bogus"},
    {"side_by_side", {"peeling", "--programs", "peel_waves_set,nope"}, "'nope' is not a program of peeling"},
    {"stress", {"peeling", "--program", "nope=/bin/true"}, "expected name=path with a name among"},
    {"invocations", {"peeling", "-", "--dir", "d", "--answers", "nope"}, "--answers: 'nope' is not a program run here nor a solution"},
    {"validate", {"peeling", "/no/such/file"}, "cannot read /no/such/file"},
    // A clean request beyond a program's table, and more output than the generator writes, name the bound.
    {"gen", {"peeling", "--n", "300000", "--cases", "1"}, "--n 300000: a clean input keeps to peel_waves_scan's table of 200200"},
    {"gen", {"tree_tour", "--n", "1000000", "--queries", "10"}, "tree_tour_offline's tables of 1000005 vertices"},
    {"gen", {"power_array", "--n", "200000"}, "power_array_direct's tables of 100100 elements"},
    {"gen", {"peeling", "--cases", "1000000", "--n", "100000000", "--m", "100000000", "--shape", "random"},
     "more than the 200000000 that pp-gen writes at most"},
    {"stress", {"peeling", "--shape", "clean", "--n", "300000"}, "peel_waves_scan's table of 200200"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refused; without it a failing row would be shown as raw bytes. The first row prints as "gen
// peeling --seed 0x10", which names the command to repeat by hand.
void PrintTo(const Refused& r, std::ostream* os) {
  *os << r.tool;
  for (const std::string& a : r.args) *os << " " << a;
}

class Options : public testing::TestWithParam<Refused> {};

TEST_P(Options, RefusedWithAUsageError) {
  const Refused& c = GetParam();
  const harness::Result r = tools_test::tool(c.tool, c.args, "", 60000);
  // These are EXPECT checks, so one failing row reports its status and both streams together
  // instead of stopping at the first mismatch.
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  // The tool's name and the message are sought separately, which leaves the wording between and
  // around them free to change.
  EXPECT_NE(r.err.find(tk::tool_name(c.tool) + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// Tests are numbered by row, as in Table/Options.RefusedWithAUsageError/0, so inserting a row
// shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, Options, testing::ValuesIn(refused));

TEST(ToolOptions, HelpAndVersionOnStandardOutput) {
  for (const char* t : {"gen", "validate", "side_by_side", "stress", "invocations"}) {
    const harness::Result help = tools_test::tool(t, {"--help"});
    EXPECT_EQ(help.status, 0) << t;
    EXPECT_NE(help.out.find("Usage: " + tk::tool_name(t)), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "") << t;
    const harness::Result version = tools_test::tool(t, {"--version"});
    EXPECT_EQ(version.status, 0) << t;
    // Full equality, unlike the search in the help text: the version is exactly one line with
    // nothing around it.
    EXPECT_EQ(version.out, tk::tool_name(t) + " " + tk::version() + "\n");
  }
  // The expected line above is built from tk::version() itself, so an empty version would match
  // there; this check rules that out.
  EXPECT_FALSE(tk::version().empty());
}

// Leading zeros are decimal, and "-" reads standard input.
TEST(ToolOptions, DecimalsAndStandardInput) {
  // A parser that took a leading 0 for octal would read 010 as 8, and 0012 below as 10. Comparing
  // two runs avoids storing the generated text, and relies on equal arguments giving equal output.
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--seed", "010"}).out, tools_test::tool("gen", {"peeling", "--seed", "10"}).out);
  // Also covers both spellings of an option, "--size=N" and "--size N".
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--size=0012"}).out, tools_test::tool("gen", {"peeling", "--size", "12"}).out);
  const harness::Result v = tools_test::tool("validate", {"power_array", "-"}, "1\n5\n0\n");
  EXPECT_EQ(v.status, 0) << v.out << v.err;
}

// A repeated option takes one value each time: the file after it stays the file.
TEST(ToolOptions, ProgramTakesOneValue) {
  const tk::Task& task = *tk::find_task("power_array");
  // GTEST_SKIP returns from the test body, so nothing below runs without the programs.
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  // The name=path form, pointing the program at its own binary, so the substitution changes
  // nothing in the result.
  const std::string sub = "power_array_direct=" + harness::bin("power_array_direct");
  // The path comes straight after the second --program on purpose: an option that took several
  // values would swallow it and leave no file to run.
  const harness::Result r = tools_test::tool(
      "side_by_side", {"power_array", "--program", sub, "--program", sub, std::string(EXAMPLES_DIR) + "/power_array.txt"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The leading newline ties the 5 to the start of a line, so a 15 or 25 cannot match.
  EXPECT_NE(r.out.find("\n5 "), std::string::npos) << r.out;
}

// A failed write is said and never ends with a success.
TEST(ToolOptions, WritesAreChecked) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  for (const std::string& command : {tools_test::tool_path("gen") + " power_array",
                                     tools_test::tool_path("validate") + " power_array -",
                                     tools_test::tool_path("side_by_side") + " power_array -"}) {
    // A shell is needed for the redirection. /dev/full opens normally and then fails each write
    // with ENOSPC; short output may sit in a buffer until the final flush, so a tool passes only
    // if it checks that too. Standard error is not redirected and still carries the message.
    const harness::Result r = harness::run_shell(command + " > /dev/full", "1\n5\n0\n");
    EXPECT_NE(r.status, 0) << command;
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << command << ": " << r.err;
  }
}

}  // namespace
