// Each task's default package at its bounds, judged as a contest would judge
// it: the programs the registry accepts answer every test, the ones it files
// as too slow and the contestants' too-slow solutions go over the time limit,
// and every slip a contestant makes (tests/package/<task>/) is told apart by
// the default tests. Labelled long: every solution is compiled with the
// judges' command and run on the largest tests.
#include <cstdlib>

#include "tests/package/package.hpp"
#include "tools/lib/render.hpp"

namespace {

using namespace package_test;

struct Solution {
  const char* task;
  const char* file;  // under tests/package/<task>/, filed as the build made it one file
  const char* tag;
};

const Solution solutions[] = {
    {"peeling", "mine.cpp", "ok"},
    {"peeling", "rescan.cpp", "tl"},
    {"tree_tour", "wrong.cpp", "wa"},
    {"power_array", "mine.cpp", "ok"},
    {"power_array", "exact_limit.cpp", "wa"},
    {"power_array", "int_sums.cpp", "wa"},
    {"power_array", "ones_block_roots.cpp", "wa"},
    {"power_array", "root_below.cpp", "wa"},
    {"hexagon", "box_scan.cpp", "tl"},
    {"hexagon", "centroid_only.cpp", "wa"},
    {"hexagon", "near_centroid.cpp", "wa"},
    {"hexagon", "strict_ratio.cpp", "wa"},
    {"hexagon", "no_closing_side.cpp", "wa"},
    {"hexagon", "inner_box.cpp", "wa"},
};

class Contest : public testing::TestWithParam<std::string> {};

TEST_P(Contest, TooSlowProgramsAndSlipsMeetTheirTags) {
  const std::string task = GetParam();
  // The build's package sources: pp-package files the registry's too-slow
  // programs in time_limit_exceeded itself and proves each too slow.
  const std::string root = work + "/contest_" + task;
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  tk::PackageOptions o;
  o.task = task;
  o.dir = root + "/" + std::string(task).erase(task.find('_') == std::string::npos ? task.size() : task.find('_'), 1);
  o.sources = std::string(PACKAGE_DIR) + "/" + task;
  o.format = tk::PackageFormat::v2025_09;
  for (const Solution& s : solutions)
    if (s.task == task) {
      tk::PackageSolution a;
      ASSERT_EQ(tk::parse_package_solution(std::string(SOLUTIONS_DIR) + "/" + task + "/" + s.file + ":" + s.tag, a), "");
      o.solutions.push_back(a);
    }
  const tk::PackageReport r = tk::make_package(o);
  std::string lines;
  for (const std::string& l : tk::render::package_lines(r)) lines += l + "\n";
  EXPECT_EQ(r.status, tk::package_written) << r.problem << "\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(Tasks, Contest, testing::ValuesIn(task_list()), task_name);

}  // namespace
