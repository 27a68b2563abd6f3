// pp-package's workflow: a task exported as a problem package, in named
// steps. It reads what the package is made of (the statement, the test
// script, the build's validator, generator and accepted programs, the
// setter's solutions), opens the package folder through folder::FolderWriter,
// compiles everything as a judge does, checks every test with the validator,
// lets the accepted programs answer every test through the line-up as every
// tool judges them, derives the limits, judges the setter's solutions under
// them, and writes the package, renamed into place only when whole. The
// report is data; render() words it.
#include "tools/lib/package.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tools/lib/folder.hpp"
#include "tools/lib/language.hpp"
#include "tools/lib/lineup.hpp"
#include "tools/lib/run.hpp"
#include "tools/lib/script.hpp"
#include "tools/lib/toolkit.hpp"
#include "tools/model/reader.hpp"

#ifndef PACKAGE_TEXT_DIR
#define PACKAGE_TEXT_DIR "."
#endif

namespace tk {

using folder::base_name;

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

// Every package folder holds this file, listing what it wrote; only such a
// folder is ever replaced.
constexpr const char* manifest_name = "pp-package.txt";
// The work folder beside the package: ".<name>.pp-package-XXXXXX".
constexpr const char* work_tag = "pp-package";

// The judges' rules for a time limit: the slowest accepted run times a
// multiplier, rounded up to whole seconds; a too-slow run must go over the
// limit times a margin.
constexpr double legacy_multiplier = 5.0;  // problemtools' default time_multiplier
constexpr double legacy_margin = 2.0;      // problemtools' default time_safety_margin
constexpr double ac_to_time_limit = 2.0;   // the 2025-09 default
constexpr double time_limit_to_tle = 1.5;  // the 2025-09 default
// The memory limit covers the peak, the stack every program body runs on,
// and room for the code and the buffers, in steps of 256 MiB.
constexpr long stack_mib = 256;
constexpr long room_mib = 64;
constexpr long memory_step_mib = 256;
// The wall bound of a run of the tool's own (the validator, a compiler, a timing).
constexpr long tool_run_ms = 60000;
constexpr long compile_ms = 300000;

std::string errno_text() { return std::strerror(errno); }

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

// The folder a tag files a solution in, and for 2025-09 the
// submissions.yaml entry of a folder the format does not know.
struct Filing {
  const char* folder;
  const char* yaml;
  bool legacy;  // the legacy format has the folder
};

Filing filing_of(Tag t) {
  switch (t) {
    case Tag::ok: return {"accepted", "", true};
    case Tag::wa: return {"wrong_answer", "", true};
    case Tag::tl: return {"time_limit_exceeded", "", true};
    case Tag::re: return {"run_time_error", "", true};
    // A run over the memory limit is a run-time error to a judge.
    case Tag::ml: return {"memory_limit_exceeded", "  permitted: [AC, RTE]\n  required: [RTE]\n", false};
    case Tag::tl_or_ok: return {"time_limit_or_accepted", "  permitted: [AC, TLE]\n", false};
    case Tag::fail: return {"rejected", "", false};  // the format's own folder: any verdict but accepted on some test
  }
  return {"rejected", "", false};
}

struct Test {
  script::Group group = script::Group::secret;
  std::string where;    // SCRIPT:LINE
  std::string desc;     // a command, relative to the package, that prints the test
  // Its generators.yaml entry: "generate" and the command, or "copy" and a
  // file of generators/ without its ".in" (a test kept as data).
  std::string yaml_key, yaml_value;
  std::string program, program_path;  // a run line's program: its name in generators/, and where it is
  std::string input, answer;
  Verdict verdict;
  std::string reference;  // the accepted program whose answer it is
};

// A program of the package: an accepted one or one of the setter's solutions.
struct Program {
  std::string name;     // an accepted program's name; a solution's file name
  std::string source;   // as the user named it
  std::string binary;   // what runs (a compiled binary, or a wrapper that runs the source)
  const LanguageInfo* language = nullptr;
  double slowest = 0;   // CPU seconds over the tests
  long peak_kb = 0;
};

// One run of the workflow: what the steps read and make.
struct Build {
  const PackageOptions& o;
  const Task& task;
  PackageReport& rep;
  bool modern = false;
  std::string dir, short_name, text_dir, sources, script, statement, title, validator, generator;
  std::vector<Program> accepted, own;
  // The setter's solutions, then the task's programs it files as too slow
  // (tagged tl), each judged as a solution; `own` is what runs for each.
  std::vector<PackageSolution> solutions;
  std::size_t setters = 0;  // the first ones are the setter's
  std::vector<Test> tests;
  std::vector<NamedInput> invalid;
  folder::FolderWriter out;
  std::string bin, checker_bin;
  LineUp lineup;  // the accepted programs
  long peak_kb = 0;

  Build(const PackageOptions& opts, const Task& t, PackageReport& r) : o(opts), task(t), rep(r) {}
  bool fail(int status, const std::string& problem) {
    rep.status = status;
    rep.problem = problem;
    // The user's names, never the work folder's.
    for (const Program& p : own) replace_all(rep.problem, p.binary, p.source);
    return false;
  }
};

// A run of the tool's own, with a wall bound only.
RunResult run_tool(const std::vector<std::string>& argv, const std::string& input, long wall_ms = tool_run_ms) {
  Limits l;
  l.wall_ms = wall_ms;
  return run(argv, input, l);
}

std::string compile(const Build& b, const std::string& source, const std::string& binary) {
  const RunResult r = run_tool(judge_compile_command(on_path(b.o.compiler), source, binary), "", compile_ms);
  if (r.ending == Ending::exited) return "";
  std::string first = r.err.substr(0, r.err.find('\n'));
  if (first.empty()) first = r.ending == Ending::timeout ? "the compiler timed out" : "the compiler " + ending_text(r);
  return "cannot compile " + source + ": " + first;
}

// A source of the setter's made runnable as `binary`: compiled alone, as a
// judge compiles it (a copy in a folder of its own, so that no file beside
// the source is found), or a script that runs it under its language's
// interpreter.
std::string make_runnable(const Build& b, const Program& p) {
  if (p.language->compiled) {
    const std::string alone = p.binary + ".source", copy = alone + "/" + p.name;
    std::string text, why, written;
    if (!read_file(p.source, text, &why)) return "cannot read " + p.source + ": " + why;
    if (mkdir(alone.c_str(), 0755) != 0) return "cannot compile " + p.source + ": " + errno_text();
    if (std::string bad = folder::write_new_file(copy, text, written); !bad.empty()) return bad;
    std::string bad = compile(b, copy, p.binary);
    replace_all(bad, copy, p.source);
    return bad;
  }
  char* full = realpath(p.source.c_str(), nullptr);
  if (!full) return "cannot read " + p.source + ": " + errno_text();
  std::string script = "#!/bin/sh\nexec";
  for (const std::string& w : run_command(*p.language, full)) script += " " + shell_quote(w);
  std::free(full);
  script += "\n";
  bool replaced = false;
  if (std::string bad = folder::write_file_replacing(p.binary, script, replaced); !bad.empty()) return bad;
  if (chmod(p.binary.c_str(), 0755) != 0) return "cannot make " + p.source + " runnable: " + errno_text();
  return "";
}

// The statement's title: its \problemname.
std::string statement_title(const std::string& tex) {
  const std::string key = "\\problemname{";
  const std::size_t at = tex.find(key);
  if (at == std::string::npos) return "";
  const std::size_t end = tex.find('}', at + key.size());
  return end == std::string::npos ? "" : tex.substr(at + key.size(), end - at - key.size());
}

// The statement without its worked explanation of a sample: the section
// whose title starts "Explanation", up to the next section or the end.
bool drop_explanation(std::string& tex) {
  const std::size_t at = tex.find("\\section*{Explanation");
  if (at == std::string::npos) return false;
  std::size_t end = tex.find("\\section", at + 1);
  if (end == std::string::npos) end = tex.find("\\end{document}", at);
  if (end == std::string::npos) end = tex.size();
  tex.erase(at, end - at);
  return true;
}

// A uuid that stays the same for a task: its name's hash, in the version 8
// (custom) layout.
std::string task_uuid(const std::string& task) {
  std::uint64_t h1 = 1469598103934665603ULL, h2 = 0x9e3779b97f4a7c15ULL;
  for (unsigned char c : "peelpack package " + task) {
    h1 = (h1 ^ c) * 1099511628211ULL;
    h2 = (h2 ^ c) * 0x100000001b3ULL + (h2 >> 29);
  }
  unsigned char bytes[16];
  for (int i = 0; i < 8; ++i) bytes[i] = (unsigned char)(h1 >> (8 * i)), bytes[8 + i] = (unsigned char)(h2 >> (8 * i));
  bytes[6] = (unsigned char)((bytes[6] & 0x0f) | 0x80);
  bytes[8] = (unsigned char)((bytes[8] & 0x3f) | 0x80);
  std::string s;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += model::fmt("%02x", bytes[i]);
  }
  return s;
}

// ---- Step 1: the request itself, before anything is read

bool check_request(Build& b) {
  for (const PackageSolution& s : b.o.solutions) {
    const Filing f = filing_of(s.tag);
    if (!b.modern && !f.legacy)
      return b.fail(package_usage, "--solution " + s.path + ":" + tag_text(s.tag) + ": the legacy format has no folder for '" +
                                       tag_text(s.tag) + "' (ok, wa, tl, re); --format 2025-09 files it through submissions.yaml");
    if (!language_of(s.path))
      return b.fail(package_usage, "--solution " + s.path + ": not a source the judges take (" + language_names() + ")");
  }
  const LanguageInfo* checker = b.o.checker.empty() ? nullptr : language_of(b.o.checker);
  if (!b.o.checker.empty() && (!checker || checker->language != Language::cpp))
    return b.fail(package_usage, "--checker " + b.o.checker + ": expected a C++ source (.cpp, .cc, .cxx)");
  b.dir = b.o.dir;
  while (b.dir.size() > 1 && b.dir.back() == '/') b.dir.pop_back();
  b.short_name = base_name(b.dir);
  if (b.short_name.empty() || b.short_name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
    return b.fail(package_usage, "the package folder '" + b.o.dir + "' must end in the problem's short name, of a-z and 0-9 only");
  return true;
}

// ---- Step 2: what the package is made of, all read before anything is run

bool read_statement(Build& b) {
  const std::string path = b.o.statement.empty() ? b.text_dir + "/problem.en.tex" : b.o.statement;
  std::string why;
  if (!read_file(path, b.statement, &why)) return b.fail(package_failed, "cannot read the statement " + path + ": " + why);
  if (const std::string bad = script::fill_bounds(b.task, b.statement, true); !bad.empty())
    return b.fail(package_failed, "the statement " + path + " names '@" + bad + "@', which is not a bound of " + b.task.name);
  b.title = statement_title(b.statement);
  if (b.title.empty()) return b.fail(package_failed, "the statement " + path + " has no \\problemname");
  return true;
}

bool read_accepted(Build& b) {
  std::vector<std::string> names;
  DIR* d = opendir((b.sources + "/accepted").c_str());
  if (!d) return b.fail(package_failed, "no accepted programs in " + b.sources + "/accepted (build the target package_files)");
  while (dirent* e = readdir(d)) {
    const LanguageInfo* l = language_of(e->d_name);
    if (l && l->language == Language::cpp) names.push_back(e->d_name);
  }
  closedir(d);
  if (names.empty()) return b.fail(package_failed, "no accepted programs in " + b.sources + "/accepted");
  for (const std::string& n : names) {
    Program p;
    p.name = n.substr(0, n.rfind('.'));
    p.source = b.sources + "/accepted/" + n;
    p.language = language_of(n);
    if (program_index(b.task, p.name) < 0) return b.fail(package_failed, p.source + " is not a program of " + b.task.name);
    const bool slow = std::find(b.task.too_slow.begin(), b.task.too_slow.end(), p.name) != b.task.too_slow.end();
    if (slow) b.solutions.push_back({p.source, Tag::tl});
    else b.accepted.push_back(p);
  }
  if (b.accepted.empty()) return b.fail(package_failed, "no accepted programs in " + b.sources + "/accepted, only too slow ones");
  // In the registry's order, the line-up's.
  std::sort(b.accepted.begin(), b.accepted.end(), [&](const Program& x, const Program& y) {
    return program_index(b.task, x.name) < program_index(b.task, y.name);
  });
  std::sort(b.solutions.begin() + std::ptrdiff_t(b.setters), b.solutions.end(), [&](const PackageSolution& x, const PackageSolution& y) {
    return program_index(b.task, base_name(x.path).substr(0, base_name(x.path).rfind('.'))) <
           program_index(b.task, base_name(y.path).substr(0, base_name(y.path).rfind('.')));
  });
  b.validator = b.sources + "/validator.cpp";
  if (access(b.validator.c_str(), R_OK) != 0)
    return b.fail(package_failed, "no validator at " + b.validator + " (build the target package_files)");
  b.generator = b.sources + "/generator.cpp";
  return true;
}

// One test of the script made, checked to be inside the common ground, and
// said as the package will remake it.
bool make_test(Build& b, const script::Script& sc, const script::Entry& e, Test& t) {
  t.group = e.group;
  t.where = sc.name + ":" + std::to_string(e.line);
  try {
    if (const std::string bad = script::make_input(sc, e, t.input); !bad.empty()) return b.fail(package_refused, bad);
    t.verdict = classify(b.task, t.input);
  } catch (const std::bad_alloc&) {
    return b.fail(package_failed, t.where + ": out of memory making the test");
  }
  if (t.verdict.status != inside || !solutions_may_run(t.verdict))
    return b.fail(package_refused, t.where + ": a package holds only tests inside the common ground: " + t.verdict.first);
  const std::string gen = tool_name("gen");
  if (e.kind == script::Kind::gen) {
    if (access(b.generator.c_str(), R_OK) != 0)
      return b.fail(package_failed, "no generator at " + b.generator + " (build the target package_files)");
    t.desc = "generators/" + gen + " " + gen_args(e.gen);
    t.yaml_key = "generate", t.yaml_value = gen + ".cpp " + gen_args(e.gen);
    return true;
  }
  // A run line's program given by its path is copied in; one found on PATH,
  // and a hand-made test, are kept as data.
  std::istringstream line(e.text);
  std::string head, program;
  line >> head >> program;
  if (e.kind == script::Kind::run && program.find('/') != std::string::npos) {
    t.program = base_name(e.path), t.program_path = e.path;
    if (t.program == gen + ".cpp" || t.program == "generators.yaml" || t.program == "remake.sh" || t.program == "data")
      return b.fail(package_usage, t.where + ": the package's generators/ has a file of its own named " + t.program);
    for (const Test& other : b.tests)
      if (other.program == t.program && other.program_path != t.program_path)
        return b.fail(package_usage, t.where + ": a second generator named " + t.program + " (" + other.where +
                                         " runs " + other.program_path + "): the package's generators/ holds one");
    std::string args;
    for (const std::string& a : e.args) args += " " + a;
    t.desc = "generators/" + t.program + args;
    t.yaml_key = "generate", t.yaml_value = t.program + args;
    return true;
  }
  return true;  // named by write_generators, which numbers the data files
}

bool read_tests(Build& b) {
  script::Script sc;
  if (const std::string bad = script::read(b.task, b.script, sc); !bad.empty()) return b.fail(package_refused, bad);
  for (const script::Entry& e : sc.entries) {
    Test t;
    if (!make_test(b, sc, e, t)) return false;
    b.tests.push_back(std::move(t));
  }
  std::stable_partition(b.tests.begin(), b.tests.end(), [](const Test& t) { return t.group == script::Group::sample; });
  for (const Test& t : b.tests) (t.group == script::Group::sample ? b.rep.samples : b.rep.secret) += 1;
  b.rep.script = b.script;
  if (b.rep.samples == 0)
    return b.fail(package_refused, b.script + " has no sample (a line 'sample' before the sample tests)");
  return true;
}

// The task's statement explains the first sample of the task's own script:
// with another first sample, the explanation goes.
bool fit_explanation(Build& b) {
  if (!b.o.statement.empty() || b.o.tests.empty()) return true;
  script::Script own;
  std::string first;
  bool same = false;
  if (script::read(b.task, b.text_dir + "/tests.txt", own).empty())
    for (const script::Entry& e : own.entries)
      if (e.group == script::Group::sample) {
        same = script::make_input(own, e, first).empty() && first == b.tests[0].input;
        break;
      }
  if (!same) b.rep.explanation_dropped = drop_explanation(b.statement);
  return true;
}

// ---- Step 3: the folder, and everything built as a judge builds it

bool open_folder(Build& b) {
  if (const std::string bad = b.out.begin(b.dir, work_tag, manifest_name); !bad.empty()) {
    b.rep.leftovers = b.out.leftovers();
    return b.fail(package_failed, bad);
  }
  b.rep.leftovers = b.out.leftovers();
  b.bin = b.out.scratch();
  return true;
}

bool check_validator(Build& b) {
  const std::string v = b.bin + "/validator";
  if (const std::string bad = compile(b, b.validator, v); !bad.empty()) return b.fail(package_failed, bad);
  for (const Test& t : b.tests) {
    const RunResult r = run_tool({v}, t.input);
    if (r.ending != Ending::exit_status || r.status != 42)
      return b.fail(package_refused, t.where + ": the package's validator rejects the test (" + ending_text(r) +
                                         (r.err.empty() ? "" : ": " + r.err.substr(0, r.err.find('\n'))) + ")");
  }
  // 2025-09 carries the validator's own table of inputs it must reject, and the checker tries them.
  if (!b.modern) return true;
  const std::string table = b.sources + "/invalid_inputs.txt";
  std::string text, why;
  if (!read_file(table, text, &why)) return b.fail(package_failed, "cannot read " + table + ": " + why);
  if (const std::string bad = parse_invalid_inputs(text, b.invalid); !bad.empty()) return b.fail(package_failed, table + ": " + bad);
  for (const NamedInput& r : b.invalid) {
    const RunResult x = run_tool({v}, r.input);
    if (x.ending != Ending::exit_status || x.status != 43)
      return b.fail(package_refused, table + ": the validator does not reject " + r.name + " (" + ending_text(x) + ")");
  }
  return true;
}

bool build_programs(Build& b) {
  if (!b.o.checker.empty()) {
    b.checker_bin = b.bin + "/checker";
    if (const std::string bad = compile(b, b.o.checker, b.checker_bin); !bad.empty()) return b.fail(package_failed, bad);
  }
  std::string only;
  for (Program& a : b.accepted) {
    a.binary = b.bin + "/" + a.name;
    if (const std::string bad = compile(b, a.source, a.binary); !bad.empty()) return b.fail(package_failed, bad);
    only += (only.empty() ? "" : ",") + a.name;
  }
  // The line-up looks for every program of the task in its folder, and runs only those named:
  // a program the package does not accept is never run, and its name points at an accepted one.
  for (const std::string& name : b.task.programs)
    if (access((b.bin + "/" + name).c_str(), F_OK) != 0 && symlink(b.accepted[0].name.c_str(), (b.bin + "/" + name).c_str()) != 0)
      return b.fail(package_failed, "cannot make a stand-in for " + name + ": " + errno_text());
  LineUpRequest request;
  request.bin = b.bin;
  request.only = only;
  if (const std::string bad = make_lineup(b.task, request, b.lineup); !bad.empty()) return b.fail(package_failed, bad);
  for (std::size_t s = 0; s < b.solutions.size(); ++s) {
    Program p;
    p.source = b.solutions[s].path;
    p.name = base_name(p.source);
    p.language = language_of(p.source);
    p.binary = b.bin + "/solution" + std::to_string(s + 1);
    b.own.push_back(p);
    if (const std::string bad = make_runnable(b, b.own.back()); !bad.empty()) return b.fail(package_failed, bad);
  }
  return true;
}

// ---- Step 4: the accepted programs answer every test

// The line-up of the accepted programs with `extra` as solutions.
LineUp with_solutions(const Build& b, const std::vector<Entry>& extra) {
  LineUp l = b.lineup;
  l.entries.insert(l.entries.end(), extra.begin(), extra.end());
  return l;
}

Entry solution_entry(const Program& p, Tag tag) {
  Entry e;
  e.kind = Entry::solution;
  e.name = p.name;
  e.path = p.binary;
  e.tag = tag;
  return e;
}

// Judged by the line-up as every tool judges them: each must keep to the
// verdict, so they agree; the reference's output is the answer. With a
// checker, the first accepted program is judged by it too: the checker must
// accept the accepted programs' answers.
bool answer_tests(Build& b) {
  JudgeOptions jo;
  jo.timeout_ms = default_timeout_ms;
  if (!b.checker_bin.empty()) jo.compare = Compare::checker, jo.checker = b.checker_bin;
  const LineUp l = b.checker_bin.empty() ? b.lineup : with_solutions(b, {solution_entry(b.accepted[0], Tag::ok)});
  for (Test& t : b.tests) {
    const Judgement j = judge_input(l, t.input, t.verdict, jo);
    for (std::size_t e = 0; e < l.programs; ++e) {
      const Cell& c = j.cells[e];
      if (c.run.ending != Ending::exited)
        return b.fail(package_refused, t.where + ": the accepted program " + l.entries[e].name + " ends " + ending_text(c.run));
      Program& a = b.accepted[e];  // the line-up keeps the registry's order
      a.slowest = std::max(a.slowest, c.run.cpu_seconds);
      a.peak_kb = std::max(a.peak_kb, c.run.peak_kb);
      b.peak_kb = std::max(b.peak_kb, c.run.peak_kb);
    }
    if (!j.violations.empty()) return b.fail(package_refused, t.where + ": the accepted programs disagree: " + j.violations[0].text);
    if (j.reference < 0) return b.fail(package_refused, t.where + ": no accepted program answers the test");
    t.answer = j.cells[std::size_t(j.reference)].run.out;
    t.reference = b.accepted[std::size_t(j.reference)].name;
    if (t.answer.find_first_not_of(" \t\r\n") == std::string::npos)
      return b.fail(package_refused, t.where + ": the answer is empty (the format's checkers take it for a mistake): "
                                               "give the test something to answer");
    if (l.entries.size() > l.programs && j.cells.back().outcome != Outcome::ok)
      return b.fail(package_refused, t.where + ": the checker does not accept the accepted programs' answer (" +
                                         j.cells.back().text + ")");
  }
  for (const Program& a : b.accepted) b.rep.accepted.push_back({a.name, a.slowest});
  return true;
}

// ---- Step 5: the limits

// The setter's solutions tagged ok count towards the time limit, as the
// format's checkers count them.
void time_own_accepted(Build& b) {
  for (std::size_t s = 0; s < b.own.size(); ++s) {
    if (b.solutions[s].tag != Tag::ok) continue;
    for (const Test& t : b.tests) b.own[s].slowest = std::max(b.own[s].slowest, run_tool({b.own[s].binary}, t.input).cpu_seconds);
  }
}

void derive_limits(Build& b) {
  time_own_accepted(b);
  PackageReport& r = b.rep;
  for (const Program& a : b.accepted)
    if (r.slowest_name.empty() || a.slowest > r.slowest) r.slowest_name = a.name, r.slowest = a.slowest;
  for (std::size_t s = 0; s < b.own.size(); ++s)
    if (b.solutions[s].tag == Tag::ok && b.own[s].slowest > r.slowest) r.slowest_name = b.own[s].source, r.slowest = b.own[s].slowest;
  const double rule = b.modern ? ac_to_time_limit : legacy_multiplier;
  r.time_limit = std::max(1.0, std::ceil(r.slowest * rule));
  r.rule = r.multiplier = rule;
  r.margin = b.modern ? time_limit_to_tle : legacy_margin;
  if (!b.modern) {
    // problemtools times the accepted runs again and sets max(1, ceil(slowest
    // x multiplier)) itself: the multiplier written puts this run's time in
    // the middle of its rounding step, so that the judge's own timing, a
    // little off ours, sets the same limit. Under a second the default stays
    // while it leaves more room.
    const double s = std::max(r.slowest, 1e-6);
    const double centred = r.time_limit == 1 ? std::min(legacy_multiplier, 0.5 / s) : (r.time_limit - 0.5) / s;
    r.multiplier = std::floor(centred * 100) / 100;
  }
  r.peak_mib = (b.peak_kb + 1023) / 1024;
  r.memory_mb = (r.peak_mib + stack_mib + room_mib + memory_step_mib - 1) / memory_step_mib * memory_step_mib;
}

// ---- Step 6: the setter's solutions, judged as the judge will

// The samples first, then the secret tests, each solution up to its first
// test that is not accepted, under the package's limits. They run with the
// limit times the margin, so that a too-slow run shows whether it goes over
// the margin too; the verdict at the limit is the run's CPU and wall time
// against it.
bool judge_solutions(Build& b) {
  PackageReport& r = b.rep;
  JudgeOptions at_margin;
  at_margin.time_limit_ms = long(std::lround(r.time_limit * r.margin * 1000));
  at_margin.memory_limit_mb = r.memory_mb;
  if (!b.checker_bin.empty()) at_margin.compare = Compare::checker, at_margin.checker = b.checker_bin;
  const double wall_at_limit = (wall_factor * r.time_limit * 1000 + 1000) / 1000;
  const std::size_t n = b.own.size();
  std::vector<std::vector<Outcome>> outcomes(n);
  std::vector<bool> done(n, false), over_margin(n, false);
  r.solutions.assign(n, {});
  for (std::size_t s = 0; s < n; ++s) r.solutions[s].solution = b.solutions[s];
  for (const Test& t : b.tests) {
    std::vector<Entry> extra;
    std::vector<std::size_t> which;
    for (std::size_t s = 0; s < n; ++s)
      if (!done[s]) extra.push_back(solution_entry(b.own[s], b.solutions[s].tag)), which.push_back(s);
    if (which.empty()) break;
    const LineUp l = with_solutions(b, extra);
    const Judgement j = judge_input(l, t.input, t.verdict, at_margin);
    for (std::size_t i = 0; i < which.size(); ++i) {
      const std::size_t s = which[i];
      const Cell& c = j.cells[l.programs + i];
      SolutionResult& sr = r.solutions[s];
      sr.slowest = std::max(sr.slowest, c.run.cpu_seconds);
      const bool too_slow = c.run.cpu_seconds > r.time_limit || c.run.seconds > wall_at_limit;
      const Outcome at_limit = c.outcome != Outcome::not_judged && c.outcome != Outcome::cannot_execute && too_slow
                                   ? Outcome::time : c.outcome;
      if (c.outcome == Outcome::time) over_margin[s] = true;
      outcomes[s].push_back(at_limit);
      // A judge stops at the first test that is not accepted: its verdict is the run's.
      if (at_limit == Outcome::ok) continue;
      done[s] = true;
      sr.first = at_limit;
      sr.where = t.where;
      sr.seen = at_limit == c.outcome ? c.text : model::fmt("time limit (CPU %.2f s)", c.run.cpu_seconds);
      replace_all(sr.seen, b.own[s].binary, b.own[s].source);
    }
  }
  for (std::size_t s = 0; s < n; ++s) r.solutions[s].met = tag_met(b.solutions[s].tag, outcomes[s]);
  for (std::size_t s = 0; s < n; ++s) {
    const PackageSolution& sol = b.solutions[s];
    SolutionResult& sr = r.solutions[s];
    sr.task_program = s >= b.setters;
    // A program of the task that these tests never show too slow is left
    // out: its place is time_limit_exceeded only where the tests reach the
    // sizes it cannot answer in time.
    if (sr.task_program && sr.seen.empty()) {
      sr.left_out = true;
      continue;
    }
    if (!tag_met(sol.tag, outcomes[s]) && sr.task_program)
      return b.fail(package_refused, "the task's program " + base_name(sol.path) + ", filed as too slow, gets " + sr.seen +
                                         " on " + sr.where);
    if (!tag_met(sol.tag, outcomes[s])) {
      const std::string got = !sr.seen.empty() ? sr.seen + " on " + sr.where
                              : sol.tag == Tag::fail ? "accepted on every test"
                                                     : "accepted on every test, never what its tag waits for";
      return b.fail(package_refused, "--solution " + sol.path + ":" + tag_text(sol.tag) + " does not meet its tag: " + got);
    }
    // The format's two rules: an accepted run within the limit over its
    // multiplier; a too-slow one over the limit times the margin.
    if (sol.tag == Tag::ok && sr.slowest * r.multiplier > r.time_limit)
      r.rule_breaks.push_back({sol.path, sr.slowest, true});
    if (sol.tag == Tag::tl && !over_margin[s]) r.rule_breaks.push_back({sol.path, sr.slowest, false});
  }
  return true;
}

// ---- Step 7: the package's files

std::string problem_yaml(const Build& b) {
  const PackageReport& r = b.rep;
  std::string y;
  if (b.modern) y += "problem_format_version: 2025-09\ntype: pass-fail\n";
  y += "name: " + b.title + "\n";
  y += "uuid: " + task_uuid(b.task.name) + "\n";
  y += b.modern ? "credits:\n  authors: the peelpack authors\n" : "author: the peelpack authors\n";
  y += "source: peelpack (the " + b.short_name + " task)\n";
  // The project is under the MIT licence (LICENSE), which the format's list of
  // licences does not name: "permission" is the one that says its owner allows the use.
  y += "# The project's licence is MIT (its LICENSE file); the format names no MIT licence,\n"
       "# so the package says the rights owner permits its use.\n";
  y += "license: permission\n";
  y += "rights_owner: the peelpack authors\n";
  if (!b.checker_bin.empty() && !b.modern) y += "validation: custom\n";
  y += "limits:\n";
  y += model::fmt(
      "  # %ld MiB: the accepted programs peak at %ld MiB resident on these tests, and each runs its\n"
      "  # body on a thread with a %ld MiB stack, which a judge that limits the address space counts\n"
      "  # in full; the limit covers both with room for the code and the buffers.\n",
      r.memory_mb, r.peak_mib, stack_mib);
  y += model::fmt("  memory: %ld\n", r.memory_mb);
  if (b.modern) {
    y += model::fmt("  # The slowest accepted run (%s, %.3f s of CPU time) times %.0f, rounded up to whole seconds.\n",
                    base_name(r.slowest_name).c_str(), r.slowest, ac_to_time_limit);
    y += model::fmt("  time_limit: %.1f\n", r.time_limit);
  } else {
    y += model::fmt(
        "  # The judge sets the time limit to its slowest accepted run times this, rounded up\n"
        "  # to whole seconds: %.0f s from %s's %.3f s of CPU time here. The multiplier\n"
        "  # puts that time in the middle of its rounding step, so the judge's own timing\n"
        "  # gives the same limit.\n",
        r.time_limit, base_name(r.slowest_name).c_str(), r.slowest);
    y += model::fmt("  time_multiplier: %.2f\n", r.multiplier);
  }
  return y;
}

// A file the setter named, copied in.
std::string copy_in(Build& b, const std::string& from, const std::string& rel, bool executable = false) {
  std::string text, why;
  if (!read_file(from, text, &why)) return "cannot read " + from + ": " + why;
  return b.out.add(rel, text, executable);
}

std::string yaml_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// The generators that make the tests again: the task's generator as one
// source, the setter's run programs, the other tests as data; for 2025-09
// generators/generators.yaml (bt generate), for legacy generators/remake.sh,
// which does the same with a compiler and a shell.
std::string write_generators(Build& b, const std::vector<std::string>& names) {
  const std::string gen = tool_name("gen");
  std::string reference = b.tests[0].reference, yaml, remake;
  for (const Test& t : b.tests) reference = t.reference == reference ? reference : "";
  yaml += "# The tests of data/, made by bt generate from the programs of this folder, their answers\n"
          "# by the accepted program that gave them.\n";
  if (!reference.empty()) yaml += "solution: /submissions/accepted/" + reference + ".cpp\n";
  yaml += "data:\n";
  bool uses_gen = false;
  for (const script::Group g : {script::Group::sample, script::Group::secret}) {
    yaml += "  " + script::group_name(g) + ":\n    data:\n";
    for (std::size_t k = 0; k < b.tests.size(); ++k) {
      Test& t = b.tests[k];
      if (t.group != g) continue;
      const std::string stem = script::group_name(g) + "/" + names[k];
      if (t.yaml_value.empty()) {  // kept as data
        t.yaml_key = "copy", t.yaml_value = "data/" + script::group_name(g) + "-" + names[k];
        t.desc = "cat generators/" + t.yaml_value + ".in";
        if (std::string bad = b.out.add("generators/" + t.yaml_value + ".in", t.input); !bad.empty()) return bad;
      }
      uses_gen = uses_gen || t.yaml_value.rfind(gen + ".cpp ", 0) == 0;
      if (!t.program.empty() && !b.out.has("generators/" + t.program))
        if (std::string bad = copy_in(b, t.program_path, "generators/" + t.program, true); !bad.empty()) return bad;
      yaml += "      '" + names[k] + "':\n        " + t.yaml_key + ": " + yaml_quote(t.yaml_value) + "\n";
      yaml += "        yaml:\n          description: " + yaml_quote(t.desc) + "\n";
      if (reference.empty()) yaml += "        solution: /submissions/accepted/" + t.reference + ".cpp\n";
      remake += "make data/" + stem + " " + t.reference + "\n";
    }
  }
  if (uses_gen)
    if (std::string bad = copy_in(b, b.generator, "generators/" + gen + ".cpp"); !bad.empty()) return bad;
  if (b.modern) {
    if (!b.invalid.empty()) yaml += "  invalid_input:\n    data:\n";
    for (const NamedInput& r : b.invalid) {
      yaml += "      " + yaml_quote(r.name) + ":\n        copy: " + yaml_quote("invalid/" + r.name) + "\n";
      if (std::string bad = b.out.add("generators/invalid/" + r.name + ".in", r.input); !bad.empty()) return bad;
    }
    return b.out.add("generators/generators.yaml", yaml);
  }
  std::string sh =
      "#!/bin/sh\n"
      "# Makes the package's tests again, each from the command in its .desc, and their answers\n"
      "# from the accepted program that gave them. Run in the package's folder: sh generators/remake.sh\n"
      "set -eu\n"
      "cd \"$(dirname \"$0\")/..\"\n"
      "bin=$(mktemp -d)\n"
      "trap 'rm -rf \"$bin\"' EXIT\n"
      "build() { [ -x \"$bin/$1\" ] || g++ -O2 -std=gnu++23 -o \"$bin/$1\" \"$2\"; }\n";
  if (uses_gen) sh += "g++ -O2 -std=gnu++23 -o generators/" + gen + " generators/" + gen + ".cpp\n";
  sh += "make() {\n"
        "  build \"$2\" \"submissions/accepted/$2.cpp\"\n"
        "  sh -c \"$(cat \"$1.desc\")\" > \"$1.in\"\n"
        "  \"$bin/$2\" < \"$1.in\" > \"$1.ans\"\n"
        "}\n";
  return b.out.add("generators/remake.sh", sh + remake, true);
}

std::string write_submissions(Build& b) {
  for (const Program& a : b.accepted)
    if (std::string bad = copy_in(b, a.source, "submissions/accepted/" + base_name(a.source)); !bad.empty()) return bad;
  std::string yaml;
  for (std::size_t s = 0; s < b.solutions.size(); ++s) {
    if (b.rep.solutions[s].left_out) continue;
    const Filing f = filing_of(b.solutions[s].tag);
    const std::string rel = std::string("submissions/") + f.folder + "/" + b.own[s].name;
    if (b.out.has(rel)) return "--solution " + b.own[s].source + ": a second source named " + rel;
    if (std::string bad = copy_in(b, b.own[s].source, rel); !bad.empty()) return bad;
    if (*f.yaml && yaml.find(std::string(f.folder) + ":\n") == std::string::npos) yaml += std::string(f.folder) + ":\n" + f.yaml;
  }
  if (b.modern && !yaml.empty()) return b.out.add("submissions/submissions.yaml", yaml);
  return "";
}

bool write_package(Build& b) {
  auto failed = [&](const std::string& why) { return b.fail(package_failed, why); };
  if (std::string bad = b.out.add("problem.yaml", problem_yaml(b)); !bad.empty()) return failed(bad);
  if (std::string bad = b.out.add(std::string(b.modern ? "statement/" : "problem_statement/") + "problem.en.tex", b.statement);
      !bad.empty())
    return failed(bad);
  if (std::string bad = copy_in(b, b.validator, "input_validators/validator.cpp"); !bad.empty()) return failed(bad);
  if (b.modern)
    if (std::string bad = copy_in(b, b.sources + "/answer_validator.cpp", "answer_validators/validator.cpp"); !bad.empty())
      return failed(bad);
  if (!b.o.checker.empty())
    if (std::string bad = copy_in(b, b.o.checker, (b.modern ? "output_validator/" : "output_validators/checker/") + base_name(b.o.checker));
        !bad.empty())
      return failed(bad);
  std::vector<std::string> names(b.tests.size());
  long counts[2] = {0, 0};
  for (std::size_t k = 0; k < b.tests.size(); ++k)
    names[k] = model::fmt("%02ld", ++counts[b.tests[k].group == script::Group::sample ? 0 : 1]);
  if (std::string bad = write_generators(b, names); !bad.empty()) return failed(bad);
  for (std::size_t k = 0; k < b.tests.size(); ++k) {
    const Test& t = b.tests[k];
    const std::string stem = "data/" + script::group_name(t.group) + "/" + names[k];
    for (const auto& [ext, text] : {std::pair{".in", &t.input}, {".ans", &t.answer}})
      if (std::string bad = b.out.add(stem + ext, *text); !bad.empty()) return failed(bad);
    // 2025-09 keeps a test's description in its .yaml, legacy in its .desc.
    const std::string desc = b.modern ? "description: " + yaml_quote(t.desc) + "\n" : t.desc + "\n";
    if (std::string bad = b.out.add(stem + (b.modern ? ".yaml" : ".desc"), desc); !bad.empty()) return failed(bad);
  }
  for (const NamedInput& r : b.invalid)
    if (std::string bad = b.out.add("data/invalid_input/" + r.name + ".in", r.input); !bad.empty()) return failed(bad);
  if (std::string bad = write_submissions(b); !bad.empty())
    return b.fail(bad.rfind("--solution", 0) == 0 ? package_usage : package_failed, bad);
  b.rep.replaced = b.out.replacing();
  b.rep.files = b.out.files();
  if (std::string bad = b.out.commit(); !bad.empty()) return failed(bad);
  return true;
}

}  // namespace

std::string format_name(PackageFormat f) { return f == PackageFormat::legacy ? "legacy" : "2025-09"; }

std::string parse_package_solution(const std::string& arg, PackageSolution& s) {
  return parse_solution_arg(arg, s, [](const std::string& path) -> std::string {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno_text();
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (!language_of(path)) return "not a source the judges take (" + language_names() + ")";
    return "";
  });
}

std::string package_text_dir() { return PACKAGE_TEXT_DIR; }

std::vector<std::string> judge_compile_command(const std::string& compiler, const std::string& source,
                                               const std::string& binary) {
  assert(!source.empty() && !binary.empty());
  return {compiler, "-g", "-O2", "-std=gnu++23", "-Wall", "-Wfatal-errors", "-o", binary, source};
}

PackageReport make_package(const PackageOptions& o) {
  PackageReport rep;
  rep.format = o.format;
  const Task* task = find_task(o.task);
  if (!task) {
    rep.status = package_usage;
    rep.problem = "unknown task '" + o.task + "' (" + task_names() + ")";
    return rep;
  }
  Build b(o, *task, rep);
  b.modern = o.format == PackageFormat::v2025_09;
  b.text_dir = package_text_dir() + "/" + task->name + "/package";
  b.sources = o.sources.empty() ? package_dir(task->name) : o.sources;
  if (char* full = b.sources.empty() || !o.sources.empty() ? nullptr : realpath(b.sources.c_str(), nullptr)) {
    b.sources = full;  // the build's folder, without the "bin/.." it is found by
    std::free(full);
  }
  b.script = o.tests.empty() ? b.text_dir + "/tests.txt" : o.tests;
  if (!check_request(b)) return rep;
  b.solutions = o.solutions;
  b.setters = o.solutions.size();
  if (b.sources.empty()) {
    b.fail(package_failed, "no package files for " + task->name + " beside this tool (build the target package_files)");
    return rep;
  }
  // The folder first: a DIR that cannot be written is refused before any test is made.
  const bool made = read_statement(b) && read_accepted(b) && open_folder(b) && read_tests(b) && fit_explanation(b) &&
                    check_validator(b) && build_programs(b) && answer_tests(b);
  if (!made) return rep;
  derive_limits(b);
  if (judge_solutions(b) && write_package(b)) rep.dir = b.dir;
  return rep;
}

}  // namespace tk
