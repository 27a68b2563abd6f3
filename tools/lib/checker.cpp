// The checker protocol: its files in a temporary folder, its exit status
// read as accepted, rejected or failed, and the folder removed after it.
#include "tools/lib/checker.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace tk {

namespace {

// Returns "" on failure and leaves the reason in errno for run_checker. An empty TMPDIR counts as
// unset. mkdtemp writes the name over the X's, hence the writable, null-terminated copy.
std::string temp_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pp-checker-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : "";
}

bool write_whole(const std::string& path, const std::string& text) {
  // O_EXCL makes an existing file or link of that name an error instead of writing through it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take only part of the text, so the loop goes on from `done`; an interrupted call is
  // repeated.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // close comes first in the condition so that the descriptor is released after a short write too.
  return close(fd) == 0 && done == text.size();
}

// Removes everything under the folder open at `dfd` (closed here), entry by
// entry relative to it: a link is removed, never followed.
void empty_folder(int dfd) {
  DIR* d = fdopendir(dfd);
  if (!d) {
    close(dfd);
    return;
  }
  // The names are collected before anything is removed, because deleting entries during readdir
  // can upset the listing.
  std::vector<std::string> names;
  while (const dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  for (const std::string& n : names) {
    // Without AT_REMOVEDIR this removes files and links but fails on a folder, which is then
    // opened, emptied and removed below.
    if (unlinkat(dirfd(d), n.c_str(), 0) == 0) continue;
    const int sub = openat(dirfd(d), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    empty_folder(sub);
    unlinkat(dirfd(d), n.c_str(), AT_REMOVEDIR);
  }
  // Closes dfd as well, which the stream has owned since fdopendir.
  closedir(d);
}

void remove_folder(const std::string& dir) {
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd >= 0) empty_folder(dfd);
  rmdir(dir.c_str());
}

}  // namespace

CheckerResult run_checker(const std::string& checker, const std::string& input, const std::string& answer,
                          const std::string& output, long wall_ms) {
  assert(!checker.empty() && wall_ms > 0);
  CheckerResult c;
  const std::string dir = temp_folder();
  // Nothing has been created yet, so this return can skip remove_folder; the later outcomes all
  // pass through it.
  if (dir.empty()) {
    c.status = CheckerStatus::no_files;
    c.problem = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return c;
  }
  if (!write_whole(dir + "/input", input) || !write_whole(dir + "/answer", answer) ||
      mkdir((dir + "/feedback").c_str(), 0700) != 0) {
    c.status = CheckerStatus::no_files;
    c.problem = "cannot write its files in a temporary folder";
  } else {
    Limits l;
    l.wall_ms = wall_ms;
    c.run = run({checker, dir + "/input", dir + "/answer", dir + "/feedback/"}, output, l);
    // Both protocol statuses are nonzero, so a checker that exits 0 ends up as failed, like one
    // that was killed or timed out.
    const bool exited = c.run.ending == Ending::exit_status;
    if (exited && c.run.status == checker_accepts) {
      c.status = CheckerStatus::accepted;
    } else if (exited && c.run.status == checker_rejects) {
      c.status = CheckerStatus::rejected;
      std::string msg;
      // A missing or empty message file still counts as a rejection, just without a message. With
      // no newline, find gives npos and the 80-byte cap decides: a 100-byte line is cut to 80.
      if (read_file(dir + "/feedback/judgemessage.txt", msg) && !msg.empty())
        c.message = msg.substr(0, std::min(msg.find('\n'), std::size_t(80)));
    } else {
      c.status = CheckerStatus::failed;
    }
  }
  remove_folder(dir);
  return c;
}

}  // namespace tk
