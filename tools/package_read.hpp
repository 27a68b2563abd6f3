// What the package's single-file validators share: reading all of standard
// input, a read interrupted by a signal taken up again.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// Appends everything left on `fd` to `out`; "" or why it could not be read.
inline std::string read_all(int fd, std::string& out) {
  char buf[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got == 0) return "";
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    out.append(buf, std::size_t(got));
  }
}
