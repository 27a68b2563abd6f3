#include <gtest/gtest.h>

#include "tests/harness.hpp"

// A million nested calls from a shell whose stack limit is the usual 8 MiB:
// the body runs on the shared room's 256 MiB stack, not the shell's.
TEST(Stack, MillionLevelsUnderEightMebibyteLimit) {
  auto r = harness::run_shell("ulimit -s 8192 && exec " TEST_BIN_DIR "/deep_recursion", "1000000\n", 120000);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1000000\n");
}

TEST(Stack, WorksUnderValgrind) {
  if (system("command -v valgrind >/dev/null 2>&1") != 0 || getenv("SKIP_VALGRIND")) GTEST_SKIP();
  // Valgrind cannot run a sanitized binary; the test is meaningful for plain builds.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP();
#endif
  auto r = harness::run_shell("ulimit -s 8192 && exec valgrind -q --error-exitcode=9 " TEST_BIN_DIR "/deep_recursion",
                              "1000000\n", 300000);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1000000\n");
}
