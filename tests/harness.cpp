#include "tests/harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#ifndef BIN_DIR
#error "BIN_DIR must name the build's bin folder"
#endif

namespace harness {

std::string bin(const std::string& program) { return std::string(BIN_DIR) + "/" + program; }

namespace {

using clock_type = std::chrono::steady_clock;

int start(const std::vector<std::string>& argv, int& in, int& out, int& err, const Limits* limits = nullptr) {
  int pin[2], pout[2], perr[2];
  if (pipe(pin) || pipe(pout) || pipe(perr)) return -1;
  ::signal(SIGPIPE, SIG_IGN);
  int pid = fork();
  if (pid == 0) {
    dup2(pin[0], 0);
    dup2(pout[1], 1);
    dup2(perr[1], 2);
    for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]}) close(fd);
    if (limits) {
      if (limits->memory_mb > 0) {
        rlimit lim{rlim_t(limits->memory_mb) << 20, rlim_t(limits->memory_mb) << 20};
        setrlimit(RLIMIT_AS, &lim);
      }
      for (auto& e : limits->env) putenv(const_cast<char*>(e.c_str()));
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pin[0]);
  close(pout[1]);
  close(perr[1]);
  in = pin[1], out = pout[0], err = perr[0];
  return pid;
}

void decode(int wstatus, Result& r) {
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
}

}  // namespace

Result run_argv(const std::vector<std::string>& argv, const std::string& input, int timeout_ms) {
  Limits limits;
  limits.timeout_ms = timeout_ms;
  return run_argv(argv, input, limits);
}

Result run_argv(const std::vector<std::string>& argv, const std::string& input, const Limits& limits) {
  const int timeout_ms = limits.timeout_ms;
  Result r;
  int in, out, err;
  int pid = start(argv, in, out, err, &limits);
  if (pid < 0) return r;
  fcntl(in, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (input.empty()) close(in), in = -1;
  auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  char buf[1 << 16];
  while (out >= 0 || err >= 0) {
    pollfd fds[3];
    int nf = 0;
    if (in >= 0) fds[nf++] = {in, POLLOUT, 0};
    if (out >= 0) fds[nf++] = {out, POLLIN, 0};
    if (err >= 0) fds[nf++] = {err, POLLIN, 0};
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now()).count());
    if (left <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, nf, left) < 0 && errno != EINTR) break;
    for (int i = 0; i < nf; ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      if (fd == in) {
        ssize_t w = write(in, input.data() + sent, input.size() - sent);
        if (w > 0) sent += std::size_t(w);
        if (w < 0 && errno != EAGAIN) sent = input.size();  // reader gone
        if (sent == input.size()) close(in), in = -1;
      } else {
        ssize_t got = read(fd, buf, sizeof buf);
        if (got > 0) {
          (fd == out ? r.out : r.err).append(buf, std::size_t(got));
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
  waitpid(pid, &ws, 0);
  decode(ws, r);
  if (r.timed_out) r.status = -1;
  return r;
}

Result run(const std::string& program, const std::string& input, int timeout_ms) {
  return run_argv({bin(program)}, input, timeout_ms);
}

Result run_shell(const std::string& script, const std::string& input, int timeout_ms) {
  return run_argv({"/bin/sh", "-c", script}, input, timeout_ms);
}

Child spawn(const std::string& program) {
  Child c;
  int err;
  c.pid = start({bin(program)}, c.in, c.out, err);
  close(err);
  return c;
}

void send(Child& c, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(c.in, bytes.data() + done, bytes.size() - done);
    if (w <= 0) return;
    done += std::size_t(w);
  }
}

std::string read_line(Child& c, int timeout_ms) {
  auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    auto nl = c.pending.find('\n');
    if (nl != std::string::npos) {
      std::string line = c.pending.substr(0, nl);
      c.pending.erase(0, nl + 1);
      return line;
    }
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now()).count());
    if (left <= 0) return "<timeout>";
    pollfd p{c.out, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buf[4096];
    ssize_t got = read(c.out, buf, sizeof buf);
    if (got <= 0) return "<eof>";
    c.pending.append(buf, std::size_t(got));
  }
}

int finish(Child& c) {
  if (c.in >= 0) close(c.in), c.in = -1;
  if (c.out >= 0) close(c.out), c.out = -1;
  int ws = 0;
  waitpid(c.pid, &ws, 0);
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

}  // namespace harness
