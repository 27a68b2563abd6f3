// What the tests of the problem packages' files (<build>/package/<task>/)
// share: the judges' commands and the generated inputs the packages keep.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/tools/common.hpp"
#include "tools/lib/package.hpp"

namespace package_test {

inline const std::string work = WORK_DIR;

inline std::string package_file(const std::string& task, const std::string& file) {
  return std::string(PACKAGE_DIR) + "/" + task + "/" + file;
}

// Compiles `source` into `out` with a judge's command; "" or the compiler's
// complaint.
inline std::string compile(const std::string& command, const std::string& source, const std::string& out,
                    const std::string& after = "") {
  std::filesystem::create_directories(work);
  const harness::Result r = harness::run_shell(command + " " + tk::shell_quote(source) + " -o " +
                                                   tk::shell_quote(out) + " " + after + " 2>&1",
                                               "", 900000);
  if (r.status == 0 && r.out.empty()) return "";
  return "status " + std::to_string(r.status) + ": " + r.out.substr(0, 2000);
}

inline const char* const plain_judge = "g++ -O2 -std=gnu++23";
inline const char* const static_judge = "g++ -g -O2 -std=gnu++23 -static";
inline const char* const static_after = "-lrt -Wl,--whole-archive -lpthread -Wl,--no-whole-archive";
inline const char* const warning_judge = "g++ -g -O2 -std=gnu++23 -Wall -Wfatal-errors";

// Generated inputs the package keeps, small ones and larger ones.
inline std::vector<std::string> kept_inputs(const std::string& task) {
  static const std::map<std::string, std::vector<std::vector<std::string>>> requests = {
      {"peeling",
       {{"--cases", "5", "--n", "1000", "--m", "3000"},
        {"--cases", "2", "--n", "100000", "--m", "200000"},
        {"--cases", "1", "--n", "200000", "--m", "400000", "--shape", "random"}}},
      {"tree_tour",
       {{"--n", "300", "--queries", "2000"}, {"--n", "10000", "--queries", "10000"},
        {"--n", "10000", "--queries", "10000", "--shape", "path"}}},
      {"power_array", {{"--n", "50", "--queries", "300"}, {"--n", "1000", "--queries", "2000"},
                       {"--n", "1000", "--queries", "2000", "--shape", "roots"}}},
      {"hexagon", {{"--cases", "30", "--shape", "regular"}, {"--cases", "200", "--shape", "regular"}}},
  };
  std::vector<std::string> out;
  for (const auto& args : requests.at(task)) {
    tk::GenOptions o;
    std::vector<std::string> full = {task};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_EQ(tk::parse_gen_args(full, o), "");
    out.push_back(tk::generate(o));
  }
  return out;
}

inline std::string task_name(const testing::TestParamInfo<std::string>& p) { return p.param; }

inline std::vector<std::string> task_list() {
  std::vector<std::string> names;
  for (const tk::Task& t : tk::tasks()) names.push_back(t.name);
  return names;
}

}  // namespace package_test
