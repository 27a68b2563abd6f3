// The stress command and the side-by-side runner on the real programs: short
// stress runs that must hold, and planted faults (stand-in programs given
// through --program or a --bin folder) that must be found, shrunk to a small
// reproducer and shown again by the commands printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/common.hpp"

namespace {

namespace fs = std::filesystem;
using tools_test::script;
using tools_test::temp_dir;

// The rest of the line that starts with `head`, or "".
std::string line_after(const std::string& out, const std::string& head) {
  const std::size_t at = out.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size();
  return out.substr(from, out.find('\n', from) - from);
}

// Runs of blanks made one, and none before a line break: table rows compare
// without their column widths.
std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  return out;
}

class Stress : public testing::TestWithParam<std::string> {};

TEST_P(Stress, ShortRunHolds) {
  const tk::Task& task = *tk::find_task(GetParam());
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string count = tools_test::sanitized ? "60" : "250";
  const std::string dir = temp_dir("short_" + task.name);
  const harness::Result r =
      tools_test::tool("stress", {task.name, "--count", count, "--seed", "1", "--size", "10", "--out", dir + "/repro.txt"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(count + " cases, all held ("), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Tasks, Stress, testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const tk::Task& entry : tk::tasks()) names.push_back(entry.name);
                           return names;
                         }()));

// A stand-in for `program`: a shell script that runs the real program and
// rewrites its answers with the awk program `rewrite`, or, with `slow_over`,
// answers rightly but sleeps on inputs longer than that many bytes.
std::string stand_in(const std::string& path, const std::string& program, const std::string& rewrite, int slow_over) {
  std::ofstream f(path);
  f << "#!/bin/sh\n";
  if (slow_over > 0)
    f << "input=$(cat)\nif [ ${#input} -gt " << slow_over << " ]; then sleep 5; fi\nprintf '%s\\n' \"$input\" | exec "
      << tk::shell_quote(harness::bin(program)) << "\n";
  else
    f << tk::shell_quote(harness::bin(program)) << " | awk " << tk::shell_quote(rewrite) << "\n";
  f.close();
  chmod(path.c_str(), 0755);
  return path;
}

struct Planted {
  const char* name;
  const char* task;
  const char* program;
  const char* rewrite;            // awk: the wrong answers ("" for a slow program)
  int slow_over;                  // bytes beyond which the stand-in sleeps past the time limit
  bool via_bin;                   // the stand-in sits in a --bin folder rather than --program
  long long most_tokens;          // the reproducer must be at least this small
  const char* found;              // what the reproducer shows
  std::vector<std::string> more;  // further stress options
};

// Each fault shows only on large enough inputs, so a small reproducer exists
// but the generated cases are rarely that small.
const Planted planted[] = {
    {"peeling_bin", "peeling", "peel_waves_set", "{ print ($1 >= 3 ? $1 + 1 : $1) }", 0, true, 12,
     "but these two must agree here", {}},
    {"tree_tour", "tree_tour", "tree_tour_incremental", "{ print ($1 >= 5 ? $1 + 1 : $1) }", 0, false, 14,
     "but these two must agree here", {"--programs", "tree_tour_rebuild,tree_tour_incremental"}},
    // No unknown type codes: the fake's pipe would hide a rejection they cause.
    {"power_array", "power_array", "power_array_tracked", "{ print ($1 >= 100 ? $1 - 1 : $1) }", 0, false, 12,
     "but these two must agree here", {"--outside", "0"}},
    {"hexagon_slow", "hexagon", "hexagon_window_scan", "", 60, false, 40, "hexagon_window_scan ended: timeout (wall",
     {"--timeout", "400", "--shrink-seconds", "60"}},
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class PlantedFault : public testing::TestWithParam<Planted> {};

// The fault is found, shrunk and saved, and both printed commands, run by the
// shell from the same folder, show it again.
TEST_P(PlantedFault, FoundShrunkAndReproducedByThePrintedCommands) {
  const Planted& p = GetParam();
  const tk::Task& task = *tk::find_task(p.task);
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir(std::string("planted_") + p.name);
  std::string where;
  if (p.via_bin) {
    fs::create_directories(dir + "/bin");
    for (const std::string& q : task.programs)
      if (q != p.program) fs::create_symlink(harness::bin(q), dir + "/bin/" + q);
    stand_in(dir + "/bin/" + p.program, p.program, p.rewrite, p.slow_over);
    where = " --bin bin";
  } else {
    stand_in(dir + "/stand_in", p.program, p.rewrite, p.slow_over);
    where = std::string(" --program ") + p.program + "=./stand_in";
  }
  std::string command = tools_test::tool_path("stress") + " " + p.task +
                        " --count 500 --seed 1 --size 12 --bad 0 --out repro.txt -j 3" + where;
  for (const std::string& m : p.more) command += " " + m;
  const std::string cd = "cd " + tk::shell_quote(dir) + " && ";
  const harness::Result r = harness::run_shell(cd + command, "", 600000);
  ASSERT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("violates the verdict"), std::string::npos) << r.out;
  EXPECT_NE(tools_test::flat(r.out).find(p.found), std::string::npos) << r.out;

  std::string input;
  ASSERT_TRUE(tk::read_file(dir + "/repro.txt", input)) << r.out;
  EXPECT_LE(tk::count_tokens(input), p.most_tokens) << input;
  EXPECT_NE(r.out.find("saved: repro.txt\n"), std::string::npos) << r.out;

  for (const char* head : {"reproduce: ", "recreate the case: "}) {
    const std::string again_command = line_after(r.out, head);
    ASSERT_FALSE(again_command.empty()) << r.out;
    const harness::Result again = harness::run_shell(cd + again_command, "", 600000);
    EXPECT_EQ(again.status, 1) << head << again_command << "\n" << tk::ending_text(again) << "\n" << again.out << again.err;
    EXPECT_NE(tools_test::flat(again.out).find(p.found), std::string::npos) << head << again_command << "\n" << again.out;
    EXPECT_NE(again.out.find(p.program), std::string::npos) << again.out;
  }
  // The real programs hold on the reproducer.
  const harness::Result real = tools_test::tool("side_by_side", {p.task, dir + "/repro.txt"});
  EXPECT_EQ(real.status, 0) << tk::ending_text(real) << "\n" << real.out << real.err;
}

INSTANTIATE_TEST_SUITE_P(Tasks, PlantedFault, testing::ValuesIn(planted),
                         [](const auto& which) { return std::string(which.param.name); });

// Which case is reported does not depend on how many run at once.
TEST(Stress, FirstViolationInCaseOrderWhateverTheJobs) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("jobs");
  const std::string wrong = stand_in(dir + "/wrong", "peel_waves_set", "{ print ($1 >= 4 ? $1 + 1 : $1) }", 0);
  std::string first;
  for (const char* jobs : {"1", "4"}) {
    const harness::Result r =
        tools_test::tool("stress", {"peeling", "--count", "300", "--seed", "7", "--size", "12", "--bad", "0", "-j", jobs,
                                    "--program", "peel_waves_set=" + wrong, "--out", dir + "/repro.txt"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    const std::string line = r.out.substr(0, r.out.find('\n'));
    if (first.empty()) first = line;
    EXPECT_EQ(line, first);
  }
}

// Later cases finishing first must not change which is reported. Every case
// of this stand-in is wrong, and it sleeps by the number of hexagon cases in
// its input (the case's size, 1 + i mod 4): cases 0 to 3 finish in the order
// 1, 3, 0, 2, so keeping the first or the last to finish reports 1 or 2.
TEST(Stress, FirstViolationInCaseOrderWhenLaterCasesFinishFirst) {
  const tk::Task& task = *tk::find_task("hexagon");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("finish_order");
  const std::string path = dir + "/wrong";
  std::ofstream(path) << "#!/bin/sh\nread t rest\ncase $t in 1) sleep 0.8;; 3) sleep 1.6;; 4) sleep 0.4;; esac\n"
                      << "cat >/dev/null\necho 9\n";
  chmod(path.c_str(), 0755);
  std::string first;
  for (const char* jobs : {"1", "4"}) {
    const harness::Result r =
        tools_test::tool("stress", {"hexagon", "--count", "8", "--seed", "3", "--size", "4", "--bad", "0", "-j", jobs,
                                    "--program", "hexagon_window_scan=" + path, "--shrink-runs", "0", "--out",
                                    dir + "/repro.txt"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    const std::string line = r.out.substr(0, r.out.find('\n'));
    EXPECT_NE(line.find("case 0 violates"), std::string::npos) << "-j " << jobs << ": " << line;
    if (first.empty()) first = line;
    EXPECT_EQ(line, first);
  }
}

// A reproducer that cannot be saved is said so, before any case runs: a
// missing folder, a folder, a link, a FIFO or a device at --out, or a program
// the run runs; each message says "cannot write X:" at most once.
TEST(Stress, RefusesAnOutputItCannotWrite) {
  if (!tools_test::built(*tk::find_task("peeling"))) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("out_refused");
  fs::create_directories(dir + "/folder");
  fs::create_symlink(dir + "/elsewhere.txt", dir + "/link");
  mkfifo((dir + "/fifo").c_str(), 0600);
  const std::string stand_in = dir + "/stand_in";
  std::ofstream(stand_in) << "#!/bin/sh\nexec " << tk::shell_quote(harness::bin("peel_waves_set")) << "\n";
  chmod(stand_in.c_str(), 0755);
  struct Row {
    std::string out, said;
  };
  const Row rows[] = {
      {"/nonexistent/dir/x.txt", "cannot write /nonexistent/dir/x.txt"},
      {dir + "/folder", "cannot write " + dir + "/folder: it is a folder"},
      {dir + "/link", "cannot write " + dir + "/link: it is a symbolic link"},
      {dir + "/fifo", "cannot write " + dir + "/fifo: it is a FIFO"},
      {"/dev/null", "cannot write /dev/null: it is a device"},
      {stand_in, "--out " + stand_in + " is the program peel_waves_set (" + stand_in + ") run here"},
  };
  for (const Row& row : rows) {
    const harness::Result r = tools_test::tool(
        "stress", {"peeling", "--count", "5", "--program", "peel_waves_set=" + stand_in, "--out", row.out});
    EXPECT_EQ(r.status, 3) << row.out << ": " << r.err;
    EXPECT_NE(r.err.find(row.said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot write", r.err.find("cannot write") + 1), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << row.out;
  }
  EXPECT_FALSE(fs::exists(dir + "/elsewhere.txt"));
}

// A program that must reject an input but runs on is a violation too.
TEST(Stress, FindsAMissingRejection) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("missing_rejection");
  const std::string path = dir + "/lenient";
  std::ofstream(path) << "#!/bin/sh\n" << tk::shell_quote(harness::bin("power_array_direct")) << " 2>/dev/null\nexit 0\n";
  chmod(path.c_str(), 0755);
  const harness::Result r = tools_test::tool("stress", {"power_array", "--count", "400", "--seed", "1", "--size", "6",
                                                        "--bad", "60", "--program", "power_array_direct=" + path, "--out",
                                                        dir + "/repro.txt"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(tools_test::flat(r.out).find("must reject this input"), std::string::npos) << r.out;
}

TEST(SideBySide, Examples) {
  int seen = 0;
  for (const tk::Task& task : tk::tasks()) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + task.name + ".txt";
    if (!fs::exists(path) || !tools_test::built(task)) continue;
    ++seen;
    const harness::Result r = tools_test::tool("side_by_side", {task.name, path});
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& p : task.programs) EXPECT_NE(r.out.find(p), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("verdict: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result: "), std::string::npos) << r.out;
  }
  EXPECT_GT(seen, 0);
}

// A program that stops early shows how in its own column; the rows it never
// wrote are not marked as differences, and a hexagon line's newline is no row.
TEST(SideBySide, ShowsHowEachProgramEnded) {
  const tk::Task& task = *tk::find_task("hexagon");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  const std::string dir = temp_dir("ended");
  const std::string example = std::string(EXAMPLES_DIR) + "/hexagon.txt";
  struct Case {
    const char* body;   // the stand-in for hexagon_window_scan
    const char* shown;  // in its column
    int status;
  };
  for (const Case& c : {Case{"kill -SEGV $$", "<signal SEGV>", 1}, Case{"exec sleep 5", "<timeout (wall 0.3 s)>", 1},
                        Case{"exit 2", "<exit 2>", 1}}) {
    const std::string path = dir + "/stand_in";
    std::ofstream(path) << "#!/bin/sh\n" << c.body << "\n";
    chmod(path.c_str(), 0755);
    const harness::Result r = tools_test::tool(
        "side_by_side", {"hexagon", example, "--program", "hexagon_window_scan=" + path, "--timeout", "300"});
    EXPECT_EQ(r.status, c.status) << r.out;
    const std::string table = squeezed(r.out);
    // hexagon_box_sweep in the last column.
    EXPECT_NE(table.find("\n1 1 " + std::string(c.shown) + " 1\n2 0 0\n3 0 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("differs, allowed"), std::string::npos) << r.out;
  }
  const harness::Result r = tools_test::tool("side_by_side", {"hexagon", example});
  EXPECT_EQ(r.out.find("\\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n6 "), std::string::npos) << r.out;
}

TEST(SideBySide, MarksWhatDiffers) {
  const tk::Task& task = *tk::find_task("power_array");
  if (!tools_test::built(task)) GTEST_SKIP() << task.name << " programs are not built yet";
  // The reversed range of the power-array task: 0 against -8, allowed.
  const harness::Result r = tools_test::tool("side_by_side", {"power_array"}, "4\n2 3 5 7\n2\n3 4 1\n3 1 4\n");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string table = squeezed(r.out);
  EXPECT_NE(table.find("\n1 0 -8 <-- differs, allowed"), std::string::npos) << r.out;
  EXPECT_NE(table.find("\n2 17 17\n"), std::string::npos) << r.out;
  EXPECT_EQ(tools_test::tool("side_by_side", {"power_array"}, "1\n5\n1\n3 1 x\n").status, 2);
  EXPECT_EQ(tools_test::tool("side_by_side", {"power_array", "--bin", "/no/such/dir"}, "1\n5\n0\n").status, 3);
}

}  // namespace
