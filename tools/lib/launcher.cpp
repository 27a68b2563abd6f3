// The launcher of a run: this same executable started afresh by the runner
// (posix_spawn, so nothing of the tool is copied), which forks the program and
// stays its parent, samples its process tree and ends it.
//
// The launcher is a child subreaper, so every process the program starts and
// leaves behind (a setsid child included) becomes its child when orphaned:
// when the program ends, or a limit stops it, the launcher kills its group and
// then every descendant left, and reaps them all, so their CPU time and peak
// memory are counted (getrusage of the launcher's children). While the
// program runs, the launcher samples the tree in /proc: the program itself
// every tick, every descendant at a slower period (a scan of /proc costs a few
// milliseconds), and stops the tree when its CPU time or resident memory goes
// over the limit, or at the wall bound. The kernel charges a process with the
// resident size of the memory it execs from, so a program started straight
// from a tool holding a large test set would show that set as its own; from
// the launcher it shows the launcher's few pages at most. The launcher sets
// the stack, the address-space cap and no core files in the program before it
// execs it, and reports a failed exec's errno through a close-on-exec pipe.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "tools/lib/launcher.hpp"

namespace tk::launcher {

namespace {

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

// ---- The process tree in /proc

// One process as /proc/<pid>/stat shows it.
struct Proc {
  pid_t pid = 0, ppid = 0;
  char state = 0;
  long long ticks = 0;  // utime + stime + cutime + cstime: its own and its waited children's
  long rss_pages = 0;
  unsigned long long start = 0;  // start time, to tell a process from a later one with its pid
};

// A small /proc file whole into buf; its length, or -1.
ssize_t read_small(const char* path, char* buf, std::size_t size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t n = read(fd, buf, size - 1);
  close(fd);
  if (n >= 0) buf[n] = 0;
  return n;
}

bool read_proc(pid_t pid, Proc& p) {
  char path[64], buf[1024];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  if (read_small(path, buf, sizeof buf) <= 0) return false;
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

// The peak address space of a live process (VmPeak), in kB; 0 when unknown.
long vm_peak_kb(pid_t pid) {
  char path[64], buf[4096];
  std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
  if (read_small(path, buf, sizeof buf) <= 0) return 0;
  const char* at = std::strstr(buf, "\nVmPeak:");
  return at ? std::atol(at + 8) : 0;
}

// The pid given last on the machine (-1 when it cannot be read).
long last_pid() {
  char buf[32];
  return read_small("/proc/sys/kernel/ns_last_pid", buf, sizeof buf) > 0 ? std::atol(buf) : -1;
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

// ---- The program's start

std::optional<long> optional_mb(const char* text) {
  if (std::strcmp(text, "-") == 0) return std::nullopt;
  return std::atol(text);
}

std::string mb_text(const std::optional<long>& mb) { return mb ? std::to_string(*mb) : "-"; }

Plan parse_plan(char** argv) {
  Plan p;
  p.cpu_ms = std::atol(argv[2]), p.wall_ms = std::atol(argv[3]), p.memory_mb = std::atol(argv[4]);
  p.stack_mb = optional_mb(argv[5]), p.address_mb = optional_mb(argv[6]);
  return p;
}

// RLIMIT_STACK as the plan says: 0 or the errno. A hard limit below the size
// asked is raised too, which only a process with CAP_SYS_RESOURCE (root) may
// do; the same process asking for no size gets an unlimited stack.
int set_stack(const std::optional<long>& mb) {
  rlimit lim;
  getrlimit(RLIMIT_STACK, &lim);
  if (!mb) {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_STACK, &unlimited) == 0) return 0;
    lim.rlim_cur = lim.rlim_max;
    return setrlimit(RLIMIT_STACK, &lim) == 0 ? 0 : errno;
  }
  lim.rlim_cur = rlim_t(*mb) << 20;
  if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < lim.rlim_cur) lim.rlim_max = lim.rlim_cur;
  return setrlimit(RLIMIT_STACK, &lim) == 0 ? 0 : errno;
}

// In the forked child: a session of its own (its group is killed as one), the
// limits, then the program; a failure goes back on `fail_fd` as {errno, step}.
[[noreturn]] void exec_program(const Plan& plan, char** prog, char** envp, int fail_fd) {
  setsid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int fail[2] = {set_stack(plan.stack_mb), step_stack};
  rlimit lim;
  getrlimit(RLIMIT_AS, &lim);
  lim.rlim_cur = std::min(plan.address_mb ? rlim_t(*plan.address_mb) << 20 : RLIM_INFINITY, lim.rlim_max);
  setrlimit(RLIMIT_AS, &lim);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (fail[0] == 0) {
    execve(prog[0], prog, envp);
    fail[0] = errno, fail[1] = step_exec;
  }
  write_all(fail_fd, fail, sizeof fail);
  _exit(127);
}

// The exec's outcome: nothing on the pipe when the program runs.
void await_exec(int fd, Report& r) {
  int fail[2] = {0, 0};
  for (std::size_t got = 0; got < sizeof fail;) {
    const ssize_t n = read(fd, reinterpret_cast<char*>(fail) + got, sizeof fail - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  close(fd);
  r.exec_errno = fail[0], r.failed_step = Step(fail[1]);
}

// ---- Watching the tree

class Watch {
 public:
  Watch(const Plan& plan, pid_t pid, double start) : plan_(plan), pid_(pid), start_(start) {
    tick_hz_ = sysconf(_SC_CLK_TCK);
    page_kb_ = sysconf(_SC_PAGESIZE) / 1024;
    cpu_ticks_ = plan.cpu_ms > 0 ? (long long)plan.cpu_ms * tick_hz_ / 1000 : 0;
    memory_pages_ = plan.memory_mb > 0 ? plan.memory_mb * 1024 / page_kb_ : 0;
    next_scan_ = start + scan_period_;
  }

  // Until the program ends or the run is stopped: why it was stopped.
  Stop watch(const sigset_t& waited);
  // Kills the program's group and every descendant left, reaps them all, and
  // puts the figures into `r`.
  void end_tree(const sigset_t& waited, Report& r);

 private:
  std::vector<Proc> tree() {
    if (const long last = last_pid(); last < pid_) wrapped_ = true;
    return descendants(wrapped_ ? 0 : pid_);
  }
  void scan(long long& ticks, long& pages);
  bool reap_orphans();  // true when the program itself has ended
  Stop check_limits();
  long long reaped_ticks() const { return children_cpu_us() * tick_hz_ / 1000000; }
  Stop over_in_a_scan();

  const Plan plan_;
  const pid_t pid_;
  const double start_;
  long tick_hz_ = 100, page_kb_ = 4;
  long long cpu_ticks_ = 0;
  long memory_pages_ = 0;
  long long others_ticks_ = 0;  // the descendants but the program, at the last scan
  long others_pages_ = 0;
  double scan_period_ = 0.05, next_scan_ = 0;
  long peak_pages_ = 0;
  long peak_address_kb_ = 0;
  bool wrapped_ = false;  // pids have wrapped around since the program started
};

// A scan of the whole tree: its CPU ticks beyond those already reaped, and its
// resident pages.
void Watch::scan(long long& ticks, long& pages) {
  const double t0 = now_seconds();
  ticks = 0, pages = 0;
  others_ticks_ = 0, others_pages_ = 0;
  for (const Proc& p : tree()) {
    ticks += p.ticks, pages += p.rss_pages;
    if (p.pid != pid_) others_ticks_ += p.ticks, others_pages_ += p.rss_pages;
  }
  peak_pages_ = std::max(peak_pages_, pages);
  const double t1 = now_seconds();
  scan_period_ = std::clamp((t1 - t0) * 40, 0.05, 1.0);
  next_scan_ = t1 + scan_period_;
}

// Reaps the orphans that ended; the program itself is only looked at, so that
// its pid (and group) stay its own until its group is killed.
bool Watch::reap_orphans() {
  for (;;) {
    siginfo_t w{};
    if (waitid(P_ALL, 0, &w, WEXITED | WNOHANG | WNOWAIT) != 0 || w.si_pid == 0) return false;
    if (w.si_pid == pid_) return true;
    rusage ru{};
    int ws;
    wait4(w.si_pid, &ws, 0, &ru);
    peak_pages_ = std::max(peak_pages_, ru.ru_maxrss / page_kb_);
  }
}

Stop Watch::over_in_a_scan() {
  long long ticks;
  long pages;
  scan(ticks, pages);
  if (cpu_ticks_ > 0 && reaped_ticks() + ticks > cpu_ticks_) return stop_cpu;
  if (memory_pages_ > 0 && pages > memory_pages_) return stop_memory;
  return stop_none;
}

// The program's own figures and the reaped orphans' are certain; the others'
// are the last scan's, so going over on them asks for a scan, and only two
// scans over in a row stop the run (a child reaped between the reading of the
// child and that of its parent counts twice in one).
Stop Watch::check_limits() {
  Proc me;
  if (!read_proc(pid_, me)) return stop_none;
  if (!wrapped_ && last_pid() < pid_) wrapped_ = true;
  if (plan_.address_mb) peak_address_kb_ = std::max(peak_address_kb_, vm_peak_kb(pid_));
  const long long base = reaped_ticks();
  const bool cpu_over = cpu_ticks_ > 0 && base + me.ticks + others_ticks_ > cpu_ticks_;
  const bool memory_over = memory_pages_ > 0 && me.rss_pages + others_pages_ > memory_pages_;
  peak_pages_ = std::max(peak_pages_, me.rss_pages);
  if (!cpu_over && !memory_over && now_seconds() < next_scan_) return stop_none;
  const Stop first = over_in_a_scan();
  return first != stop_none && over_in_a_scan() == first ? first : stop_none;
}

Stop Watch::watch(const sigset_t& waited) {
  const double wall_end = start_ + double(plan_.wall_ms) / 1000;
  for (;;) {
    double wait_s = 0.01;
    if (plan_.wall_ms > 0) wait_s = std::min(wait_s, std::max(0.0, wall_end - now_seconds()));
    timespec ts{0, long(wait_s * 1e9)};
    siginfo_t si;
    const int sig = sigtimedwait(&waited, &si, &ts);
    if (sig == SIGTERM || sig == SIGINT || sig == SIGHUP) return stop_request;
    if (reap_orphans()) return stop_none;
    if (plan_.wall_ms > 0 && now_seconds() >= wall_end) return stop_wall;
    if (const Stop s = check_limits(); s != stop_none) return s;
  }
}

void Watch::end_tree(const sigset_t& waited, Report& r) {
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  rusage ru{};
  int ws = 0;
  while (wait4(pid_, &ws, 0, &ru) < 0 && errno == EINTR) {
  }
  r.wstatus = ws;
  for (;;) {
    for (;;) {
      rusage cru{};
      int cws;
      if (wait4(-1, &cws, WNOHANG, &cru) <= 0) break;
      peak_pages_ = std::max(peak_pages_, cru.ru_maxrss / page_kb_);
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
  r.peak_kb = std::max(peak_pages_ * page_kb_, all.ru_maxrss);
  r.peak_address_kb = peak_address_kb_;
}

// ---- The launcher

// The tool's end is the run's end, however the tool ends; only the standard
// streams and the report pipe stay open; the signals it waits for blocked.
void become_launcher(sigset_t& waited) {
  const pid_t tool = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != tool) _exit(1);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  syscall(SYS_close_range, report_fd + 1, ~0U, 0);
  sigemptyset(&waited);
  for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&waited, s);
  sigprocmask(SIG_BLOCK, &waited, nullptr);
}

[[noreturn]] void fail_to_fork(Report& r) {
  r.forked = false, r.exec_errno = errno;
  write_all(report_fd, &r, sizeof r);
  _exit(1);
}

// argv: the executable, the mark, the plan (parse_plan), then the program's own argv.
[[noreturn]] void launch(char** argv, char** envp) {
  sigset_t waited;
  become_launcher(waited);
  const Plan plan = parse_plan(argv);
  Report r;
  r.done = true;
  int ep[2];
  if (pipe2(ep, O_CLOEXEC) != 0) fail_to_fork(r);
  const double start = now_seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report_fd);
    close(ep[0]);
    exec_program(plan, argv + 7, envp, ep[1]);
  }
  close(ep[1]);
  if (pid < 0) fail_to_fork(r);
  r.forked = true, r.pid = pid;
  Report started = r;
  started.done = false;
  write_all(report_fd, &started, sizeof started);
  // Only the program may hold the tool's pipes, so that their end is its end.
  const int nul = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(nul, fd);
  if (nul > 2) close(nul);
  await_exec(ep[0], r);
  Watch w(plan, pid, start);
  if (r.exec_errno == 0) r.stop = w.watch(waited);
  w.end_tree(waited, r);
  write_all(report_fd, &r, sizeof r);
  _exit(0);
}

// Runs before the rest of the executable's start-up: a launcher does its job
// and never reaches main.
__attribute__((constructor(101))) void launcher_entry(int argc, char** argv, char** envp) {
  if (argc >= 8 && std::strcmp(argv[1], mark) == 0) launch(argv, envp);
}

}  // namespace

std::vector<std::string> command(const Plan& plan, const std::vector<std::string>& argv) {
  std::vector<std::string> c = {"/proc/self/exe",
                                mark,
                                std::to_string(plan.cpu_ms),
                                std::to_string(plan.wall_ms),
                                std::to_string(plan.memory_mb),
                                mb_text(plan.stack_mb),
                                mb_text(plan.address_mb)};
  c.insert(c.end(), argv.begin(), argv.end());
  return c;
}

}  // namespace tk::launcher
