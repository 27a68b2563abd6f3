// Running the programs as separate processes: input through a pipe, both
// output streams captured, a deadline enforced with SIGKILL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>

#include "tools/lib/toolkit.hpp"

namespace tk {

pid_t start_process(const std::vector<std::string>& argv, int& in, int& out, int& err, long memory_mb,
                    const std::vector<std::string>& env) {
  // Close-on-exec pipes: a process started at the same time by another
  // thread must not hold this one's pipe ends open.
  int pin[2], pout[2], perr[2];
  if (pipe2(pin, O_CLOEXEC) || pipe2(pout, O_CLOEXEC) || pipe2(perr, O_CLOEXEC)) return -1;
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, so that a time-out ends whatever the program started.
    setpgid(0, 0);
    dup2(pin[0], 0);
    dup2(pout[1], 1);
    dup2(perr[1], 2);
    if (memory_mb > 0) {
      const rlimit lim{rlim_t(memory_mb) << 20, rlim_t(memory_mb) << 20};
      setrlimit(RLIMIT_AS, &lim);
    }
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    ::signal(SIGPIPE, SIG_DFL);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pin[0]), close(pout[1]), close(perr[1]);
  in = pin[1], out = pout[0], err = perr[0];
  if (pid < 0) {
    for (int fd : {in, out, err}) close(fd);
    return -1;
  }
  setpgid(pid, pid);
  return pid;
}

RunResult run_process(const std::vector<std::string>& argv, const std::string& input, int timeout_ms, long memory_mb,
                      const std::vector<std::string>& env) {
  using clock = std::chrono::steady_clock;
  RunResult r;
  int in, out, err;
  const auto start = clock::now();
  const pid_t pid = start_process(argv, in, out, err, memory_mb, env);
  if (pid < 0) {
    r.err = "cannot start the process";
    return r;
  }
  fcntl(in, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (input.empty()) close(in), in = -1;
  const auto deadline = start + std::chrono::milliseconds(timeout_ms);
  std::vector<char> buf(1 << 16);
  while (out >= 0 || err >= 0) {
    pollfd fds[3];
    int nf = 0;
    if (in >= 0) fds[nf++] = {in, POLLOUT, 0};
    if (out >= 0) fds[nf++] = {out, POLLIN, 0};
    if (err >= 0) fds[nf++] = {err, POLLIN, 0};
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) {
      r.timed_out = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, nfds_t(nf), int(std::min<long long>(left, INT_MAX))) < 0 && errno != EINTR) break;
    for (int i = 0; i < nf; ++i) {
      if (!fds[i].revents) continue;
      const int fd = fds[i].fd;
      if (fd == in) {
        const ssize_t w = write(in, input.data() + sent, input.size() - sent);
        if (w > 0) sent += std::size_t(w);
        if (w < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();  // the reader is gone
        if (sent == input.size()) close(in), in = -1;
      } else {
        const ssize_t got = read(fd, buf.data(), buf.size());
        if (got > 0) {
          (fd == out ? r.out : r.err).append(buf.data(), std::size_t(got));
        } else if (got == 0 || errno != EINTR) {
          close(fd);
          (fd == out ? out : err) = -1;
        }
      }
    }
  }
  for (int fd : {in, out, err})
    if (fd >= 0) close(fd);
  int ws = 0;
  rusage ru{};
  while (wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
  }
  r.peak_kb = ru.ru_maxrss;
  r.seconds = std::chrono::duration<double>(clock::now() - start).count();
  if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) r.signal = WTERMSIG(ws);
  if (r.timed_out) r.status = -1, r.signal = 0;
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

std::string resolve_programs(const Task& task, const std::string& bin_dir, const std::vector<std::string>& substitutes,
                             std::vector<std::string>& paths) {
  paths.clear();
  for (const std::string& p : task.programs) paths.push_back(bin_dir + "/" + p);
  for (const std::string& s : substitutes) {
    const std::size_t eq = s.find('=');
    const int i = eq == std::string::npos ? -1 : program_index(task, s.substr(0, eq));
    if (i < 0) return "--program " + s + ": expected name=path with a name among " + join_names(task.programs);
    paths[std::size_t(i)] = s.substr(eq + 1);
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    struct stat st;
    if (stat(paths[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(paths[i].c_str(), X_OK) != 0)
      return task.programs[i] + " not found at " + paths[i] + " (build it, or give --bin DIR or --program " +
             task.programs[i] + "=PATH)";
  }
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
  if (!read_file(args.size() == 2 ? args[1] : "-", input)) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, args.size() == 2 ? args[1].c_str() : "standard input");
    return nullptr;
  }
  return task;
}

}  // namespace tk
