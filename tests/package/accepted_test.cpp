// Every program a package accepts, as one file compiled with both judges'
// commands, prints the bytes of the CMake build's program on the generated
// inputs the package keeps. Labelled long: two compiles of each program.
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

INSTANTIATE_TEST_SUITE_P(Programs, AcceptedProgram, testing::ValuesIn(accepted_list()),
                         [](const auto& p) { return p.param.program; });

}  // namespace
