// The files a tool will write (pp-stress --out, pp-invocations --markdown),
// checked before any work: what is there, and whether it is a file the run
// reads or runs.
#pragma once

#include <string>
#include <vector>

namespace tk {

// "" when a tool may write `path`: nothing there yet, in a folder it can
// write, or a regular file. Else one line, "cannot write PATH: it is a
// folder" (a symbolic link, a FIFO, a device, ...) or "cannot write PATH: no
// folder DIR" and the like.
std::string target_problem(const std::string& path);

// A file the run reads or runs, and what it is to the run ("the test script",
// "the solution ./mine", "test 01").
struct UsedFile {
  std::string path, what;
};

// "" when `path` is none of `used`: the same device and inode where both
// exist, else the same lexically normal absolute path. Else
// "FLAG PATH is WHAT: choose another file".
std::string clash_with(const std::string& flag, const std::string& path, const std::vector<UsedFile>& used);

}  // namespace tk
