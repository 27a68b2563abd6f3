#include "tools/lib/package.hpp"

#include <sys/stat.h>

#include "tools/lib/toolkit.hpp"

namespace tk {

namespace {

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One escaped text, without repetitions; "" or what is wrong.
std::string unescape(const std::string& s, std::string& out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return "a '\\' at the end";
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': case '{': case '}': out += s[i]; break;
      default: return std::string("the unknown escape \\") + s[i];
    }
  }
  return "";
}

std::string expand(const std::string& s, std::string& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t open = i;
    while (open < s.size() && !(s[open] == '{' && (open == 0 || s[open - 1] != '\\'))) ++open;
    if (std::string e = unescape(s.substr(i, open - i), out); !e.empty()) return e;
    if (open == s.size()) break;
    const std::size_t star = s.find('*', open), close = s.find('}', open);
    if (star == std::string::npos || close == std::string::npos || star > close) return "a '{' without N*TEXT}";
    long long n = 0;
    for (std::size_t k = open + 1; k < star; ++k) {
      if (s[k] < '0' || s[k] > '9' || n > 100000000) return "a repetition count that is not a number up to 10^8";
      n = n * 10 + (s[k] - '0');
    }
    std::string one;
    if (std::string e = unescape(s.substr(star + 1, close - star - 1), one); !e.empty()) return e;
    for (long long k = 0; k < n; ++k) out += one;
    i = close + 1;
  }
  return "";
}

}  // namespace

std::string package_dir(const std::string& task) {
  const std::string bin = self_dir();
  for (const std::string& dir : {bin + "/../package/" + task, bin + "/../share/" PROJECT_NAME "/package/" + task})
    if (is_file(dir + "/validator.cpp")) return dir;
  return "";
}

std::string parse_invalid_inputs(const std::string& text, std::vector<NamedInput>& rows) {
  rows.clear();
  std::size_t start = 0;
  for (long long line = 1; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string s = text.substr(start, end - start);
    start = end + 1;
    if (s.empty() || s[0] == '#') continue;
    const std::size_t tab = s.find('\t');
    if (tab == std::string::npos || tab == 0) return "line " + std::to_string(line) + ": no name and tab before the input";
    NamedInput row{s.substr(0, tab), ""};
    if (std::string e = expand(s.substr(tab + 1), row.input); !e.empty()) return "line " + std::to_string(line) + ": " + e;
    for (const NamedInput& r : rows)
      if (r.name == row.name) return "line " + std::to_string(line) + ": the name " + row.name + " again";
    rows.push_back(std::move(row));
  }
  return "";
}

std::string invalid_inputs(const std::string& task, std::vector<NamedInput>& rows) {
  const std::string dir = package_dir(task);
  if (dir.empty()) return "no package files of " + task + " beside " + self_dir();
  const std::string path = dir + "/invalid_inputs.txt";
  std::string text, why;
  if (!read_file(path, text, &why)) return path + ": " + why;
  if (std::string e = parse_invalid_inputs(text, rows); !e.empty()) return path + ": " + e;
  return "";
}

}  // namespace tk
