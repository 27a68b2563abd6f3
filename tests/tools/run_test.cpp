// The runner as a judge's: the limits hold for the whole process tree under
// either memory rule, everything a run starts ends with it, the stack is the
// tool's, the input is a regular file, only standard output is judged, a
// program that cannot start says why, and an interrupted tool leaves nothing
// running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/tools/common.hpp"

namespace {

namespace fs = std::filesystem;

class Runner : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("runner_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // An executable file `name` holding `text` as it stands.
  std::string file(const std::string& name, const std::string& text, mode_t mode = 0755) const {
    std::ofstream(path(name)) << text;
    chmod(path(name).c_str(), mode);
    return path(name);
  }
  std::string script(const std::string& name, const std::string& body) const {
    return file(name, "#!/bin/sh\n" + body + "\n");
  }

  // The pid a stand-in wrote into `name`, waiting for it up to five seconds.
  pid_t pid_in(const std::string& name) const {
    for (int i = 0; i < 500; ++i) {
      std::ifstream f(path(name));
      pid_t pid = 0;
      if (f >> pid && pid > 0) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  fs::path dir_;
};

bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

tk::Limits limits(long cpu_ms, long wall_ms, long memory_mb = 0, long stack_mb = 0) {
  tk::Limits l;
  l.cpu_ms = cpu_ms, l.wall_ms = wall_ms, l.memory_mb = memory_mb, l.stack_mb = stack_mb;
  return l;
}

// CPU time is the whole tree's: a burner the program starts and never waits
// for counts, and over the limit it is a time limit, though the program itself
// only sleeps; a program that only sleeps is within a CPU limit shorter than
// its sleep. The sleeps leave the burner room on a loaded machine: the bounds
// ask only that its CPU be counted, not how much a core gave it.
TEST_F(Runner, CpuOfAnUnwaitedChildCounts) {
  const std::string burn = "( while :; do :; done ) &\n";
  struct Case {
    std::string body;
    long cpu_ms;
    tk::Ending ending;
    double least_cpu;
  } cases[] = {
      {burn + "sleep 8\necho done", 1000, tk::Ending::time_limit, 1.0},
      {burn + "sleep 1\necho done", 2000, tk::Ending::exited, 0.1},
      // Sleeping is no CPU time: under its CPU limit, with the wall bound far.
      {"sleep 1.5\necho done", 1000, tk::Ending::exited, 0},
      // Children of 0.4 s each, one after another, then the program's own
      // 2 s: stopped as the tree crosses 1 s, not when it ends (4.4 s).
      {"for i in 1 2 3 4 5 6; do " + std::string(RUN_DRIVER) + " burn 400; done\n" + RUN_DRIVER +
           " burn 2000\necho done",
       1000, tk::Ending::time_limit, 1.0},
  };
  for (const Case& c : cases) {
    const tk::RunResult r = tk::run({script("burn.sh", c.body)}, "", limits(c.cpu_ms, 30000));
    EXPECT_EQ(r.ending, c.ending) << tk::ending_text(r) << "\n" << c.body;
    EXPECT_GE(r.cpu_seconds, c.least_cpu) << c.body;
    EXPECT_LT(r.cpu_seconds, double(c.cpu_ms) / 1000 + 0.9) << c.body;
    EXPECT_EQ(r.out, c.ending == tk::Ending::exited ? "done\n" : "") << c.body;
    if (c.ending == tk::Ending::time_limit) {
      EXPECT_EQ(tk::ending_text(r).rfind("time limit (CPU ", 0), 0u);
    }
  }
}

// When the program ends, so does everything it started: a child in a session
// of its own, one holding the output pipe, one started twice removed. The run
// returns at once, and the children are gone, reaped too.
TEST_F(Runner, ChildrenEndWithTheRun) {
  const std::string body =
      "setsid sh -c 'echo $$ > " + path("a") + "; exec sleep 30' &\n"
      "( ( sleep 30 & echo $! > " + path("b") + " ) & ) \n"
      "sh -c 'echo $$ > " + path("c") + "; exec sleep 30' </dev/null 2>/dev/null &\n"
      "while [ ! -s " + path("a") + " ] || [ ! -s " + path("b") + " ] || [ ! -s " + path("c") + " ]; do sleep 0.01; done\n"
      "echo started";
  const tk::RunResult r = tk::run({script("leave.sh", body)}, "", limits(5000, 10000));
  EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r) << r.err;
  EXPECT_EQ(r.out, "started\n");
  EXPECT_LT(r.seconds, 5.0);
  for (const char* name : {"a", "b", "c"}) {
    const pid_t pid = pid_in(name);
    ASSERT_GT(pid, 0) << name;
    EXPECT_TRUE(gone(pid)) << name << " (pid " << pid << ") outlived the run";
  }
}

// The wall bound is a time-out, never an ending of the program's own; a
// signal (the launcher's too, when the program kills it) and an exit status
// are the program's.
TEST_F(Runner, EndingsAndTheirText) {
  struct Case {
    std::string body;
    tk::Ending ending;
    std::string text;  // its start
  } cases[] = {
      {"sleep 5", tk::Ending::timeout, "timeout (wall "},
      {"exec sleep 5", tk::Ending::timeout, "timeout (wall "},
      {"kill -SEGV $$", tk::Ending::signal, "signal SEGV"},
      // The launcher killed by the program it runs: the program's runtime error.
      {"kill -9 $PPID; sleep 1", tk::Ending::signal, "signal KILL"},
      {"echo x; exit 3", tk::Ending::exit_status, "exit 3"},
      {"exit 0", tk::Ending::exited, "exit 0"},
  };
  for (const Case& c : cases) {
    const tk::RunResult r = tk::run({script("end.sh", c.body)}, "", limits(0, 400));
    EXPECT_EQ(r.ending, c.ending) << c.body << ": " << tk::ending_text(r);
    EXPECT_EQ(tk::ending_text(r).rfind(c.text, 0), 0u) << c.body << ": " << tk::ending_text(r);
    EXPECT_EQ(r.timed_out, c.ending == tk::Ending::timeout) << c.body;
    EXPECT_EQ(tk::ending_text(r).find('/'), std::string::npos) << c.body << ": no path in " << tk::ending_text(r);
    EXPECT_LT(r.seconds, 3.0) << c.body;
  }
}

// Memory is the peak resident memory of the tree: a child's counts, two at
// once count together, and a limit the tree goes over stops it. Reserved but
// untouched memory does not count, nor does a runtime's reservations (Node).
TEST_F(Runner, MemoryOfTheTree) {
  if (tools_test::sanitized) GTEST_SKIP() << "the sanitizer's shadow memory is part of every figure";
  const std::string a = ALLOCATE;
  {
    const tk::RunResult r = tk::run({script("child.sh", a + " 120 </dev/null\necho done")}, "", limits(0, 20000));
    EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r);
    EXPECT_GE(r.peak_kb, 120 * 1024);
    EXPECT_LT(r.peak_kb, 140 * 1024);
  }
  {
    // A grandchild re-parented to the launcher when its parent ends.
    const std::string done = path("touched");
    const std::string body = "( sh -c '" + a + " 60 </dev/null; touch " + done + "' & )\nwhile [ ! -e " + done +
                             " ]; do sleep 0.01; done\necho done";
    const tk::RunResult r = tk::run({script("orphan.sh", body)}, "", limits(0, 20000));
    EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r);
    EXPECT_GE(r.peak_kb, 60 * 1024);
    EXPECT_LT(r.peak_kb, 80 * 1024);
  }
  {
    const std::string both = "sleep 3 | " + a + " 80 &\nsleep 3 | " + a + " 80 &\nwait";
    const tk::RunResult r = tk::run({script("two.sh", both)}, "", limits(0, 20000, 120));
    EXPECT_EQ(r.ending, tk::Ending::memory_limit) << tk::ending_text(r);
    EXPECT_GE(r.peak_kb, 120 * 1024);
    EXPECT_LT(r.seconds, 2.5) << "stopped at the limit, not at the end";
    EXPECT_EQ(tk::ending_text(r).rfind("memory limit (", 0), 0u) << tk::ending_text(r);
  }
  {
    const tk::RunResult r = tk::run({RUN_DRIVER, "reserve", "300", "10"}, "", limits(0, 20000, 256));
    EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r);
    EXPECT_LT(r.peak_kb, 64 * 1024);
  }
  if (access("/usr/bin/node", X_OK) != 0) {
    std::printf("no /usr/bin/node: its row is not run\n");
  } else {
    const tk::RunResult r = tk::run({"/usr/bin/node", "-e", "const a = new Array(1e6).fill(7); console.log(a.length)"},
                                    "", limits(0, 20000, 256));
    EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r) << r.err;
    EXPECT_EQ(r.out, "1000000\n");
  }
}

// How near the limit a failure must end to be the limit's: at 85 % of it a
// failure is the program's own, at 92 % the limit's, as is one that says its
// memory ran out; a success is a success, however near.
TEST_F(Runner, FailuresNearTheMemoryLimit) {
  if (tools_test::sanitized) GTEST_SKIP() << "the sanitizer's shadow memory is part of every figure";
  const std::string a = ALLOCATE;
  struct Case {
    std::string body;
    long memory_mb;
    tk::Ending ending;
  } cases[] = {
      {a + " 340 </dev/null; exit 3", 400, tk::Ending::exit_status},
      {a + " 370 </dev/null; exit 3", 400, tk::Ending::memory_limit},
      {a + " 1010 </dev/null; exit 0", 1024, tk::Ending::exited},
      {"echo 'terminate called after throwing an instance of std::bad_alloc' >&2; kill -ABRT $$", 400,
       tk::Ending::memory_limit},
      {"echo 'terminate called after throwing an instance of std::bad_alloc' >&2; kill -ABRT $$", 0,
       tk::Ending::signal},
  };
  for (const Case& c : cases) {
    const tk::RunResult r = tk::run({script("near.sh", c.body)}, "", limits(0, 20000, c.memory_mb));
    EXPECT_EQ(r.ending, c.ending) << c.body << " under " << c.memory_mb << " MiB: " << tk::ending_text(r) << ", "
                                  << r.peak_kb << " kB";
  }
}

// The stack is the tool's: the same run gets the same stack whatever the
// caller's own limit.
TEST_F(Runner, StackIsSetByTheTool) {
  struct Case {
    long memory_mb, stack_mb;
    std::string shown;
  } cases[] = {
      {0, 64, "65536\n"},
      {300, 0, "307200\n"},
      {0, 0, "unlimited\n"},
  };
  rlimit saved;
  getrlimit(RLIMIT_STACK, &saved);
  for (const rlim_t caller : {rlim_t(8) << 20, RLIM_INFINITY}) {
    rlimit lim = saved;
    lim.rlim_cur = caller;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &lim), 0);
    for (const Case& c : cases) {
      const tk::RunResult r = tk::run({"/bin/sh", "-c", "ulimit -s"}, "", limits(0, 5000, c.memory_mb, c.stack_mb));
      EXPECT_EQ(r.out, c.shown) << "caller's stack " << caller << ", memory " << c.memory_mb << ", stack "
                                << c.stack_mb;
    }
  }
  setrlimit(RLIMIT_STACK, &saved);
}

// Under a shell's lowered hard limit (ulimit -s 8192), a stack above it is
// set where the tool may raise the hard limit (root with CAP_SYS_RESOURCE),
// and is otherwise not run, with the reason: never a run on the shell's stack.
TEST_F(Runner, StackThatCannotBeSetIsNotRun) {
  const tk::RunResult may = tk::run({"/bin/sh", "-c", "ulimit -s 8192 && ulimit -Hs 65536 2>/dev/null && echo yes"}, "",
                                    limits(0, 5000));
  const bool can_raise = may.out == "yes\n";
  struct Case {
    std::string stack_mb, shown;
  } cases[] = {
      {"64", can_raise ? "65536\n"
                       : "not run: cannot set the stack of /bin/sh to 64 MiB: Operation not permitted (the hard limit "
                         "is 8 MiB)\n"},
      {"8", "8192\n"},
  };
  for (const Case& c : cases) {
    const tk::RunResult r = tk::run({"/bin/sh", "-c", "ulimit -s 8192 && exec \"$0\" stack " + c.stack_mb + " /bin/sh -c 'ulimit -s'",
                                     RUN_DRIVER},
                                    "", limits(0, 20000));
    EXPECT_EQ(r.out, c.shown) << "stack " << c.stack_mb << " MiB: " << r.err;
  }
}

// A program that cannot start is cannot_execute, with the path and why.
TEST_F(Runner, CannotExecuteSaysWhy) {
  struct Case {
    std::string name, text;
    mode_t mode;
    std::string why;
  } cases[] = {
      {"plain.sh", "echo hi\n", 0755, "Exec format error (no #! line"},
      {"python.py", "#!/nonexistent/python9\nprint(1)\n", 0755, "its interpreter /nonexistent/python9 is not found"},
      {"crlf.sh", "#!/bin/sh\r\necho hi\r\n", 0755, "carriage return"},
      {"private.sh", "#!/bin/sh\necho hi\n", 0644, "Permission denied (not executable)"},
  };
  for (const Case& c : cases) {
    const std::string p = file(c.name, c.text, c.mode);
    const tk::RunResult r = tk::run({p}, "", limits(1000, 5000));
    EXPECT_EQ(r.ending, tk::Ending::cannot_execute) << c.name << ": " << tk::ending_text(r);
    EXPECT_EQ(r.problem.rfind("cannot execute " + p + ": ", 0), 0u) << r.problem;
    EXPECT_NE(r.problem.find(c.why), std::string::npos) << r.problem;
    EXPECT_EQ(tk::ending_text(r), r.problem);
  }
  const tk::RunResult missing = tk::run({path("absent")}, "", limits(1000, 5000));
  EXPECT_EQ(missing.ending, tk::Ending::cannot_execute);
  EXPECT_EQ(missing.problem, "cannot execute " + path("absent") + ": No such file or directory");
}

// Runs in threads at once keep their own accounting: a burner's CPU is not a
// sleeper's.
TEST_F(Runner, ParallelRunsKeepTheirOwnFigures) {
  const std::string burner = script("burner.sh", "( while :; do :; done ) &\nsleep 1");
  const std::string sleeper = script("sleeper.sh", "sleep 0.6");
  tk::RunResult b, s;
  std::thread tb([&]() { b = tk::run({burner}, "", limits(5000, 10000)); });
  std::thread ts([&]() { s = tk::run({sleeper}, "", limits(5000, 10000)); });
  tb.join(), ts.join();
  EXPECT_GE(b.cpu_seconds, 0.1);
  EXPECT_LT(s.cpu_seconds, 0.1);
}

// Output streamed to a file the caller names: all of it there, a prefix in
// memory, the output limit kept; an existing file or a symlink is never
// written.
TEST_F(Runner, OutputToAFile) {
  tk::Capture cap;
  cap.out_file = path("out.txt");
  cap.keep = 10;
  const std::string writer = script("writer.sh", "seq 1 100000");
  const tk::RunResult r = tk::run({writer}, "", limits(5000, 10000), {}, cap);
  EXPECT_EQ(r.ending, tk::Ending::exited) << tk::ending_text(r);
  std::ostringstream all;
  for (int i = 1; i <= 100000; ++i) all << i << '\n';
  std::ifstream f(cap.out_file);
  std::stringstream got;
  got << f.rdbuf();
  EXPECT_EQ(got.str(), all.str());
  EXPECT_EQ(r.out, all.str().substr(0, 10));
  EXPECT_EQ(r.out_bytes, all.str().size());

  const tk::RunResult again = tk::run({writer}, "", limits(5000, 10000), {}, cap);
  EXPECT_EQ(again.ending, tk::Ending::not_run);
  EXPECT_EQ(again.problem, "cannot write " + cap.out_file + ": File exists");

  fs::create_symlink(path("elsewhere"), path("link"));
  cap.out_file = path("link");
  EXPECT_EQ(tk::run({writer}, "", limits(5000, 10000), {}, cap).ending, tk::Ending::not_run);
  EXPECT_FALSE(fs::exists(path("elsewhere")));

  cap.out_file = path("capped.txt");
  cap.limit = 1000;
  const tk::RunResult capped = tk::run({script("flood.sh", "yes")}, "", limits(5000, 10000), {}, cap);
  EXPECT_EQ(capped.ending, tk::Ending::output_limit) << tk::ending_text(capped);
  EXPECT_EQ(fs::file_size(cap.out_file), 1000u);
}

// Only standard output is judged: exactly the cap is an answer, one byte
// more the output limit; a flood on standard error is kept in part, counted,
// and never a limit.
TEST_F(Runner, OutputCapAndStandardError) {
  struct Case {
    std::string body;
    tk::Ending ending;
    std::uint64_t out_bytes, err_bytes;
  } cases[] = {
      {"head -c 1048576 /dev/zero", tk::Ending::exited, 1 << 20, 0},
      {"head -c 1048577 /dev/zero", tk::Ending::output_limit, (1 << 20) + 1, 0},
      {"head -c 104857600 /dev/zero >&2; echo 42", tk::Ending::exited, 3, 100 << 20},
  };
  for (const Case& c : cases) {
    tk::Limits l = limits(5000, 20000);
    l.output_mb = 1;
    const tk::RunResult r = tk::run({script("out.sh", c.body)}, "", l);
    EXPECT_EQ(r.ending, c.ending) << c.body << ": " << tk::ending_text(r);
    EXPECT_EQ(r.output_cap, 1u << 20);
    if (c.ending == tk::Ending::exited) {
      EXPECT_EQ(r.out_bytes, c.out_bytes) << c.body;
      EXPECT_EQ(r.out.size(), c.out_bytes) << c.body;
      EXPECT_EQ(r.err_bytes, c.err_bytes) << c.body;
      EXPECT_EQ(r.err.size(), std::min<std::uint64_t>(c.err_bytes, tk::error_keep)) << c.body;
    } else {
      EXPECT_GE(r.out_bytes, c.out_bytes) << c.body;
      EXPECT_LE(r.out.size(), r.output_cap) << c.body;
    }
  }
}

// The input is a regular file, as a judge's test file: fstat sizes it, lseek
// moves in it, mmap maps it; from memory or from the file named.
TEST_F(Runner, InputIsASeekableFile) {
  const std::string input = "3\nabc\n";
  EXPECT_EQ(tk::run({RUN_DRIVER, "seek"}, input, limits(5000, 10000)).out, "regular 6 3\n");
  EXPECT_EQ(tk::run({RUN_DRIVER, "seek"}, "", limits(5000, 10000)).out, "regular 0 \n");
  tk::Capture from_file;
  from_file.input_file = file("test.in", "17 18\n", 0644);
  EXPECT_EQ(tk::run({RUN_DRIVER, "seek"}, "ignored", limits(5000, 10000), {}, from_file).out, "regular 6 17 18\n");
  // The program cannot change the input the next run gets.
  const tk::RunResult w = tk::run({"/bin/sh", "-c", "echo x >&0 || echo refused"}, input, limits(5000, 10000));
  EXPECT_EQ(w.out, "refused\n") << w.err;
}

// The memory rule: resident memory, where a reservation never touched is
// free (the address-space backstop far above the limit), or the address
// space, where it counts. A reservation the cap refuses is said as such.
TEST_F(Runner, MemoryRules) {
  if (tools_test::sanitized) GTEST_SKIP() << "the sanitizer's shadow memory is part of every figure";
  const std::string d = RUN_DRIVER, a = ALLOCATE;
  using R = tk::MemoryRule;
  struct Case {
    std::vector<std::string> argv;
    long memory_mb;
    R rule;
    tk::Ending ending;
    std::string text;  // its start
  } cases[] = {
      {{d, "reserve", "300", "10"}, 256, R::resident, tk::Ending::exited, "exit 0"},
      {{d, "reserve", "300", "10"}, 256, R::address_space, tk::Ending::memory_limit,
       "memory limit: a reservation refused by the address-space limit of 256 MiB"},
      {{d, "reserve", "100", "10"}, 256, R::address_space, tk::Ending::exited, "exit 0"},
      {{a, "300"}, 256, R::address_space, tk::Ending::memory_limit,
       "memory limit: a reservation refused by the address-space limit of 256 MiB"},
      {{d, "reserve", "6000", "1"}, 16, R::resident, tk::Ending::memory_limit,
       "memory limit: a reservation refused by the address-space backstop of " +
           std::to_string(tk::address_backstop_mb(16, 16)) + " MiB"},
      {{a, "40"}, 32, R::resident, tk::Ending::memory_limit, "memory limit ("},
  };
  for (const Case& c : cases) {
    tk::Limits l = limits(0, 20000, c.memory_mb);
    l.memory_rule = c.rule;
    const tk::RunResult r = tk::run(c.argv, "", l);
    const std::string what = c.argv[1] + " under " + std::to_string(c.memory_mb) + " MiB " + tk::memory_rule_name(c.rule);
    EXPECT_EQ(r.ending, c.ending) << what << ": " << tk::ending_text(r) << " " << r.err;
    EXPECT_EQ(tk::ending_text(r).rfind(c.text, 0), 0u) << what << ": " << tk::ending_text(r);
    EXPECT_EQ(r.reservation_refused, c.text.find("refused") != std::string::npos) << what;
  }
}

// SIGINT, SIGTERM or SIGHUP to a tool while a run goes on: the tool exits
// 130, 143 or 129 with one line, and nothing the run started is left, a
// child in a session of its own and a burner included.
TEST_F(Runner, InterruptedToolLeavesNothingRunning) {
  const std::string body = "echo $$ > " + path("main") + "\n" +
                           "setsid sh -c 'echo $$ > " + path("away") + "; exec sleep 30' &\n" +
                           "sh -c 'echo $$ > " + path("burn") + "; while :; do :; done' &\n" + "sleep 30";
  const std::string prog = script("stay.sh", body);
  for (const auto& [sig, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    for (const char* name : {"main", "away", "burn"}) fs::remove(path(name));
    int in, out, err;
    const pid_t tool = tk::start_process({RUN_DRIVER, "run", "60000", prog}, in, out, err);
    ASSERT_GT(tool, 0);
    close(in);
    std::vector<pid_t> pids;
    for (const char* name : {"main", "away", "burn"}) pids.push_back(pid_in(name));
    kill(tool, sig);
    int ws = 0;
    waitpid(tool, &ws, 0);
    char buf[256] = {};
    const ssize_t n = read(err, buf, sizeof buf - 1);
    close(out), close(err);
    EXPECT_TRUE(WIFEXITED(ws)) << strsignal(sig);
    EXPECT_EQ(WEXITSTATUS(ws), status) << strsignal(sig);
    EXPECT_EQ(std::string(buf, std::size_t(std::max<ssize_t>(n, 0))), "run_driver: interrupted\n");
    for (std::size_t i = 0; i < pids.size(); ++i) {
      ASSERT_GT(pids[i], 0) << i;
      // The launcher ends its tree before it ends; a moment for the kernel.
      for (int k = 0; k < 100 && !gone(pids[i]); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(gone(pids[i])) << "pid " << pids[i] << " outlived the tool after " << strsignal(sig);
    }
  }
}

}  // namespace
