// Writing into a user's folder: a folder holding the user's own files (of
// numbered names too, a symbolic link, a FIFO, a subfolder) keeps every one
// of them; a set replaces an earlier one whole or not at all; a full disk and
// an interruption leave the earlier set as it was.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tools/lib/folder.hpp"

namespace {

namespace fo = tk::folder;

// Every entry of a folder, with what it holds: a file's bytes, a link's
// target, or the kind of the rest.
std::map<std::string, std::string> listing(const std::string& dir) {
  std::map<std::string, std::string> out;
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string p = dir + "/" + n;
    struct stat st;
    lstat(p.c_str(), &st);
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      const ssize_t k = readlink(p.c_str(), buf, sizeof buf);
      out[n] = "link -> " + std::string(buf, std::size_t(std::max<ssize_t>(k, 0)));
    } else if (S_ISFIFO(st.st_mode)) {
      out[n] = "fifo";
    } else if (S_ISDIR(st.st_mode)) {
      out[n] = "folder";
    } else {
      std::ifstream f(p, std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      out[n] = "file: " + ss.str();
    }
  }
  closedir(d);
  return out;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder of the user's own: numbered files the tool never wrote, a link
// named 02 to a file outside, a FIFO named 01 and a subfolder 14.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/folder_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = name;
    dir = root + "/tests";
    outside = root + "/outside.txt";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    put(outside, "the user's own file outside\n");
    for (const char* n : {"1", "1.a", "9.a", "00", "99", "2024.abstract", "07.a.orig", "notes.txt"})
      put(dir + "/" + n, std::string("mine: ") + n + "\n");
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/02").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/01").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/14").c_str(), 0755), 0);
    users = listing(dir);
  }
  void TearDown() override {
    if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
    std::system(("rm -rf '" + root + "'").c_str());
  }
  // Writes a whole set; "" or the first error.
  std::string write_set(const std::string& d, const std::map<std::string, std::string>& files,
                        std::vector<fo::Removal>* removed = nullptr) {
    fo::SetWriter w;
    std::vector<std::string> names;
    for (const auto& [n, _] : files) names.push_back(n);
    std::string err = w.begin(d, names);
    for (const auto& [n, bytes] : files)
      if (err.empty()) err = w.add(n, bytes);
    if (err.empty()) err = w.commit();
    if (removed) *removed = w.removed();
    return err;
  }
  // What the folder must hold: the user's files and this set, and the manifest.
  std::map<std::string, std::string> with(const std::map<std::string, std::string>& set) {
    std::map<std::string, std::string> all = users;
    for (const auto& [n, bytes] : set) all[n] = "file: " + bytes;
    return all;
  }
  std::map<std::string, std::string> without_manifest(std::map<std::string, std::string> m) {
    m.erase(fo::default_manifest);
    return m;
  }
  std::string root, dir, outside, mounted;
  std::map<std::string, std::string> users;
};

TEST_F(FolderTest, TheUsersFilesAreNeverTouched) {
  const std::map<std::string, std::string> first = {{"03", "a"}, {"03.a", "b"}, {"04", "c"}, {"04.a", "d"}};
  std::vector<fo::Removal> removed;
  ASSERT_EQ(write_set(dir, first, &removed), "");
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(without_manifest(listing(dir)), with(first));
  // A smaller set: the earlier set's files not in it go, and are reported;
  // the user's numbered files are not the tool's and stay.
  const std::map<std::string, std::string> second = {{"03", "e"}, {"03.a", "f"}};
  ASSERT_EQ(write_set(dir, second, &removed), "");
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].name, "04");
  EXPECT_EQ(removed[1].name, "04.a");
  EXPECT_FALSE(removed[0].temporary);
  EXPECT_EQ(without_manifest(listing(dir)), with(second));
  EXPECT_EQ(slurp(outside), "the user's own file outside\n");
}

// A name of the set that is the user's (a file, a link, a FIFO, a folder) is
// refused with one line before anything is written or removed.
TEST_F(FolderTest, ANameOfTheUsersIsRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(write_set(dir, {{"03", "earlier"}}), "");
  const auto before = listing(dir);
  const struct {
    std::string name, says;
  } cases[] = {
      {"99", dir + "/99 is a file this tool did not write"},
      {"1.a", dir + "/1.a is a file this tool did not write"},
      {"02", dir + "/02 is a symbolic link this tool did not write"},
      {"01", dir + "/01 is a FIFO this tool did not write"},
      {"14", dir + "/14 is a folder this tool did not write"},
  };
  for (const auto& c : cases) {
    fo::SetWriter w;
    const std::string err = w.begin(dir, {"05", "05.a", c.name, "06"});
    EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
    EXPECT_EQ(listing(dir), before) << c.name;
  }
  EXPECT_EQ(slurp(outside), "the user's own file outside\n");
}

// A name the manifest lists that the user has since made a link: not
// replaced, not removed.
TEST_F(FolderTest, AListedNameThatIsNoLongerAFileIsRefused) {
  ASSERT_EQ(write_set(dir, {{"05", "x"}, {"06", "y"}}), "");
  ASSERT_EQ(unlink((dir + "/06").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (dir + "/06").c_str()), 0);
  const auto before = listing(dir);
  for (const std::vector<std::string>& names : {std::vector<std::string>{"05", "06"}, std::vector<std::string>{"05"}}) {
    fo::SetWriter w;
    EXPECT_EQ(w.begin(dir, names).rfind(dir + "/06 is a symbolic link, not the file this tool wrote", 0), 0u);
  }
  EXPECT_EQ(listing(dir), before);
}

// Destroyed before commit (a failed run, an exception): the earlier set
// stays whole and no temporary is left.
TEST_F(FolderTest, AnInterruptedSetLeavesTheEarlierOneWhole) {
  const std::map<std::string, std::string> first = {{"03", "old 3"}, {"03.a", "old 3.a"}, {"04", "old 4"}};
  ASSERT_EQ(write_set(dir, first), "");
  const auto before = listing(dir);
  {
    fo::SetWriter w;
    ASSERT_EQ(w.begin(dir, {"03", "03.a", "05", "05.a"}), "");
    ASSERT_EQ(w.add("03", "new 3"), "");
    ASSERT_EQ(w.add("03.a", "new 3.a"), "");
    // Streamed: half of a file.
    ASSERT_EQ(w.start("05"), "");
    ASSERT_EQ(w.append("new", 3), "");
    EXPECT_EQ(slurp(w.path_of("03")), "new 3");
    EXPECT_EQ(slurp(dir + "/03"), "old 3");
  }
  EXPECT_EQ(listing(dir), before);
  // A folder made for a set never put in place goes with it.
  {
    fo::SetWriter w;
    ASSERT_EQ(w.begin(root + "/new/", {"01"}), "");
    ASSERT_EQ(w.add("01", "x"), "");
  }
  EXPECT_EQ(access((root + "/new").c_str(), F_OK), -1);
  // The folder is usable again and the earlier set is still the tool's.
  std::vector<fo::Removal> removed;
  ASSERT_EQ(write_set(dir, {{"03", "new"}}, &removed), "");
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(without_manifest(listing(dir)), with({{"03", "new"}}));
}

// Killed before commit: the temporaries it made are in the manifest, and the
// next run removes them (and says so) while the earlier set stays whole.
TEST_F(FolderTest, AKilledRunsTemporariesAreRemovedByTheNext) {
  ASSERT_EQ(write_set(dir, {{"03", "old"}}), "");
  const auto before = listing(dir);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto* w = new fo::SetWriter;  // never destroyed: as if killed
    if (!w->begin(dir, {"03", "04"}).empty() || !w->add("03", "new").empty()) _exit(1);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto left = listing(dir);
  EXPECT_EQ(left.count(fo::temporary_name(fo::default_manifest, "03")), 1u);
  EXPECT_EQ(slurp(dir + "/03"), "old");
  fo::SetWriter w;
  ASSERT_EQ(w.begin(dir, {"03"}), "");
  ASSERT_EQ(w.removed().size(), 1u);
  EXPECT_TRUE(w.removed()[0].temporary);
  EXPECT_EQ(w.removed()[0].name, fo::temporary_name(fo::default_manifest, "03"));
  ASSERT_EQ(w.add("03", "newer"), "");
  ASSERT_EQ(w.commit(), "");
  EXPECT_EQ(without_manifest(listing(dir)), with({{"03", "newer"}}));
}

TEST_F(FolderTest, TwoRunsAtOnceInOneFolder) {
  fo::SetWriter a, b;
  ASSERT_EQ(a.begin(dir, {"03"}), "");
  EXPECT_EQ(b.begin(dir, {"03"}), dir + " is being written by another run");
}

// A full disk: the set that does not fit is not put in place, the earlier
// one and an earlier reproducer stay whole. A small tmpfs of its own.
TEST_F(FolderTest, AFullDiskLeavesTheEarlierFilesWhole) {
  const std::string small = root + "/small";
  ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
  mounted = small;
  const std::string d = small + "/tests";
  const std::map<std::string, std::string> first = {{"01", std::string(20000, '1')}, {"01.a", "1\n"}};
  ASSERT_EQ(write_set(d, first), "");
  const auto before = listing(d);
  const std::string err = write_set(d, {{"01", std::string(20000, '2')}, {"02", std::string(1 << 20, '3')}});
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
  EXPECT_EQ(listing(d), before);

  const std::string out = small + "/stress-peeling-1.txt";
  bool replaced = true;
  ASSERT_EQ(fo::write_file_replacing(out, "a good reproducer\n", replaced), "");
  EXPECT_FALSE(replaced);
  const std::string full = fo::write_file_replacing(out, std::string(1 << 20, 'x'), replaced);
  EXPECT_NE(full.find("No space left on device"), std::string::npos) << full;
  EXPECT_NE(full.find("left as it was"), std::string::npos) << full;
  EXPECT_EQ(slurp(out), "a good reproducer\n");
  std::string written;
  EXPECT_NE(fo::write_new_file(out, std::string(1 << 20, 'x'), written), "");
  EXPECT_EQ(written, "");
  EXPECT_EQ(listing(small).size(), 2u);  // the set's folder and the reproducer, no temporary
}

TEST_F(FolderTest, AReportReplacesOnlyARegularFile) {
  const std::string md = root + "/table.md";
  bool replaced = true;
  ASSERT_EQ(fo::write_file_replacing(md, "one", replaced), "");
  EXPECT_FALSE(replaced);
  ASSERT_EQ(fo::write_file_replacing(md, "two", replaced), "");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(slurp(md), "two");
  // Through the link, the FIFO and the folder of the user's folder: refused,
  // and the FIFO is not opened (it would wait for a reader).
  for (const char* n : {"02", "01", "14"}) {
    const std::string err = fo::write_file_replacing(dir + "/" + n, "x", replaced);
    EXPECT_NE(err.find("which this tool does not replace"), std::string::npos) << err;
  }
  EXPECT_EQ(listing(dir), users);
  EXPECT_EQ(slurp(outside), "the user's own file outside\n");
}

TEST_F(FolderTest, ASavedReproducerNeverReplacesAnEarlierOne) {
  const std::string out = root + "/stress-peeling-1.txt";
  const char* texts[] = {"first", "second", "third"};
  const std::string names[] = {out, out + ".1", out + ".2"};
  for (int k = 0; k < 3; ++k) {
    std::string written;
    ASSERT_EQ(fo::write_new_file(out, texts[k], written), "");
    EXPECT_EQ(written, names[k]);
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(slurp(names[k]), texts[k]);
  // A link in the way is a name taken, not followed.
  std::string written;
  ASSERT_EQ(symlink(outside.c_str(), (out + ".3").c_str()), 0);
  ASSERT_EQ(fo::write_new_file(out, "fifth", written), "");
  EXPECT_EQ(written, out + ".4");
  EXPECT_EQ(slurp(outside), "the user's own file outside\n");
}

TEST_F(FolderTest, TheReportMayNameNoInputNorTest) {
  const std::string script = root + "/tests.txt";
  put(script, "gen peeling\n");
  ASSERT_EQ(write_set(dir, {{"03", "x"}, {"03.a", "y"}}), "");
  ASSERT_EQ(link(script.c_str(), (root + "/hard").c_str()), 0);
  const struct {
    std::string markdown;
    bool refused;
  } cases[] = {
      {script, true},
      {root + "/./tests.txt", true},
      {root + "/hard", true},
      {dir + "/03.a", true},
      {dir + "/../tests/03", true},
      {dir + "/07", true},  // not written yet, but a name of the set
      {dir + "/" + fo::default_manifest, true},
      {dir + "/invocations.md", false},
      {root + "/table.md", false},
  };
  for (const auto& c : cases) {
    const std::string err = fo::check_report_path(c.markdown, {script}, dir, {"03", "03.a", "07"});
    EXPECT_EQ(!err.empty(), c.refused) << c.markdown << ": " << err;
    if (c.refused) {
      EXPECT_EQ(err.rfind("--markdown " + c.markdown + " is ", 0), 0u) << err;
    }
  }
}

}  // namespace
