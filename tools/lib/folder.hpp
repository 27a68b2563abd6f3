// Writing into a user's folder without losing anything of theirs.
//
// A tool that writes a set of files into a folder (pp-invocations' tests and
// answers) keeps a manifest there, a hidden file naming every file it wrote,
// and only ever removes or replaces names listed in it: a user's own `1`,
// `99`, `07.a.orig` or `notes.txt` is never touched, and a name of the new set
// that is a user's file is refused before anything is written. Every file is
// opened relative to the folder, new ones with O_EXCL and none through a
// symbolic link, and nothing is opened that is not a regular file, so a FIFO
// cannot hang the tool. The new set is written beside the old under temporary
// names and renamed into place only once every file is complete: a run that
// fails, finds the disk full or is interrupted before commit() leaves the
// earlier set as it was, and its temporaries are removed (by the writer's
// destructor, or, after a kill, by the next run, since the manifest names
// them before they are made).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tk::folder {

// The manifest pp-invocations keeps in its --dir.
inline const std::string default_manifest = ".pp-invocations";

struct Removal {
  std::string name;
  bool temporary = false;  // a temporary of an interrupted run, not a file of a set
};

class SetWriter {
 public:
  SetWriter() = default;
  SetWriter(const SetWriter&) = delete;
  SetWriter& operator=(const SetWriter&) = delete;
  // Without commit(): the temporaries written so far are removed and the
  // earlier set stays as it was.
  ~SetWriter();

  // Opens `dir` (created when missing) for a new set of these names, in the
  // order they will be added. Refused, with one line and nothing written or
  // removed, when a name is not a plain file name, when a name of the set is
  // in the folder but not in the manifest (a user's file), or when a name of
  // the manifest is there as something else than a regular file. Temporaries
  // an interrupted run left are removed here (reported by removed()).
  std::string begin(const std::string& dir, const std::vector<std::string>& names,
                    const std::string& manifest = default_manifest);

  // One whole file of the set.
  std::string add(const std::string& name, const std::string& bytes);
  // One file in pieces, so that a large test is never all in memory:
  // start(name), append() any number of times, finish().
  std::string start(const std::string& name);
  std::string append(const char* data, std::size_t size);
  std::string finish();

  // Where the bytes of a file added are until commit() (its temporary), to
  // read it back or give it to a program; "" for a name not added yet.
  std::string path_of(const std::string& name) const;

  // Every name begun has been added: renames the new set into place, removes
  // the files of the earlier set that are not in it and records the new set
  // in the manifest. Returns "" or one line; what was removed before a
  // failure is in removed() all the same.
  std::string commit();

  // Every file removed from the folder, in the order removed, whether or not
  // the run went on to succeed.
  const std::vector<Removal>& removed() const { return removed_; }
  // The files of the earlier set, as the manifest listed them at begin().
  const std::vector<std::string>& earlier() const { return earlier_; }
  bool committed() const { return committed_; }

 private:
  std::string write_manifest(const std::vector<std::string>& files, const std::vector<std::string>& temps);
  // The steps of begin: open (or make) and lock the folder, then check
  // that nothing stands in the way of the set.
  std::string open_folder(const std::string& dir);
  std::string check_the_way(const std::vector<std::string>& names, const std::vector<std::string>& files,
                            const std::vector<std::string>& temps);
  void discard();

  int dir_fd_ = -1;
  std::string dir_, manifest_;
  std::vector<std::string> names_, earlier_;
  std::vector<std::string> started_;  // the temporaries made
  std::vector<bool> added_, in_place_;
  std::vector<Removal> removed_;
  int open_fd_ = -1;     // the file being written by start/append
  long open_index_ = -1;
  bool begun_ = false, committed_ = false, created_ = false;
};

// A folder written whole, as a package is: built in a work folder beside its
// place (".NAME.TAG-XXXXXX", locked while the run lives) and renamed into
// place by commit(), so that a run that fails or is killed never leaves half a
// folder. The folder's manifest (a file inside it) lists everything written;
// only a folder that is empty, or holds nothing its manifest does not list, is
// replaced. A work folder of the same name left by a killed run is removed by
// the next run (leftovers() names them); one whose run still lives makes
// begin() refuse: "DIR is being written by another run".
class FolderWriter {
 public:
  FolderWriter() = default;
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;
  // Without commit(): the work folder and everything in it are removed, and
  // `dir` stays as it was.
  ~FolderWriter();

  // Checks `dir` and makes the work folder. Refused with one line: a
  // symbolic link, a file or anything else that is not a folder at `dir`, a
  // folder holding something its manifest does not list, no parent folder,
  // another run writing it.
  std::string begin(const std::string& dir, const std::string& tag, const std::string& manifest);
  // A folder inside the work folder that is never part of the result (the
  // run's own binaries and files); removed with the work folder.
  std::string scratch() const { return work_path_ + "/scratch"; }
  // One file of the folder, at a relative path whose folders are made as
  // needed; executable when asked.
  std::string add(const std::string& rel, const std::string& bytes, bool executable = false);
  // Whether a file of that relative path was added.
  bool has(const std::string& rel) const;
  // Writes the manifest and puts the folder in place (an earlier one this
  // tool wrote, or an empty one, makes way only now).
  std::string commit();

  bool replacing() const { return replacing_; }
  std::size_t files() const { return files_.size(); }
  // The work folders of killed runs removed by begin(), by name.
  const std::vector<std::string>& leftovers() const { return leftovers_; }

 private:
  void discard();
  std::string dir_, name_, manifest_, work_name_, work_path_;
  int parent_fd_ = -1, work_fd_ = -1;
  bool exists_ = false, replacing_ = false, committed_ = false;
  std::vector<std::string> folders_, files_, leftovers_;
};

// The temporary name a file of a set is written under until commit.
std::string temporary_name(const std::string& manifest, const std::string& name);

// Writes `path` whole: a temporary file in the same folder, renamed over
// `path` once complete, so that a full disk or a failed write leaves an
// earlier file as it was. `replaced` tells whether a file was there. Refuses
// to replace anything but a regular file (a symbolic link, a FIFO, a folder).
std::string write_file_replacing(const std::string& path, const std::string& bytes, bool& replaced);

// Writes a new file at `path`, or at `path`.1, `path`.2, ... when that name is
// taken, never replacing one; `written` is the name used.
std::string write_new_file(const std::string& path, const std::string& bytes, std::string& written);

// The part of `path` after its last '/'.
std::string base_name(const std::string& path);

// Whether two paths name the same file: the same device and inode when both
// exist, else the same folder (resolved) and file name.
bool same_file(const std::string& a, const std::string& b);

// "" when `markdown` names none of `inputs` (the script, the hand-made tests)
// nor a file of the set in `dir` (`names`, and the manifest); else one line
// saying which it names.
std::string check_report_path(const std::string& markdown, const std::vector<std::string>& inputs,
                              const std::string& dir, const std::vector<std::string>& names,
                              const std::string& manifest = default_manifest);

}  // namespace tk::folder
