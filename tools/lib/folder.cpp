// Writing into a user's folder: every file opened relative to the folder's
// descriptor, none through a symbolic link, nothing opened that is not a
// regular file, new files made with O_EXCL and renamed into place.
#include "tools/lib/folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <random>

namespace tk::folder {

namespace {

// Builds new content under temporary names next to its target and renames it into place once it is
// written, so that a failed write leaves the earlier content standing. FolderWriter stages a whole
// tree in a hidden work folder beside the target; SetWriter stages a fixed list of files inside
// the target folder. Both need begin, then the adds, then commit, and their destructors discard
// what was not committed. A manifest in the written folder lists what belongs to the tool, and a
// later begin refuses to replace anything outside it. Locks on folder descriptors keep two runs
// apart, and failures come back as text, with "" for success.
std::string why(int err) { return std::strerror(err); }

bool plain_name(const std::string& n) {
  // A slash would leave the folder, a newline would split a manifest line in two, and a NUL would
  // cut the name short in c_str(). The explicit length 3 is what keeps the NUL in the set of
  // refused characters.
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
  // write may take fewer bytes than asked, so the pointer moves on by what was taken until nothing
  // is left; a signal only repeats the call.
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of zero bytes sets no errno, and the callers build their message from it.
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
  // close may overwrite errno. When fsync failed its reason is put back; when only close failed,
  // the reason from close stands.
  int err = errno;
  if (close(fd) != 0 && ok) return false;
  errno = err;
  return ok;
}

std::string random_suffix() {
  // One generator serves the whole process. Its names need not be unique: the callers create with
  // O_EXCL or mkdirat and draw again when the name is taken.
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
    // A taken name gets a fresh suffix, up to a limit so that the loop ends; any other error is
    // final at once.
    if (fd < 0 && errno == EEXIST && attempt < 100) continue;
    if (fd < 0) return why(errno);
    if (!write_all(fd, bytes.data(), bytes.size())) {
      // The reason is saved first, because close and unlinkat may change errno.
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
  // "/b" needs its own case, since cutting before the slash would give an empty folder instead of
  // "/". A path ending in a slash, such as "a/", gives an empty name, which plain_name then
  // refuses.
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without O_NOFOLLOW the folder named by the user may be reached through a link. From then on the
// descriptor stands for that folder, even if its path is renamed while the work goes on.
int open_dir(const std::string& dir) { return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The manifest of a set's folder: its "file" and "temp" lines; "" or what is
// wrong with it (a missing manifest is an empty one).
std::string read_set_manifest(int dfd, const std::string& dir, const std::string& manifest,
                              std::vector<std::string>& files, std::vector<std::string>& temps) {
  // O_NOFOLLOW makes a link fail with ELOOP, which is reported below as a link. O_NONBLOCK keeps
  // the open from waiting for a writer if the name is a FIFO, so that the fstat check can turn it
  // away.
  const int mfd = openat(dfd, manifest.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (mfd < 0 && errno == ENOENT) return "";
  if (mfd < 0) {
    const int err = errno;
    struct stat st;
    return dir + "/" + manifest + ", this tool's record of its files, cannot be read: " +
           (err == ELOOP && probe(dfd, manifest, st) == 0 ? kind_of(st.st_mode) : why(err));
  }
  struct stat st;
  if (fstat(mfd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(mfd);
    return dir + "/" + manifest + ", this tool's record of its files, is " + kind_of(st.st_mode);
  }
  std::string text;
  char buf[1 << 14];
  for (ssize_t n; (n = ::read(mfd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(mfd);
      return "cannot read " + dir + "/" + manifest + ": " + why(err);
    }
    text.append(buf, std::size_t(n));
  }
  close(mfd);
  std::size_t from = 0;
  for (int line = 1; from < text.size(); ++line) {
    std::size_t end = text.find('\n', from);
    // A last line without its newline still counts as a line.
    if (end == std::string::npos) end = text.size();
    const std::string l = text.substr(from, end - from);
    from = end + 1;
    if (l.empty() || l[0] == '#') continue;
    const bool file = l.rfind("file ", 0) == 0, temp = l.rfind("temp ", 0) == 0;
    const std::string n = l.substr(5);
    // Names from this list are later unlinked relative to the folder, so one that holds a slash or
    // is the manifest itself must not get through.
    if ((!file && !temp) || !plain_name(n) || n == manifest)
      return dir + "/" + manifest + ":" + std::to_string(line) +
             ": not a line this tool writes; remove the file if the folder's tests are no longer needed";
    (file ? files : temps).push_back(n);
  }
  return "";
}

// The leading '#' matters: both manifest readers skip such lines, so this text is not taken for a
// file name.
const char* const manifest_head =
    "# The files a tool of this project wrote in this folder: it removes or replaces only these.\n";

}  // namespace

// ---- A folder written whole

namespace {

// Removes `name` in `dfd` with everything in it; no link is followed.
void remove_tree_at(int dfd, const std::string& name) {
  const int fd = openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR* d = fdopendir(fd)) {
      // The names are collected before anything is removed, because readdir gives no promise about
      // entries that change while the folder is being read.
      std::vector<std::pair<std::string, bool>> entries;
      while (const dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st;
        entries.push_back({n, fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)});
      }
      for (const auto& [n, folder] : entries) {
        if (folder) remove_tree_at(fd, n);
        else unlinkat(fd, n.c_str(), 0);
      }
      closedir(d);  // closes fd
    } else {
      close(fd);
    }
  }
  // A file or a link did not open as a folder above; removing it as a folder fails, and the second
  // call unlinks it. Errors are not reported, so this is a best effort.
  if (unlinkat(dfd, name.c_str(), AT_REMOVEDIR) != 0) unlinkat(dfd, name.c_str(), 0);
}

// Every entry under the folder `fd`, as relative paths (folders end in '/').
bool list_tree_at(int fd, const std::string& prefix, std::vector<std::string>& out) {
  // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a copy;
  // `fd` is still needed for the lookups here and by the caller afterwards.
  const int own = dup(fd);
  DIR* d = own >= 0 ? fdopendir(own) : nullptr;
  if (!d) {
    if (own >= 0) close(own);
    return false;
  }
  bool ok = true;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    // An entry that vanished since readdir named it is passed over and does not make the listing
    // fail.
    if (fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      out.push_back(prefix + n);
      continue;
    }
    // A folder comes before its contents, as in "a/" and then "a/b". This is the spelling commit
    // puts on its "folder" lines, so entries and manifest names can be compared as plain strings.
    out.push_back(prefix + n + "/");
    const int sub = openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The recursion stands before `ok` in the condition, so after one unreadable folder its
    // siblings are still walked while the result stays false.
    ok = sub >= 0 && list_tree_at(sub, prefix + n + "/", out) && ok;
    if (sub >= 0) close(sub);
  }
  closedir(d);
  return ok;
}

// The names a manifest lists: "file X" and "folder X/" lines (and the bare
// paths of the first form), comments skipped.
std::vector<std::string> manifest_names(const std::string& text) {
  // Unlike read_set_manifest this takes names without checking them, which is enough because begin
  // only compares them with the entries found and never opens or removes by them.
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(from, end - from);
    from = end + 1;
    if (l.empty() || l[0] == '#') continue;
    if (l.rfind("file ", 0) == 0) l = l.substr(5);
    else if (l.rfind("folder ", 0) == 0) l = l.substr(7);
    names.push_back(l);
  }
  return names;
}

// Appends the file's bytes to `text`, so the caller hands in an empty string. A link fails at the
// open, and whatever else is not a regular file fails at the fstat. On a read error `text` may
// hold the part read so far.
std::string read_at(int dfd, const std::string& name, std::string& text) {
  const int fd = openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return why(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return "not a regular file";
  }
  char buf[1 << 14];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return why(err);
    }
    text.append(buf, std::size_t(n));
  }
  close(fd);
  return "";
}

// Removes the work folders of killed runs in `parent` (names `prefix` and six
// more characters, no longer locked), each named in `removed`; `live` when a
// run still holds one. Returns "" or why the folder cannot be read.
std::string remove_leftovers(int parent_fd, const std::string& parent, const std::string& prefix,
                             std::vector<std::string>& removed, bool& live) {
  live = false;
  // The copy shares its read position with `parent_fd`, so a second listing through the same
  // descriptor would start where this one ended. begin opens the parent afresh each time.
  const int own = dup(parent_fd);
  DIR* d = own >= 0 ? fdopendir(own) : nullptr;
  if (!d) {
    const int err = errno;
    if (own >= 0) close(own);
    return "cannot read the folder " + parent + ": " + why(err);
  }
  std::vector<std::string> found;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    // The length must match the six letters that begin adds: for the prefix ".out.t-",
    // ".out.t-Ab3xYz" is a work folder and ".out.t-notes.txt" is not.
    if (n.size() == prefix.size() + 6 && n.rfind(prefix, 0) == 0) found.push_back(n);
  }
  closedir(d);
  for (const std::string& n : found) {
    const int fd = openat(parent_fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A running writer holds this lock through its open work_fd_, and the system drops it when the
    // process ends, however it ends. Being refused the lock therefore means that the run is alive.
    live = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    if (live) return "";
    remove_tree_at(parent_fd, n);
    removed.push_back(parent == "." ? n : parent + "/" + n);
  }
  return "";
}

// Holds an exclusive lock on a folder for its scope.
struct FolderLock {
  int fd;
  explicit FolderLock(int f) : fd(f) {
    // Waits until the lock is free and starts again after a signal. Any other error ends the wait
    // without being reported.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // The unlock is explicit because the descriptor belongs to the FolderWriter and stays open after
  // the lock's scope.
  ~FolderLock() { flock(fd, LOCK_UN); }
};

}  // namespace

FolderWriter::~FolderWriter() { discard(); }

// Removes the work folder and closes both descriptors; calling it again does nothing, so begin and
// the destructor can both rely on it. It is also the last step after a successful commit, when the
// work folder still holds the earlier folder as "old".
void FolderWriter::discard() {
  if (work_fd_ >= 0) close(work_fd_), work_fd_ = -1;
  if (parent_fd_ >= 0) {
    if (!work_name_.empty()) remove_tree_at(parent_fd_, work_name_);
    close(parent_fd_), parent_fd_ = -1;
  }
  work_name_.clear();
}

// Checks that the target may be replaced and makes the locked work folder, without changing the
// target itself. After an error the descriptors opened so far stay with the object until the next
// begin or the destructor.
std::string FolderWriter::begin(const std::string& dir, const std::string& tag, const std::string& manifest) {
  assert(!tag.empty() && plain_name(manifest));
  discard();
  folders_.clear(), files_.clear(), leftovers_.clear();
  exists_ = replacing_ = committed_ = false;
  manifest_ = manifest;
  dir_ = dir;
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  std::string parent;
  // With the trailing slashes gone, "a/out/" gives "a" and "out". "/" and "." leave no plain name
  // and are refused.
  split(dir_, parent, name_);
  if (!plain_name(name_)) return "cannot write the folder " + dir + ": name the folder itself";
  parent_fd_ = open_dir(parent);
  if (parent_fd_ < 0) return "no folder " + parent + " to make " + dir_ + " in";

  // The parent's lock is held while runs look for each other and make their
  // work folders, so that none takes another's new folder for a leftover.
  FolderLock lock(parent_fd_);
  // The work folder lies in the target's parent, so commit can move the tree with a rename and
  // copy nothing. The prefix carries the target's name and the tag, so leftovers of other targets
  // are not matched.
  const std::string prefix = "." + name_ + "." + tag + "-";
  bool live = false;
  if (std::string bad = remove_leftovers(parent_fd_, parent, prefix, leftovers_, live); !bad.empty()) return bad;
  if (live) return dir_ + " is being written by another run";

  struct stat st;
  const int err = probe(parent_fd_, name_, st);
  if (err != 0 && err != ENOENT) return "cannot look at " + dir_ + ": " + why(err);
  if (err == 0) {
    if (S_ISLNK(st.st_mode)) return dir_ + " is a symbolic link: name the folder itself, or a new one";
    if (!S_ISDIR(st.st_mode)) return dir_ + " exists and is " + kind_of(st.st_mode) + ", not a folder";
    exists_ = true;
    const int fd = openat(parent_fd_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::string> entries;
    const bool listed_all = fd >= 0 && list_tree_at(fd, "", entries);
    std::string text;
    const std::string unread = fd >= 0 && listed_all ? read_at(fd, manifest, text) : why(errno);
    if (fd >= 0) close(fd);
    if (!listed_all) return "cannot read the folder " + dir_ + ": " + why(errno);
    // An empty folder needs no manifest to be replaced. replacing_ stays false for it, and commit
    // removes it instead of moving it aside.
    if (!entries.empty()) {
      if (!unread.empty())
        return dir_ + " is not empty and is not a folder this tool wrote: name a new or empty folder";
      // One entry outside the manifest, even an added empty subfolder, refuses the whole folder,
      // because commit would move it aside together with the tool's files and discard would delete
      // it.
      const std::vector<std::string> known = manifest_names(text);
      for (const std::string& e : entries)
        if (e != manifest && !listed(known, e))
          return dir_ + " holds " + e + ", which this tool did not write there: it replaces only a folder it wrote";
      replacing_ = true;
    }
  }

  for (int attempt = 0;; ++attempt) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string n = prefix;
    const std::string r = random_suffix();
    // Each of the first six suffix characters picks a letter by its code modulo 62: 'a' is 97, 97
    // % 62 is 35, and letters[35] is 'j'.
    for (int i = 0; i < 6; ++i) n += letters[(unsigned char)r[std::size_t(i)] % 62];
    if (mkdirat(parent_fd_, n.c_str(), 0755) == 0) {
      work_name_ = n;
      break;
    }
    if (errno != EEXIST || attempt >= 100) return "cannot make a folder beside " + dir_ + ": " + why(errno);
  }
  work_path_ = parent + "/" + work_name_;
  work_fd_ = openat(parent_fd_, work_name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The lock is taken while the parent's lock is still held, so no other run can find this folder
  // unlocked and remove it. Only "tree" becomes the target; "scratch" goes when the work folder
  // does.
  if (work_fd_ < 0 || flock(work_fd_, LOCK_EX | LOCK_NB) != 0 || mkdirat(work_fd_, "tree", 0755) != 0 ||
      mkdirat(work_fd_, "scratch", 0755) != 0)
    return "cannot make a folder beside " + dir_ + ": " + why(errno);
  return "";
}

// Writes one file below "tree", making the folders on its way. Returns "" or the reason; the
// target is not touched before commit.
std::string FolderWriter::add(const std::string& rel, const std::string& bytes, bool executable) {
  assert(work_fd_ >= 0 && !committed_);
  if (rel.empty() || rel[0] == '/' || rel == manifest_ || has(rel)) return "cannot write " + rel + " twice in " + dir_;
  std::string path = "tree";
  std::size_t from = 0;
  // For "a/b/c.txt" the loop makes "tree/a" and "tree/a/b", records "a/" and "a/b/", and leaves
  // `from` at 4, where the file's own name starts.
  for (std::size_t slash; (slash = rel.find('/', from)) != std::string::npos; from = slash + 1) {
    const std::string part = rel.substr(from, slash - from);
    // Checking every part keeps ".." from climbing out of the tree, and refuses the empty part in
    // "a//b".
    if (!plain_name(part)) return "cannot write " + rel + " in " + dir_ + ": not a relative path";
    path += "/" + part;
    const std::string folder = rel.substr(0, slash + 1);
    // An earlier file in the same folder has made it already; a second mkdirat would fail with
    // EEXIST.
    if (listed(folders_, folder)) continue;
    if (mkdirat(work_fd_, path.c_str(), 0755) != 0) return "cannot make " + dir_ + "/" + folder + ": " + why(errno);
    folders_.push_back(folder);
  }
  if (!plain_name(rel.substr(from))) return "cannot write " + rel + " in " + dir_ + ": not a relative path";
  path += "/" + rel.substr(from);
  const int fd = openat(work_fd_, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        executable ? 0755 : 0644);
  if (fd < 0) return "cannot write " + dir_ + "/" + rel + ": " + why(errno);
  if (!write_all(fd, bytes.data(), bytes.size())) {
    const int e = errno;
    close(fd);
    return "cannot write " + dir_ + "/" + rel + ": " + why(e);
  }
  if (!finish_fd(fd, false)) return "cannot write " + dir_ + "/" + rel + ": " + why(errno);
  // Recorded only after the close succeeded, because commit copies this list into the manifest.
  files_.push_back(rel);
  return "";
}

bool FolderWriter::has(const std::string& rel) const { return listed(files_, rel); }

// Writes the manifest into the tree, clears the target's name and renames the tree to it. The
// order keeps the earlier folder in place until the new tree and its manifest are complete.
std::string FolderWriter::commit() {
  assert(work_fd_ >= 0 && !committed_);
  std::string text = manifest_head;
  for (const std::string& f : folders_) text += "folder " + f + "\n";
  for (const std::string& f : files_) text += "file " + f + "\n";
  const int fd = openat(work_fd_, ("tree/" + manifest_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write " + dir_ + "/" + manifest_ + ": " + why(errno);
  if (!write_all(fd, text.data(), text.size())) {
    const int e = errno;
    close(fd);
    return "cannot write " + dir_ + "/" + manifest_ + ": " + why(e);
  }
  // The manifest is flushed while the earlier folder still stands, so a disk error that shows here
  // is reported before anything is moved.
  if (!finish_fd(fd, true)) return "cannot write " + dir_ + "/" + manifest_ + ": " + why(errno);
  // An earlier folder of this tool goes into the work folder (removed with
  // it), an empty one is removed: only now, once the new one is whole.
  if (replacing_ && renameat(parent_fd_, name_.c_str(), work_fd_, "old") != 0)
    return "cannot move the earlier " + dir_ + " aside: " + why(errno);
  // This removes only an empty folder. If something was put there since begin, the call fails and
  // the folder is left alone.
  if (exists_ && !replacing_ && unlinkat(parent_fd_, name_.c_str(), AT_REMOVEDIR) != 0)
    return "cannot replace the empty folder " + dir_ + ": " + why(errno);
  if (renameat(work_fd_, "tree", parent_fd_, name_.c_str()) != 0) {
    // The reason is kept before the calls that try to bring the earlier state back, since they may
    // change errno.
    const int e = errno;
    if (replacing_) renameat(work_fd_, "old", parent_fd_, name_.c_str());
    else if (exists_) mkdirat(parent_fd_, name_.c_str(), 0755);
    return e == EEXIST || e == ENOTEMPTY ? dir_ + " was made by another run meanwhile, and is left as it is"
                                         : "cannot move the new folder into " + dir_ + ": " + why(e);
  }
  // From here the asserts refuse further adds and a second commit. The earlier folder stays in the
  // work folder until discard.
  committed_ = true;
  return "";
}

// For the manifest "m" and the file "1.in" this gives "m.new.1.in". refused_name turns away names
// that begin with "m.", so a file of the set cannot collide with a temporary.
std::string temporary_name(const std::string& manifest, const std::string& name) { return manifest + ".new." + name; }

SetWriter::~SetWriter() { discard(); }

// Replaces the manifest by renaming a finished file over it, so a run killed at any point leaves
// the old list or the new one and never half of one.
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

namespace {

// "" when every name is a plain file name of its own: not the manifest, not
// one of its temporaries, not given twice.
std::string refused_name(const std::string& dir, const std::vector<std::string>& names, const std::string& manifest) {
  const std::string temp_prefix = manifest + ".";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The search covers only the names before this one: in {"a", "b", "a"} the third is refused,
    // because it is found at position 0.
    const std::string& n = names[i];
    if (!plain_name(n) || n == manifest || n.rfind(temp_prefix, 0) == 0 ||
        std::find(names.begin(), names.begin() + std::ptrdiff_t(i), n) != names.begin() + std::ptrdiff_t(i))
      return "cannot write '" + n + "' in " + dir + ": not a file name of its own";
  }
  return "";
}

}  // namespace

std::string SetWriter::open_folder(const std::string& dir) {
  int fd = open_dir(dir);
  if (fd < 0 && errno == ENOENT) {
    const bool made = mkdir(dir.c_str(), 0777) == 0;
    // EEXIST means that someone else made the folder after the failed open. It is used all the
    // same, but created_ stays false, so discard will not remove it.
    if (!made && errno != EEXIST) return "cannot create " + dir_ + ": " + why(errno);
    created_ = made;
    fd = open_dir(dir);
  }
  if (fd < 0) return "cannot open " + dir_ + ": " + (errno == ENOTDIR ? std::string("not a folder") : why(errno));
  // Stored before the lock is tried, so that discard closes the descriptor when the lock is
  // refused.
  dir_fd_ = fd;
  // Where the file system has no locks, two runs at once are not told apart.
  if (flock(dir_fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return dir_ + " is being written by another run";
  return "";
}

// Every check before anything is written or removed: the files of the
// manifest are still files (they become earlier_), no name is taken by a file
// this tool did not write, no temporary's place by anything but a listed
// temporary.
std::string SetWriter::check_the_way(const std::vector<std::string>& names, const std::vector<std::string>& files,
                                     const std::vector<std::string>& temps) {
  struct stat st;
  for (const std::string& f : files) {
    const int err = probe(dir_fd_, f, st);
    // A listed file that is gone does not enter earlier_. If its name comes back before the next
    // check, it counts as a file of someone else.
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + f + ": " + why(err);
    if (!S_ISREG(st.st_mode))
      return dir_ + "/" + f + " is " + kind_of(st.st_mode) + ", not the file this tool wrote there: move it away first";
    earlier_.push_back(f);
  }
  for (const std::string& n : names) {
    // A name from the earlier set may be taken again: commit renames the new file over it.
    if (listed(earlier_, n)) continue;
    const int err = probe(dir_fd_, n, st);
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + n + ": " + why(err);
    return dir_ + "/" + n + (S_ISREG(st.st_mode) ? " is a file" : " is " + kind_of(st.st_mode)) +
           " this tool did not write (" + dir_ + "/" + manifest_ +
           " does not list it): move it away, or write the set to another folder";
  }
  for (const std::string& n : names) {
    const std::string t = temporary_name(manifest_, n);
    const int err = probe(dir_fd_, t, st);
    if (err == ENOENT) continue;
    if (err) return "cannot look at " + dir_ + "/" + t + ": " + why(err);
    // A temporary that the manifest lists is left by a stopped run, and begin removes it after
    // these checks. Anything else at that name would make the O_EXCL open in start fail.
    if (!listed(temps, t) || !S_ISREG(st.st_mode))
      return dir_ + "/" + t + " is in the way of this tool's temporary file: move it away";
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
  // The names are checked before the folder is opened, so a refused list does not create a folder.
  if (std::string bad = refused_name(dir_, names, manifest); !bad.empty()) return bad;
  if (std::string bad = open_folder(dir); !bad.empty()) return bad;

  // The manifest: what an earlier run wrote here, and the temporaries of a
  // run that was stopped.
  std::vector<std::string> files, temps;
  if (std::string bad = read_set_manifest(dir_fd_, dir_, manifest, files, temps); !bad.empty()) return bad;
  if (std::string bad = check_the_way(names, files, temps); !bad.empty()) return bad;

  // A stopped run's temporaries go (the set they belonged to was never put
  // in place); then the new ones are recorded before they are made, so that
  // a kill cannot leave a file this tool wrote unlisted.
  struct stat st;
  for (const std::string& t : temps) {
    // A temporary that was recorded but never made, or already renamed into place, is simply not
    // there.
    if (probe(dir_fd_, t, st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dir_fd_, t.c_str(), 0) != 0) return "cannot remove " + dir_ + "/" + t + ": " + why(errno);
    // The flag marks a temporary. discard looks only at removals without it when it works out
    // which earlier files are gone.
    removed_.push_back({t, true});
  }
  names_ = names;
  // added_ and in_place_ run parallel to names_: position i in all three is the same file.
  added_.assign(names.size(), false);
  in_place_.assign(names.size(), false);
  std::vector<std::string> new_temps;
  for (const std::string& n : names) new_temps.push_back(temporary_name(manifest, n));
  if (const std::string bad = write_manifest(earlier_, new_temps); !bad.empty()) {
    // begun_ is still false here, and with the names gone start and path_of know no file of this
    // set.
    names_.clear();
    return bad;
  }
  begun_ = true;
  return "";
}

std::string SetWriter::add(const std::string& name, const std::string& bytes) {
  if (std::string bad = start(name); !bad.empty()) return bad;
  // A failed append leaves the file open, so start refuses every further file and commit refuses
  // the set; discard closes it and removes the temporary.
  if (std::string bad = append(bytes.data(), bytes.size()); !bad.empty()) return bad;
  return finish();
}

std::string SetWriter::start(const std::string& name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  // One file is open at a time, and each name of the set can be finished once.
  if (!begun_ || committed_ || open_fd_ >= 0 || it == names_.end() || added_[std::size_t(it - names_.begin())])
    return "cannot write " + dir_ + "/" + name + ": not a file of the set begun, or written already";
  open_index_ = it - names_.begin();
  const std::string t = temporary_name(manifest_, name);
  open_fd_ = openat(dir_fd_, t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (open_fd_ < 0) return "cannot write " + dir_ + "/" + name + ": " + why(errno);
  // Only files made by this run get on the list, since discard unlinks everything on it.
  started_.push_back(t);
  return "";
}

// May be called as often as needed between start and finish, so a large file need not be held in
// memory whole.
std::string SetWriter::append(const char* data, std::size_t size) {
  if (open_fd_ < 0) return "cannot write in " + dir_ + ": no file started";
  if (!write_all(open_fd_, data, size)) return "cannot write " + dir_ + "/" + names_[std::size_t(open_index_)] + ": " + why(errno);
  return "";
}

std::string SetWriter::finish() {
  if (open_fd_ < 0) return "cannot write in " + dir_ + ": no file started";
  const int fd = open_fd_;
  // Cleared before the close, because the descriptor is given up whether or not the close
  // succeeds, and discard must not close it a second time.
  open_fd_ = -1;
  if (!finish_fd(fd, false)) return "cannot write " + dir_ + "/" + names_[std::size_t(open_index_)] + ": " + why(errno);
  // Set only after a successful close; a file that failed keeps commit from going on.
  added_[std::size_t(open_index_)] = true;
  return "";
}

// Tells where the finished bytes are at this moment: under the temporary name before commit, under
// the final name after its rename. It is "" for a name outside the set or a file not finished yet.
std::string SetWriter::path_of(const std::string& name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) return "";
  const std::size_t i = std::size_t(it - names_.begin());
  if (in_place_[i]) return dir_ + "/" + name;
  return added_[i] ? dir_ + "/" + temporary_name(manifest_, name) : "";
}

// Renames the set into place file by file, then removes the earlier files that the new set no
// longer has. The renames are not one step, so in_place_ records how far they came and discard can
// write a true manifest after a failure.
std::string SetWriter::commit() {
  if (!begun_ || committed_) return "cannot commit the set in " + dir_ + ": none begun";
  const long missing = std::count(added_.begin(), added_.end(), false);
  if (missing > 0 || open_fd_ >= 0)
    return "cannot commit the set in " + dir_ + ": " + std::to_string(missing) + " of its files not written";
  // Listed first, so that whatever happens next every file is in the manifest.
  std::vector<std::string> all = earlier_, temps;
  for (const std::string& n : names_) {
    if (!listed(all, n)) all.push_back(n);
    // Filled in the order of names_, which the rename loop relies on when it pairs temps[i] with
    // names_[i].
    temps.push_back(temporary_name(manifest_, n));
  }
  if (const std::string bad = write_manifest(all, temps); !bad.empty()) return bad;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (renameat(dir_fd_, temps[i].c_str(), dir_fd_, names_[i].c_str()) != 0)
      return "cannot put " + dir_ + "/" + names_[i] + " in place: " + why(errno) +
             (i > 0 ? "; " + dir_ + " holds part of the new set" : "");
    in_place_[i] = true;
  }
  // These names have been renamed away, so discard has none of them left to unlink if a removal
  // below fails.
  std::erase_if(started_, [&](const std::string& t) { return listed(temps, t); });
  // With an earlier set of 1, 2 and 3 and a new one of 1 and 2, only 3 is removed here; 1 and 2
  // were replaced by the renames.
  for (const std::string& f : earlier_) {
    if (listed(names_, f)) continue;
    struct stat st;
    if (probe(dir_fd_, f, st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dir_fd_, f.c_str(), 0) != 0) return "cannot remove " + dir_ + "/" + f + ": " + why(errno);
    removed_.push_back({f, false});
  }
  // Set before the last manifest write: the new set is complete by now, and discard must not treat
  // it as abandoned. If that write fails, the longer manifest from the start of commit stays, and
  // it covers every file.
  committed_ = true;
  return write_manifest(names_, {});
}

void SetWriter::discard() {
  // Nothing is open before begin or after an earlier discard, so a repeated call ends here.
  if (dir_fd_ < 0) return;
  if (open_fd_ >= 0) close(open_fd_), open_fd_ = -1;
  if (begun_ && !committed_) {
    for (const std::string& t : started_) unlinkat(dir_fd_, t.c_str(), 0);
    // The manifest as the folder now stands: the earlier set less what was
    // removed, and what of the new set was put in place.
    std::vector<std::string> files;
    for (const std::string& f : earlier_) {
      bool gone = false;
      // Only removals made by commit count; the temporaries cleared by begin were never in
      // earlier_.
      for (const Removal& r : removed_) gone = gone || (!r.temporary && r.name == f);
      if (!gone) files.push_back(f);
    }
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (in_place_[i] && !listed(files, names_[i])) files.push_back(names_[i]);
    // Nothing of the tool's left: no manifest, and no folder if it made one.
    if (files.empty() && unlinkat(dir_fd_, manifest_.c_str(), 0) == 0) {
      // rmdir fails on a folder that is not empty, so files put there by others keep it in place.
      if (created_) rmdir(dir_.c_str());
    } else {
      write_manifest(files, {});
    }
  }
  // Closing gives up the lock, so it comes last, after the manifest has been put right.
  close(dir_fd_);
  dir_fd_ = -1;
}

// Writes the bytes to a hidden temporary, flushes it and renames it over `path`, so that a reader
// sees the old file or the whole new one. The name then belongs to a new file: the mode and hard
// links of the earlier one do not carry over.
std::string write_file_replacing(const std::string& path, const std::string& bytes, bool& replaced) {
  replaced = false;
  std::string dir, name;
  split(path, dir, name);
  if (!plain_name(name)) return "cannot write " + path + ": not a file name";
  const int dfd = open_dir(dir);
  if (dfd < 0) return "cannot write " + path + ": " + why(errno) + " (" + dir + ")";
  struct stat st;
  const int err = probe(dfd, name, st);
  // The probe does not follow links, so a link is refused here even when it points to a regular
  // file.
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
  // True when a file was there at the probe, and set only once the rename has succeeded.
  replaced = err == 0;
  close(dfd);
  return "";
}

// Writes the bytes once and then looks for a free name for them. `written` gets the path used and
// stays empty on failure.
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
  // If "r.md" and "r.md.1" are taken, k reaches 2 and the file becomes "r.md.2".
  for (int k = 0; k < 1000; ++k) {
    const std::string candidate = k == 0 ? name : name + "." + std::to_string(k);
    // Put in place only under a name that is free: never over a file.
    int rc = renameat2(dfd, tmp.c_str(), dfd, candidate.c_str(), RENAME_NOREPLACE);
    // Where the flag or the call is not supported, a hard link does the same job: it too fails
    // with EEXIST on a taken name. The temporary name is then dropped, leaving the file under its
    // final name alone.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      rc = linkat(dfd, tmp.c_str(), dfd, candidate.c_str(), 0);
      if (rc == 0) unlinkat(dfd, tmp.c_str(), 0);
    }
    if (rc == 0) {
      written = k == 0 ? path : path + "." + std::to_string(k);
      result = "";
      break;
    }
    // A taken name leads to the next number; any other error would meet the next name as well, so
    // the search stops.
    if (errno != EEXIST) {
      result = "cannot write " + path + ": " + why(errno);
      break;
    }
  }
  // On success the temporary name is gone already, so only a failure has something to clean up.
  if (!result.empty()) unlinkat(dfd, tmp.c_str(), 0);
  close(dfd);
  return result;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool ea = stat(a.c_str(), &sa) == 0, eb = stat(b.c_str(), &sb) == 0;
  // Device and inode together identify a file, and stat follows links, so a symbolic or hard link
  // to the same file is recognised.
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  // Neither path leads to a file yet, so the resolved folder and the last name are compared:
  // "x.md" and "./x.md" both have the folder "." and agree. A folder that cannot be resolved is
  // compared as it was written.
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
  // An input named "-" is passed over and not looked up as a path.
  for (const std::string& in : inputs)
    if (in != "-" && same_file(markdown, in))
      return "--markdown " + markdown + " is " + in + ", an input of this run: choose another file";
  // The manifest is written along with the set, so a report over it would be lost or would spoil
  // the record. same_file also works for names that do not exist yet, so this can run before the
  // set is written.
  std::vector<std::string> ours = names;
  ours.push_back(manifest);
  for (const std::string& n : ours)
    if (same_file(markdown, dir + "/" + n))
      return "--markdown " + markdown + " is " + dir + "/" + n + ", a file of the test set: choose another file";
  return "";
}

}  // namespace tk::folder
