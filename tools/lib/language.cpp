// The language table: the one place that says which endings are C++ and
// which are Python, and what runs a Python source.
#include "tools/lib/language.hpp"

#include <unistd.h>

#include <cassert>
#include <cstdlib>

namespace tk {

namespace {

// The strict comparison keeps the subtraction from wrapping and refuses a name that is nothing but
// the ending, so ".py" alone has no language.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string on_path(const std::string& command) {
  if (command.find('/') != std::string::npos) return command;
  const char* env = std::getenv("PATH");
  const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t from = 0;
  // With <=, an empty last entry still gets its turn: for "/bin:" the second pass starts at 5, the
  // size, and tries the current folder; the next start, 6, ends the loop.
  while (from <= path.size()) {
    std::size_t colon = path.find(':', from);
    if (colon == std::string::npos) colon = path.size();
    // An empty entry in PATH means the current folder.
    const std::string dir = colon == from ? "." : path.substr(from, colon - from);
    const std::string candidate = dir + "/" + command;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return command;
}

const std::vector<LanguageInfo>& languages() {
  // Both reference judges run *.py under pypy3.
  static const std::vector<LanguageInfo> table = {
      {Language::cpp, "C++", {".cpp", ".cc", ".cxx"}, true, ""},
      {Language::python, "Python", {".py"}, false, "pypy3"},
  };
  return table;
}

// The result points into the static table, so it stays valid between calls and the caller must not
// free it.
const LanguageInfo* language_of(const std::string& path) {
  for (const LanguageInfo& l : languages())
    for (const char* e : l.extensions)
      if (ends_with(path, e)) return &l;
  return nullptr;
}

std::string language_names() {
  std::string s;
  for (const LanguageInfo& l : languages()) {
    std::string ends;
    for (const char* e : l.extensions) ends += (ends.empty() ? "" : ", ") + std::string(e);
    s += (s.empty() ? "" : ", ") + std::string(l.name) + " (" + ends + ")";
  }
  return s;
}

std::vector<std::string> run_command(const LanguageInfo& l, const std::string& program) {
  assert(!program.empty());
  if (l.compiled) return {program};
  // The launcher's execve does no PATH search, so the bare interpreter name is resolved here.
  return {on_path(l.interpreter), program};
}

}  // namespace tk
