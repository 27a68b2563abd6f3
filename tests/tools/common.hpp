// What the toolkit's tests share: running a tool and asking whether a task's
// programs are built.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tools/lib/toolkit.hpp"

namespace tools_test {

// The path of a tool by its name in the toolkit ("gen", "stress", ...): the
// one place tests map those names to the installed commands ("pp-gen").
inline std::string tool_path(const std::string& name) { return harness::bin(tk::tool_name(name)); }

inline harness::Result tool(const std::string& name, std::vector<std::string> args, const std::string& input = "",
                            int timeout_ms = 600000) {
  args.insert(args.begin(), tool_path(name));
  return harness::run_argv(args, input, timeout_ms);
}

// A fresh folder of this test's own, under the test run's temporary folder.
inline std::string temp_dir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("tools_test_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// An executable shell script at `path` that runs `body`.
inline std::string script(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

// The programs of a task land with their rooms; until then their tests wait.
inline bool built(const tk::Task& task) {
  for (const std::string& p : task.programs)
    if (access(harness::bin(p).c_str(), X_OK) != 0) return false;
  return true;
}

// The tools wrap their prose at 80 columns when not at a terminal: every line
// break with the indent after it made one blank, so that a phrase is found
// wherever the wrapping fell.
inline std::string flat(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && i + 1 < s.size() && s[i + 1] == ' ') {
      while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

}  // namespace tools_test
