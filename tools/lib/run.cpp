// The runner, the tool's side: a run's input as a read-only regular file, its
// launcher (tools/lib/launcher.cpp) started with the plan of its limits, its
// standard output and error collected (the output bounded, the error counted
// past a prefix), and how it ended decided from the launcher's report. Also
// the interactive start of a program on pipes, for tests.
#include "tools/lib/run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "tools/lib/launcher.hpp"

extern char** environ;

namespace tk {

namespace {

using clock_type = std::chrono::steady_clock;

// A descriptor closed with its holder.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// fd moved above the standard descriptors, close-on-exec: a tool started with
// a standard stream closed must not find a run's descriptor there.
int lift(int fd) {
  if (fd < 0) return fd;
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return high;
}

bool high_pipe(int p[2]) {
  int raw[2];
  if (pipe2(raw, O_CLOEXEC) != 0) return false;
  p[0] = lift(raw[0]), p[1] = lift(raw[1]);
  if (p[0] >= 0 && p[1] >= 0) return true;
  for (int i = 0; i < 2; ++i)
    if (p[i] >= 0) close(p[i]);
  return false;
}

// posix_spawn with the descriptors on the child's 0 to 2 (and `report` on the
// launcher's report descriptor when >= 0), in a process group of its own (so
// that a terminal's Ctrl-C reaches the tool only, which then ends its runs),
// SIGPIPE and the interrupts back at their default and no signal blocked.
// Returns the pid, or -errno.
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
  if (report >= 0) posix_spawn_file_actions_adddup2(&fa, report, launcher::report_fd);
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

// The interpreter a "#!" line names ("" for none).
std::string interpreter_of(const std::string& head) {
  std::size_t i = 2;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < head.size() && head[j] != ' ' && head[j] != '\t' && head[j] != '\n' && head[j] != '\r') ++j;
  return head.substr(i, j - i);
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
  if (e == ENOEXEC && !shebang) return reason + " (no #! line, and not a binary this machine runs)";
  if (e == ENOENT && shebang) {
    if (head.find('\r') != std::string::npos && head.find('\r') < head.find('\n'))
      return reason + " (its #! line ends in a carriage return)";
    return reason + " (its interpreter " + interpreter_of(head) + " is not found)";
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

// ---- The input

bool write_whole(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t w = write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += std::size_t(w);
  }
  return true;
}

// `input` in a memory file sealed against every change, opened again
// read-only: what the program gets is a regular file, as a judge's test file.
int sealed_input(const std::string& input, std::string& why) {
  Fd rw(lift(memfd_create("pp-input", MFD_CLOEXEC | MFD_ALLOW_SEALING)));
  if (!rw || !write_whole(rw.get(), input) ||
      fcntl(rw.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    why = std::string("cannot hold the input in a memory file: ") + std::strerror(errno);
    return -1;
  }
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", rw.get());
  const int ro = lift(open(path, O_RDONLY | O_CLOEXEC));
  if (ro >= 0) return ro;
  // Without /proc, the sealed file as it is: no write can change it.
  lseek(rw.get(), 0, SEEK_SET);
  return rw.release();
}

// The program's standard input: the named file read-only, or `input` sealed.
int input_descriptor(const std::string& input, const Capture& capture, std::string& why) {
  if (capture.input_file.empty()) return sealed_input(input, why);
  const int fd = lift(open(capture.input_file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "cannot give " + capture.input_file + " as standard input: " +
          (fd < 0 ? std::strerror(errno) : std::string("not a regular file"));
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// ---- The plan

// The stack of a run: stack_mb, else the memory limit, else as the hard
// limit lets. Under the address-space rule the stack is unlimited, as the
// judges that hold that rule set it: a stack limit as large as the memory
// limit would be every thread's default stack, and the cap would refuse the
// first thread a solution starts.
std::optional<long> stack_of(const Limits& l) {
  if (l.stack_mb > 0) return l.stack_mb;
  if (l.memory_mb > 0 && l.memory_rule == MemoryRule::resident) return l.memory_mb;
  return std::nullopt;
}

// The address-space cap of each process of a run (none: no cap).
std::optional<long> address_cap_of(const Limits& l) {
  if (l.memory_rule == MemoryRule::address_space && l.memory_mb > 0) return l.memory_mb;
  if (l.address_space_mb > 0) return l.address_space_mb;
  if (l.memory_mb > 0) {
    if (const long backstop = address_backstop_mb(l.memory_mb, stack_of(l).value_or(0)); backstop > 0) return backstop;
  }
  return std::nullopt;
}

launcher::Plan plan_of(const Limits& l) {
  launcher::Plan p;
  p.cpu_ms = l.cpu_ms, p.wall_ms = l.wall_ms;
  p.memory_mb = l.memory_rule == MemoryRule::resident ? l.memory_mb : 0;
  p.stack_mb = stack_of(l);
  p.address_mb = address_cap_of(l);
  return p;
}

// ---- Collecting a run

// The run's standard output and error and the launcher's report, read until
// all three close; asks the launcher to stop the run at the output limit, at
// an interrupt, or when the tool runs out of memory holding the output.
class Collector {
 public:
  Collector(RunResult& r, const Capture& capture, pid_t launcher, int file, long wall_ms)
      : r_(r), capture_(capture), launcher_(launcher), file_(file), buf_(1 << 16) {
    guarded_ = wall_ms > 0;
    deadline_ = clock_type::now() + std::chrono::milliseconds(wall_ms + 5000);
  }

  void collect(int out, int err, int rep);
  const launcher::Report& report() const { return got_; }
  bool ended() const { return ended_; }
  bool forced() const { return forced_; }  // the guard killed the launcher
  bool out_of_memory() const { return out_of_memory_; }

 private:
  void ask_stop() {
    if (!asked_) kill(launcher_, SIGTERM);
    asked_ = true;
  }
  void guard();
  void on_report(std::size_t len);
  void on_output(bool is_out, std::size_t len);
  void hold(std::string& held, std::size_t most, std::size_t len);
  void write_file(std::uint64_t before, std::size_t len);
  void lost_launcher();

  RunResult& r_;
  const Capture& capture_;
  const pid_t launcher_;
  const int file_;
  std::vector<char> buf_;
  std::string reports_;
  launcher::Report got_{};
  bool started_ = false, ended_ = false, asked_ = false, forced_ = false;
  bool guarded_ = false, lost_ = false, out_of_memory_ = false;
  clock_type::time_point deadline_, lost_at_;
};

// Holds what a stream wrote up to `most` bytes, its capacity never past
// `most`; memory running out stops the run (the launcher still ends its tree)
// and is the tool's failure, never the program's.
void Collector::hold(std::string& held, std::size_t most, std::size_t len) {
  if (held.size() >= most || out_of_memory_) return;
  const std::size_t add = std::min(len, most - held.size());
  try {
    if (held.capacity() < held.size() + add)
      held.reserve(std::min(most, std::max(held.size() + add, 2 * held.capacity())));
    held.append(buf_.data(), add);
  } catch (const std::exception&) {
    std::string().swap(r_.out);
    std::string().swap(r_.err);
    out_of_memory_ = true;
    ask_stop();
  }
}

void Collector::write_file(std::uint64_t before, std::size_t len) {
  const std::size_t part =
      before >= r_.output_cap ? 0 : std::size_t(std::min<std::uint64_t>(len, r_.output_cap - before));
  for (std::size_t done = 0; done < part;) {
    const ssize_t w = write(file_, buf_.data() + done, part - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      r_.problem = "cannot write " + capture_.out_file + ": " + std::strerror(w < 0 ? errno : ENOSPC);
      ask_stop();
      return;
    }
    done += std::size_t(w);
  }
}

// Standard output is held (or written to the file) up to the cap, and going
// over it is the output limit; standard error is held up to error_keep and
// only counted past it.
void Collector::on_output(bool is_out, std::size_t len) {
  if (!is_out) {
    r_.err_bytes += len;
    hold(r_.err, error_keep, len);
    return;
  }
  const std::uint64_t before = r_.out_bytes;
  r_.out_bytes += len;
  if (r_.out_bytes > r_.output_cap) r_.output_capped = true, ask_stop();
  hold(r_.out, file_ >= 0 ? std::min<std::size_t>(capture_.keep, r_.output_cap) : r_.output_cap, len);
  if (file_ >= 0 && r_.problem.empty()) write_file(before, len);
}

void Collector::on_report(std::size_t len) {
  reports_.append(buf_.data(), len);
  while (reports_.size() >= sizeof(launcher::Report)) {
    std::memcpy(&got_, reports_.data(), sizeof got_);
    reports_.erase(0, sizeof got_);
    started_ = true;
    ended_ = ended_ || got_.done;
  }
}

// The report pipe closed without the end: the launcher is gone, and a
// descendant of the program may still hold a pipe.
void Collector::lost_launcher() {
  lost_ = true, lost_at_ = clock_type::now();
  if (started_ && got_.forked) kill(-got_.pid, SIGKILL);
}

// The launcher keeps the wall bound; this only guards against a launcher
// that stopped answering.
void Collector::guard() {
  if (interrupted()) ask_stop();
  if (guarded_ && clock_type::now() > deadline_ && !forced_) {
    forced_ = true;
    kill(launcher_, SIGKILL);
    if (started_ && got_.forked) kill(-got_.pid, SIGKILL);
  }
}

void Collector::collect(int out, int err, int rep) {
  while (out >= 0 || err >= 0 || rep >= 0) {
    pollfd fds[3];
    int nf = 0;
    for (int fd : {out, err, rep})
      if (fd >= 0) fds[nf++] = {fd, POLLIN, 0};
    guard();
    if (lost_ && clock_type::now() - lost_at_ > std::chrono::seconds(1)) break;
    if (poll(fds, nfds_t(nf), 200) < 0 && errno != EINTR) break;
    for (int i = 0; i < nf; ++i) {
      if (!fds[i].revents) continue;
      const int fd = fds[i].fd;
      const ssize_t n = read(fd, buf_.data(), buf_.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        close(fd);
        if (fd == rep && !ended_) lost_launcher();
        (fd == out ? out : fd == err ? err : rep) = -1;
      } else if (fd == rep) {
        on_report(std::size_t(n));
      } else {
        on_output(fd == out, std::size_t(n));
      }
    }
  }
  for (int fd : {out, err, rep})
    if (fd >= 0) close(fd);
}

// ---- How the run ended

// Whether a run that was not stopped otherwise is the memory limit's, and by
// which cause (the rule in run.hpp, at memory_near_percent).
void judge_memory(const launcher::Report& got, const Limits& limits, RunResult& r) {
  if (limits.memory_mb <= 0) return;
  const bool failed = r.status != 0;
  const bool named = failed && mentions_memory(r.err);
  const long cap_kb = r.address_cap_mb * 1024;
  const bool near_cap = failed && cap_kb > 0 && r.peak_address_kb * 100 >= cap_kb * memory_near_percent;
  if (limits.memory_rule == MemoryRule::resident) {
    const long limit_kb = limits.memory_mb * 1024;
    const bool near_limit = r.peak_kb * 100 >= limit_kb * memory_near_percent;
    if (got.stop == launcher::stop_memory || r.peak_kb > limit_kb || (failed && near_limit)) {
      r.ending = Ending::memory_limit;
    } else if (cap_kb > 0 && (named || near_cap)) {
      r.ending = Ending::memory_limit, r.reservation_refused = true;
    } else if (named) {
      r.ending = Ending::memory_limit;
    }
  } else if (named || near_cap) {
    r.ending = Ending::memory_limit, r.reservation_refused = true;
  }
}

// A run that did not start: why, as one line.
void not_started(const launcher::Report& got, const std::string& path, const Limits& limits, RunResult& r) {
  r.ending = Ending::not_run;
  if (!got.forked) {
    r.problem = "cannot start " + path + ": " + std::strerror(got.exec_errno);
  } else if (got.failed_step == launcher::step_stack) {
    rlimit lim{};
    getrlimit(RLIMIT_STACK, &lim);
    r.problem = "cannot set the stack of " + path + " to " + std::to_string(stack_of(limits).value_or(0)) +
                " MiB: " + std::strerror(got.exec_errno) +
                (lim.rlim_max == RLIM_INFINITY ? std::string()
                                               : " (the hard limit is " + std::to_string(lim.rlim_max >> 20) + " MiB)");
  } else if (got.exec_errno == ENOMEM && limits.memory_mb > 0 && r.address_cap_mb > 0) {
    // An executable whose static arrays alone pass the cap.
    r.ending = Ending::memory_limit, r.reservation_refused = true;
  } else {
    r.ending = Ending::cannot_execute;
    r.problem = "cannot execute " + path + ": " + exec_reason(path, got.exec_errno);
  }
}

// How a run that the launcher reported on ended.
void decide(const launcher::Report& got, const std::string& path, const Limits& limits, RunResult& r) {
  if (!got.forked || got.exec_errno != 0) return not_started(got, path, limits, r);
  r.cpu_seconds = double(got.cpu_us) / 1e6;
  r.peak_kb = got.peak_kb;
  r.peak_address_kb = got.peak_address_kb;
  if (got.stop == launcher::stop_none && !r.output_capped) {
    if (WIFEXITED(got.wstatus)) r.status = WEXITSTATUS(got.wstatus);
    if (WIFSIGNALED(got.wstatus)) r.signal = WTERMSIG(got.wstatus);
  }
  r.ending = r.signal != 0 ? Ending::signal : r.status == 0 ? Ending::exited : Ending::exit_status;
  if (r.output_capped) {
    r.ending = Ending::output_limit;
  } else if (got.stop == launcher::stop_request) {
    r.ending = Ending::not_run;
    r.problem = interrupted() ? "interrupted" : "stopped";
  } else if (got.stop == launcher::stop_cpu || (limits.cpu_ms > 0 && got.cpu_us > limits.cpu_ms * 1000LL)) {
    r.ending = Ending::time_limit;
  } else if (got.stop == launcher::stop_wall) {
    r.ending = Ending::timeout;
    r.wall_limit_ms = limits.wall_ms;
  } else {
    judge_memory(got, limits, r);
  }
  r.timed_out = r.ending == Ending::timeout;
}

// ---- A run

// The streams of a run: the input, the output and error pipes, the report
// pipe, each pipe's child end closed once the launcher holds it.
struct Streams {
  Fd in, out_read, out_write, err_read, err_write, rep_read, rep_write;
  std::string problem;
};

void open_streams(const std::string& path, const std::string& input, const Capture& capture, Streams& s) {
  s.in.reset(input_descriptor(input, capture, s.problem));
  if (!s.in) return;
  int p[3][2];
  for (int k = 0; k < 3; ++k) {
    if (!high_pipe(p[k])) {
      s.problem = "cannot start " + path + ": " + std::strerror(errno);
      for (int j = 0; j < k; ++j) close(p[j][0]), close(p[j][1]);
      return;
    }
  }
  s.out_read.reset(p[0][0]), s.out_write.reset(p[0][1]);
  s.err_read.reset(p[1][0]), s.err_write.reset(p[1][1]);
  s.rep_read.reset(p[2][0]), s.rep_write.reset(p[2][1]);
}

RunResult run_here(const std::vector<std::string>& argv, const std::string& input, const Limits& limits,
                   const std::vector<std::string>& env, const Capture& capture) {
  if (interrupted()) return not_run("interrupted");
  Fd file;
  if (!capture.out_file.empty()) {
    file.reset(open(capture.out_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file) return not_run("cannot write " + capture.out_file + ": " + std::strerror(errno));
  }
  Streams s;
  open_streams(argv[0], input, capture, s);
  if (!s.problem.empty()) return not_run(s.problem);
  ::signal(SIGPIPE, SIG_IGN);
  const launcher::Plan plan = plan_of(limits);
  RunResult r;
  r.output_cap = limits.output_mb > 0 ? std::min<std::uint64_t>(capture.limit, std::uint64_t(limits.output_mb) << 20)
                                      : capture.limit;
  r.address_cap_mb = plan.address_mb.value_or(0);
  r.memory_rule = limits.memory_rule;
  const auto start = clock_type::now();
  const int child[3] = {s.in.get(), s.out_write.get(), s.err_write.get()};
  const pid_t launcher = spawn(launcher::command(plan, argv), child, s.rep_write.get(), env);
  s.in.reset(), s.out_write.reset(), s.err_write.reset(), s.rep_write.reset();
  if (launcher < 0) return not_run("cannot start " + argv[0] + ": " + std::strerror(-launcher));
  const int slot = enlist(launcher);
  Collector c(r, capture, launcher, file.get(), limits.wall_ms);
  if (interrupted()) kill(launcher, SIGTERM);
  c.collect(s.out_read.release(), s.err_read.release(), s.rep_read.release());
  if (file && close(file.release()) != 0 && r.problem.empty())
    r.problem = "cannot write " + capture.out_file + ": " + std::strerror(errno);
  // Out of the interrupt handler's reach before its pid can go to another.
  delist(slot);
  int ws = 0;
  while (waitpid(launcher, &ws, 0) < 0 && errno == EINTR) {
  }
  r.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
  if (c.out_of_memory()) throw ToolOutOfMemory();
  if (!r.problem.empty()) {
    r.ending = Ending::not_run;
  } else if (!c.ended() && !interrupted() && !c.forced() && WIFSIGNALED(ws)) {
    // Killed before it could report, by no one here: by the program (kill -9
    // $PPID) or the system. A judge's runtime error: the run's signal ending.
    r.ending = Ending::signal;
    r.signal = WTERMSIG(ws);
  } else if (!c.ended()) {
    r.ending = Ending::not_run;
    r.problem = interrupted() ? "interrupted" : "the launcher of " + argv[0] + " ended without a report";
  } else {
    decide(c.report(), argv[0], limits, r);
  }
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

std::string memory_rule_name(MemoryRule rule) {
  return rule == MemoryRule::address_space ? "address-space" : "resident";
}

bool parse_memory_rule(const std::string& word, MemoryRule& rule) {
  for (MemoryRule m : {MemoryRule::resident, MemoryRule::address_space})
    if (word == memory_rule_name(m)) return rule = m, true;
  return false;
}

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
    case Ending::memory_limit:
      if (r.reservation_refused)
        return "memory limit: a reservation refused by the address-space " +
               std::string(r.memory_rule == MemoryRule::address_space ? "limit" : "backstop") + " of " +
               std::to_string(r.address_cap_mb) + " MiB";
      return "memory limit (" + mib_text(r.peak_kb) + ")";
    case Ending::output_limit: return "output limit (" + mib_text(long(r.out_bytes / 1024)) + " written)";
    case Ending::cannot_execute: return r.problem;
    case Ending::not_run: return "not run: " + r.problem;
  }
  return "";
}

RunResult run(const std::vector<std::string>& argv, const std::string& input, const Limits& limits,
              const std::vector<std::string>& env, const Capture& capture) {
  assert(!argv.empty() && !argv[0].empty());
  assert(limits.cpu_ms >= 0 && limits.wall_ms >= 0 && limits.memory_mb >= 0 && limits.stack_mb >= 0);
  assert(limits.address_space_mb >= 0 && limits.output_mb >= 0 && capture.limit > 0);
  if (argv.empty()) return not_run("nothing to run");
  try {
    return run_here(argv, input, limits, env, capture);
  } catch (const ToolOutOfMemory&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw ToolOutOfMemory();
  } catch (const std::length_error&) {
    throw ToolOutOfMemory();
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
  assert(!argv.empty());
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

std::string executable_problem(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "a directory, not an executable file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (access(path.c_str(), X_OK) != 0) return "not executable";
  return "";
}

}  // namespace tk
