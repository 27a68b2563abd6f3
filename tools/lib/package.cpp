#include "tools/lib/package.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "tools/lib/cli.hpp"
#include "tools/lib/lineup.hpp"
#include "tools/lib/run.hpp"
#include "tools/lib/script.hpp"
#include "tools/model/reader.hpp"

#ifndef PACKAGE_TEXT_DIR
#define PACKAGE_TEXT_DIR "."
#endif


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



namespace {

// Every folder of a package this tool makes holds this file, listing what it
// wrote; only such a folder is ever replaced.
constexpr const char* manifest_name = "pp-package.txt";

// The judges' rules for a limit, as the two formats' checkers apply them: the
// slowest accepted run times a multiplier, rounded up to whole seconds.
constexpr double legacy_multiplier = 5.0;    // problemtools' default time_multiplier
constexpr double ac_to_time_limit = 2.0;     // the 2025-09 default
constexpr double time_limit_to_tle = 1.5;    // the 2025-09 default, a too-slow run's margin
constexpr long stack_mib = 256;              // every program body runs on a 256 MiB stack

std::string latex_number(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v), s;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += "\\,";
    s += digits[i];
  }
  return v < 0 ? "-" + s : s;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parent_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string seconds_text(double s) { return model::fmt("%.2f s", s); }

std::string errno_text() { return std::strerror(errno); }

// A new file in a folder this tool made; never follows a link.
bool write_new(const std::string& path, const std::string& text, std::string& why) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return why = "cannot create " + path + ": " + errno_text(), false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = "cannot write " + path + ": " + errno_text();
      close(fd);
      return false;
    }
    done += std::size_t(n);
  }
  if (close(fd) != 0) return why = "cannot write " + path + ": " + errno_text(), false;
  return true;
}

// Removes a folder this tool made, with everything in it (no link followed).
void remove_tree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      const std::string p = path + "/" + n;
      struct stat st;
      if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) remove_tree(p);
      else unlink(p.c_str());
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

// Every entry under `path`, as relative paths (folders end in '/').
bool list_tree(const std::string& path, const std::string& prefix, std::vector<std::string>& out) {
  DIR* d = opendir(path.c_str());
  if (!d) return false;
  bool ok = true;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    const std::string p = path + "/" + n;
    if (lstat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      out.push_back(prefix + n + "/");
      ok = list_tree(p, prefix + n + "/", out) && ok;
    } else {
      out.push_back(prefix + n);
    }
  }
  closedir(d);
  return ok;
}

struct Test {
  std::string group;  // "sample" or "secret"
  std::string line;   // the script's line, as the .desc holds it
  std::string where;  // script:line
  std::string input, answer;
  Verdict verdict;
};

// The tests of a test script (tools/lib/script.hpp), where "@name@" outside a
// comment stands for the task's bound `name`. Each test must be inside the
// common ground: a package holds no other.
std::string read_tests(const Task& task, const std::string& path, std::vector<Test>& tests) {
  std::string text, why, filled;
  if (!read_file(path, text, &why)) return "cannot read " + path + ": " + why;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::size_t hash = line.find('#');
    std::string code = line.substr(0, hash);
    if (const std::string bad = fill_bounds(task, code, false); !bad.empty())
      return path + ":" + std::to_string(number) + ": '@" + bad + "@' is not a bound of " + task.name;
    filled += code + (hash == std::string::npos ? "" : line.substr(hash)) + "\n";
  }
  script::Script sc;
  if (const std::string bad = script::parse(task, path, filled, sc); !bad.empty()) return bad;
  for (const script::Entry& e : sc.entries) {
    Test t;
    t.group = script::group_name(e.group);
    t.where = sc.name + ":" + std::to_string(e.line);
    // The .desc says how the test was made, as a command to paste.
    t.line = e.kind == script::Kind::gen ? tool_name("gen") + " " + gen_args(e.gen) : script::command(sc, e);
    try {
      if (const std::string bad = script::make_input(sc, e, t.input); !bad.empty()) return bad;
      t.verdict = classify(task, t.input);
    } catch (const std::bad_alloc&) {
      return t.where + ": out of memory making the test";
    }
    if (t.verdict.status != inside || !solutions_may_run(t.verdict))
      return t.where + ": a package holds only tests inside the common ground: " + t.verdict.first;
    tests.push_back(std::move(t));
  }
  return "";
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool is_cpp(const std::string& path) {
  return ends_with(path, ".cpp") || ends_with(path, ".cc") || ends_with(path, ".cxx");
}

// The folder a tag files a solution in, and for 2025-09 the submissions.yaml
// entry of a folder the format does not know.
struct Filing {
  std::string folder, yaml;
};

Filing filing_of(const std::string& tag) {
  if (tag == "ok") return {"accepted", ""};
  if (tag == "wa") return {"wrong_answer", ""};
  if (tag == "tl") return {"time_limit_exceeded", ""};
  if (tag == "re") return {"run_time_error", ""};
  // A run over the memory limit is a run-time error to a judge.
  if (tag == "ml") return {"memory_limit_exceeded", "  permitted: [AC, RTE]\n  required: [RTE]\n"};
  if (tag == "tl-or-ok") return {"time_limit_or_accepted", "  permitted: [AC, TLE]\n"};
  return {"rejected", ""};  // fail: the format's own folder, any verdict but accepted on some test
}

struct Built {
  std::string name, source, binary;
  std::vector<RunResult> runs;
  double slowest = 0;
  long peak_kb = 0;
};

// A command named without a folder, looked up in PATH as a shell does.
std::string in_path(const std::string& command) {
  if (command.find('/') != std::string::npos) return command;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && executable_problem(d + "/" + command).empty()) return d + "/" + command;
  return command;
}

std::string compile(const PackageOptions& o, const std::string& source, const std::string& binary) {
  const RunResult r = run(judge_compile_command(in_path(o.compiler), source, binary), "", Limits{0, 300000, 0, 0, 0});
  if (r.status == 0) return "";
  std::string first = r.err.substr(0, r.err.find('\n'));
  if (first.empty()) first = r.timed_out ? "the compiler timed out" : "the compiler could not run";
  return "cannot compile " + source + ": " + first;
}

std::string problem_yaml(const PackageOptions& o, const std::string& short_name, const std::string& title,
                         const std::string& uuid, long memory_mb, long peak_mib, double time_limit, bool custom,
                         const std::string& slowest_name, double slowest) {
  std::string y;
  if (o.format == PackageFormat::v2025_09) y += "problem_format_version: 2025-09\ntype: pass-fail\n";
  y += "name: " + title + "\n";
  y += "uuid: " + uuid + "\n";
  if (o.format == PackageFormat::v2025_09) y += "credits:\n  authors: the peelpack authors\n";
  else y += "author: the peelpack authors\n";
  y += "source: peelpack (the " + short_name + " task)\n";
  // The project is under the MIT licence (LICENSE), which the format's list of
  // licences does not name: "permission" is the one that says its owner allows the use.
  y += "# The project's licence is MIT (its LICENSE file); the format names no MIT licence,\n"
       "# so the package says the rights owner permits its use.\n";
  y += "license: permission\n";
  y += "rights_owner: the peelpack authors\n";
  if (custom && o.format == PackageFormat::legacy) y += "validation: custom\n";
  y += "limits:\n";
  y += model::fmt(
      "  # %ld MiB: the accepted programs peak at %ld MiB resident on these tests, and each runs its\n"
      "  # body on a thread with a %ld MiB stack, which a judge that limits the address space counts\n"
      "  # in full; the limit covers both with room for the code and the buffers.\n",
      memory_mb, peak_mib, stack_mib);
  y += model::fmt("  memory: %ld\n", memory_mb);
  if (o.format == PackageFormat::v2025_09) {
    y += model::fmt("  # The slowest accepted run (%s, %.3f s of CPU time) times %.0f, rounded up to whole seconds.\n",
                    slowest_name.c_str(), slowest, ac_to_time_limit);
    y += model::fmt("  time_limit: %.1f\n", time_limit);
  }
  return y;
}

// A uuid that stays the same for a task: its name's hash, in the version 8
// (custom) layout.
std::string task_uuid(const std::string& task) {
  std::uint64_t h1 = 1469598103934665603ULL, h2 = 0x9e3779b97f4a7c15ULL;
  for (unsigned char c : "peelpack package " + task) {
    h1 = (h1 ^ c) * 1099511628211ULL;
    h2 = (h2 ^ c) * 0x100000001b3ULL + (h2 >> 29);
  }
  unsigned char b[16];
  for (int i = 0; i < 8; ++i) b[i] = (unsigned char)(h1 >> (8 * i)), b[8 + i] = (unsigned char)(h2 >> (8 * i));
  b[6] = (unsigned char)((b[6] & 0x0f) | 0x80);
  b[8] = (unsigned char)((b[8] & 0x3f) | 0x80);
  std::string s;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += model::fmt("%02x", b[i]);
  }
  return s;
}

// The statement's title: its \problemname.
std::string statement_title(const std::string& tex) {
  const std::string key = "\\problemname{";
  const std::size_t at = tex.find(key);
  if (at == std::string::npos) return "";
  const std::size_t end = tex.find('}', at + key.size());
  return end == std::string::npos ? "" : tex.substr(at + key.size(), end - at - key.size());
}

// The folder's state: "" when a package may be written there (it does not
// exist, is empty, or is a package this tool wrote and nothing else).
std::string check_target(const std::string& dir, bool& exists, bool& replace) {
  exists = replace = false;
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT) return "cannot look at " + dir + ": " + errno_text();
    struct stat pst;
    const std::string parent = parent_of(dir);
    if (stat(parent.c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode)) return "no folder " + parent + " to make " + dir + " in";
    return "";
  }
  if (!S_ISDIR(st.st_mode)) return dir + " exists and is not a folder";
  exists = true;
  std::vector<std::string> entries;
  if (!list_tree(dir, "", entries)) return "cannot read the folder " + dir + ": " + errno_text();
  if (entries.empty()) return "";
  std::string listed;
  if (!read_file(dir + "/" + manifest_name, listed))
    return dir + " is not empty and is not a package this tool wrote: name a new or empty folder";
  std::vector<std::string> known;
  std::istringstream in(listed);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) known.push_back(l);
  for (const std::string& e : entries)
    if (e != manifest_name && std::find(known.begin(), known.end(), e) == known.end())
      return dir + " holds " + e + ", which this tool did not write there: it replaces only a package it wrote";
  replace = true;
  return "";
}

}  // namespace

std::string format_name(PackageFormat f) { return f == PackageFormat::legacy ? "legacy" : "2025-09"; }

std::string parse_package_solution(const std::string& arg, PackageSolution& s) {
  s = PackageSolution{};
  s.path = arg;
  const std::size_t colon = arg.rfind(':');
  if (colon != std::string::npos && arg.find('/', colon) == std::string::npos) {
    const std::string tag = arg.substr(colon + 1);
    Tag parsed;
    if (!parse_tag(tag, parsed)) return "--solution " + arg + ": unknown tag '" + tag + "' (" + tag_names() + ")";
    s.path = arg.substr(0, colon);
    s.tag = tag;
  }
  struct stat st;
  if (stat(s.path.c_str(), &st) != 0) return "--solution " + arg + ": " + s.path + ": " + errno_text();
  if (!S_ISREG(st.st_mode)) return "--solution " + arg + ": " + s.path + ": not a regular file";
  return "";
}

std::string package_text_dir() { return PACKAGE_TEXT_DIR; }

std::vector<std::string> judge_compile_command(const std::string& compiler, const std::string& source,
                                               const std::string& binary) {
  return {compiler, "-g", "-O2", "-std=gnu++23", "-Wall", "-Wfatal-errors", "-o", binary, source};
}

std::string fill_bounds(const Task& task, std::string& text, bool latex) {
  const std::vector<Bound>& bounds = task.bounds;
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('@', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const Bound* b = nullptr;
    for (const Bound& x : bounds)
      if (x.name == name) b = &x;
    if (!b) return name.empty() ? "@" : name;
    out += text.substr(at, open - at);
    out += latex ? latex_number(b->value) : std::to_string(b->value);
    at = close + 1;
  }
  text = out + text.substr(at);
  return "";
}

PackageReport make_package(const PackageOptions& o) {
  PackageReport rep;
  auto fail = [&](int status, const std::string& problem) {
    rep.status = status;
    rep.problem = problem;
    return rep;
  };
  const Task* task = find_task(o.task);
  if (!task) return fail(package_usage, "unknown task '" + o.task + "' (" + task_names() + ")");
  const bool modern = o.format == PackageFormat::v2025_09;
  for (const PackageSolution& s : o.solutions)
    if (!modern && filing_of(s.tag).yaml.size() + (s.tag == "fail") > 0)
      return fail(package_usage, "--solution " + s.path + ":" + s.tag + ": the legacy format has no folder for '" +
                                     s.tag + "' (ok, wa, tl, re); --format 2025-09 files it through submissions.yaml");
  for (const PackageSolution& s : o.solutions)
    if (!is_cpp(s.path))
      return fail(package_usage, "--solution " + s.path + ": only C++ sources (.cpp, .cc, .cxx) can be judged here");
  if (!o.checker.empty() && !is_cpp(o.checker))
    return fail(package_usage, "--checker " + o.checker + ": expected a C++ source (.cpp, .cc, .cxx)");

  std::string dir = o.dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string short_name = base_name(dir);
  if (short_name.empty() || short_name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
    return fail(package_usage, "the package folder '" + o.dir + "' must end in the problem's short name, of a-z and 0-9 only");
  bool exists = false, replace = false;
  if (const std::string bad = check_target(dir, exists, replace); !bad.empty()) return fail(package_failed, bad);

  // What the package is made of, all read before anything is run.
  const std::string text_dir = package_text_dir() + "/" + task->name + "/package";
  const std::string sources = o.sources.empty() ? package_dir(task->name) : o.sources;
  if (sources.empty()) return fail(package_failed, "no package files for " + task->name + " beside this tool (build the target package_files)");
  const std::string script = o.tests.empty() ? text_dir + "/tests.txt" : o.tests;
  std::string statement, why, validator = sources + "/validator.cpp";
  if (!read_file(text_dir + "/problem.en.tex", statement, &why))
    return fail(package_failed, "cannot read the statement " + text_dir + "/problem.en.tex: " + why);
  if (const std::string bad = fill_bounds(*task, statement, true); !bad.empty())
    return fail(package_failed, "the statement names '@" + bad + "@', which is not a bound of " + task->name);
  const std::string title = statement_title(statement);
  if (title.empty()) return fail(package_failed, "the statement " + text_dir + "/problem.en.tex has no \\problemname");
  std::vector<Built> accepted;
  {
    std::vector<std::string> names;
    DIR* d = opendir((sources + "/accepted").c_str());
    if (!d) return fail(package_failed, "no accepted programs in " + sources + "/accepted (build the target package)");
    while (dirent* e = readdir(d))
      if (is_cpp(e->d_name)) names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) accepted.push_back({n.substr(0, n.rfind('.')), sources + "/accepted/" + n, "", {}, 0, 0});
    if (accepted.empty()) return fail(package_failed, "no accepted programs in " + sources + "/accepted");
    if (access(validator.c_str(), R_OK) != 0)
      return fail(package_failed, "no validator at " + validator + " (build the target package_files)");
    for (const Built& a : accepted)
      if (program_index(*task, a.name) < 0) return fail(package_failed, a.source + " is not a program of " + task->name);
    // In the registry's order, the line-up's.
    std::sort(accepted.begin(), accepted.end(), [&](const Built& x, const Built& y) {
      return program_index(*task, x.name) < program_index(*task, y.name);
    });
  }

  std::vector<Test> tests;
  if (const std::string bad = read_tests(*task, script, tests); !bad.empty()) return fail(package_refused, bad);
  std::stable_partition(tests.begin(), tests.end(), [](const Test& t) { return t.group == "sample"; });
  long samples = 0;
  for (Test& t : tests) {
    samples += t.group == "sample";
  }
  if (samples == 0) return fail(package_refused, script + " has no sample (a line 'sample' before the sample tests)");
  rep.lines.push_back(model::fmt("%zu tests from %s (%ld sample, %zu secret), each inside the common ground",
                                 tests.size(), script.c_str(), samples, tests.size() - std::size_t(samples)));

  // Everything is built in a sibling of the package folder and renamed into place at the end.
  std::string work = parent_of(dir) + "/." + short_name + ".pp-package-XXXXXX";
  if (!mkdtemp(work.data())) return fail(package_failed, "cannot make a folder beside " + dir + ": " + errno_text());
  struct Cleanup {
    std::string path;
    ~Cleanup() {
      if (!path.empty()) remove_tree(path);
    }
  } cleanup{work};
  const std::string pkg = work + "/package", bin = work + "/bin";
  mkdir(bin.c_str(), 0755);

  // The validator must accept every test, as a judge builds it.
  if (const std::string bad = compile(o, validator, bin + "/validator"); !bad.empty()) return fail(package_failed, bad);
  for (const Test& t : tests) {
    const RunResult r = run({bin + "/validator"}, t.input, Limits{0, 60000, 0, 0, 0});
    if (r.status != 42)
      return fail(package_refused, t.where + ": the package's validator rejects the test (exit " + std::to_string(r.status) +
                                       (r.err.empty() ? "" : ": " + r.err.substr(0, r.err.find('\n'))) + ")");
  }
  // 2025-09 carries the validator's own table of inputs it must reject, and the checker tries them.
  std::vector<NamedInput> invalid;
  if (modern) {
    const std::string table = sources + "/invalid_inputs.txt";
    std::string text;
    if (!read_file(table, text, &why)) return fail(package_failed, "cannot read " + table + ": " + why);
    if (const std::string bad = parse_invalid_inputs(text, invalid); !bad.empty()) return fail(package_failed, table + ": " + bad);
    for (const NamedInput& r : invalid) {
      const RunResult v = run({bin + "/validator"}, r.input, Limits{0, 60000, 0, 0, 0});
      if (v.status != 43)
        return fail(package_refused, table + ": the validator does not reject " + r.name + " (" + ending_text(v) + ")");
    }
  }
  std::string checker_bin;
  if (!o.checker.empty()) {
    checker_bin = bin + "/checker";
    if (const std::string bad = compile(o, o.checker, checker_bin); !bad.empty()) return fail(package_failed, bad);
  }

  // The accepted programs answer every test, judged by the line-up as every tool judges them:
  // each must keep to the verdict, so they agree; their CPU times set the time limit.
  std::string only;
  for (Built& a : accepted) {
    a.binary = bin + "/" + a.name;
    if (const std::string bad = compile(o, a.source, a.binary); !bad.empty()) return fail(package_failed, bad);
    only += (only.empty() ? "" : ",") + a.name;
  }
  // The line-up looks for every program of the task in its folder, and runs only those named:
  // a program the package does not accept is never run, and its name points at an accepted one.
  for (const std::string& name : task->programs)
    if (access((bin + "/" + name).c_str(), F_OK) != 0 && symlink(accepted[0].binary.c_str(), (bin + "/" + name).c_str()) != 0)
      return fail(package_failed, "cannot make " + bin + "/" + name + ": " + errno_text());
  JudgeOptions programs_only;
  programs_only.timeout_ms = default_timeout_ms;
  LineUpRequest request;
  request.bin = bin;
  request.only = only;
  LineUp lineup;
  if (const std::string bad = make_lineup(*task, request, lineup); !bad.empty()) return fail(package_failed, bad);
  long peak_kb = 0;
  for (Test& t : tests) {
    const Judgement j = judge_input(lineup, t.input, t.verdict, programs_only);
    for (std::size_t e = 0; e < lineup.programs; ++e) {
      const Cell& c = j.cells[e];
      if (c.run.ending != Ending::exited)
        return fail(package_refused, t.where + ": the accepted program " + lineup.entries[e].name + " ends " + ending_text(c.run));
      Built& a = accepted[e];  // the line-up keeps the registry's order
      a.slowest = std::max(a.slowest, c.run.cpu_seconds);
      a.peak_kb = std::max(a.peak_kb, c.run.peak_kb);
      peak_kb = std::max(peak_kb, c.run.peak_kb);
    }
    if (!j.violations.empty())
      return fail(package_refused, t.where + ": the accepted programs disagree: " + j.violations[0].text);
    if (j.reference < 0) return fail(package_refused, t.where + ": no accepted program answers the test");
    t.answer = j.cells[std::size_t(j.reference)].run.out;
    if (t.answer.find_first_not_of(" \t\r\n") == std::string::npos)
      return fail(package_refused, t.where + ": the answer is empty (the format's checkers take it for a mistake): "
                                             "give the test something to answer");
    if (!checker_bin.empty()) {
      const std::string in = bin + "/test.in", ans = bin + "/test.ans", feedback = bin + "/feedback";
      remove_tree(feedback);
      mkdir(feedback.c_str(), 0755);
      unlink(in.c_str()), unlink(ans.c_str());
      if (!write_new(in, t.input, why) || !write_new(ans, t.answer, why)) return fail(package_failed, why);
      const RunResult r = run({checker_bin, in, ans, feedback + "/"}, t.answer, Limits{0, 60000, 0, 0, 0});
      if (r.status != 42)
        return fail(package_refused, t.where + ": the checker does not accept the accepted programs' answer (" +
                                         ending_text(r) + ")");
    }
  }
  Built* slowest = nullptr;
  {
    std::string s;
    for (Built& a : accepted) {
      s += (s.empty() ? "" : ", ") + a.name + " " + seconds_text(a.slowest);
      if (!slowest || a.slowest > slowest->slowest) slowest = &a;
    }
    rep.lines.push_back("accepted programs, slowest CPU time over the tests: " + s);
  }
  // The setter's solutions, built once; those tagged ok count towards the time limit, as the
  // format's checkers count them.
  std::vector<Built> own(o.solutions.size());
  for (std::size_t s = 0; s < o.solutions.size(); ++s) {
    own[s] = {base_name(o.solutions[s].path), o.solutions[s].path, bin + "/solution" + std::to_string(s), {}, 0, 0};
    if (const std::string bad = compile(o, own[s].source, own[s].binary); !bad.empty()) return fail(package_failed, bad);
    if (o.solutions[s].tag != "ok") continue;
    for (const Test& t : tests)
      own[s].slowest = std::max(own[s].slowest, run({own[s].binary}, t.input, Limits{0, 60000, 0, 0, 0}).cpu_seconds);
    if (own[s].slowest > slowest->slowest) slowest = &own[s];
  }
  const double multiplier = modern ? ac_to_time_limit : legacy_multiplier;
  rep.time_limit = std::max(1.0, std::ceil(slowest->slowest * multiplier));
  const long peak_mib = (peak_kb + 1023) / 1024;
  rep.memory_mb = ((peak_mib + stack_mib + 64 + 255) / 256) * 256;
  rep.lines.push_back(model::fmt("time limit %.0f s (%s: the slowest accepted, %s, %.3f s × %.0f, rounded up%s), memory limit %ld MiB",
                                 rep.time_limit, format_name(o.format).c_str(), slowest->name.c_str(), slowest->slowest, multiplier,
                                 modern ? "; written in problem.yaml" : "; the judge works it out again", rep.memory_mb));

  // The setter's solutions, judged as the judge will: the samples first, then the secret tests,
  // each solution up to its first test that is not accepted, under the package's limits.
  JudgeOptions limits;
  limits.time_limit_ms = long(rep.time_limit * 1000);
  limits.memory_limit_mb = rep.memory_mb;
  std::vector<std::vector<Outcome>> outcomes(o.solutions.size());
  std::vector<std::string> seen(o.solutions.size());
  std::vector<bool> done(o.solutions.size(), false);
  for (std::size_t k = 0; k < tests.size(); ++k) {
    LineUpRequest with = request;
    std::vector<std::size_t> which;
    for (std::size_t s = 0; s < o.solutions.size(); ++s)
      if (!done[s]) with.solutions.push_back(own[s].binary + ":" + o.solutions[s].tag), which.push_back(s);
    if (which.empty()) break;
    LineUp full;
    if (const std::string bad = make_lineup(*task, with, full); !bad.empty()) return fail(package_failed, bad);
    const Judgement j = judge_input(full, tests[k].input, tests[k].verdict, limits);
    for (std::size_t i = 0; i < which.size(); ++i) {
      const std::size_t s = which[i];
      const Cell& c = j.cells[full.programs + i];
      outcomes[s].push_back(c.outcome);
      // A judge stops at the first test that is not accepted: its verdict is the run's.
      if (c.outcome != Outcome::ok) done[s] = true, seen[s] = c.text + " on " + tests[k].where;
    }
  }
  for (std::size_t s = 0; s < o.solutions.size(); ++s) {
    const PackageSolution& sol = o.solutions[s];
    Tag tag = Tag::ok;
    parse_tag(sol.tag, tag);
    if (!tag_met(tag, outcomes[s])) {
      std::string got = seen[s];
      if (got.empty()) got = tag == Tag::fail ? "accepted on every test" : "accepted on every test, never what its tag waits for";
      return fail(package_refused, "--solution " + sol.path + ":" + sol.tag + " does not meet its tag: " + got);
    }
    rep.lines.push_back(sol.path + " (" + sol.tag + "): " + (seen[s].empty() ? "accepted on every test" : seen[s]) + ", as tagged");
  }

  // The package itself.
  std::vector<std::string> written;
  auto put = [&](const std::string& rel, const std::string& text) {
    std::string path = pkg;
    std::size_t from = 0;
    while (true) {
      const std::size_t slash = rel.find('/', from);
      if (slash == std::string::npos) break;
      path = pkg + "/" + rel.substr(0, slash);
      if (mkdir(path.c_str(), 0755) == 0) written.push_back(rel.substr(0, slash + 1));
      from = slash + 1;
    }
    written.push_back(rel);
    return write_new(pkg + "/" + rel, text, why);
  };
  if (mkdir(pkg.c_str(), 0755) != 0) return fail(package_failed, "cannot make " + pkg + ": " + errno_text());
  bool ok = put("problem.yaml", problem_yaml(o, short_name, title, task_uuid(task->name), rep.memory_mb, peak_mib,
                                             rep.time_limit, !o.checker.empty(), slowest->name, slowest->slowest));
  ok = ok && put((modern ? "statement/" : "problem_statement/") + std::string("problem.en.tex"), statement);
  std::string text;
  ok = ok && read_file(validator, text, &why);
  ok = ok && put(std::string("input_validators/") + std::string("validator.cpp"), text);
  if (!o.checker.empty()) {
    ok = ok && read_file(o.checker, text, &why);
    ok = ok && put((modern ? "output_validator/" : "output_validators/checker/") + base_name(o.checker), text);
  }
  long counts[2] = {0, 0};
  for (const Test& t : tests) {
    const bool sample = t.group == "sample";
    const std::string name = model::fmt("%02ld", ++counts[sample ? 0 : 1]);
    const std::string stem = "data/" + t.group + "/" + name;
    ok = ok && put(stem + ".in", t.input) && put(stem + ".ans", t.answer) && put(stem + ".desc", t.line + "\n");
  }
  for (const NamedInput& r : invalid) ok = ok && put("data/invalid_input/" + r.name + ".in", r.input);
  for (const Built& a : accepted) {
    ok = ok && read_file(a.source, text, &why);
    ok = ok && put("submissions/accepted/" + base_name(a.source), text);
  }
  std::string yaml;
  for (const PackageSolution& s : o.solutions) {
    const Filing f = filing_of(s.tag);
    const std::string rel = f.folder + "/" + base_name(s.path);
    if (std::find(written.begin(), written.end(), "submissions/" + rel) != written.end())
      return fail(package_usage, "--solution " + s.path + ": a second source named " + rel);
    ok = ok && read_file(s.path, text, &why);
    ok = ok && put("submissions/" + rel, text);
    if (!f.yaml.empty() && yaml.find(f.folder + ":\n") == std::string::npos) yaml += f.folder + ":\n" + f.yaml;
  }
  if (modern && !yaml.empty()) ok = ok && put("submissions/submissions.yaml", yaml);
  if (!ok) return fail(package_failed, why);
  std::string manifest;
  for (const std::string& w : written) manifest += w + "\n";
  if (!write_new(pkg + "/" + manifest_name, manifest, why)) return fail(package_failed, why);

  // Into place: an empty folder or an earlier package of this tool makes way only now.
  std::string old;
  if (replace) {
    old = work + "/old";
    if (rename(dir.c_str(), old.c_str()) != 0) return fail(package_failed, "cannot move the earlier " + dir + " aside: " + errno_text());
  } else if (exists && rmdir(dir.c_str()) != 0) {
    return fail(package_failed, "cannot replace the empty folder " + dir + ": " + errno_text());
  }
  if (rename(pkg.c_str(), dir.c_str()) != 0) {
    const std::string problem = "cannot move the package into " + dir + ": " + errno_text();
    if (replace) rename(old.c_str(), dir.c_str());
    else if (exists) mkdir(dir.c_str(), 0755);
    return fail(package_failed, problem);
  }
  rep.lines.push_back("wrote " + dir + " (" + format_name(o.format) + ", " + std::to_string(written.size()) + " files" +
                      (replace ? ", replacing the package this tool wrote there before" : "") + ")");
  return rep;
}

}  // namespace tk
