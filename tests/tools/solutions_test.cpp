// Solutions of one's own in the tools: judged as contestants against the
// answers, their tags met or not, and measured as themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/tools/common.hpp"

namespace {

namespace fs = std::filesystem;
using tools_test::script;
using tools_test::temp_dir;

// A sanitized program reserves more address space than any limit a test
// would set.
std::string no_limit_when_sanitized(const std::string& mib) { return tools_test::sanitized ? "0" : mib; }

// The run's own memory: an allocation shows as itself, and the caller's size
// never shows in a small program's figure.
TEST(Measure, PeakMemoryIsTheProgramsOwn) {
  if (tools_test::sanitized) GTEST_SKIP() << "the sanitizer's shadow memory is part of every figure";
  const tk::RunResult small = tk::run_process({ALLOCATE, "0"}, "", 10000);
  const tk::RunResult big = tk::run_process({ALLOCATE, "200"}, "", 10000);
  ASSERT_EQ(small.status, 0) << small.err;
  ASSERT_EQ(big.status, 0) << big.err;
  EXPECT_GE(big.peak_kb, 200 * 1024);
  EXPECT_LE(big.peak_kb, 200 * 1024 + 8 * 1024);
  EXPECT_LE(small.peak_kb, 8 * 1024);
  // The caller now holds 100 MiB of touched memory, as a tool does that has
  // read a large test set.
  std::vector<char> held(std::size_t(100) << 20);
  std::memset(held.data(), 1, held.size());
  const tk::RunResult again = tk::run_process({ALLOCATE, "0"}, std::string(held.data(), 1 << 20), 10000);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_LE(again.peak_kb, small.peak_kb + 512) << "after holding 100 MiB: " << again.peak_kb << " kB, before "
                                                << small.peak_kb << " kB";
  // Touching 200 MiB costs CPU time of its own, within the wall time.
  EXPECT_GT(big.cpu_seconds, 0.0);
  EXPECT_LE(big.cpu_seconds, big.seconds + 0.01);
}

// One solution per row, each with a tag it meets and one it does not: the
// verdict in every cell, the tag's line and the exit status follow.
struct SolutionCase {
  const char* name;
  const char* body;     // the stand-in's shell script (%s: the real program)
  const char* verdict;  // its cell on test 01, up to the first comma
  const char* meets;    // a tag it meets
  const char* misses;   // a tag it does not
  bool python = false;  // body is a Python source (%s: the real program as a Python string), run as NAME.py under pypy3
};

const SolutionCase solution_cases[] = {
    {"correct", "exec %s", "ok", "ok", "wa"},
    {"wrong_on_one_row", "%s | awk 'NR == 2 { print $1 + 1; next } { print }'", "wrong answer (answer 2)", "wa", "ok"},
    {"slow", "exec sleep 5", "timeout (wall 3.0 s)", "tl", "ok"},
    {"spins", "while :; do :; done", "time limit (CPU 1.0", "tl-or-ok", "re"},
    {"crashes", "kill -SEGV $$", "runtime error (signal SEGV)", "re", "wa"},
    {"exits_3", "exit 3", "runtime error (exit 3)", "fail", "tl-or-ok"},
    {"allocates_too_much", "exec " ALLOCATE " 2000", "memory limit (", "ml", "re"},
    {"python", "import os\np = %s\nos.execv(p, [p])\n", "ok", "ok", "wa", true},
};

void PrintTo(const SolutionCase& c, std::ostream* os) { *os << c.name; }

class SolutionTable : public testing::TestWithParam<SolutionCase> {};

TEST_P(SolutionTable, VerdictTagAndStatus) {
  const SolutionCase& c = GetParam();
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  if (tools_test::sanitized && std::string(c.name) == "allocates_too_much")
    GTEST_SKIP() << "an address-space limit and the sanitizer's shadow memory do not mix";
  if (c.python && std::system("command -v pypy3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "pypy3 is not installed";
  const std::string dir = temp_dir(c.name);
  char body[512];
  const std::string real = harness::bin("peel_waves_bucket");
  std::snprintf(body, sizeof body, c.body, (c.python ? "'" + real + "'" : tk::shell_quote(real)).c_str());
  // A Python source is not executable itself: the language table runs it.
  const std::string sol = c.python ? dir + "/" + c.name + ".py" : script(dir + "/" + c.name, body);
  if (c.python) std::ofstream(sol) << body;
  const std::string lines = "gen peeling --seed 4 --size 30 --shape waves --cases 3\ngen peeling --seed 5 --size 20\n";
  for (const char* tag : {c.meets, c.misses}) {
    const harness::Result r = tools_test::tool(
        "invocations", {"peeling", "-", "--dir", dir + "/set", "--programs", "peel_waves_bucket,peel_waves_multiset",
                        "--answers", "peel_waves_multiset", "--time-limit", "1000", "--memory-limit", no_limit_when_sanitized("256"),
                        "--solution", sol + ":" + tag},
        lines);
    const bool met = tag == c.meets;
    EXPECT_EQ(r.status, met ? 0 : 1) << tag << "\n" << r.out << r.err;
    const std::string out = tools_test::flat(r.out);
    const std::string row = out.substr(out.find("\n01 "), out.find('\n', out.find("\n01 ") + 1) - out.find("\n01 "));
    EXPECT_NE(row.find(std::string(c.verdict)), std::string::npos) << tag << "\n" << r.out;
    EXPECT_NE(out.find(sol.substr(sol.rfind('/') + 1) + " (" + sol + "): tag " + tag + ", " + (met ? "met" : "NOT met")),
              std::string::npos)
        << tag << "\n" << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SolutionTable, testing::ValuesIn(solution_cases),
                         [](const auto& which) { return std::string(which.param.name); });

// A solution's answers are compared only where the verdict binds the
// reference, and a test a program must reject is not given to a solution.
TEST(SolutionTable, JudgedOnlyWhereTheReferenceIsBound) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("bound");
  // A solution with peel_waves_multiset's answers: on a repeated edge it
  // differs from peel_waves_set exactly where the verdict frees the latter.
  const std::string sol = script(dir + "/multiset_like", "exec " + tk::shell_quote(harness::bin("peel_waves_multiset")));
  const harness::Result r = tools_test::tool(
      "invocations",
      {"peeling", "-", "--dir", dir + "/set", "--answers", "peel_waves_set", "--solution", sol, "--memory-limit",
       no_limit_when_sanitized("1024")},
      "gen peeling --seed 3 --size 8 --shape multigraph  # outside: repeated edges\n"
      "gen peeling --seed 1 --size 5 --bad 100  # outside: a point the programs reject\n");
  const std::string out = tools_test::flat(r.out);
  EXPECT_NE(out.find("multiset_like (" + sol + "): tag ok, met"), std::string::npos) << r.out << r.err;
  EXPECT_NE(out.find("not run (a program must reject this input)"), std::string::npos) << r.out << r.err;
}

// An ok-tagged wrong solution: the stress run stops at it, shrinks it within
// the inputs a solution may be given, and the printed commands, run by a
// shell from the same folder, show it again.
TEST(StressWithSolutions, WrongSolutionFoundShrunkAndReproduced) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("stress");
  script(dir + "/mine", "exec " + tk::shell_quote(harness::bin("peel_waves_bucket")));
  script(dir + "/wrong", tk::shell_quote(harness::bin("peel_waves_bucket")) + " | awk '{ print ($1 >= 3 ? $1 + 1 : $1) }'");
  const std::string cd = "cd " + tk::shell_quote(dir) + " && ";
  const harness::Result r = harness::run_shell(
      cd + tools_test::tool_path("stress") +
          " peeling --count 300 --seed 1 --size 12 --out repro.txt -j 3 --solution ./mine --solution ./wrong",
      "", 600000);
  ASSERT_EQ(r.status, 1) << r.out << r.err;
  const std::string out = tools_test::flat(r.out);
  EXPECT_NE(out.find("violates the verdict (a solution's wrong answer"), std::string::npos) << r.out;
  EXPECT_NE(out.find("found:   wrong (tag ok) gets wrong answer"), std::string::npos) << r.out;
  EXPECT_EQ(out.find("found:   mine"), std::string::npos) << r.out;
  // Every case a solution saw is inside, so the shrunk one is too.
  std::string input;
  ASSERT_TRUE(tk::read_file(dir + "/repro.txt", input)) << r.out;
  EXPECT_EQ(tk::classify(task, input).status, tk::inside) << input;
  EXPECT_LE(tk::count_tokens(input), 12) << input;
  for (const char* head : {"reproduce: ", "recreate the case: "}) {
    const std::size_t at = r.out.find(head);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string command = r.out.substr(at + std::strlen(head), r.out.find('\n', at) - at - std::strlen(head));
    EXPECT_NE(command.find("--solution ./wrong:ok"), std::string::npos) << command;
    const harness::Result again = harness::run_shell(cd + command, "", 600000);
    EXPECT_EQ(again.status, 1) << command << "\n" << again.out << again.err;
    EXPECT_NE(tools_test::flat(again.out).find("solution wrong: wrong answer"), std::string::npos) << again.out;
  }
  // With its tag saying so, the same solution is what it should be.
  const harness::Result tagged = harness::run_shell(
      cd + tools_test::tool_path("stress") + " peeling --count 100 --seed 1 --size 12 --out repro2.txt --solution ./wrong:wa",
      "", 600000);
  EXPECT_EQ(tagged.status, 0) << tagged.out << tagged.err;
  EXPECT_NE(tools_test::flat(tagged.out).find("as its tag says"), std::string::npos) << tagged.out;
}

}  // namespace

namespace {

// The same stand-ins in every tool: a flag, a tag and an ending mean the same
// in pp-invocations, pp-side_by_side and pp-stress. In the folder each row
// runs in: correct.sh execs peel_waves_multiset; exit1.sh runs it, then
// exits 1; slow.sh sleeps 1.5 s (6 ms of CPU), then execs it; a340.sh and
// a1010.sh touch 340 and 1010 MiB, run it, then exit 3 and 0; tests.txt holds
// one generator line and in.txt is its output.
struct EveryToolCase {
  const char* name;
  const char* command;  // after "$T/pp-", in the folder
  int status;
  const char* shown;  // a phrase of standard output
};

const EveryToolCase every_tool_cases[] = {
    {"exit1_invocations", "invocations peeling tests.txt --dir set --solution ./exit1.sh", 1,
     "runtime error (exit 1)"},
    {"exit1_side_by_side", "side_by_side peeling in.txt --solution ./exit1.sh", 1,
     "solution exit1.sh: runtime error (exit 1) (tag ok: NOT met)"},
    {"exit1_stress", "stress peeling --count 3 --size 6 --solution ./exit1.sh --out r.txt", 1,
     "exit1.sh (tag ok) gets runtime error (exit 1)"},
    {"fail_on_correct_invocations", "invocations peeling tests.txt --dir set --solution ./correct.sh:fail", 1,
     "tag fail, NOT met"},
    {"fail_on_correct_side_by_side", "side_by_side peeling in.txt --solution ./correct.sh:fail", 1,
     "solution correct.sh: ok (tag fail: NOT met)"},
    {"fail_on_correct_stress", "stress peeling --count 3 --size 6 --solution ./correct.sh:fail --out r.txt", 1,
     "a failure on none of them, so its tag is NOT met"},
    // The limit is CPU time everywhere: sleeping is not running.
    {"slow_invocations", "invocations peeling tests.txt --dir set --time-limit 1000 --solution ./slow.sh", 0,
     "slow.sh (./slow.sh): tag ok, met"},
    {"slow_side_by_side", "side_by_side peeling in.txt --time-limit 1000 --solution ./slow.sh", 0,
     "solution slow.sh: ok (tag ok: met)"},
    {"slow_stress", "stress peeling --count 2 --size 6 --time-limit 1000 --solution ./slow.sh --out r.txt", 0,
     "2 cases, all held"},
    {"slow_stand_in_invocations",
     "invocations peeling tests.txt --dir set --time-limit 1000 --program peel_waves_scan=./slow.sh", 0,
     "peel_waves_scan (./slow.sh): the verdict's rules, kept on every test"},
    {"slow_stand_in_side_by_side", "side_by_side peeling in.txt --time-limit 1000 --program peel_waves_scan=./slow.sh", 0,
     "the 4 programs run as the verdict asks"},
    // A failure at 85 % of the limit without a word of memory is the program's own.
    {"a340_re", "invocations peeling tests.txt --dir set --memory-limit 400 --solution ./a340.sh:re", 0,
     "a340.sh (./a340.sh): tag re, met"},
    {"a1010_ok", "invocations peeling tests.txt --dir set --solution ./a1010.sh", 0, "a1010.sh (./a1010.sh): tag ok, met"},
    {"answers_a_program", "side_by_side peeling in.txt --solution ./correct.sh --answers peel_waves_set", 0,
     "reference: peel_waves_set (--answers)"},
};

void PrintTo(const EveryToolCase& c, std::ostream* os) { *os << c.name; }

class EveryTool : public testing::TestWithParam<EveryToolCase> {};

TEST_P(EveryTool, SameMeaning) {
  const EveryToolCase& c = GetParam();
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  if (tools_test::sanitized && std::string(c.name).rfind("a", 0) == 0)
    GTEST_SKIP() << "the sanitizer's shadow memory is part of every figure";
  const std::string dir = temp_dir(std::string("every_") + c.name);
  const std::string prog = tk::shell_quote(harness::bin("peel_waves_multiset"));
  const std::string alloc = tk::shell_quote(ALLOCATE);
  script(dir + "/correct.sh", "exec " + prog);
  script(dir + "/exit1.sh", prog + "\nexit 1");
  script(dir + "/slow.sh", "sleep 1.5\nexec " + prog);
  script(dir + "/a340.sh", alloc + " 340 </dev/null\n" + prog + "\nexit 3");
  script(dir + "/a1010.sh", alloc + " 1010 </dev/null\nexec " + prog);
  std::ofstream(dir + "/tests.txt") << "gen peeling --seed 1 --size 6\n";
  std::ofstream(dir + "/in.txt") << tools_test::tool("gen", {"peeling", "--seed", "1", "--size", "6"}).out;
  const std::string tools = tools_test::tool_path("gen").substr(0, tools_test::tool_path("gen").rfind('/'));
  const harness::Result r =
      harness::run_shell("cd " + tk::shell_quote(dir) + " && " + tk::shell_quote(tools) + "/pp-" + c.command, "", 120000);
  EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out << r.err;
  EXPECT_NE(tools_test::flat(r.out).find(c.shown), std::string::npos) << c.command << "\n" << r.out << r.err;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryTool, testing::ValuesIn(every_tool_cases),
                         [](const auto& which) { return std::string(which.param.name); });

}  // namespace
