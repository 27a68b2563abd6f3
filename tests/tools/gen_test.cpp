// The generator: the same arguments give the same bytes, every shape gives a
// well-formed input, and a small fixed case matches the bytes stored when it
// was written (a change of generator or platform shows up here).
#include <gtest/gtest.h>

#include <algorithm>

#include "peeling/limits.hpp"
#include "tests/tools/common.hpp"
#include "tools/gen/rng.hpp"
#include "tools/model/hexagon.hpp"
#include "tools/model/peeling.hpp"
#include "tools/model/power_array.hpp"
#include "tools/model/tree_tour.hpp"
#include "tree_tour/limits.hpp"

namespace {

// Published splitmix64 outputs for the state 0: the stream every generator
// draws from, fixed independently of this code.
TEST(Gen, RngIsSplitmix64) {
  gen::Rng rng(0);
  EXPECT_EQ(rng.next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(rng.next(), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(rng.next(), 0x06c45d188009454fULL);
}

TEST(Gen, SameArgumentsSameBytesAndWellFormed) {
  for (const tk::Task& t : tk::tasks())
    for (const std::string& shape : t.gen.shapes)
      for (const char* bad : {"0", "100"}) {
        const std::string& task = t.name;
        const std::vector<std::string> args = {task, "--seed", "12345", "--size", "7", "--shape", shape, "--bad", bad};
        const harness::Result a = tools_test::tool("gen", args), b = tools_test::tool("gen", args);
        ASSERT_EQ(a.status, 0) << task << " " << shape << ": " << a.err;
        EXPECT_FALSE(a.out.empty());
        EXPECT_EQ(a.out, b.out) << task << " " << shape;
        const harness::Result v = tools_test::tool("validate", {task}, a.out);
        EXPECT_NE(v.status, 2) << task << " " << shape << " --bad " << bad << ": " << v.out << a.out;
      }
}

TEST(Gen, ToolAndLibraryGiveTheSameBytes) {
  for (const tk::Task& t : tk::tasks()) {
    const std::string& task = t.name;
    tk::GenOptions o;
    ASSERT_EQ(tk::parse_gen_args({task, "--seed", "99", "--size", "12", "--bad", "50"}, o), "");
    EXPECT_EQ(tools_test::tool("gen", {task, "--seed", "99", "--size", "12", "--bad", "50"}).out, tk::generate(o));
    // gen_args recreates the same input.
    tk::GenOptions again;
    std::vector<std::string> words;
    std::string w, args = tk::gen_args(o);
    for (char c : args + " ")
      if (c == ' ') {
        if (!w.empty()) words.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    ASSERT_EQ(tk::parse_gen_args(words, again), "") << args;
    EXPECT_EQ(tk::generate(again), tk::generate(o)) << args;
  }
}

TEST(Gen, SeedsAndSizesMatter) {
  for (const tk::Task& t : tk::tasks()) {
    const std::string& task = t.name;
    const std::string a = tools_test::tool("gen", {task, "--seed", "1", "--size", "20"}).out;
    EXPECT_NE(a, tools_test::tool("gen", {task, "--seed", "2", "--size", "20"}).out) << task;
    EXPECT_NE(a, tools_test::tool("gen", {task, "--seed", "1", "--size", "21"}).out) << task;
  }
}

// <task>.txt pins the mixed shape, <task>_clean.txt the default.
TEST(Gen, FixedCasesMatchTheStoredBytes) {
  for (const tk::Task& t : tk::tasks()) {
    const std::string& task = t.name;
    std::string mixed, clean;
    ASSERT_TRUE(tk::read_file(std::string(EXPECTED_DIR) + "/" + task + ".txt", mixed)) << task;
    ASSERT_TRUE(tk::read_file(std::string(EXPECTED_DIR) + "/" + task + "_clean.txt", clean)) << task;
    EXPECT_EQ(tools_test::tool("gen", {task, "--seed", "42", "--size", "5", "--shape", "mixed"}).out, mixed) << task;
    EXPECT_EQ(tools_test::tool("gen", {task, "--seed", "42", "--size", "5"}).out, clean) << task;
  }
}

// With no shape option every input is one that all programs accept and must
// agree on, small or large; the mixed shape steps outside.
TEST(Gen, DefaultIsInside) {
  for (const tk::Task& task : tk::tasks())
    for (std::uint64_t seed : {1, 2, 3})
      for (long long size : {10, 100000}) {
        tk::GenOptions o;
        ASSERT_EQ(tk::parse_gen_args({task.name, "--seed", std::to_string(seed), "--size", std::to_string(size)}, o), "");
        const tk::Verdict v = tk::classify(task, tk::generate(o));
        EXPECT_EQ(v.status, tk::inside) << task.name << " --seed " << seed << " --size " << size << ": " << v.first;
      }
  // Small sizes reach the shapes' corners (a staircase with fewer leaves than
  // hubs once gave a hub the same leaf twice).
  for (const tk::Task& task : tk::tasks())
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      tk::GenOptions o;
      ASSERT_EQ(tk::parse_gen_args({task.name, "--seed", std::to_string(seed), "--size", "8"}, o), "");
      const tk::Verdict v = tk::classify(task, tk::generate(o));
      EXPECT_EQ(v.status, tk::inside) << task.name << " --seed " << seed << " --size 8: " << v.first;
    }
  int outside = 0;
  for (const tk::Task& task : tk::tasks())
    for (std::uint64_t seed : {1, 2, 3}) {
      tk::GenOptions o;
      ASSERT_EQ(tk::parse_gen_args({task.name, "--seed", std::to_string(seed), "--size", "1000", "--shape", "mixed"}, o), "");
      outside += tk::classify(task, tk::generate(o)).status == tk::outside;
    }
  EXPECT_GT(outside, 0);
}

// With --strict every shape that can keep to the package draws only inputs
// its validator accepts, at every size, the largest beyond the bounds (they
// are kept to, not discarded); a shape or option that cannot is refused.
TEST(Gen, StrictDrawsOnlyWhatThePackageAccepts) {
  for (const tk::Task& task : tk::tasks())
    for (const std::string& shape : task.gen.shapes) {
      tk::GenOptions o;
      if (tk::parse_gen_args({task.name, "--strict", "--shape", shape}, o) != "") continue;
      for (long long size : {1, 2, 8, 300})
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
          ASSERT_EQ(tk::parse_gen_args({task.name, "--strict", "--shape", shape, "--seed", std::to_string(seed), "--size",
                                        std::to_string(size)}, o), "");
          const tk::Verdict v = tk::classify_strict(task, tk::generate(o));
          EXPECT_EQ(v.status, tk::inside) << tk::gen_args(o) << ": " << v.first;
        }
    }
  // Past every bound: the counts are drawn within them.
  for (const auto& [task, shape] : std::vector<std::pair<std::string, std::string>>{
           {"peeling", "clean"}, {"tree_tour", "clean"}, {"power_array", "clean"}, {"hexagon", "regular"}}) {
    tk::GenOptions o;
    ASSERT_EQ(tk::parse_gen_args({task, "--strict", "--shape", shape, "--size", "400000"}, o), "");
    const tk::Verdict v = tk::classify_strict(*tk::find_task(task), tk::generate(o));
    EXPECT_EQ(v.status, tk::inside) << tk::gen_args(o) << ": " << v.first;
  }
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"peeling", "--strict", "--shape", "multigraph"},
           {"peeling", "--strict", "--shape", "mixed"},
           {"hexagon", "--strict", "--shape", "far"},
           {"peeling", "--strict", "--bad", "5"},
           {"peeling", "--strict", "--n", "200001"},
           {"tree_tour", "--strict", "--outside", "5"},
           {"power_array", "--strict", "--queries", "100001"},
           {"hexagon", "--strict", "--cases", "10001"}}) {
    const harness::Result r = tools_test::tool("gen", args);
    EXPECT_EQ(r.status, 3) << args[0] << " " << args.back();
    EXPECT_NE(r.err.find("--strict"), std::string::npos) << r.err;
  }
}

TEST(Gen, TaskOptionsAreHonoured) {
  // One test case of n = 6 and m = 4, exactly as asked.
  const std::string peel = tools_test::tool("gen", {"peeling", "--shape", "random", "--cases", "1", "--n", "6", "--m", "4"}).out;
  EXPECT_EQ(peel.substr(0, peel.find('\n', 2) + 1), "1\n6 4\n");
  // A path of 4 vertices, in order, and three queries.
  const std::string tree = tools_test::tool("gen", {"tree_tour", "--shape", "path", "--n", "4", "--queries", "3"}).out;
  EXPECT_EQ(tree.substr(0, 14), "4\n1 2\n2 3\n3 4\n");
  EXPECT_EQ(tree.substr(14, 2), "3\n");
  // Every element 1.
  EXPECT_EQ(tools_test::tool("gen", {"power_array", "--shape", "ones", "--n", "3", "--queries", "0"}).out, "3\n1 1 1\n0\n");
  EXPECT_EQ(tools_test::tool("gen", {"hexagon", "--cases", "0"}).out, "0\n");
}

// What an input holds of each count option: --cases, --n and --m per test
// case, --queries. Each count read from the input is set beside the option
// asked for.
struct Count {
  std::string option;
  long long asked;
  std::vector<long long> got;  // per test case, or one value
};

std::vector<Count> counts(const std::string& task, const std::vector<std::pair<std::string, long long>>& asked,
                          const std::string& text) {
  std::vector<std::pair<std::string, std::vector<long long>>> got;
  if (task == "peeling") {
    model::peeling::Input in;
    EXPECT_EQ(model::peeling::parse(text, in), "");
    std::vector<long long> n, m;
    for (const auto& c : in.cases) n.push_back(c.n), m.push_back((long long)c.edges.size());
    got = {{"cases", {(long long)in.cases.size()}}, {"n", n}, {"m", m}};
  } else if (task == "tree_tour") {
    model::tree_tour::Input in;
    EXPECT_EQ(model::tree_tour::parse(text, in), "");
    got = {{"n", {in.n}}, {"queries", {(long long)in.queries.size()}}};
  } else if (task == "power_array") {
    model::power_array::Input in;
    EXPECT_EQ(model::power_array::parse(text, in), "");
    got = {{"n", {in.n}}, {"queries", {in.q}}};
  } else {
    model::hexagon::Input in;
    EXPECT_EQ(model::hexagon::parse(text, in), "");
    got = {{"cases", {(long long)in.cases.size()}}};
  }
  std::vector<Count> out;
  for (const auto& [name, value] : asked)
    for (const auto& [option, values] : got)
      if (option == name) out.push_back({name, value, values});
  return out;
}

// "" when every count option asked for is kept, or lowered (never raised) and
// said so in a line "--<option> <value> lowered...".
std::string kept_or_said(const std::vector<Count>& cs, const std::vector<std::string>& lowered) {
  for (const Count& c : cs) {
    bool below = false;
    for (const long long g : c.got) {
      if (g > c.asked) return "--" + c.option + " " + std::to_string(c.asked) + " gave " + std::to_string(g);
      below = below || g < c.asked;
    }
    const std::string head = "--" + c.option + " " + std::to_string(c.asked) + " lowered";
    const bool said = std::any_of(lowered.begin(), lowered.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    if (below != said) return head + (said ? " said, but every test case holds it" : " not said");
  }
  return "";
}

// Every shape of every task keeps the counts asked for, or lowers them and
// says so: at sizes where a shape cannot hold them (no vertices, a simple
// graph too small for --m) and where it can.
TEST(Gen, EveryShapeKeepsTheCountsAskedOrSaysItLowered) {
  for (const tk::Task& t : tk::tasks())
    for (const std::string& shape : t.gen.shapes)
      for (const long long n : {0LL, 1LL, 2LL, 5LL, 40LL, 3000LL})
        for (const long long more : {0LL, 1LL, 3LL}) {
          std::vector<std::pair<std::string, long long>> asked;
          if (t.name == "peeling") asked = {{"cases", 2}, {"n", n}, {"m", more * n + (more == 1)}};
          if (t.name == "tree_tour" || t.name == "power_array") asked = {{"n", n}, {"queries", more * n + 2}};
          if (t.name == "hexagon") asked = {{"cases", more * std::min(n, 40LL)}};
          std::vector<std::string> args = {t.name, "--seed", std::to_string(n + more), "--shape", shape};
          for (const auto& [name, value] : asked) args.insert(args.end(), {"--" + name, std::to_string(value)});
          tk::GenOptions o;
          ASSERT_EQ(tk::parse_gen_args(args, o), "");
          std::vector<std::string> lowered;
          const std::string text = tk::generate(o, lowered);
          std::string call = "pp-gen";
          for (const std::string& a : args) call += " " + a;
          EXPECT_EQ(kept_or_said(counts(t.name, asked, text), lowered), "") << call;
        }
}

// Two requests that once broke that: loops gave --m + 1 edges while saying
// --m was lowered, and a waves test case got about 1.5 times --m edges.
TEST(Gen, EdgeCountsOfTheLoopsAndWavesShapes) {
  struct Row {
    std::vector<std::string> args;
    long long m;
  };
  const Row rows[] = {
      {{"peeling", "--seed", "1", "--cases", "1", "--n", "5", "--m", "3", "--shape", "loops"}, 3},
      {{"peeling", "--seed", "23", "--cases", "2", "--n", "20000", "--m", "20000", "--shape", "waves"}, 20000},
  };
  for (const Row& row : rows) {
    const harness::Result r = tools_test::tool("gen", row.args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lowered;
    for (std::size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = r.err.substr(at, end - at);
      ASSERT_EQ(line.rfind("pp-gen: ", 0), 0u) << line;
      lowered.push_back(line.substr(8));
    }
    EXPECT_EQ(kept_or_said(counts("peeling", {{"m", row.m}}, r.out), lowered), "") << row.args[2] << ": " << r.err;
  }
}

// A clean request of any size is capped to the tables of the task's smallest
// program: every program accepts it.
TEST(Gen, CleanSizeBeyondATableIsCapped) {
  struct Row {
    const char* task;
    const char* size;
  };
  for (const Row& row : {Row{"peeling", "300000"}, Row{"tree_tour", "400000"}}) {
    const harness::Result r = tools_test::tool("gen", {row.task, "--size", row.size});
    ASSERT_EQ(r.status, 0) << row.task << ": " << r.err;
    EXPECT_EQ(r.err, "") << row.task;
    if (std::string(row.task) == "peeling") {
      model::peeling::Input in;
      ASSERT_EQ(model::peeling::parse(r.out, in), "");
      for (const auto& c : in.cases) EXPECT_LE(c.n, peeling::scan_max_vertices);
    } else {
      model::tree_tour::Input in;
      ASSERT_EQ(model::tree_tour::parse(r.out, in), "");
      const long long attached = std::count_if(in.queries.begin(), in.queries.end(), [](const auto& q) { return q.op == '+'; });
      EXPECT_LE(in.n + attached, tree_tour::offline_max_vertices);
    }
    EXPECT_EQ(tk::classify(*tk::find_task(row.task), r.out).status, tk::inside) << row.task;
  }
}

// At the tools' own bounds (a lowered option, exhausted memory, a directory as
// the input): one line on standard error naming what happened, and the status
// --help documents.
TEST(Gen, BoundaryCasesSayOneLine) {
  struct Row {
    const char* script;  // run by sh in the bin folder
    int status;
    const char* line;  // the start of the one line on standard error
    bool needs_rlimit;  // the address sanitizer ignores an address-space limit
  };
  const Row rows[] = {
      {"./pp-gen peeling --shape random --cases 1 --n 5 --m 100", 0,
       "pp-gen: --m 100 lowered: test case 1 (random, 5 vertices) has 10 edges", false},
      {"./pp-gen peeling --shape stars --cases 2 --n 6 --m 5", 0, "pp-gen: --m 5 lowered: test case 1 (stars, 6 vertices) has 3 edges", false},
      {"ulimit -v 300000; ./pp-gen tree_tour --shape random --n 20000000 --queries 10", 1,
       "pp-gen: out of memory while generating the input", true},
      {"./pp-validate peeling /", 3, "pp-validate: cannot read /", false},
      {"./pp-side_by_side peeling /", 3, "pp-side_by_side: cannot read /", false},
      {"ulimit -v 1000000; ./pp-validate peeling /dev/zero", 3, "pp-validate: cannot read /dev/zero: out of memory",
       true},
  };
  for (const Row& row : rows) {
    if (row.needs_rlimit && tools_test::sanitized) continue;
    const std::string dir = tools_test::tool_path("gen").substr(0, tools_test::tool_path("gen").rfind('/'));
    const harness::Result r = harness::run_shell("cd " + dir + " && " + row.script + " > /dev/null", "");
    EXPECT_EQ(r.status, row.status) << row.script << ": " << r.err;
    EXPECT_EQ(r.err.rfind(row.line, 0), 0u) << row.script << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << row.script << ": " << r.err;
  }
  // Options the shape can honour are not reported.
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--shape", "random", "--cases", "1", "--n", "6", "--m", "4"}).err, "");
}

// The listing the scripts read: every program of the registry, each built
// where the tools are, with its kind and its output as the registry says.
TEST(Gen, ListingNamesEveryBuiltProgram) {
  const harness::Result list = tools_test::tool("gen", {"--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::string expected;
  for (const tk::Task& t : tk::tasks())
    for (const tk::Program& p : t.roster) {
      expected += t.name + "\t" + p.name + "\t" + (p.companion ? "companion" : "program") + "\t" +
                  (p.flushes_each_line ? "flush" : "buffer") + "\n";
      EXPECT_EQ(access(harness::bin(p.name).c_str(), X_OK), 0) << p.name << " is listed but not built";
    }
  EXPECT_EQ(list.out, expected);
  const harness::Result limits = tools_test::tool("gen", {"--limits"});
  ASSERT_EQ(limits.status, 0) << limits.err;
  EXPECT_NE(limits.out.find("peeling.scan_max_vertices\t200200\n"), std::string::npos) << limits.out;
  EXPECT_NE(limits.out.find("common.stack_bytes\t268435456\n"), std::string::npos) << limits.out;
  EXPECT_EQ(tools_test::tool("gen", {"--list", "peeling"}).status, 3);
}

TEST(Gen, UsageErrors) {
  EXPECT_EQ(tools_test::tool("gen", {}).status, 3);
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--shape", "square"}).status, 3);
  EXPECT_EQ(tools_test::tool("gen", {"peeling", "--radius", "3"}).status, 3);
  EXPECT_EQ(tools_test::tool("gen", {"hexagon", "--size", "-1"}).status, 3);
  EXPECT_EQ(tools_test::tool("gen", {"--help"}).status, 0);
  // A task is named in full: a prefix of one is no task.
  const harness::Result prefix = tools_test::tool("gen", {"tree", "--size", "3"});
  EXPECT_EQ(prefix.status, 3);
  EXPECT_EQ(prefix.out, "");
  EXPECT_NE(prefix.err.find("unknown task 'tree'"), std::string::npos) << prefix.err;
}

}  // namespace
