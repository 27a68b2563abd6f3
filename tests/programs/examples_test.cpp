// The main job on a machine without CLI11: the examples preset configured in a
// scratch folder with CLI11 out of reach and nothing installed, then built.
// The build ends with status 0, showing every program of the registry with
// its plain output, a refusal the verdict on the example documents as such.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/harness.hpp"
#include "tools/lib/toolkit.hpp"

namespace {

TEST(MainJob, WithoutCli11ShowsEveryProgramAndEndsWithStatus0) {
  const std::string dir = SCRATCH_DIR, cmake = CMAKE_COMMAND;
  const harness::Result r = harness::run_shell(
      "rm -rf '" + dir + "' && cd '" SOURCE_DIR "' && '" + cmake + "' --preset examples -B '" + dir +
          "' -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON -DINSTALL_DEPS=OFF -DCMAKE_CXX_COMPILER='" CXX_COMPILER
          "' 2>&1 && '" + cmake + "' --build '" + dir + "' --target examples -j 4 2>&1",
      "", 1500000);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("the cross-check tools are not built"), std::string::npos) << r.out;
  EXPECT_NE(access((dir + "/bin/pp-side_by_side").c_str(), F_OK), 0) << "the tools were built";
  EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
  for (const tk::Task& task : tk::tasks()) {
    std::string example;
    ASSERT_TRUE(tk::read_file(std::string(SOURCE_DIR) + "/examples/" + task.name + ".txt", example)) << task.name;
    const tk::Verdict v = tk::classify(task, example);
    for (std::size_t p = 0; p < task.programs.size(); ++p) {
      const std::string shown = "\n--- " + task.programs[p];
      const std::string line = v.exit[p] == tk::must_reject ? shown + ": refuses this input" : shown + "\n";
      EXPECT_NE(r.out.find(line), std::string::npos) << task.programs[p] << " not shown as '" << line << "':\n" << r.out;
    }
  }
}

}  // namespace
