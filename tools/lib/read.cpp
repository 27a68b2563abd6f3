// Reading a tool's input: a whole file or standard input, from a terminal, a
// pipe, a FIFO or a regular file alike, ended at once by an interrupt; and
// counting an input's tokens.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "tools/lib/process.hpp"
#include "tools/lib/toolkit.hpp"

namespace tk {

namespace {

// Waits until fd can be read or an interrupt comes (Interrupted). A regular
// file never waits.
void await_readable(int fd, bool regular) {
  if (interrupted()) throw Interrupted{};
  if (regular) return;
  pollfd fds[2] = {{fd, POLLIN, 0}, {interrupt_fd(), POLLIN, 0}};
  const nfds_t n = fds[1].fd >= 0 ? 2 : 1;
  while (poll(fds, n, -1) < 0 && errno == EINTR)
    if (interrupted()) throw Interrupted{};
  if (interrupted()) throw Interrupted{};
}

// Reads fd to its end; "" or why it could not.
std::string read_fd(int fd, std::string& out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  const bool regular = S_ISREG(st.st_mode);
  out.clear();
  try {
    if (regular && st.st_size > 0) out.reserve(std::size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
      await_readable(fd, regular);
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return std::strerror(errno);
      if (n == 0) return "";
      out.append(buf, std::size_t(n));
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  out.clear();
  out.shrink_to_fit();
  return "out of memory";
}

// Opens a file to read; a FIFO without a writer makes open wait, which an
// interrupt ends (Interrupted).
int open_to_read(const std::string& path) {
  for (;;) {
    if (interrupted()) throw Interrupted{};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

bool read_file(const std::string& path, std::string& out, std::string* why) {
  assert(!path.empty());
  std::string problem;
  if (path == "-") {
    problem = read_fd(0, out);
  } else if (const int fd = open_to_read(path); fd < 0) {
    problem = std::strerror(errno);
  } else {
    try {
      problem = read_fd(fd, out);
    } catch (const Interrupted&) {
      close(fd);
      throw;
    }
    close(fd);
  }
  if (why) *why = problem;
  return problem.empty();
}

bool read_stdin(std::string& out, std::string* why) { return read_file("-", out, why); }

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

}  // namespace tk
