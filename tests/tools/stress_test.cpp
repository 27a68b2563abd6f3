// The stress command and the side-by-side runner on the real programs: short
// stress runs that must hold, and planted faults (wrong programs given through
// --program) that must be found and shrunk to a small reproducer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/common.hpp"

namespace {

namespace fs = std::filesystem;

std::string temp_dir(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / ("tools_test_" + name + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir.string();
}

// A program that runs `real` and rewrites its answers with the awk program
// `rewrite`: a deliberately wrong program for --program.
std::string fake(const std::string& dir, const std::string& name, const std::string& real, const std::string& rewrite) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << "#!/bin/sh\n" << tk::shell_quote(harness::bin(real)) << " | awk " << tk::shell_quote(rewrite) << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

// The rest of the line that starts with `head`, or "".
std::string line_after(const std::string& out, const std::string& head) {
  const std::size_t at = out.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size();
  return out.substr(from, out.find('\n', from) - from);
}

// Runs of blanks made one, and none before a line break: table rows compare
// without their column widths.
std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  return out;
}

class Stress : public testing::TestWithParam<std::string> {};

TEST_P(Stress, ShortRunHolds) {
  const tk::Task& task = *tk::find_task(GetParam());
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string count = tools_test::sanitized ? "60" : "250";
  const std::string dir = temp_dir("short_" + task.name);
  const harness::Result r =
      tools_test::tool("stress", {task.name, "--count", count, "--seed", "1", "--size", "10", "--out", dir + "/repro.txt"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(count + " cases, all held ("), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Tasks, Stress, testing::Values("peeling", "tree_tour", "power_array", "hexagon"));

struct Planted {
  const char* task;
  const char* program;
  const char* rewrite;            // awk: the wrong answers
  long long most_tokens;          // the reproducer must be at least this small
  std::vector<std::string> more;  // generator options
};

// Each fake is wrong only on large enough answers, so a small reproducer
// exists but the generated cases are rarely that small.
const Planted planted[] = {
    {"peeling", "peel_waves_set", "{ print ($1 >= 3 ? $1 + 1 : $1) }", 12, {}},
    {"tree_tour", "tree_tour_incremental", "{ print ($1 >= 5 ? $1 + 1 : $1) }", 14, {}},
    // No unknown type codes: the fake's pipe would hide a rejection they cause.
    {"power_array", "power_array_tracked", "{ print ($1 >= 100 ? $1 - 1 : $1) }", 12, {"--outside", "0"}},
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.task << ": " << p.program; }

class PlantedFault : public testing::TestWithParam<Planted> {};

TEST_P(PlantedFault, FoundShrunkAndReproduced) {
  const Planted& p = GetParam();
  const tk::Task& task = *tk::find_task(p.task);
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir(std::string("planted_") + p.task);
  const std::string wrong = fake(dir, p.program, p.program, p.rewrite);
  const std::string repro = dir + "/repro.txt", sub = std::string(p.program) + "=" + wrong;
  std::vector<std::string> args = {p.task, "--count", "500", "--seed", "1", "--size", "12", "--bad", "0",
                                   "--program", sub, "--out", repro};
  args.insert(args.end(), p.more.begin(), p.more.end());
  const harness::Result r = tools_test::tool("stress", args);
  ASSERT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("violates the verdict"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(p.program), std::string::npos) << r.out;

  std::string input;
  ASSERT_TRUE(tk::read_file(repro, input)) << r.out;
  EXPECT_LE(tk::count_tokens(input), p.most_tokens) << input;
  EXPECT_NE(r.out.find("saved: " + repro), std::string::npos) << r.out;

  // The printed command shows the violation again; the real program has none.
  const std::string command = line_after(r.out, "reproduce: ");
  EXPECT_NE(command.find("/side_by_side " + std::string(p.task) + " " + repro + " --program " + sub), std::string::npos)
      << r.out;
  const harness::Result again = tools_test::tool("side_by_side", {p.task, repro, "--program", sub});
  EXPECT_EQ(again.status, 1) << again.out;
  EXPECT_NE(again.out.find("NOT ALLOWED"), std::string::npos) << again.out;
  EXPECT_EQ(tools_test::tool("side_by_side", {p.task, repro}).status, 0);
  // And the generator command of the original case is printed.
  EXPECT_NE(line_after(r.out, "recreate the case: ").find("/gen " + std::string(p.task) + " --seed "), std::string::npos)
      << r.out;
}

INSTANTIATE_TEST_SUITE_P(Tasks, PlantedFault, testing::ValuesIn(planted),
                         [](const auto& which) { return std::string(which.param.task); });

// A program that must reject an input but runs on is a violation too.
TEST(Stress, FindsAMissingRejection) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("missing_rejection");
  const std::string path = dir + "/lenient";
  std::ofstream(path) << "#!/bin/sh\n" << tk::shell_quote(harness::bin("power_array_direct")) << " 2>/dev/null\nexit 0\n";
  chmod(path.c_str(), 0755);
  const harness::Result r = tools_test::tool("stress", {"power_array", "--count", "400", "--seed", "1", "--size", "6",
                                                        "--bad", "60", "--program", "power_array_direct=" + path, "--out",
                                                        dir + "/repro.txt"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("must reject this input"), std::string::npos) << r.out;
}

TEST(SideBySide, Examples) {
  int seen = 0;
  for (const tk::Task& task : tk::tasks()) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + task.name + ".txt";
    if (!fs::exists(path) || !tools_test::built(task)) continue;
    ++seen;
    const harness::Result r = tools_test::tool("side_by_side", {task.name, path});
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& p : task.programs) EXPECT_NE(r.out.find(p), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("verdict: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result: "), std::string::npos) << r.out;
  }
  EXPECT_GT(seen, 0);
}

TEST(SideBySide, MarksWhatDiffers) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  // The reversed range of the power-array task: 0 against -8, allowed.
  const harness::Result r = tools_test::tool("side_by_side", {"power_array"}, "4\n2 3 5 7\n2\n3 4 1\n3 1 4\n");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string table = squeezed(r.out);
  EXPECT_NE(table.find("\n1 0 -8 <-- differs, allowed"), std::string::npos) << r.out;
  EXPECT_NE(table.find("\n2 17 17\n"), std::string::npos) << r.out;
  EXPECT_EQ(tools_test::tool("side_by_side", {"power_array"}, "1\n5\n1\n3 1 x\n").status, 2);
  EXPECT_EQ(tools_test::tool("side_by_side", {"power_array", "--bin", "/no/such/dir"}, "1\n5\n0\n").status, 3);
}

}  // namespace
