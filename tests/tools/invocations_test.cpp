// The test-set tool on the worked example of docs/tools.md: three generator
// lines become a numbered test set with the reference's answers; the real
// programs and three stand-ins (wrong, slow, crashing) fill the invocation
// table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/tools/common.hpp"

namespace {

namespace fs = std::filesystem;
using tools_test::script;

// The markdown table's cells by test and column header.
std::map<std::string, std::map<std::string, std::string>> cells(const std::string& md) {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::vector<std::string> head;
  std::istringstream lines(md);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that open with a bar and a blank are read as table rows; headings and prose
    // around the table are skipped.
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> row;
    // Starts after the opening bar and blank, and steps over " | " between cells. For "| a | bb |"
    // the first bar is found at 3, giving "a", and the next cell starts at 6; the second is found
    // at 8, giving "bb", and 11 is past the end.
    for (std::size_t at = 2; at < line.size();) {
      const std::size_t bar = line.find(" |", at);
      row.push_back(line.substr(at, bar - at));
      at = bar + 3;
    }
    // The row whose first cell is "test" names the columns. Later rows are filed under their own
    // first cell, which is how the summary rows "slowest" and "total" can be looked up like tests.
    if (row[0] == "test") head = row;
    else if (!head.empty())
      for (std::size_t i = 1; i < row.size() && i < head.size(); ++i) out[row[0]][head[i]] = row[i];
  }
  return out;
}

// Stand-ins take their programs' places: each is judged by that program's
// rules, under the programs' wall bound (--timeout), and the reference's
// answers make the test set.
TEST(Invocations, ThreeTestsWithWrongSlowAndCrashingStandIns) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string wrong = script(dir / "wrong", tk::shell_quote(harness::bin("peel_waves_set")) +
                                                      " | awk '{ print ($1 >= 3 ? $1 + 1 : $1) }'");
  const std::string slow = script(dir / "slow", "exec sleep 5");
  const std::string crash = script(dir / "crash", "kill -SEGV $$");
  const std::string set = (dir / "set").string();
  const harness::Result r = tools_test::tool(
      "invocations", {"peeling", std::string(DOCS_DIR) + "/examples/peeling-tests.txt", "--dir", set, "--answers",
                      "peel_waves_multiset", "--timeout", "300", "--program", "peel_waves_set=" + wrong,
                      "--program", "peel_waves_scan=" + slow, "--program", "peel_waves_bucket=" + crash});
  EXPECT_EQ(r.status, 1) << r.out << r.err;

  // The test set: inputs as the generator writes them, answers of the reference.
  for (const char* t : {"01", "02", "03"}) {
    std::string input, answer;
    ASSERT_TRUE(tk::read_file(set + "/" + t, input)) << t;
    ASSERT_TRUE(tk::read_file(set + "/" + t + ".a", answer)) << t;
    EXPECT_EQ(harness::run("peel_waves_multiset", input).out, answer) << t;
  }
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--seed", "2", "--size", "40", "--shape", "waves"}).out,
            [&] { std::string s; tk::read_file(set + "/02", s); return s; }());

  std::string md;
  ASSERT_TRUE(tk::read_file(set + "/invocations.md", md));
  auto table = cells(md);
  auto verdict = [&](const std::string& test, const std::string& column) {
    const std::string c = table[test][column];
    return c.substr(0, c.find(','));
  };
  const std::string as_wrong = "peel_waves_set (" + wrong + ")", as_slow = "peel_waves_scan (" + slow + ")",
                    as_crash = "peel_waves_bucket (" + crash + ")";
  for (const char* t : {"01", "02"}) {
    EXPECT_EQ(table[t]["validator"], "inside") << md;
    EXPECT_EQ(table[t]["reference"], "peel_waves_multiset") << md;
    EXPECT_EQ(verdict(t, "peel_waves_multiset"), "agrees") << md;
    EXPECT_EQ(verdict(t, as_wrong), "wrong answer") << md;
  }
  // The repeated edge frees peel_waves_set, and its stand-in with it.
  EXPECT_EQ(table["03"]["validator"], "outside") << md;
  EXPECT_EQ(verdict("03", as_wrong), "allowed difference") << md;
  EXPECT_EQ(verdict("03", "peel_waves_multiset"), "agrees") << md;
  for (const char* t : {"01", "02", "03"}) {
    EXPECT_EQ(verdict(t, as_slow).rfind("timeout (wall 0.", 0), 0u) << md;
    EXPECT_EQ(verdict(t, as_crash), "signal SEGV") << md;
    EXPECT_NE(table[t]["peel_waves_multiset"].find(" MiB"), std::string::npos) << md;
  }
  EXPECT_NE(table["slowest"][as_slow].find("test 0"), std::string::npos) << md;
  EXPECT_NE(table["slowest"][as_slow].find("> 3"), std::string::npos) << md;
  EXPECT_NE(table["total"]["peel_waves_multiset"].find("s"), std::string::npos) << md;
  // The terminal shows the same table.
  EXPECT_NE(r.out.find("signal SEGV"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// A rejection where the verdict asks for one is a bad-input error; a program
// that swallows it is wrong.
TEST(Invocations, RejectionsAreBadInputErrors) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_reject_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string lenient =
      script(dir / "lenient", tk::shell_quote(harness::bin("power_array_tracked")) + " 2>/dev/null\nexit 0");
  const harness::Result r = tools_test::tool(
      "invocations", {"power_array", "-", "--dir", (dir / "set").string(), "--answers", "power_array_direct", "--program",
                      "power_array_tracked=" + lenient},
      "gen power_array --seed 1 --size 5 --bad 100 --outside 0  # outside: an element beyond 100000\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  std::string md;
  ASSERT_TRUE(tk::read_file((dir / "set" / "invocations.md").string(), md));
  auto table = cells(md);
  EXPECT_EQ(table["01"]["power_array_direct"].substr(0, 16), "bad-input error,") << md;
  EXPECT_EQ(table["01"]["power_array_tracked (" + lenient + ")"].substr(0, 13), "wrong answer,") << md;
  fs::remove_all(dir);
}

// A program that refuses an input inside the common ground is wrong, however
// well it words the refusal: the bad-input error is allowed only where the
// verdict allows a rejection.
TEST(Invocations, ARefusalInsideTheCommonGroundIsWrong) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_refuser_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string refuser =
      script(dir / "refuser", "cat >/dev/null\necho 'peel_waves_set: token 1 (byte 0): not this one' >&2\nexit 1");
  const harness::Result r = tools_test::tool(
      "invocations", {"peeling", "-", "--dir", (dir / "set").string(), "--answers", "peel_waves_multiset", "--program",
                      "peel_waves_set=" + refuser},
      "gen peeling --seed 1 --size 6\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  std::string md;
  ASSERT_TRUE(tk::read_file((dir / "set" / "invocations.md").string(), md));
  auto table = cells(md);
  EXPECT_EQ(table["01"]["validator"], "inside") << md;
  EXPECT_EQ(table["01"]["peel_waves_set (" + refuser + ")"].substr(0, 31), "wrong answer (bad-input error),") << md;
  fs::remove_all(dir);
}

// The folder is the tool's: numbered tests and answers of an earlier, larger
// set go, and are named; other files stay.
TEST(Invocations, RemovesTheStaleTestsOfAnEarlierRun) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_stale_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> args = {"peeling", "-", "--dir", (dir / "set").string(), "--programs", "peel_waves_set"};
  ASSERT_EQ(tools_test::tool("invocations", args, "gen peeling --seed 1\ngen peeling --seed 2\ngen peeling --seed 3\n").status, 0);
  std::ofstream(dir / "set" / "notes.txt") << "mine\n";
  const harness::Result r = tools_test::tool("invocations", args, "gen peeling --seed 4 --size 10 --shape waves\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("files of the earlier set not in this one: 02, 02.a, 03 and 03.a"), std::string::npos) << r.out;
  for (const char* f : {"02", "02.a", "03", "03.a"}) EXPECT_FALSE(fs::exists(dir / "set" / f)) << f;
  for (const char* f : {"01", "01.a", "notes.txt"}) EXPECT_TRUE(fs::exists(dir / "set" / f)) << f;
  fs::remove_all(dir);
}

// An outside test must be marked as intended; a line that is not a generator
// line is a usage error naming the line.
TEST(Invocations, RefusesUnmarkedOutsideTestsAndBadLines) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = testing::TempDir() + "/invocations_refused_" + std::to_string(getpid());
  const harness::Result r = tools_test::tool(
      "invocations", {"peeling", "-", "--dir", dir, "--answers", "peel_waves_scan"},
      "gen peeling --seed 1 --size 6 --shape random\ngen peeling --seed 3 --size 8 --shape multigraph\n");
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("refused -:2: outside:"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir + "/01"));
  const harness::Result bad = tools_test::tool("invocations", {"peeling", "-", "--dir", dir, "--answers", "peel_waves_scan"},
                                               "gen peeling --seed 1\ncat /etc/passwd\n");
  EXPECT_EQ(bad.status, 3);
  EXPECT_NE(bad.err.find("-:2: expected a test line"), std::string::npos) << bad.err;
  const harness::Result other = tools_test::tool("invocations", {"peeling", "-", "--dir", dir, "--answers", "peel_waves_scan"},
                                                 "gen peeling --seed 1 --bad 300\n");
  EXPECT_EQ(other.status, 3);
  EXPECT_NE(other.err.find("-:1: --bad: '300' is outside 0..100"), std::string::npos) << other.err;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Beyond tree_tour_offline's tables the ten programs cannot all answer: the
// default reference is then the companion, and the table says so.
TEST(Invocations, BeyondTheTablesTheCompanionAnswers) {
  const tk::Task& task = *tk::find_task("tree_tour");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_big_tree_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const harness::Result r = tools_test::tool(
      "invocations", {"tree_tour", "-", "--dir", (dir / "set").string()},
      "gen tree_tour --seed 1 --shape random --n 1000100 --queries 5  # outside: beyond tree_tour_offline's tables\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string md;
  ASSERT_TRUE(tk::read_file((dir / "set" / "invocations.md").string(), md));
  auto table = cells(md);
  EXPECT_EQ(table["01"]["reference"], "tree_tour_timeline") << md;
  EXPECT_EQ(table["01"]["tree_tour_offline"].substr(0, 16), "bad-input error,") << md;
  EXPECT_EQ(table["01"]["tree_tour_rebuild"].substr(0, 7), "agrees,") << md;
  std::string input, answer;
  ASSERT_TRUE(tk::read_file((dir / "set" / "01").string(), input));
  ASSERT_TRUE(tk::read_file((dir / "set" / "01.a").string(), answer));
  EXPECT_EQ(harness::run("tree_tour_timeline", input).out, answer);
  fs::remove_all(dir);
}

// What is in DIR or named by --markdown, each row a run on a fresh folder:
// the tool's names that are a user's are refused before anything is written,
// and a --markdown that cannot be written or is a file of the run (by device
// and inode, or by its normal path) is refused with status 3, the set untouched.
TEST(Invocations, TargetsCheckedBeforeAnythingIsWritten) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path root = fs::path(testing::TempDir()) / ("invocations_targets_" + std::to_string(getpid()));
  struct Row {
    const char* name;
    const char* users_file;  // put in DIR first ("" none)
    std::string markdown;    // relative to the run's folder ("" the default)
    int status;
    const char* said;  // in the error line
  };
  const Row rows[] = {
      {"in_the_way", ".pp-invocations.new.01", "", 2, "set/.pp-invocations.new.01 is in the way of this tool's temporary file"},
      {"users_table", "invocations.md", "", 2, "set/invocations.md is a file this tool did not write"},
      {"device", "", "/dev/full", 3, "--markdown: cannot write /dev/full: it is a device"},
      {"folder", "", "set", 3, "--markdown: cannot write set: it is a folder"},
      {"missing_folder", "", "nofolder/t.md", 3, "--markdown: cannot write nofolder/t.md: no folder nofolder"},
      {"an_answer", "", "set/./01.a", 3, "--markdown set/./01.a is set/01.a, a file of the test set"},
      {"a_test", "", "./set//01", 3, "--markdown ./set//01 is set/01, a file of the test set"},
      {"the_solution", "", "./sol", 3, "--markdown ./sol is the program sol run here"},
      {"the_script", "", "tests.txt", 3, "--markdown tests.txt is tests.txt, an input of this run"},
  };
  for (const Row& row : rows) {
    const fs::path dir = root / row.name;
    fs::remove_all(dir);
    fs::create_directories(dir / "set");
    script(dir / "sol", "exec " + tk::shell_quote(harness::bin("peel_waves_bucket")));
    std::ofstream(dir / "tests.txt") << "gen peeling --seed 1 --size 6\n";
    if (*row.users_file) std::ofstream(dir / "set" / row.users_file) << "mine\n";
    std::string command = "cd " + tk::shell_quote(dir.string()) + " && " + tools_test::tool_path("invocations") +
                          " peeling tests.txt --dir set --solution ./sol";
    if (!row.markdown.empty()) command += " --markdown " + row.markdown;
    const harness::Result r = harness::run_shell(command, "", 600000);
    EXPECT_EQ(r.status, row.status) << row.name << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(row.said), std::string::npos) << row.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir / "set" / "01")) << row.name;
    if (*row.users_file) {
      std::string kept;
      ASSERT_TRUE(tk::read_file((dir / "set" / row.users_file).string(), kept));
      EXPECT_EQ(kept, "mine\n") << row.name;
    }
  }
  fs::remove_all(root);
}

// Where the verdict leaves the programs free (a power-array sum over a
// reversed range), their columns say the difference is allowed.
TEST(Invocations, FreeProgramsShowAnAllowedDifference) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const fs::path dir = fs::path(testing::TempDir()) / ("invocations_free_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "reversed") << "4\n2 3 5 7\n1\n3 4 1\n";
  std::ofstream(dir / "tests.txt") << "file reversed  # outside: the range 4..1\n";
  const harness::Result r =
      tools_test::tool("invocations", {"power_array", (dir / "tests.txt").string(), "--dir", (dir / "set").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string md;
  ASSERT_TRUE(tk::read_file((dir / "set" / "invocations.md").string(), md));
  auto table = cells(md);
  EXPECT_EQ(table["01"]["validator"], "outside") << md;
  EXPECT_EQ(table["01"]["reference"], "power_array_direct") << md;
  EXPECT_EQ(table["01"]["power_array_direct"].substr(0, 7), "agrees,") << md;
  EXPECT_EQ(table["01"]["power_array_tracked"].substr(0, 19), "allowed difference,") << md;
  fs::remove_all(dir);
}

}  // namespace
