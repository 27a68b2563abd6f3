// Each bound a program enforces, at the bound and one past it: the program,
// run as a process, and the validator's verdict must say the same thing (the
// program accepts where the verdict says it must run, refuses where it says
// it must reject), and both name the bound, read from the room's limits header.
#include <gtest/gtest.h>

#include <string>

#include "hexagon/limits.hpp"
#include "peeling/limits.hpp"
#include "power_array/limits.hpp"
#include "tests/harness.hpp"
#include "tools/lib/toolkit.hpp"
#include "tree_tour/limits.hpp"

namespace {

std::string num(long long v) { return std::to_string(v); }

// A tree-tour path of n vertices and no query.
std::string path(long long n) {
  std::string s = num(n) + "\n";
  for (long long v = 1; v < n; ++v) s += num(v) + " " + num(v + 1) + "\n";
  return s + "0\n";
}

// A power array of n copies of `value` and one sum over all of it.
std::string array(long long n, long long value) {
  std::string s = num(n) + "\n";
  for (long long i = 0; i < n; ++i) s += num(value) + (i + 1 == n ? "\n" : " ");
  return s + "1\n3 1 " + num(n) + "\n";
}

std::string hexagon_at(long long c) { return "1\n" + num(c) + " 0 0 0 0 0 0 0 0 0 0 0\n"; }

struct Limit {
  const char* name;
  const char* task;
  const char* program;
  std::string input;
  int status;            // the program's exit status: 0 accepts, 1 refuses
  std::string says;      // what the refusal says ("" when accepted)
  std::string bound;     // the number that the refusal and the verdict's text both name
  long memory_mb = 0;    // an address-space limit, for a bound that memory meets first
  int verdict = -1;      // the verdict's tk::Exit for the program; -1: must_run for 0, must_reject for 1
};

const std::string scan_max = num(peeling::scan_max_vertices), ordered_max = num(peeling::ordered_max_vertices);
const std::string offline_max = num(tree_tour::offline_max_vertices);
const std::string direct_max = num(power_array::direct_max_elements), value_max = num(power_array::value_limit);
const std::string coord_max = num(hexagon::coord_limit);

const Limit limits[] = {
    {"scan table, full", "peeling", "peel_waves_scan", "1\n" + scan_max + " 0\n", 0, "", ""},
    {"scan table, one past", "peeling", "peel_waves_scan", "1\n" + num(peeling::scan_max_vertices + 1) + " 0\n", 1,
     "a vertex count of at most " + scan_max, scan_max},
    {"ordered bound, one past (set)", "peeling", "peel_waves_set", "1\n" + num(peeling::ordered_max_vertices + 1) + " 0\n", 1,
     "a vertex count in 0.." + ordered_max, ordered_max},
    {"ordered bound, one past (multiset)", "peeling", "peel_waves_multiset",
     "1\n" + num(peeling::ordered_max_vertices + 1) + " 0\n", 1, "a vertex count in 0.." + ordered_max, ordered_max},
    // At the bound the vertices alone need gigabytes: within 1 GB the program
    // refuses for memory, which the verdict allows.
    {"ordered bound, full, short of memory", "peeling", "peel_waves_multiset", "1\n" + ordered_max + " 0\n", 1,
     "do not fit in memory", "", 1024, tk::may_reject},
    {"offline tables, full (rebuild)", "tree_tour", "tree_tour_rebuild", path(tree_tour::offline_max_vertices), 0, "", ""},
    {"offline tables, full", "tree_tour", "tree_tour_offline", path(tree_tour::offline_max_vertices), 0, "", ""},
    {"offline tables, one past", "tree_tour", "tree_tour_offline", path(tree_tour::offline_max_vertices + 1), 1,
     "a vertex count of at most " + offline_max, offline_max},
    {"offline tables, one past (incremental goes on)", "tree_tour", "tree_tour_incremental",
     path(tree_tour::offline_max_vertices + 1), 0, "", ""},
    {"direct tables, full", "power_array", "power_array_direct", array(power_array::direct_max_elements, 4), 0, "", ""},
    {"direct tables, one past", "power_array", "power_array_direct", array(power_array::direct_max_elements + 1, 4), 1,
     "an element count in 1.." + direct_max, direct_max},
    {"direct tables, one past (tracked goes on)", "power_array", "power_array_tracked",
     array(power_array::direct_max_elements + 1, 4), 0, "", ""},
    {"largest element (direct)", "power_array", "power_array_direct", array(3, power_array::value_limit), 0, "", ""},
    {"largest element (tracked)", "power_array", "power_array_tracked", array(3, power_array::value_limit), 0, "", ""},
    {"element one past (direct)", "power_array", "power_array_direct", array(3, power_array::value_limit + 1), 1,
     "an element in 1.." + value_max, value_max},
    {"element one past (tracked)", "power_array", "power_array_tracked", array(3, power_array::value_limit + 1), 1,
     "an element in 1.." + value_max, value_max},
    {"element 0", "power_array", "power_array_tracked", array(3, 0), 1, "an element in 1.." + value_max, value_max},
    {"coordinate at the bound (box)", "hexagon", "hexagon_box_scan", hexagon_at(hexagon::coord_limit), 0, "", ""},
    {"coordinate at the bound (window)", "hexagon", "hexagon_window_scan", hexagon_at(-hexagon::coord_limit), 0, "", ""},
    {"coordinate one past (box)", "hexagon", "hexagon_box_scan", hexagon_at(hexagon::coord_limit + 1), 1,
     "a coordinate of magnitude at most " + coord_max, coord_max},
    {"coordinate one past (window)", "hexagon", "hexagon_window_scan", hexagon_at(-hexagon::coord_limit - 1), 1,
     "a coordinate of magnitude at most " + coord_max, coord_max},
};

void PrintTo(const Limit& l, std::ostream* os) { *os << l.task << ": " << l.name; }

class Limits : public testing::TestWithParam<Limit> {};

TEST_P(Limits, ProgramAndValidatorAgree) {
  const Limit& l = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  if (l.memory_mb > 0) GTEST_SKIP() << "an address-space limit does not hold under the address sanitizer";
#endif
  const tk::Task& task = *tk::find_task(l.task);
  const int p = tk::program_index(task, l.program);
  ASSERT_GE(p, 0);

  harness::Limits run_limits;
  run_limits.timeout_ms = 600000;
  run_limits.memory_mb = l.memory_mb;
  const harness::Result r = harness::run_argv({harness::bin(l.program)}, l.input, run_limits);
  EXPECT_EQ(r.status, l.status) << r.err;
  if (l.status == 0) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.err.rfind(std::string(l.program) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(l.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(l.bound), std::string::npos) << r.err;
  }

  const tk::Verdict v = tk::classify(task, l.input);
  const int want = l.verdict >= 0 ? l.verdict : l.status == 0 ? tk::must_run : tk::must_reject;
  EXPECT_EQ(v.exit[std::size_t(p)], want) << tk::verdict_text(v);
  if (!l.bound.empty()) {
    EXPECT_NE(tk::verdict_text(v).find(l.bound), std::string::npos) << tk::verdict_text(v);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Limits, testing::ValuesIn(limits), [](const auto& row) {
  std::string n = std::string(row.param.task) + "_" + row.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
