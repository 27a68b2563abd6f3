/*
 * Runs programs for the tests in two ways. One hands over the whole input and returns a finished
 * Result; the other talks to a live Child line by line, from spawn to finish, with unread output
 * kept in the Child between calls.
 */
#include "tests/harness.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#ifndef BIN_DIR
#error "BIN_DIR must name the build's bin folder"
#endif

namespace harness {

std::string bin(const std::string& program) { return std::string(BIN_DIR) + "/" + program; }

Result run_argv(const std::vector<std::string>& argv, const std::string& input, const Limits& limits) {
  return tk::run_process(argv, input, limits.timeout_ms, limits.memory_mb, limits.env);
}

Result run_argv(const std::vector<std::string>& argv, const std::string& input, int timeout_ms) {
  return tk::run_process(argv, input, timeout_ms);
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
  c.pid = tk::start_process({bin(program)}, c.in, c.out, err);
  if (c.pid >= 0) close(err);
  return c;
}

void send(Child& c, const std::string& bytes) {
  // A write may take only part of the bytes, so the loop resumes at done. An error ends the
  // sending without a report to the caller.
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(c.in, bytes.data() + done, bytes.size() - done);
    if (w <= 0) return;
    done += std::size_t(w);
  }
}

std::string read_line(Child& c, int timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // One read can bring several lines: after "1\n2\n" this call returns "1" and the next finds
    // "2" without polling.
    auto nl = c.pending.find('\n');
    if (nl != std::string::npos) {
      std::string line = c.pending.substr(0, nl);
      c.pending.erase(0, nl + 1);
      return line;
    }
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count());
    // The deadline is fixed once, so output trickling in without a newline cannot extend the wait.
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
  // Closing the input first lets a child that reads to the end of its input finish; waitpid itself
  // has no time limit. A child ended by a signal gives -1.
  if (c.in >= 0) close(c.in), c.in = -1;
  if (c.out >= 0) close(c.out), c.out = -1;
  int ws = 0;
  waitpid(c.pid, &ws, 0);
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

}  // namespace harness
