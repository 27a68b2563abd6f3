// Programs fed through a real pipe, one step at a time: each step's bytes go
// down only after the lines expected from the step before came back, so an
// answer held in the output buffer stalls the exchange. "<timeout>" expects
// that nothing arrives within the step's wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.hpp"

namespace {

struct Step {
  std::string send;
  std::vector<std::string> lines;
  int wait_ms = 20000;
};

struct Exchange {
  const char* name;
  const char* program;
  std::vector<Step> steps;
};

const Exchange exchanges[] = {
    {"scan answers each test case before the next arrives",
     "peel_waves_scan",
     {{"3\n3 2\n1 2\n2 3\n", {"2"}}, {"1 0\n", {"1"}}, {"3 3\n1 2\n1 2\n1 3\n", {"2"}}}},
    {"tracked answers each sum before the next query",
     "power_array_tracked",
     {{"3\n1 2 3\n5\n3 1 3\n", {"6"}}, {"1 2\n3 1 3\n", {"14"}}, {"3 2 2\n", {"4"}}, {"3 1 1\n", {"1"}}}},
    {"tracked answers each count on ones", "power_array_tracked", {{"2\n1 1\n3\n3 1 2\n", {"2"}}, {"1 7\n9 2 2\n", {"1"}}}},
    // The direct program leaves its answers in the buffer until it ends;
    // nothing may arrive while it waits for its last query.
    {"direct holds its answers until the end",
     "power_array_direct",
     {{"2\n3 4\n2\n3 1 2\n", {"<timeout>"}, 300}, {"3 2 2\n", {"7", "4"}}}},
};

void PrintTo(const Exchange& e, std::ostream* os) { *os << e.program << ": " << e.name; }

class Pipe : public testing::TestWithParam<Exchange> {};

TEST_P(Pipe, Exchange) {
  const Exchange& e = GetParam();
  auto child = harness::spawn(e.program);
  for (const Step& s : e.steps) {
    harness::send(child, s.send);
    for (const std::string& line : s.lines) EXPECT_EQ(harness::read_line(child, s.wait_ms), line) << s.send;
  }
  EXPECT_EQ(harness::finish(child), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Pipe, testing::ValuesIn(exchanges), [](const auto& row) {
  std::string n = std::string(row.param.program) + "_" + row.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
