// Every program a package accepts, as one file compiled with both judges'
// commands, prints the bytes of the CMake build's program on the generated
// inputs the package keeps, and keeps the build's speed at the judges'
// optimisation. Labelled long: three compiles of each program, and runs
// under valgrind.
#include "tests/package/package.hpp"

namespace {

using namespace package_test;

struct Accepted {
  std::string task, program;
};

void PrintTo(const Accepted& a, std::ostream* os) { *os << a.program; }

std::vector<Accepted> accepted_list() {
  std::vector<Accepted> all;
  for (const tk::Task& t : tk::tasks())
    for (const std::string& p : t.accepted) all.push_back({t.name, p});
  return all;
}

class AcceptedProgram : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedProgram, BothJudgesBuildTheBuildsBytes) {
  const Accepted& a = GetParam();
  const std::string source = package_file(a.task, "accepted/" + a.program + ".cpp");
  const std::string warned = work + "/" + a.program + "_wall", linked = work + "/" + a.program + "_static";
  ASSERT_EQ(compile(warning_judge, source, warned), "");
  std::vector<std::string> builds = {warned};
  // A machine without the static C and C++ libraries cannot run the first
  // judge's command on any file.
  const std::string probe = work + "/static_probe.cpp";
  if (!std::filesystem::exists(probe)) {
    FILE* f = std::fopen(probe.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("#include <thread>\nint main() { std::thread([] {}).join(); }\n", f);
    std::fclose(f);
  }
  if (compile(static_judge, probe, work + "/static_probe", static_after).empty()) {
    ASSERT_EQ(compile(static_judge, source, linked, static_after), "");
    builds.push_back(linked);
  } else {
    std::printf("static C and C++ libraries missing: the -static judge command is not tried\n");
  }
  for (const std::string& input : kept_inputs(a.task)) {
    const harness::Result want = harness::run(a.program, input, 120000);
    ASSERT_EQ(want.status, 0) << want.err;
    for (const std::string& exe : builds) {
      const harness::Result got = harness::run_argv({exe}, input, 120000);
      EXPECT_EQ(got.status, 0) << exe << ": " << got.err;
      EXPECT_TRUE(got.out == want.out) << exe << " prints other bytes than " << a.program;
    }
    // What the program says of itself comes from the definitions at the file's top.
    EXPECT_EQ(harness::run_argv({warned, "--version"}, "").out, harness::run_argv({harness::bin(a.program), "--version"}, "").out);
  }
}

// The instructions a run executes under valgrind, or -1 when it cannot say.
// The count is the same on every run whatever the machine's load, and
// valgrind, which has no AVX-512, picks the same version of a multiversioned
// function in both builds.
long long instructions(const std::string& exe, const std::string& input) {
  const harness::Result r = harness::run_shell(
      "exec valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null " + tk::shell_quote(exe), input,
      900000);
  const std::size_t at = r.err.find("I   refs:");
  if (r.status != 0 || at == std::string::npos) return -1;
  long long n = 0;
  for (std::size_t i = at + 9; i < r.err.size() && r.err[i] != '\n'; ++i)
    if (r.err[i] >= '0' && r.err[i] <= '9') n = n * 10 + (r.err[i] - '0');
  return n;
}

// Built with the judges' optimisation (-O2, where GCC vectorises only loops
// its very cheap cost model takes), the program runs the largest input the
// package keeps in at most twice the instructions of the project's -O3
// build. The count stands in for the time, which must stay within 1.5 times:
// -O3's unrolling alone changes the count more than the time
// (tree_tour_incremental: 1.51 times the instructions in 1.2 times the time),
// while a loop that only -O3 vectorises multiplies both (hexagon_box_scan's
// column test: 13 times the instructions and 20 to 30 times the time before
// it was written in whole vectors).
TEST_P(AcceptedProgram, JudgesOptimisationKeepsTheBuildsSpeed) {
  const Accepted& a = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // Valgrind cannot run a sanitized build, nor would its count be the project's build's.
  GTEST_SKIP() << "the build is sanitized";
#endif
  if (harness::run_shell("valgrind --version", "").status != 0) GTEST_SKIP() << "valgrind is not installed";
  const std::string source = package_file(a.task, "accepted/" + a.program + ".cpp");
  const std::string judged = work + "/" + a.program + "_o2";
  ASSERT_EQ(compile(warning_judge, source, judged), "");
  const std::string input = kept_inputs(a.task).back();
  const long long build = instructions(harness::bin(a.program), input), judge = instructions(judged, input);
  ASSERT_GT(build, 0);
  ASSERT_GT(judge, 0);
  EXPECT_LE(judge, 2 * build) << a.program << ": " << judge << " instructions against " << build;
}

INSTANTIATE_TEST_SUITE_P(Programs, AcceptedProgram, testing::ValuesIn(accepted_list()),
                         [](const auto& p) { return p.param.program; });

}  // namespace
