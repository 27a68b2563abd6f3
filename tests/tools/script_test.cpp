// The test-script reader: every kind of line, the group markers, the messages
// naming SCRIPT:LINE, and each test made and validated as the set needs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/harness.hpp"
#include "tests/tools/common.hpp"
#include "tools/lib/package.hpp"
#include "tools/lib/script.hpp"

namespace {

namespace sc = tk::script;

// The pointer from find_task is dereferenced unchecked, so the tests here need a task named
// peeling to exist.
const tk::Task& peeling() { return *tk::find_task("peeling"); }

// A folder of its own for each test, holding the script and what it names.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the XXXXXX, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/script_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // The temporary stream is destroyed at the end of its statement, so the file is flushed and
  // closed before chmod and before anything runs it. A second call with the same name replaces the
  // text, which the table of bad lines relies on.
  std::string put(const std::string& name, const std::string& text, bool executable = false) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    if (executable) chmod(path.c_str(), 0755);
    return path;
  }
  std::string dir;
};

TEST_F(ScriptTest, EveryKindOfLineAndTheGroups) {
  put("hand.txt", "1\n3 2\n1 2\n2 3\n");
  put("mygen", "#!/bin/sh\necho 1; echo \"$1 0\"\n", true);
  // Comments, blank lines and group markers make no entry but still count as lines: eight lines
  // give four entries, numbered 3, 4, 7 and 8.
  const std::string path = put("tests.txt",
                               "# a comment line\n"
                               "sample\n"
                               "gen peeling --seed 4 --size 3\n"
                               "file hand.txt   # outside: not really\n"
                               "\n"
                               "secret\n"
                               "run ./mygen 5\n"
                               "pp-gen peeling --seed 2\n");
  sc::Script s;
  ASSERT_EQ(sc::read(peeling(), path, s), "");
  ASSERT_EQ(s.entries.size(), 4u);
  const sc::Entry &g = s.entries[0], &f = s.entries[1], &r = s.entries[2], &p = s.entries[3];
  EXPECT_EQ(g.kind, sc::Kind::gen);
  EXPECT_EQ(g.line, 3);
  EXPECT_EQ(g.group, sc::Group::sample);
  EXPECT_EQ(g.text, "gen peeling --seed 4 --size 3");
  EXPECT_EQ(g.gen.seed, 4u);
  EXPECT_EQ(g.gen.size, 3);
  EXPECT_FALSE(g.outside_ok);
  EXPECT_EQ(f.kind, sc::Kind::file);
  EXPECT_EQ(f.line, 4);
  EXPECT_EQ(f.group, sc::Group::sample);
  // A relative path is taken from the script's folder, not the current one; for the run line the
  // leading ./ goes as well.
  EXPECT_EQ(f.path, dir + "/hand.txt");
  EXPECT_TRUE(f.outside_ok);
  EXPECT_EQ(r.kind, sc::Kind::run);
  EXPECT_EQ(r.line, 7);
  EXPECT_EQ(r.group, sc::Group::secret);
  EXPECT_EQ(r.path, dir + "/mygen");
  EXPECT_EQ(r.args, std::vector<std::string>{"5"});
  // A line starting with pp-gen is read as a gen line, its options parsed the same way.
  EXPECT_EQ(p.line, 8);
  EXPECT_EQ(p.gen.seed, 2u);

  std::string input;
  ASSERT_EQ(sc::make_input(s, g, input), "");
  EXPECT_EQ(input, tk::generate(g.gen));
  ASSERT_EQ(sc::make_input(s, f, input), "");
  EXPECT_EQ(input, "1\n3 2\n1 2\n2 3\n");
  ASSERT_EQ(sc::make_input(s, r, input), "");
  // The argument 5 reaches the program as $1, which makes the second line "5 0".
  EXPECT_EQ(input, "1\n5 0\n");

  // The commands printed for the file and run lines print the same test.
  for (const sc::Entry* e : {&f, &r}) {
    // The input is made afresh for each entry, since the variable still holds the run line's bytes
    // from the checks above.
    ASSERT_EQ(sc::make_input(s, *e, input), "");
    EXPECT_EQ(harness::run_argv({"/bin/sh", "-c", sc::command(s, *e)}, "").out, input) << sc::command(s, *e);
  }
}

TEST_F(ScriptTest, EachBadLineIsNamedByItsNumber) {
  put("mygen", "#!/bin/sh\n", true);
  // This file exists but lacks the execute bit, so "run ./plain" is refused for another reason
  // than "run ./missing".
  put("plain", "not executable\n");
  struct Case {
    std::string script, message;
  } cases[] = {
      {"frobnicate 3\n", ":1: expected a test line"},
      {"\n# fine\ngen peeling --no-such-option 1\n", ":3: "},
      {"gen tree_tour --size 3\n", ":1: a tree_tour line in a peeling test set"},
      {"gen peeling\nfile\n", ":2: expected 'file PATH'"},
      {"file a b\n", ":1: expected 'file PATH'"},
      {"run\n", ":1: expected 'run PROG [ARGS...]'"},
      {"run ./missing\n", ":1: cannot run "},
      {"run ./plain\n", ":1: cannot run "},
      {"run no-such-program-anywhere-xyz\n", ":1: cannot run no-such-program-anywhere-xyz: no such program on PATH"},
      {"gen peeling\nsample now\n", ":2: 'sample' takes nothing after it"},
      {"# only comments\n\nsample\n", "holds no test line"},
      {"gen peeling --n @nope@\n", ":1: '@nope@' is not a bound of peeling"},
      {"gen peeling --n @@\n", ":1: '@@@' is not a bound of peeling"},
  };
  for (const Case& c : cases) {
    const std::string path = put("bad.txt", c.script);
    sc::Script s;
    const std::string err = sc::read(peeling(), path, s);
    // The table holds only the part after the script's path, because the folder's name differs
    // from run to run. A script with no test line has no line to blame, so its message carries no
    // number.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.script << " -> " << err;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the path.
    EXPECT_EQ(err.rfind(path, 0), 0u) << err;
  }
  // An unreadable script is checked apart from the table because its message begins with "cannot
  // read" and not with the path.
  sc::Script s;
  EXPECT_EQ(sc::read(peeling(), dir + "/none.txt", s).rfind("cannot read " + dir + "/none.txt: ", 0), 0u);
  // Standard input is "-", and the paths are the current folder's.
  ASSERT_EQ(sc::parse(peeling(), "-", "file x\n", s), "");
  EXPECT_EQ(s.entries[0].path, "x");
  EXPECT_EQ(sc::parse(peeling(), "-", "nope\n", s).rfind("-:1: ", 0), 0u);
}

// Outside a comment @name@ is the task's bound, for every tool that reads
// the script: each task's own package script reads as it is.
TEST_F(ScriptTest, BoundsByName) {
  // The name in the trailing comment is no bound of the task: were it looked up, the read would
  // fail as it does for @nope@.
  const std::string path = put("b.txt", "gen peeling --cases 1 --n @sum_n_max@ --m 0  # not @here@\nrun ./g @t_min@\n");
  // Reading already refuses a run line whose program is missing, so g must be in place before the
  // read, though nothing here runs it.
  put("g", "#!/bin/sh\n", true);
  sc::Script s;
  ASSERT_EQ(sc::read(peeling(), path, s), "");
  ASSERT_EQ(s.entries.size(), 2u);
  const auto n = std::find_if(s.entries[0].gen.extra.begin(), s.entries[0].gen.extra.end(),
                              [](const auto& kv) { return kv.first == "n"; });
  ASSERT_NE(n, s.entries[0].gen.extra.end());
  // The expected value is looked up in the task's own bounds, so this check follows a change of
  // sum_n_max; the one for @t_min@ below expects a literal 1.
  const tk::Bound* sum_n = nullptr;
  for (const tk::Bound& b : peeling().bounds)
    if (b.name == "sum_n_max") sum_n = &b;
  ASSERT_NE(sum_n, nullptr);
  EXPECT_EQ(n->second, sum_n->value);
  EXPECT_EQ(s.entries[1].args, std::vector<std::string>{"1"});
  for (const tk::Task& task : tk::tasks()) {
    const std::string own = tk::package_text_dir() + "/" + task.name + "/package/tests.txt";
    EXPECT_EQ(sc::read(task, own, s), "") << own;
  }
}

// A run line's program must write the same bytes twice and exit 0; a file
// line's file must be a regular file, and a FIFO is refused, not waited on.
TEST_F(ScriptTest, TestsThatCannotBeMade) {
  // $$ is the shell's process id, which differs between the two runs and so changes the second
  // line.
  put("coin", "#!/bin/sh\necho 1; echo \"$$ 0\"\n", true);
  put("three", "#!/bin/sh\necho 1; echo '2 0'\necho why >&2\nexit 3\n", true);
  put("killed", "#!/bin/sh\nkill -SEGV $$\n", true);
  // With exec the sleep takes the shell's place, so stopping the started process leaves no child
  // behind.
  put("sleepy", "#!/bin/sh\nexec sleep 5\n", true);
  // Nothing opens the other end of this FIFO, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  mkdir((dir + "/sub").c_str(), 0755);
  const std::string path = put("t.txt",
                               "run ./coin\nrun ./three\nrun ./killed\nrun ./sleepy\nfile fifo\nfile sub\nfile gone\n");
  sc::Script s;
  // The read succeeds although three of the paths are no regular file: file lines are checked only
  // when their input is made.
  ASSERT_EQ(sc::read(peeling(), path, s), "");
  // Entry k stands on line k + 1, so these messages must keep the order of the script's lines, one
  // for each.
  const std::string expected[] = {
      ":1: " + dir + "/coin wrote other bytes on a second run",
      ":2: " + dir + "/three exited with status 3 (why)",
      ":3: " + dir + "/killed was killed by signal SEGV",
      ":4: " + dir + "/sleepy did not finish within 300 ms",
      ":5: cannot read " + dir + "/fifo: not a regular file",
      ":6: cannot read " + dir + "/sub: a folder",
      ":7: cannot read " + dir + "/gone: No such file or directory",
  };
  for (std::size_t k = 0; k < s.entries.size(); ++k) {
    // Starting from a non-empty string lets the last check show that a failure clears the input
    // and leaves no stale bytes.
    std::string input = "left over";
    const std::string err = sc::make_input(s, s.entries[k], input, {300});
    EXPECT_NE(err.find(expected[k]), std::string::npos) << err;
    EXPECT_EQ(err.rfind(path + ":", 0), 0u) << err;
    EXPECT_EQ(input, "");
  }
}

// A hand-made test is validated as a generated one: malformed is refused, and
// outside the common ground only when its line says it is meant to be.
TEST_F(ScriptTest, HandMadeTestsAreValidated) {
  put("repeated", "1\n2 2\n1 2\n1 2\n");
  put("broken", "1\n3 x\n");
  // The first two lines name the same file and differ only in the comment, so the mark alone
  // decides between refusal and acceptance.
  const std::string path = put("t.txt", "file repeated\nfile repeated # outside: a repeated edge\nfile broken # outside\n");
  sc::Script s;
  ASSERT_EQ(sc::read(peeling(), path, s), "");
  std::string input;
  tk::Verdict v;
  ASSERT_EQ(sc::make_input(s, s.entries[0], input), "");
  const std::string refused = sc::validate(peeling(), s, s.entries[0], input, v);
  EXPECT_EQ(v.status, tk::outside);
  EXPECT_EQ(refused, path + ":1: " + v.first + " (end the line with '# outside' if it is meant to be)");
  // The input made for the first entry serves here too, as both lines name one file.
  EXPECT_EQ(sc::validate(peeling(), s, s.entries[1], input, v), "");
  ASSERT_EQ(sc::make_input(s, s.entries[2], input), "");
  // The mark does not excuse a malformed input, and the message leaves out the hint about adding
  // it.
  const std::string malformed = sc::validate(peeling(), s, s.entries[2], input, v);
  EXPECT_EQ(v.status, tk::malformed);
  EXPECT_EQ(malformed, path + ":3: " + v.first);
}

// A run line's program stopped by an interrupt is not worded as an exit
// status: the tool says it was interrupted, and that alone.
TEST_F(ScriptTest, AnInterruptedGeneratorIsNotAnExitStatus) {
  // Thirty seconds is well beyond the two before the interrupt, so the signal comes while the
  // generator is still running.
  put("sleeps", "#!/bin/sh\nexec sleep 30\n", true);
  put("t.txt", "sample\nrun ./sleeps\n");
  for (const std::string& tool : {std::string("package"), std::string("invocations")}) {
    // The tools take the script differently: package through --tests, with the output folder as a
    // plain argument, and invocations the other way round, with --dir for the folder.
    const std::string args = tool == "package" ? " peeling out --tests t.txt" : " peeling t.txt --dir out";
    const harness::Result r = harness::run_shell("cd '" + dir + "' && " + tk::shell_quote(tools_test::tool_path(tool)) + args +
                                                     " & p=$!; sleep 2; kill -INT $p; wait $p; echo status $?",
                                                 "", 120000);
    // 130 is 128 + 2, the shell's way of reporting SIGINT, whose number is 2.
    EXPECT_NE(r.out.find("status 130"), std::string::npos) << tool << ": " << r.out << r.err;
    EXPECT_EQ(r.err.find("status -1"), std::string::npos) << tool << ": " << r.err;
    EXPECT_NE(r.err.find(tk::tool_name(tool) + ": interrupted\n"), std::string::npos) << tool << ": " << r.err;
  }
}

}  // namespace
