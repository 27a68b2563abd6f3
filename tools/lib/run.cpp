// Running the programs as separate processes, as a judge does: input through
// a pipe, both output streams captured, and the limits applied to the whole
// process tree.
//
// Each run has a launcher: this same executable started afresh (posix_spawn,
// so nothing of the tool is copied), which forks the program and stays its
// parent. The launcher is a child subreaper, so every process the program
// starts and leaves behind (a setsid child included) becomes its child when
// orphaned: when the program ends, or a limit stops it, the launcher kills
// its group and then every descendant left, and reaps them all, so their CPU
// time and peak memory are counted (getrusage of the launcher's children).
// While the program runs, the launcher samples the tree in /proc: the
// program itself every tick, every descendant at a slower period (a scan of
// /proc costs a few milliseconds), and stops the tree when its CPU time or
// resident memory goes over the limit, or at the wall bound. The kernel
// charges a process with the resident size of the memory it execs from, so a
// program started straight from a tool holding a large test set would show
// that set as its own; from the launcher it shows the launcher's few pages at
// most. The launcher sets the stack, the address-space backstop and no core
// files in the program before it execs it, and reports a failed exec's errno
// through a close-on-exec pipe.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "tools/lib/toolkit.hpp"

extern char** environ;

namespace tk {

namespace {

constexpr const char* launch_mark = "--pp-launch-and-measure";
constexpr int report_fd = 3;

// Why the launcher stopped the program (none: it ended by itself).
enum Stop : int { stop_none = 0, stop_cpu, stop_wall, stop_memory, stop_request };

// What the launcher sends: first the program's pid, then how it ended.
struct Report {
  int done = 0;        // 0: started, 1: ended
  int pid = -1;        // the program's pid; -1: it could not be forked
  int wstatus = 0;
  int exec_errno = 0;  // why the exec (or a limit before it) failed
  int failed_step = 0; // 0: the exec, 1: setting the stack
  int stop = stop_none;
  long peak_kb = 0;
  long long cpu_us = 0;
};

// The launcher's side

void write_all(int fd, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t w = write(fd, c, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    c += w, n -= std::size_t(w);
  }
}

double now_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One process as /proc/<pid>/stat shows it.
struct Proc {
  pid_t pid = 0, ppid = 0;
  char state = 0;
  long long ticks = 0;  // utime + stime + cutime + cstime: its own and its waited children's
  long rss_pages = 0;
  unsigned long long start = 0;  // start time, to tell a process from a later one with its pid
};

bool read_proc(pid_t pid, Proc& p) {
  char path[64], buf[1024];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = 0;
  const char* c = std::strrchr(buf, ')');  // the command name may hold spaces and parentheses
  if (!c) return false;
  long long f[24] = {};  // fields 3.. of the line, f[k] being field k + 3
  c += 2;
  p.pid = pid;
  p.state = *c;
  for (int k = 1; k < 24 && *c; ++k) {
    c = std::strchr(c, ' ');
    if (!c) break;
    f[k] = std::strtoll(++c, nullptr, 10);
  }
  p.ppid = pid_t(f[1]);
  p.ticks = f[11] + f[12] + f[13] + f[14];
  p.start = (unsigned long long)f[19];
  p.rss_pages = long(f[21]);
  return true;
}

// The pid given last on the machine (-1 when it cannot be read).
long last_pid() {
  char buf[32] = {};
  const int fd = open("/proc/sys/kernel/ns_last_pid", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  return n > 0 ? std::atol(buf) : -1;
}

// Every descendant of this process (the launcher), from one pass over /proc.
// Pids are given in increasing order until they wrap around: while they have
// not since the program started, its descendants are the processes from its
// pid on, and only those are read (`from`; 0 reads all).
std::vector<Proc> descendants(pid_t from) {
  std::vector<Proc> all;
  if (DIR* d = opendir("/proc")) {
    while (const dirent* e = readdir(d)) {
      if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
      const pid_t pid = pid_t(std::atoi(e->d_name));
      Proc p;
      if (pid >= from && read_proc(pid, p)) all.push_back(p);
    }
    closedir(d);
  }
  std::unordered_multimap<pid_t, std::size_t> children;
  for (std::size_t i = 0; i < all.size(); ++i) children.emplace(all[i].ppid, i);
  std::vector<Proc> tree;
  std::vector<pid_t> todo = {getpid()};
  while (!todo.empty()) {
    const pid_t parent = todo.back();
    todo.pop_back();
    auto [b, e] = children.equal_range(parent);
    for (auto it = b; it != e; ++it) {
      tree.push_back(all[it->second]);
      todo.push_back(all[it->second].pid);
    }
  }
  return tree;
}

long long children_cpu_us() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  return (long long)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000 + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
}

// SIGKILL to a process seen in a scan, unless its pid has since gone to
// another process: the pidfd pins the process, the start time names it.
void kill_seen(const Proc& seen) {
  const int fd = int(syscall(SYS_pidfd_open, seen.pid, 0));
  if (fd < 0) return;
  Proc now;
  if (read_proc(seen.pid, now) && now.start == seen.start) syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
  close(fd);
}

// argv: the executable, launch_mark, cpu_ms, wall_ms, memory_mb, stack_mb (-1:
// unlimited), address_mb (0: none), then the program's own argv.
[[noreturn]] void launch(char** argv, char** envp) {
  const long cpu_ms = std::atol(argv[2]), wall_ms = std::atol(argv[3]), memory_mb = std::atol(argv[4]);
  const long stack_mb = std::atol(argv[5]), address_mb = std::atol(argv[6]);
  char** prog = argv + 7;
  const pid_t tool = getppid();
  // The tool's end is the run's end, however the tool ends.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != tool) _exit(1);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Only the standard streams and the report pipe: no descriptor of the tool
  // that lacked close-on-exec reaches the program.
  syscall(SYS_close_range, report_fd + 1, ~0U, 0);
  sigset_t waited, old;
  sigemptyset(&waited);
  for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&waited, s);
  sigprocmask(SIG_BLOCK, &waited, &old);

  Report r;
  r.done = 1;
  int ep[2];
  if (pipe2(ep, O_CLOEXEC) != 0) {
    r.pid = -1, r.exec_errno = errno;
    write_all(report_fd, &r, sizeof r);
    _exit(1);
  }
  const double start = now_seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report_fd);
    close(ep[0]);
    setsid();  // a session and group of its own: the group is killed as one
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int fail[2] = {0, 0};
    rlimit lim;
    getrlimit(RLIMIT_STACK, &lim);
    lim.rlim_cur = stack_mb < 0 ? lim.rlim_max : rlim_t(stack_mb) << 20;
    if (setrlimit(RLIMIT_STACK, &lim) != 0) fail[0] = errno, fail[1] = 1;
    getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = std::min(address_mb > 0 ? rlim_t(address_mb) << 20 : RLIM_INFINITY, lim.rlim_max);
    setrlimit(RLIMIT_AS, &lim);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (fail[1] == 0) {
      execve(prog[0], prog, envp);
      fail[0] = errno;
    }
    write_all(ep[1], fail, sizeof fail);
    _exit(127);
  }
  close(ep[1]);
  if (pid < 0) {
    r.pid = -1, r.exec_errno = errno;
    write_all(report_fd, &r, sizeof r);
    _exit(1);
  }
  r.pid = pid;
  Report started = r;
  started.done = 0;
  write_all(report_fd, &started, sizeof started);
  // Only the program may hold the tool's pipes, so that their end is its end.
  const int nul = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(nul, fd);
  if (nul > 2) close(nul);
  int fail[2] = {0, 0};
  for (std::size_t got = 0; got < sizeof fail;) {
    const ssize_t n = read(ep[0], reinterpret_cast<char*>(fail) + got, sizeof fail - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  close(ep[0]);
  r.exec_errno = fail[0], r.failed_step = fail[1];

  const long tick_hz = sysconf(_SC_CLK_TCK);
  const long page_kb = sysconf(_SC_PAGESIZE) / 1024;
  const long long cpu_ticks = cpu_ms > 0 ? (long long)cpu_ms * tick_hz / 1000 : 0;
  const long memory_pages = memory_mb > 0 ? memory_mb * 1024 / page_kb : 0;
  long long others_ticks = 0;  // the descendants but the program, at the last scan
  long others_pages = 0;
  double scan_period = 0.05, next_scan = start + scan_period;
  long peak_pages = 0;
  bool ended = false;
  bool wrapped = false;  // pids have wrapped around since the program started
  auto tree = [&]() {
    if (const long last = last_pid(); last < pid) wrapped = true;
    return descendants(wrapped ? 0 : pid);
  };
  // A scan of the whole tree: its CPU ticks beyond those already reaped, and
  // its resident pages.
  auto scan = [&](long long& ticks, long& pages) {
    const double t0 = now_seconds();
    ticks = 0, pages = 0;
    others_ticks = 0, others_pages = 0;
    for (const Proc& p : tree()) {
      ticks += p.ticks, pages += p.rss_pages;
      if (p.pid != pid) others_ticks += p.ticks, others_pages += p.rss_pages;
    }
    peak_pages = std::max(peak_pages, pages);
    const double t1 = now_seconds();
    scan_period = std::clamp((t1 - t0) * 40, 0.05, 1.0);
    next_scan = t1 + scan_period;
  };
  auto reaped_ticks = [&]() { return children_cpu_us() * tick_hz / 1000000; };
  while (r.exec_errno == 0) {
    const double t = now_seconds();
    double wait_s = 0.01;
    if (wall_ms > 0) wait_s = std::min(wait_s, std::max(0.0, start + double(wall_ms) / 1000 - t));
    timespec ts{0, long(wait_s * 1e9)};
    siginfo_t si;
    const int sig = sigtimedwait(&waited, &si, &ts);
    if (sig == SIGTERM || sig == SIGINT || sig == SIGHUP) {
      r.stop = stop_request;
      break;
    }
    // Reap the orphans that ended; the program itself is only looked at, so
    // that its pid (and group) stay its own until its group is killed.
    for (;;) {
      siginfo_t w{};
      if (waitid(P_ALL, 0, &w, WEXITED | WNOHANG | WNOWAIT) != 0 || w.si_pid == 0) break;
      if (w.si_pid == pid) {
        ended = true;
        break;
      }
      rusage ru{};
      int ws;
      wait4(w.si_pid, &ws, 0, &ru);
      peak_pages = std::max(peak_pages, ru.ru_maxrss / page_kb);
    }
    if (ended) break;
    if (wall_ms > 0 && now_seconds() - start >= double(wall_ms) / 1000) {
      r.stop = stop_wall;
      break;
    }
    Proc me;
    if (!read_proc(pid, me)) continue;
    if (!wrapped && last_pid() < pid) wrapped = true;
    const long long base = reaped_ticks();
    // The program's own figures and the reaped orphans' are certain; the
    // others' are the last scan's, so going over on them asks for a scan,
    // and only two scans over in a row stop the run (a child reaped between
    // the reading of the child and that of its parent counts twice in one).
    const bool cpu_over = cpu_ticks > 0 && base + me.ticks + others_ticks > cpu_ticks;
    const bool memory_over = memory_pages > 0 && me.rss_pages + others_pages > memory_pages;
    peak_pages = std::max(peak_pages, me.rss_pages);
    if (cpu_over || memory_over || now_seconds() >= next_scan) {
      auto over = [&]() {
        long long ticks;
        long pages;
        scan(ticks, pages);
        if (cpu_ticks > 0 && reaped_ticks() + ticks > cpu_ticks) return stop_cpu;
        if (memory_pages > 0 && pages > memory_pages) return stop_memory;
        return stop_none;
      };
      const Stop first = over();
      if (first != stop_none && over() == first) {
        r.stop = first;
        break;
      }
    }
  }
  // The end of the run: the program's group, then every descendant left.
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  rusage ru{};
  int ws = 0;
  while (wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
  }
  r.wstatus = ws;
  for (;;) {
    for (;;) {
      rusage cru{};
      int cws;
      const pid_t p = wait4(-1, &cws, WNOHANG, &cru);
      if (p <= 0) break;
      peak_pages = std::max(peak_pages, cru.ru_maxrss / page_kb);
    }
    // Every descendant has a child of the launcher among its ancestors: with
    // none left, there is nothing to look for.
    siginfo_t w{};
    if (waitid(P_ALL, 0, &w, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) break;
    const std::vector<Proc> left = tree();
    if (left.empty()) break;
    for (const Proc& p : left)
      if (p.state != 'Z') kill_seen(p);
    timespec ts{0, 1000000};
    siginfo_t si;
    sigtimedwait(&waited, &si, &ts);
  }
  rusage all{};
  getrusage(RUSAGE_CHILDREN, &all);
  r.cpu_us = children_cpu_us();
  r.peak_kb = std::max(peak_pages * page_kb, all.ru_maxrss);
  write_all(report_fd, &r, sizeof r);
  _exit(0);
}

// Runs before the rest of the executable's start-up: a launcher does its job
// and never reaches main.
__attribute__((constructor(101))) void launcher_entry(int argc, char** argv, char** envp) {
  if (argc >= 8 && std::strcmp(argv[1], launch_mark) == 0) launch(argv, envp);
}

// The tool's side

// A pipe whose ends sit above the standard descriptors, close-on-exec: a
// tool started with a standard stream closed must not find a pipe end there.
bool high_pipe(int p[2]) {
  int raw[2];
  if (pipe2(raw, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    p[i] = fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
    close(raw[i]);
  }
  if (p[0] >= 0 && p[1] >= 0) return true;
  for (int i = 0; i < 2; ++i)
    if (p[i] >= 0) close(p[i]);
  return false;
}

// posix_spawn with the pipe ends on the child's descriptors 0 to 2 (and
// `report` on 3 when >= 0), in a process group of its own (so that a
// terminal's Ctrl-C reaches the tool only, which then ends its runs), SIGPIPE
// back at its default and no signal blocked. Returns the pid, or -errno.
pid_t spawn(const std::vector<std::string>& argv, const int child_fds[3], int report,
            const std::vector<std::string>& env) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; e && *e; ++e) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t at;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&at);
  for (int i = 0; i < 3; ++i) posix_spawn_file_actions_adddup2(&fa, child_fds[i], i);
  if (report >= 0) posix_spawn_file_actions_adddup2(&fa, report, report_fd);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&at, &none);
  posix_spawnattr_setsigdefault(&at, &defaults);
  posix_spawnattr_setpgroup(&at, 0);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (const int e = posix_spawn(&pid, args[0], &fa, &at, args.data(), envp.data()); e != 0) pid = -e;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&at);
  return pid;
}

// The launchers going on, for the interrupt handler: a slot per run.
constexpr int max_live = 1024;
std::atomic<pid_t> live[max_live];
std::atomic<int> caught{0};  // the first interrupting signal, 0 before

int enlist(pid_t launcher) {
  for (int i = 0; i < max_live; ++i) {
    pid_t free_slot = 0;
    if (live[i].compare_exchange_strong(free_slot, launcher)) return i;
  }
  return -1;
}

void on_interrupt(int sig) {
  int none = 0;
  if (!caught.compare_exchange_strong(none, sig)) _exit(128 + none);
  for (auto& slot : live)
    if (const pid_t p = slot.load(); p > 0) kill(p, SIGTERM);
}

bool mentions_memory(const std::string& err) {
  std::string low;
  for (char c : err) low += char(std::tolower(static_cast<unsigned char>(c)));
  return low.find("bad_alloc") != std::string::npos || low.find("memory") != std::string::npos;
}

std::string mib_text(long kb) {
  char b[32];
  std::snprintf(b, sizeof b, "%ld MiB", (kb + 1023) / 1024);
  return b;
}

// Why argv[0] could not be executed, from the exec's errno and the file.
std::string exec_reason(const std::string& path, int e) {
  std::string reason = std::strerror(e);
  std::string head;
  if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      char b[256];
      const ssize_t n = read(fd, b, sizeof b);
      if (n > 0) head.assign(b, std::size_t(n));
    }
    close(fd);
  }
  const bool shebang = head.rfind("#!", 0) == 0;
  std::string interpreter;
  if (shebang) {
    std::size_t i = 2;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < head.size() && head[j] != ' ' && head[j] != '\t' && head[j] != '\n' && head[j] != '\r') ++j;
    interpreter = head.substr(i, j - i);
  }
  if (e == ENOEXEC && !shebang) return reason + " (no #! line, and not a binary this machine runs)";
  if (e == ENOENT && shebang) {
    if (!head.empty() && head.find('\r') != std::string::npos && head.find('\r') < head.find('\n'))
      return reason + " (its #! line ends in a carriage return)";
    return reason + " (its interpreter " + interpreter + " is not found)";
  }
  if (e == ENOENT && access(path.c_str(), F_OK) == 0) return reason + " (its loader or a library is missing)";
  if (e == EACCES && access(path.c_str(), X_OK) != 0) return reason + " (not executable)";
  return reason;
}

RunResult not_run(const std::string& why) {
  RunResult r;
  r.ending = Ending::not_run;
  r.problem = why;
  return r;
}

RunResult run_here(const std::vector<std::string>& argv, const std::string& input, const Limits& limits,
                   const std::vector<std::string>& env, const Capture& capture) {
  using clock = std::chrono::steady_clock;
  if (argv.empty()) return not_run("nothing to run");
  if (interrupted()) return not_run("interrupted");
  int file = -1;
  if (!capture.out_file.empty()) {
    file = open(capture.out_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) return not_run("cannot write " + capture.out_file + ": " + std::strerror(errno));
  }
  int pin[2], pout[2], perr[2], prep[2];
  int made = 0;
  for (int* p : {pin, pout, perr, prep}) {
    if (!high_pipe(p)) break;
    ++made;
  }
  if (made < 4) {
    const int e = errno;
    int* all[] = {pin, pout, perr, prep};
    for (int i = 0; i < made; ++i) close(all[i][0]), close(all[i][1]);
    if (file >= 0) close(file);
    return not_run(std::string("cannot start ") + argv[0] + ": " + std::strerror(e));
  }
  ::signal(SIGPIPE, SIG_IGN);
  const long stack_mb = limits.stack_mb > 0 ? limits.stack_mb : limits.memory_mb > 0 ? limits.memory_mb : -1;
  const long address_mb = limits.address_space_mb > 0 ? limits.address_space_mb
                          : limits.memory_mb > 0      ? address_backstop_mb(limits.memory_mb, std::max(stack_mb, 0L))
                                                      : 0;
  std::vector<std::string> largv = {"/proc/self/exe",         launch_mark,
                                    std::to_string(limits.cpu_ms), std::to_string(limits.wall_ms),
                                    std::to_string(limits.memory_mb), std::to_string(stack_mb),
                                    std::to_string(address_mb)};
  largv.insert(largv.end(), argv.begin(), argv.end());
  RunResult r;
  const auto start = clock::now();
  const int child[3] = {pin[0], pout[1], perr[1]};
  const pid_t launcher = spawn(largv, child, prep[1], env);
  close(pin[0]), close(pout[1]), close(perr[1]), close(prep[1]);
  int in = pin[1], out = pout[0], err = perr[0], rep = prep[0];
  if (launcher < 0) {
    for (int fd : {in, out, err, rep}) close(fd);
    if (file >= 0) close(file);
    return not_run(std::string("cannot start ") + argv[0] + ": " + std::strerror(-launcher));
  }
  const int slot = enlist(launcher);
  bool asked = false;  // the launcher was asked to stop the run
  auto ask_stop = [&]() {
    if (!asked) kill(launcher, SIGTERM);
    asked = true;
  };
  if (interrupted()) ask_stop();
  fcntl(in, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (input.empty()) close(in), in = -1;
  // The launcher keeps the wall bound; this one only guards against a
  // launcher that stopped answering.
  const bool guarded = limits.wall_ms > 0;
  const auto deadline = start + std::chrono::milliseconds(limits.wall_ms + 5000);
  std::vector<char> buf(1 << 16);
  std::string reports;
  Report got{};
  bool started = false, ended = false, forced = false;
  clock::time_point lost_at{};
  bool lost = false;  // the report pipe closed without the end
  // Holds what a stream wrote up to `most` bytes; memory running out stops
  // the run (the launcher still ends its tree) rather than the tool.
  auto keep = [&](std::string& held, std::size_t most, std::size_t len) {
    if (held.size() >= most || !r.problem.empty()) return;
    try {
      held.append(buf.data(), std::min(len, most - held.size()));
    } catch (const std::exception&) {
      std::string().swap(r.out);
      std::string().swap(r.err);
      r.problem = "out of memory";  // no allocation: it fits the string itself
      ask_stop();
    }
  };
  while (out >= 0 || err >= 0 || rep >= 0) {
    pollfd fds[4];
    int nf = 0;
    if (in >= 0) fds[nf++] = {in, POLLOUT, 0};
    if (out >= 0) fds[nf++] = {out, POLLIN, 0};
    if (err >= 0) fds[nf++] = {err, POLLIN, 0};
    if (rep >= 0) fds[nf++] = {rep, POLLIN, 0};
    int wait_ms = 200;
    if (interrupted()) ask_stop();
    if (guarded && clock::now() > deadline && !forced) {
      forced = true;
      kill(launcher, SIGKILL);
      if (started) kill(-got.pid, SIGKILL);
    }
    // Without its launcher, a descendant of the program may hold a pipe.
    if (lost && clock::now() - lost_at > std::chrono::seconds(1)) break;
    if (poll(fds, nfds_t(nf), wait_ms) < 0 && errno != EINTR) break;
    for (int i = 0; i < nf; ++i) {
      if (!fds[i].revents) continue;
      const int fd = fds[i].fd;
      if (fd == in) {
        const ssize_t w = write(in, input.data() + sent, input.size() - sent);
        if (w > 0) sent += std::size_t(w);
        if (w < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();  // the reader is gone
        if (sent == input.size()) close(in), in = -1;
        continue;
      }
      const ssize_t n = read(fd, buf.data(), buf.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        close(fd);
        if (fd == rep && !ended) {
          lost = true, lost_at = clock::now();
          if (started) kill(-got.pid, SIGKILL);
        }
        (fd == out ? out : fd == err ? err : rep) = -1;
        continue;
      }
      const std::size_t len = std::size_t(n);
      if (fd == rep) {
        reports.append(buf.data(), len);
        while (reports.size() >= sizeof(Report)) {
          std::memcpy(&got, reports.data(), sizeof got);
          reports.erase(0, sizeof got);
          started = true;
          ended = ended || got.done;
        }
        continue;
      }
      std::uint64_t& count = fd == out ? r.out_bytes : r.err_bytes;
      count += len;
      if (count > capture.limit) r.output_capped = true, ask_stop();
      if (fd == err) {
        keep(r.err, error_keep, len);
        continue;
      }
      keep(r.out, file >= 0 ? capture.keep : capture.limit, len);
      if (file >= 0 && r.problem.empty()) {
        const std::uint64_t before = count - len;
        const std::size_t part = before >= capture.limit ? 0 : std::size_t(std::min<std::uint64_t>(len, capture.limit - before));
        for (std::size_t done = 0; done < part;) {
          const ssize_t w = write(file, buf.data() + done, part - done);
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) {
            r.problem = "cannot write " + capture.out_file + ": " + std::strerror(w < 0 ? errno : ENOSPC);
            ask_stop();
            break;
          }
          done += std::size_t(w);
        }
      }
    }
  }
  for (int fd : {in, out, err, rep})
    if (fd >= 0) close(fd);
  if (file >= 0 && close(file) != 0 && r.problem.empty())
    r.problem = "cannot write " + capture.out_file + ": " + std::strerror(errno);
  // Out of the interrupt handler's reach before its pid can go to another.
  if (slot >= 0) live[slot].store(0);
  int ws = 0;
  while (waitpid(launcher, &ws, 0) < 0 && errno == EINTR) {
  }
  r.seconds = std::chrono::duration<double>(clock::now() - start).count();
  if (!r.problem.empty()) {
    r.ending = Ending::not_run;
    return r;
  }
  if (!ended) {
    r.ending = Ending::not_run;
    r.problem = interrupted() ? "interrupted" : std::string("the launcher of ") + argv[0] + " ended without a report";
    return r;
  }
  if (got.pid < 0) {
    r.ending = Ending::not_run;
    r.problem = std::string("cannot start ") + argv[0] + ": " + std::strerror(got.exec_errno);
    return r;
  }
  if (got.exec_errno != 0) {
    if (got.failed_step == 1) {
      rlimit lim{};
      getrlimit(RLIMIT_STACK, &lim);
      r.ending = Ending::not_run;
      r.problem = "cannot set the stack of " + argv[0] + " to " + std::to_string(stack_mb) +
                  " MiB: " + std::strerror(got.exec_errno) +
                  (lim.rlim_max == RLIM_INFINITY ? std::string()
                                                 : " (the hard limit is " + std::to_string(lim.rlim_max >> 20) + " MiB)");
      return r;
    }
    r.ending = Ending::cannot_execute;
    r.problem = "cannot execute " + argv[0] + ": " + exec_reason(argv[0], got.exec_errno);
    return r;
  }
  r.cpu_seconds = double(got.cpu_us) / 1e6;
  r.peak_kb = got.peak_kb;
  const bool stopped = got.stop != stop_none || r.output_capped;
  if (!stopped) {
    if (WIFEXITED(got.wstatus)) r.status = WEXITSTATUS(got.wstatus);
    if (WIFSIGNALED(got.wstatus)) r.signal = WTERMSIG(got.wstatus);
  }
  const bool failed = r.status != 0;
  const long limit_kb = limits.memory_mb * 1024;
  if (r.output_capped) {
    r.ending = Ending::output_limit;
  } else if (got.stop == stop_request) {
    r.ending = Ending::not_run;
    r.problem = interrupted() ? "interrupted" : "stopped";
  } else if (got.stop == stop_cpu || (limits.cpu_ms > 0 && got.cpu_us > limits.cpu_ms * 1000LL)) {
    r.ending = Ending::time_limit;
  } else if (got.stop == stop_wall) {
    r.ending = Ending::timeout;
    r.wall_limit_ms = limits.wall_ms;
  } else if (got.stop == stop_memory ||
             (limit_kb > 0 && (r.peak_kb > limit_kb ||
                               (failed && (r.peak_kb * 100 >= limit_kb * memory_near_percent || mentions_memory(r.err)))))) {
    r.ending = Ending::memory_limit;
  } else if (r.signal != 0) {
    r.ending = Ending::signal;
  } else {
    r.ending = r.status == 0 ? Ending::exited : Ending::exit_status;
  }
  r.timed_out = r.ending == Ending::timeout;
  return r;
}

}  // namespace

// A build with the address sanitizer runs the programs of the same build, whose
// shadow memory reserves terabytes of address space: it sets no backstop.
#if defined(__SANITIZE_ADDRESS__)
#define RUN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUN_UNDER_ASAN 1
#endif
#endif
#ifdef RUN_UNDER_ASAN
long address_backstop_mb(long, long) { return 0; }
#else
long address_backstop_mb(long memory_mb, long stack_mb) { return 4 * memory_mb + 32 * stack_mb + 4096; }
#endif

std::string ending_name(Ending e) {
  switch (e) {
    case Ending::exited: return "exited";
    case Ending::exit_status: return "exit status";
    case Ending::signal: return "signal";
    case Ending::time_limit: return "time limit";
    case Ending::timeout: return "timeout";
    case Ending::memory_limit: return "memory limit";
    case Ending::output_limit: return "output limit";
    case Ending::cannot_execute: return "cannot execute";
    case Ending::not_run: return "not run";
  }
  return "";
}

std::string ending_text(const RunResult& r) {
  char b[64];
  switch (r.ending) {
    case Ending::exited:
    case Ending::exit_status: return "exit " + std::to_string(r.status);
    case Ending::signal: {
      const char* abbrev = sigabbrev_np(r.signal);
      return abbrev ? std::string("signal ") + abbrev : "signal " + std::to_string(r.signal);
    }
    case Ending::time_limit: std::snprintf(b, sizeof b, "time limit (CPU %.2f s)", r.cpu_seconds); return b;
    // The bound, not the measured time, which a loaded machine stretches.
    case Ending::timeout:
      std::snprintf(b, sizeof b, "timeout (wall %.1f s)", r.wall_limit_ms > 0 ? r.wall_limit_ms / 1000.0 : r.seconds);
      return b;
    case Ending::memory_limit: return "memory limit (" + mib_text(r.peak_kb) + ")";
    case Ending::output_limit:
      return "output limit (" + mib_text(long(std::max(r.out_bytes, r.err_bytes) / 1024)) + " written)";
    case Ending::cannot_execute: return r.problem;
    case Ending::not_run: return "not run: " + r.problem;
  }
  return "";
}

RunResult run(const std::vector<std::string>& argv, const std::string& input, const Limits& limits,
              const std::vector<std::string>& env, const Capture& capture) {
  try {
    return run_here(argv, input, limits, env, capture);
  } catch (const std::bad_alloc&) {
    return not_run("out of memory");
  } catch (const std::length_error&) {
    return not_run("out of memory");
  }
}

RunResult run_process(const std::vector<std::string>& argv, const std::string& input, int timeout_ms, long memory_mb,
                      const std::vector<std::string>& env) {
  Limits limits;
  limits.wall_ms = timeout_ms;
  limits.address_space_mb = memory_mb;
  return run(argv, input, limits, env);
}

std::vector<RunResult> run_all(const std::vector<std::string>& paths, const std::string& input, int timeout_ms) {
  std::vector<RunResult> runs;
  for (const std::string& p : paths) runs.push_back(run_process({p}, input, timeout_ms));
  return runs;
}

pid_t start_process(const std::vector<std::string>& argv, int& in, int& out, int& err,
                    const std::vector<std::string>& env) {
  int pin[2], pout[2], perr[2];
  if (!high_pipe(pin)) return -1;
  if (!high_pipe(pout)) return close(pin[0]), close(pin[1]), -1;
  if (!high_pipe(perr)) return close(pin[0]), close(pin[1]), close(pout[0]), close(pout[1]), -1;
  ::signal(SIGPIPE, SIG_IGN);
  const int child[3] = {pin[0], pout[1], perr[1]};
  const pid_t pid = spawn(argv, child, -1, env);
  close(pin[0]), close(pout[1]), close(perr[1]);
  in = pin[1], out = pout[0], err = perr[0];
  if (pid < 0) {
    for (int fd : {in, out, err}) close(fd);
    return -1;
  }
  return pid;
}

void install_interrupt_handlers() {
  struct sigaction sa{};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
}

bool interrupted() { return caught.load() != 0; }

int interrupt_status() {
  const int s = caught.load();
  return s == 0 ? 0 : 128 + s;
}

int guarded_main(const char* tool, int oom_status, const std::function<int()>& body) {
  install_interrupt_handlers();
  int status = 0;
  try {
    status = body();
  } catch (const std::bad_alloc&) {
    if (!interrupted()) {
      std::fprintf(stderr, "%s: out of memory\n", tool);
      return oom_status;
    }
  }
  if (interrupted()) {
    std::fprintf(stderr, "%s: interrupted\n", tool);
    return interrupt_status();
  }
  return status;
}

std::string self_dir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string s(path, std::size_t(n));
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

std::string executable_problem(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "a directory, not an executable file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (access(path.c_str(), X_OK) != 0) return "not executable";
  return "";
}

std::string resolve_programs(const Task& task, const std::string& bin_dir, const std::vector<std::string>& substitutes,
                             std::vector<std::string>& paths) {
  paths.clear();
  for (const std::string& p : task.programs) paths.push_back(bin_dir + "/" + p);
  for (const std::string& s : substitutes) {
    const std::size_t eq = s.find('=');
    const int i = eq == std::string::npos ? -1 : program_index(task, s.substr(0, eq));
    if (i < 0) return "--program " + s + ": expected name=path with a name among " + join_names(task.programs);
    paths[std::size_t(i)] = s.substr(eq + 1);
    if (const std::string why = executable_problem(paths[std::size_t(i)]); !why.empty())
      return "--program " + s + ": " + paths[std::size_t(i)] + ": " + why;
  }
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (!executable_problem(paths[i]).empty())
      return task.programs[i] + " not found at " + paths[i] + " (build it, or give --bin DIR or --program " +
             task.programs[i] + "=PATH)";
  return "";
}


long long count_tokens(const std::string& s) {
  long long n = 0;
  bool in = false;
  for (char c : s) {
    const bool sp = c == ' ' || (c >= '\t' && c <= '\r');
    n += !sp && !in;
    in = !sp;
  }
  return n;
}

std::string tool_name(const std::string& tool) { return TOOL_PREFIX + tool; }

std::string version() { return PROJECT_VERSION; }

namespace {

// Reads fd to its end; "" or why it could not.
std::string read_fd(int fd, std::string& out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  out.clear();
  try {
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(std::size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::strerror(errno);
      if (n == 0) return "";
      out.append(buf, std::size_t(n));
    }
  } catch (const std::bad_alloc&) {
    out.clear();
    out.shrink_to_fit();
    return "out of memory";
  } catch (const std::length_error&) {
    out.clear();
    out.shrink_to_fit();
    return "out of memory";
  }
}

}  // namespace

bool read_file(const std::string& path, std::string& out, std::string* why) {
  std::string problem;
  if (path == "-") {
    problem = read_fd(0, out);
  } else {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      problem = std::strerror(errno);
    } else {
      problem = read_fd(fd, out);
      close(fd);
    }
  }
  if (why) *why = problem;
  return problem.empty();
}

bool read_stdin(std::string& out, std::string* why) { return read_file("-", out, why); }

const Task* task_and_input(const char* tool, const std::vector<std::string>& args, const char* usage,
                           std::string& input) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "%s: expected a task and at most one file\n%s", tool, usage);
    return nullptr;
  }
  const Task* task = find_task(args[0]);
  if (!task) {
    std::fprintf(stderr, "%s: unknown task '%s' (%s)\n", tool, args[0].c_str(), task_names().c_str());
    return nullptr;
  }
  std::string why;
  const bool from_stdin = args.size() < 2 || args[1] == "-";
  if (!read_file(from_stdin ? "-" : args[1], input, &why)) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, from_stdin ? "standard input" : args[1].c_str(), why.c_str());
    return nullptr;
  }
  return task;
}

}  // namespace tk
