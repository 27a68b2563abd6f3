// Targets a tool will write: refused before any work when they cannot be
// written or are one of the run's own files.
#include "tools/lib/target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tk {

namespace {

std::string kind_of(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISLNK(m)) return "a symbolic link";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

// The root needs its own case: for "/b" the slash is at 0 and the cut would leave an empty string.
// "a/b" gives "a", and "b" gives ".".
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Works on the text alone, so it serves for a file that does not exist yet; symbolic links are not
// resolved. If no absolute path can be made, the path as given is normalised.
std::string normal(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : abs).lexically_normal().string();
}

}  // namespace

std::string target_problem(const std::string& path) {
  assert(!path.empty());
  const std::string head = "cannot write " + path + ": ";
  if (path.back() == '/') return head + "it names a folder";
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report a link to a regular file as a
  // regular file.
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return head + "it is " + kind_of(st.st_mode) + ", which this tool does not replace";
    if (access(path.c_str(), W_OK) != 0) return head + std::strerror(errno);
  } else if (errno != ENOENT) {
    // ENOENT passes on because a new file is fine; a missing folder gives the same errno and is
    // caught by the stat of the folder below.
    return head + std::strerror(errno);
  }
  const std::string dir = folder_of(path);
  struct stat ds;
  // Here stat follows links, so a folder reached through a symbolic link is accepted.
  if (stat(dir.c_str(), &ds) != 0) return head + "no folder " + dir + " (" + std::strerror(errno) + ")";
  if (!S_ISDIR(ds.st_mode)) return head + dir + " is not a folder";
  if (access(dir.c_str(), W_OK | X_OK) != 0) return head + std::strerror(errno) + " (" + dir + ")";
  return "";
}

std::string clash_with(const std::string& flag, const std::string& path, const std::vector<UsedFile>& used) {
  struct stat tp;
  // Decides how every entry is compared. An existing target is matched by device and inode, which
  // also catches hard links and other spellings; one not there yet can be matched by name alone.
  const bool exists = stat(path.c_str(), &tp) == 0;
  const std::string mine = normal(path);
  for (const UsedFile& u : used) {
    // Neither an empty path nor "-" names a file to compare with.
    if (u.path.empty() || u.path == "-") continue;
    struct stat up;
    const bool same = exists ? stat(u.path.c_str(), &up) == 0 && up.st_dev == tp.st_dev && up.st_ino == tp.st_ino
                             : normal(u.path) == mine;
    if (same) return flag + " " + path + " is " + u.what + ": choose another file";
  }
  return "";
}

}  // namespace tk
