// The programs take no argument for their work: --help and --version answer
// on standard output with status 0, anything else is a usage error (one line,
// status 2), and none of them reads the input. Standard input is a FIFO that
// the program itself holds open for writing, so a program that reads it waits
// until the harness kills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tools/lib/toolkit.hpp"

namespace {

harness::Result run_with_silent_input(const std::string& program, const std::string& args) {
  return harness::run_shell("d=$(mktemp -d) && mkfifo \"$d/in\" && " + harness::bin(program) + " " + args +
                                " <>\"$d/in\"; s=$?; rm -r \"$d\"; exit $s",
                            "", 20000);
}

std::vector<std::string> programs() {
  std::vector<std::string> all;
  for (const tk::Task& task : tk::tasks())
    for (const std::string& p : task.programs) all.push_back(p);
  return all;
}

std::size_t lines(const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), '\n')); }

TEST(CommandLine, HelpDescribesTheProgram) {
  for (const std::string& p : programs()) {
    const auto r = run_with_silent_input(p, "--help");
    // -h is --help, as for the tools.
    EXPECT_EQ(run_with_silent_input(p, "-h").out, r.out) << p;
    ASSERT_FALSE(r.timed_out) << p << " read its input";
    EXPECT_EQ(r.status, 0) << p;
    EXPECT_EQ(r.err, "") << p;
    // A one-line summary (the man page's NAME), then the usage line naming the program.
    EXPECT_GT(r.out.find('\n'), 0u) << p << ": " << r.out;
    EXPECT_NE(r.out.find("\nUsage: " + p + " "), std::string::npos) << p << ": " << r.out;
    std::size_t start = 0, widest = 0;
    for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
      widest = std::max(widest, end - start);
    EXPECT_LE(widest, 80u) << p << ": a line wider than a terminal";
  }
}

TEST(CommandLine, VersionNamesTheProgramAndTheProject) {
  for (const std::string& p : programs()) {
    const auto r = run_with_silent_input(p, "--version");
    ASSERT_FALSE(r.timed_out) << p << " read its input";
    EXPECT_EQ(r.status, 0) << p;
    EXPECT_EQ(r.out, p + " " PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "") << p;
  }
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
  struct Stray {
    const char* args;
    const char* named;  // the argument the error line quotes
  };
  const Stray rows[] = {
      {"input.txt", "'input.txt'"}, {"-", "'-'"},         {"-H", "'-H'"},  {"-h x", "'x'"},
      {"--help x", "'x'"},         {"--version --help", "'--help'"}, {"''", "''"},
  };
  for (const std::string& p : programs()) {
    for (const Stray& s : rows) {
      const auto r = run_with_silent_input(p, s.args);
      ASSERT_FALSE(r.timed_out) << p << " " << s.args << " read its input";
      EXPECT_EQ(r.status, 2) << p << " " << s.args;
      EXPECT_EQ(r.out, "") << p << " " << s.args;
      EXPECT_EQ(lines(r.err), 1u) << p << " " << s.args << ": " << r.err;
      EXPECT_EQ(r.err.rfind(p + ": unexpected argument " + s.named, 0), 0u) << p << " " << s.args << ": " << r.err;
    }
  }
}

// The tools keep the programs' convention: -h is --help, and an argument not
// expected is one line naming it (each, in the order given), "pp-<tool>: ...".
TEST(CommandLine, ToolsTakeTheSameArguments) {
  struct Tool {
    const char* name;
    const char* args;  // what the tool requires before the arguments it does not expect
  };
  for (const Tool& tool : {Tool{"gen", "peeling"}, Tool{"validate", "peeling"}, Tool{"side_by_side", "peeling"},
                           Tool{"stress", "peeling"}, Tool{"invocations", "peeling - --dir d"}}) {
    const std::string me = tk::tool_name(tool.name);
    const auto help = run_with_silent_input(me, "--help");
    EXPECT_EQ(help.status, 0) << me;
    EXPECT_EQ(run_with_silent_input(me, "-h").out, help.out) << me;
    const auto r = run_with_silent_input(me, std::string(tool.args) + " --nope --nada");
    ASSERT_FALSE(r.timed_out) << me << " read its input";
    EXPECT_EQ(r.status, 3) << me;
    EXPECT_EQ(r.out, "") << me;
    EXPECT_EQ(r.err, me + ": unexpected arguments '--nope' '--nada'\n") << me;
  }
}

// Every man page's NAME line is "<command> - <what it does>", from the help's
// first line, which is a summary of its own (a blank line follows it) for the
// programs and the tools alike.
TEST(CommandLine, ManPageNameIsTheHelpSummary) {
  std::vector<std::string> commands = programs();
  for (const char* tool : {"gen", "validate", "side_by_side", "stress", "invocations"}) commands.push_back(tk::tool_name(tool));
  for (const std::string& c : commands) {
    const auto help = run_with_silent_input(c, "--help");
    const std::size_t end = help.out.find('\n');
    ASSERT_NE(end, std::string::npos) << c;
    EXPECT_EQ(help.out.substr(end, 2), "\n\n") << c << ": the first line is not a summary of its own:\n" << help.out;
    std::string summary = help.out.substr(0, end);
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    const auto name = harness::run_shell("bash " SOURCE_DIR "/scripts/man_page.sh --name " + harness::bin(c), "");
    EXPECT_EQ(name.status, 0) << c << ": " << name.err;
    ASSERT_GT(name.out.size(), c.size() + 4) << c;
    EXPECT_EQ(name.out.substr(0, c.size() + 3), c + " - ") << name.out;
    EXPECT_EQ(name.out.substr(c.size() + 4), summary.substr(1) + "\n") << c;
    EXPECT_EQ(summary.find(". "), std::string::npos) << c << ": more than one sentence: " << summary;
  }
}

// The help is output like the answers: when it cannot be written, one line says so.
TEST(CommandLine, HelpThatCannotBeWrittenIsReported) {
  for (const std::string& p : programs()) {
    const auto r = run_with_silent_input(p, "--help >/dev/full");
    EXPECT_EQ(r.status, 1) << p;
    EXPECT_EQ(r.err, p + ": cannot write the help: No space left on device\n") << p;
  }
}

}  // namespace
