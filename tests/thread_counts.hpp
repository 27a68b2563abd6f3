// The companions split the reading of a file over threads: the same input
// from a file on 1, 2 and 4 threads must give the same bytes and status.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "common/parallel.hpp"
#include "tests/harness.hpp"

namespace thread_counts {

// The input with word k (a run of bytes other than whitespace, counted from
// 0) replaced by `by`.
inline std::string replace_word(const std::string& input, std::size_t k, const std::string& by) {
  const char* space = " \t\n\v\f\r";
  std::size_t at = input.find_first_not_of(space);
  for (std::size_t i = 0; i < k && at != std::string::npos; ++i)
    at = input.find_first_not_of(space, input.find_first_of(space, at));
  if (at == std::string::npos) return input;
  const std::size_t end = std::min(input.find_first_of(space, at), input.size());
  return input.substr(0, at) + by + input.substr(end);
}

// Runs `program` on `input` read from a file, on 1, 2 and 4 threads, and
// expects the same output, error line and status of each.
inline void same_on_every_count(const std::string& program, const std::string& input, const std::string& what) {
  static int files = 0;
  const std::string path =
      testing::TempDir() + program + "_threads_" + std::to_string(getpid()) + "_" + std::to_string(files++) + ".txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);
  auto on = [&](int threads) {
    return harness::run_shell(std::string(par::threads_variable) + "=" + std::to_string(threads) + " exec " +
                                  harness::bin(program) + " < " + path,
                              "", 120000);
  };
  const auto one = on(1);
  for (int threads : {2, 4}) {
    const auto r = on(threads);
    EXPECT_EQ(r.status, one.status) << what << ", " << threads << " threads";
    EXPECT_TRUE(r.out == one.out) << what << ", " << threads << " threads: " << r.out.size() << " bytes out, "
                                  << one.out.size() << " on one";
    EXPECT_EQ(r.err, one.err) << what << ", " << threads << " threads";
  }
  std::remove(path.c_str());
}

}  // namespace thread_counts
