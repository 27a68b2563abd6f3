// Writing into a user's folder: every file opened relative to the folder's
// descriptor, none through a symbolic link, nothing opened that is not a
// regular file, new files made with O_EXCL and renamed into place.
#include "tools/lib/folder.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace tk::folder {

namespace {

std::string why(int err) { return std::strerror(err); }

bool plain_name(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of(std::string("/\n\0", 3)) == std::string::npos;
}

bool listed(const std::vector<std::string>& v, const std::string& n) { return std::find(v.begin(), v.end(), n) != v.end(); }

std::string kind_of(mode_t m) {
  if (S_ISLNK(m)) return "a symbolic link";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISDIR(m)) return "a folder";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

// 0 when `name` is in the folder (its own status in st, links not followed),
// else the errno (ENOENT: not there).
int probe(int dfd, const std::string& name, struct stat& st) {
  return fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w, n -= std::size_t(w);
  }
  return true;
}

// Closed, and with `sync` flushed to the disk first: a full disk that the
// writes did not report shows here. The files of a set are not flushed one by
// one (a set of hundreds of files would wait on the disk for each); a single
// file written whole is.
bool finish_fd(int fd, bool sync) {
  const bool ok = !sync || fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) return false;
  errno = err;
  return ok;
}

std::string random_suffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ std::uint64_t(getpid())};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i) s += digits[rng() % 36];
  return s;
}

// A new file of a random hidden name beside `name` holding `bytes`, created
// with O_EXCL; "" or the reason, with the name made in `tmp`.
std::string write_temporary(int dfd, const std::string& name, const std::string& bytes, std::string& tmp, bool sync) {
  for (int attempt = 0;; ++attempt) {
    tmp = "." + name + "." + random_suffix();
    const int fd = openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST && attempt < 100) continue;
    if (fd < 0) return why(errno);
    if (!write_all(fd, bytes.data(), bytes.size())) {
      const int err = errno;
      close(fd);
      unlinkat(dfd, tmp.c_str(), 0);
      return why(err);
    }
    if (!finish_fd(fd, sync)) {
      const int err = errno;
      unlinkat(dfd, tmp.c_str(), 0);
      return why(err);
    }
    return "";
  }
}

// The folder of a path and its last name: "a/b" is "a" and "b", "b" is "." and "b".
void split(const std::string& path, std::string& dir, std::string& name) {
  const std::size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int open_dir(const std::string& dir) { return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

const char* const manifest_head =
    "# The files a tool of this project wrote in this folder: it removes or replaces only these.\n";

}  // namespace

std::string temporary_name(const std::string& manifest, const std::string& name) { return manifest + ".new." + name; }

SetWriter::~SetWriter() { discard(); }

std::string SetWriter::write_manifest(const std::vector<std::string>& files, const std::vector<std::string>& temps) {
  std::string text = manifest_head;
  for (const std::string& f : files) text += "file " + f + "\n";
  for (const std::string& t : temps) text += "temp " + t + "\n";
  std::string tmp;
  if (const std::string bad = write_temporary(dir_fd_, manifest_, text, tmp, false); !bad.empty())
    return "cannot write " + dir_ + "/" + manifest_ + ": " + bad;
  if (renameat(dir_fd_, tmp.c_str(), dir_fd_, manifest_.c_str()) != 0) {
    const int err = errno;
    unlinkat(dir_fd_, tmp.c_str(), 0);
    return "cannot write " + dir_ + "/" + manifest_ + ": " + why(err);
  }
  return "";
}

std::string SetWriter::begin(const std::string& dir, const std::vector<std::string>& names, const std::string& manifest) {
  discard();
  names_.clear(), earlier_.clear(), started_.clear(), added_.clear(), in_place_.clear(), removed_.clear();
  open_index_ = -1;
  begun_ = committed_ = created_ = false;
  dir_ = dir;
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  manifest_ = manifest;
  const std::string temp_prefix = manifest + ".";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (!plain_name(n) || n == manifest || n.rfind(temp_prefix, 0) == 0 ||
        std::find(names.begin(), names.begin() + std::ptrdiff_t(i), n) != names.begin() + std::ptrdiff_t(i))
      return "cannot write '" + n + "' in " + dir_ + ": not a file name of its own";
  }

  int fd = open_dir(dir);
  if (fd < 0 && errno == ENOENT) {
    const bool made = mkdir(dir.c_str(), 0777) == 0;
    if (!made && errno != EEXIST) return "cannot create " + dir_ + ": " + why(errno);
    created_ = made;
    fd = open_dir(dir);
  }
  if (fd < 0) return "cannot open " + dir_ + ": " + (errno == ENOTDIR ? std::string("not a folder") : why(errno));
  dir_fd_ = fd;
  // Where the file system has no locks, two runs at once are not told apart.
  if (flock(dir_fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return dir_ + " is being written by another run";

  // The manifest: what an earlier run wrote here, and the temporaries of a
  // run that was stopped.
  std::vector<std::string> files, temps;
  {
    const int mfd = openat(dir_fd_, manifest.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (mfd < 0 && errno != ENOENT) {
      const int err = errno;
      struct stat st;
      return dir_ + "/" + manifest + ", this tool's record of its files, cannot be read: " +
             (err == ELOOP && probe(dir_fd_, manifest, st) == 0 ? kind_of(st.st_mode) : why(err));
    }
    if (mfd >= 0) {
      struct stat st;
      if (fstat(mfd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(mfd);
        return dir_ + "/" + manifest + ", this tool's record of its files, is " + kind_of(st.st_mode);
      }
      std::string text;
      char buf[1 << 14];
      for (ssize_t n; (n = ::read(mfd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          const int err = errno;
          close(mfd);
          return "cannot read " + dir_ + "/" + manifest + ": " + why(err);
        }
        text.append(buf, std::size_t(n));
      }
      close(mfd);
      std::size_t from = 0;
      for (int line = 1; from < text.size(); ++line) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string l = text.substr(from, end - from);
        from = end + 1;
        if (l.empty() || l[0] == '#') continue;
        const bool file = l.rfind("file ", 0) == 0, temp = l.rfind("temp ", 0) == 0;
        const std::string n = l.substr(5);
        if ((!file && !temp) || !plain_name(n) || n == manifest)
          return dir_ + "/" + manifest + ":" + std::to_string(line) +
                 ": not a line this tool writes; remove the file if the folder's tests are no longer needed";
        (file ? files : temps).push_back(n);
      }
    }
  }

  // Every check before anything is written or removed.
  struct stat st;
  for (const std::string& f : files) {
    const int err = probe(dir_fd_, f, st);
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + f + ": " + why(err);
    if (!S_ISREG(st.st_mode))
      return dir_ + "/" + f + " is " + kind_of(st.st_mode) + ", not the file this tool wrote there: move it away first";
    earlier_.push_back(f);
  }
  for (const std::string& n : names) {
    if (listed(earlier_, n)) continue;
    const int err = probe(dir_fd_, n, st);
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + n + ": " + why(err);
    return dir_ + "/" + n + (S_ISREG(st.st_mode) ? " is a file" : " is " + kind_of(st.st_mode)) +
           " this tool did not write (" + dir_ + "/" + manifest +
           " does not list it): move it away, or write the set to another folder";
  }
  for (const std::string& n : names) {
    const std::string t = temporary_name(manifest, n);
    const int err = probe(dir_fd_, t, st);
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + t + ": " + why(err);
    if (!listed(temps, t) || !S_ISREG(st.st_mode))
      return dir_ + "/" + t + " is in the way of this tool's temporary file: move it away";
  }

  // A stopped run's temporaries go (the set they belonged to was never put
  // in place); then the new ones are recorded before they are made, so that
  // a kill cannot leave a file this tool wrote unlisted.
  for (const std::string& t : temps) {
    if (probe(dir_fd_, t, st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dir_fd_, t.c_str(), 0) != 0) return "cannot remove " + dir_ + "/" + t + ": " + why(errno);
    removed_.push_back({t, true});
  }
  names_ = names;
  added_.assign(names.size(), false);
  in_place_.assign(names.size(), false);
  std::vector<std::string> new_temps;
  for (const std::string& n : names) new_temps.push_back(temporary_name(manifest, n));
  if (const std::string bad = write_manifest(earlier_, new_temps); !bad.empty()) {
    names_.clear();
    return bad;
  }
  begun_ = true;
  return "";
}

std::string SetWriter::add(const std::string& name, const std::string& bytes) {
  if (std::string bad = start(name); !bad.empty()) return bad;
  if (std::string bad = append(bytes.data(), bytes.size()); !bad.empty()) return bad;
  return finish();
}

std::string SetWriter::start(const std::string& name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (!begun_ || committed_ || open_fd_ >= 0 || it == names_.end() || added_[std::size_t(it - names_.begin())])
    return "cannot write " + dir_ + "/" + name + ": not a file of the set begun, or written already";
  open_index_ = it - names_.begin();
  const std::string t = temporary_name(manifest_, name);
  open_fd_ = openat(dir_fd_, t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (open_fd_ < 0) return "cannot write " + dir_ + "/" + name + ": " + why(errno);
  started_.push_back(t);
  return "";
}

std::string SetWriter::append(const char* data, std::size_t size) {
  if (open_fd_ < 0) return "cannot write in " + dir_ + ": no file started";
  if (!write_all(open_fd_, data, size)) return "cannot write " + dir_ + "/" + names_[std::size_t(open_index_)] + ": " + why(errno);
  return "";
}

std::string SetWriter::finish() {
  if (open_fd_ < 0) return "cannot write in " + dir_ + ": no file started";
  const int fd = open_fd_;
  open_fd_ = -1;
  if (!finish_fd(fd, false)) return "cannot write " + dir_ + "/" + names_[std::size_t(open_index_)] + ": " + why(errno);
  added_[std::size_t(open_index_)] = true;
  return "";
}

std::string SetWriter::path_of(const std::string& name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) return "";
  const std::size_t i = std::size_t(it - names_.begin());
  if (in_place_[i]) return dir_ + "/" + name;
  return added_[i] ? dir_ + "/" + temporary_name(manifest_, name) : "";
}

std::string SetWriter::commit() {
  if (!begun_ || committed_) return "cannot commit the set in " + dir_ + ": none begun";
  const long missing = std::count(added_.begin(), added_.end(), false);
  if (missing > 0 || open_fd_ >= 0)
    return "cannot commit the set in " + dir_ + ": " + std::to_string(missing) + " of its files not written";
  // Listed first, so that whatever happens next every file is in the manifest.
  std::vector<std::string> all = earlier_, temps;
  for (const std::string& n : names_) {
    if (!listed(all, n)) all.push_back(n);
    temps.push_back(temporary_name(manifest_, n));
  }
  if (const std::string bad = write_manifest(all, temps); !bad.empty()) return bad;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (renameat(dir_fd_, temps[i].c_str(), dir_fd_, names_[i].c_str()) != 0)
      return "cannot put " + dir_ + "/" + names_[i] + " in place: " + why(errno) +
             (i > 0 ? "; " + dir_ + " holds part of the new set" : "");
    in_place_[i] = true;
  }
  std::erase_if(started_, [&](const std::string& t) { return listed(temps, t); });
  for (const std::string& f : earlier_) {
    if (listed(names_, f)) continue;
    struct stat st;
    if (probe(dir_fd_, f, st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dir_fd_, f.c_str(), 0) != 0) return "cannot remove " + dir_ + "/" + f + ": " + why(errno);
    removed_.push_back({f, false});
  }
  committed_ = true;
  return write_manifest(names_, {});
}

void SetWriter::discard() {
  if (dir_fd_ < 0) return;
  if (open_fd_ >= 0) close(open_fd_), open_fd_ = -1;
  if (begun_ && !committed_) {
    for (const std::string& t : started_) unlinkat(dir_fd_, t.c_str(), 0);
    // The manifest as the folder now stands: the earlier set less what was
    // removed, and what of the new set was put in place.
    std::vector<std::string> files;
    for (const std::string& f : earlier_) {
      bool gone = false;
      for (const Removal& r : removed_) gone = gone || (!r.temporary && r.name == f);
      if (!gone) files.push_back(f);
    }
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (in_place_[i] && !listed(files, names_[i])) files.push_back(names_[i]);
    // Nothing of the tool's left: no manifest, and no folder if it made one.
    if (files.empty() && unlinkat(dir_fd_, manifest_.c_str(), 0) == 0) {
      if (created_) rmdir(dir_.c_str());
    } else {
      write_manifest(files, {});
    }
  }
  close(dir_fd_);
  dir_fd_ = -1;
}

std::string write_file_replacing(const std::string& path, const std::string& bytes, bool& replaced) {
  replaced = false;
  std::string dir, name;
  split(path, dir, name);
  if (!plain_name(name)) return "cannot write " + path + ": not a file name";
  const int dfd = open_dir(dir);
  if (dfd < 0) return "cannot write " + path + ": " + why(errno) + " (" + dir + ")";
  struct stat st;
  const int err = probe(dfd, name, st);
  if (err == 0 && !S_ISREG(st.st_mode)) {
    close(dfd);
    return "cannot write " + path + ": it is " + kind_of(st.st_mode) + ", which this tool does not replace";
  }
  std::string tmp;
  if (const std::string bad = write_temporary(dfd, name, bytes, tmp, true); !bad.empty()) {
    close(dfd);
    return "cannot write " + path + ": " + bad + (err == 0 ? " (the file there is left as it was)" : "");
  }
  if (renameat(dfd, tmp.c_str(), dfd, name.c_str()) != 0) {
    const int e = errno;
    unlinkat(dfd, tmp.c_str(), 0);
    close(dfd);
    return "cannot write " + path + ": " + why(e);
  }
  replaced = err == 0;
  close(dfd);
  return "";
}

std::string write_new_file(const std::string& path, const std::string& bytes, std::string& written) {
  written.clear();
  std::string dir, name;
  split(path, dir, name);
  if (!plain_name(name)) return "cannot write " + path + ": not a file name";
  const int dfd = open_dir(dir);
  if (dfd < 0) return "cannot write " + path + ": " + why(errno) + " (" + dir + ")";
  std::string tmp;
  if (const std::string bad = write_temporary(dfd, name, bytes, tmp, true); !bad.empty()) {
    close(dfd);
    return "cannot write " + path + ": " + bad;
  }
  std::string result = "cannot write " + path + ": every name up to " + path + ".999 is taken";
  for (int k = 0; k < 1000; ++k) {
    const std::string candidate = k == 0 ? name : name + "." + std::to_string(k);
    // Put in place only under a name that is free: never over a file.
    int rc = renameat2(dfd, tmp.c_str(), dfd, candidate.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      rc = linkat(dfd, tmp.c_str(), dfd, candidate.c_str(), 0);
      if (rc == 0) unlinkat(dfd, tmp.c_str(), 0);
    }
    if (rc == 0) {
      written = k == 0 ? path : path + "." + std::to_string(k);
      result = "";
      break;
    }
    if (errno != EEXIST) {
      result = "cannot write " + path + ": " + why(errno);
      break;
    }
  }
  if (!result.empty()) unlinkat(dfd, tmp.c_str(), 0);
  close(dfd);
  return result;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool ea = stat(a.c_str(), &sa) == 0, eb = stat(b.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  auto where = [](const std::string& p) {
    std::string dir, name;
    split(p, dir, name);
    char buf[PATH_MAX];
    if (realpath(dir.c_str(), buf)) dir = buf;
    return dir + "/" + name;
  };
  return where(a) == where(b);
}

std::string check_report_path(const std::string& markdown, const std::vector<std::string>& inputs,
                              const std::string& dir, const std::vector<std::string>& names,
                              const std::string& manifest) {
  for (const std::string& in : inputs)
    if (in != "-" && same_file(markdown, in))
      return "--markdown " + markdown + " is " + in + ", an input of this run: choose another file";
  std::vector<std::string> ours = names;
  ours.push_back(manifest);
  for (const std::string& n : ours)
    if (same_file(markdown, dir + "/" + n))
      return "--markdown " + markdown + " is " + dir + "/" + n + ", a file of the test set: choose another file";
  return "";
}

}  // namespace tk::folder
