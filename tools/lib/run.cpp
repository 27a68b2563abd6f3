// Running the programs as separate processes: input through a pipe, both
// output streams captured (up to output_limit each), a deadline enforced with
// SIGKILL.
//
// A run's own peak memory and CPU time come from a launcher: this same
// executable started afresh (posix_spawn, so nothing of the tool is copied),
// which forks the program, waits for it and reports its rusage on a pipe. The
// kernel charges a process with the resident size of the memory it execs
// from, so a program started straight from a tool holding a large test set
// would show that set as its own; from the launcher it shows the launcher's
// few pages at most. The launcher also sets the address-space limit in the
// program before it starts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tools/lib/toolkit.hpp"

extern char** environ;

namespace tk {

namespace {

constexpr const char* launch_mark = "--pp-launch-and-measure";
constexpr int report_fd = 3;

// What the launcher sends: first the program's pid, then how it ended.
struct Report {
  int done;  // 0: started, 1: ended
  int pid;
  int wstatus;
  long maxrss_kb;
  long long cpu_us;
};

void write_all(int fd, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t w = write(fd, c, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    c += w, n -= std::size_t(w);
  }
}

// argv: the executable, launch_mark, the address-space limit in MiB, then the
// program's own argv.
[[noreturn]] void launch(char** argv, char** envp) {
  const long memory_mb = std::atol(argv[2]);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(report_fd);
    if (memory_mb > 0) {
      const rlimit lim{rlim_t(memory_mb) << 20, rlim_t(memory_mb) << 20};
      setrlimit(RLIMIT_AS, &lim);
    }
    execve(argv[3], argv + 3, envp);
    _exit(127);
  }
  Report r{0, int(pid), 0, 0, 0};
  if (pid < 0) {
    r.done = 1, r.pid = -1;
    write_all(report_fd, &r, sizeof r);
    _exit(1);
  }
  setpgid(pid, pid);
  // Only the program may hold the tool's pipes, so that their end is its end.
  const int nul = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(nul, fd);
  write_all(report_fd, &r, sizeof r);
  rusage ru{};
  int ws = 0;
  while (wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
  }
  r.done = 1, r.wstatus = ws, r.maxrss_kb = ru.ru_maxrss;
  r.cpu_us = (long long)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000 + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
  write_all(report_fd, &r, sizeof r);
  _exit(0);
}

// Runs before the rest of the executable's start-up: a launcher does its job
// and never reaches main.
__attribute__((constructor(101))) void launcher_entry(int argc, char** argv, char** envp) {
  if (argc >= 4 && std::strcmp(argv[1], launch_mark) == 0) launch(argv, envp);
}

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
// `report` on 3 when >= 0), in a process group of its own, SIGPIPE back at its
// default and no signal blocked.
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
  sigset_t none, pipe_only;
  sigemptyset(&none);
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  posix_spawnattr_setsigmask(&at, &none);
  posix_spawnattr_setsigdefault(&at, &pipe_only);
  posix_spawnattr_setpgroup(&at, 0);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &fa, &at, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&at);
  return pid;
}

}  // namespace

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

RunResult run_process(const std::vector<std::string>& argv, const std::string& input, int timeout_ms, long memory_mb,
                      const std::vector<std::string>& env) {
  using clock = std::chrono::steady_clock;
  RunResult r;
  int pin[2], pout[2], perr[2], prep[2];
  int made = 0;
  for (int* p : {pin, pout, perr, prep}) {
    if (!high_pipe(p)) break;
    ++made;
  }
  if (made < 4) {
    int* all[] = {pin, pout, perr, prep};
    for (int i = 0; i < made; ++i) close(all[i][0]), close(all[i][1]);
    r.err = std::string("cannot start the process: ") + std::strerror(errno);
    return r;
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> largv = {"/proc/self/exe", launch_mark, std::to_string(memory_mb)};
  largv.insert(largv.end(), argv.begin(), argv.end());
  const auto start = clock::now();
  const int child[3] = {pin[0], pout[1], perr[1]};
  const pid_t launcher = spawn(largv, child, prep[1], env);
  close(pin[0]), close(pout[1]), close(perr[1]), close(prep[1]);
  int in = pin[1], out = pout[0], err = perr[0], rep = prep[0];
  if (launcher < 0) {
    for (int fd : {in, out, err, rep}) close(fd);
    r.err = "cannot start the process";
    return r;
  }
  fcntl(in, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (input.empty()) close(in), in = -1;
  const auto deadline = start + std::chrono::milliseconds(timeout_ms);
  std::vector<char> buf(1 << 16);
  std::string reports;
  Report got{};
  bool started = false, ended = false, killed = false;
  clock::time_point killed_at;
  auto kill_program = [&]() {
    if (killed) return;
    killed = true;
    killed_at = clock::now();
    if (started) kill(-got.pid, SIGKILL), kill(got.pid, SIGKILL);
    else kill(-launcher, SIGKILL);
  };
  while (out >= 0 || err >= 0 || rep >= 0) {
    pollfd fds[4];
    int nf = 0;
    if (in >= 0) fds[nf++] = {in, POLLOUT, 0};
    if (out >= 0) fds[nf++] = {out, POLLIN, 0};
    if (err >= 0) fds[nf++] = {err, POLLIN, 0};
    if (rep >= 0) fds[nf++] = {rep, POLLIN, 0};
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0 && !killed) {
      r.timed_out = !ended;
      kill_program();
    }
    // A descendant outside the program's group may keep a pipe open.
    if (killed && clock::now() - killed_at > std::chrono::seconds(2)) break;
    if (poll(fds, nfds_t(nf), killed ? 100 : int(std::min<long long>(left, INT_MAX))) < 0 && errno != EINTR) break;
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
        (fd == out ? out : fd == err ? err : rep) = -1;
        continue;
      }
      if (fd == rep) {
        reports.append(buf.data(), std::size_t(n));
        while (reports.size() >= sizeof(Report)) {
          std::memcpy(&got, reports.data(), sizeof got);
          reports.erase(0, sizeof got);
          started = true;
          ended = ended || got.done;
        }
        continue;
      }
      std::string& keep = fd == out ? r.out : r.err;
      const std::size_t room = output_limit - std::min(output_limit, keep.size());
      keep.append(buf.data(), std::min(room, std::size_t(n)));
      if (std::size_t(n) > room) {
        r.output_capped = true;
        kill_program();
        close(fd);
        (fd == out ? out : err) = -1;
      }
    }
  }
  for (int fd : {in, out, err, rep})
    if (fd >= 0) close(fd);
  int ws = 0;
  while (waitpid(launcher, &ws, 0) < 0 && errno == EINTR) {
  }
  r.seconds = std::chrono::duration<double>(clock::now() - start).count();
  if (!ended || got.pid < 0) {
    if (r.err.empty() && !r.timed_out && !r.output_capped) r.err = "cannot start the process";
    if (r.timed_out || r.output_capped) r.signal = SIGKILL;
  } else {
    r.peak_kb = got.maxrss_kb;
    r.cpu_seconds = double(got.cpu_us) / 1e6;
    if (WIFEXITED(got.wstatus)) r.status = WEXITSTATUS(got.wstatus);
    if (WIFSIGNALED(got.wstatus)) r.signal = WTERMSIG(got.wstatus);
  }
  if (r.timed_out || r.output_capped) r.status = -1, r.signal = 0;
  return r;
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

std::vector<RunResult> run_all(const std::vector<std::string>& paths, const std::string& input, int timeout_ms) {
  std::vector<RunResult> runs;
  for (const std::string& p : paths) runs.push_back(run_process({p}, input, timeout_ms));
  return runs;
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
