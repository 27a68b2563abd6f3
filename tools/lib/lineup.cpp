// The line-up made from the tools' flags, the printed flags that make it
// again, and the limits its entries run under.
#include "tools/lib/lineup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "tools/lib/folder.hpp"
#include "tools/lib/language.hpp"

namespace tk {

using folder::base_name;

// ---- The line-up

namespace {

// A solution is an executable, or a source its language's interpreter runs
// (which needs it readable, not executable).
std::string solution_problem(const std::string& path) {
  // A path with no entry in the language table, or with a compiled language, must be something
  // that can be executed. Only interpreted source goes on to the checks below.
  const LanguageInfo* l = language_of(path);
  if (!l || l->compiled) return executable_problem(path);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  // A directory can pass the read test as well, so the file type is settled before access is
  // asked.
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (access(path.c_str(), R_OK) != 0) return "not readable";
  return "";
}

// The name set here is provisional: make_lineup puts the path in its place on a clash. The role
// stays no_entry, which marks an entry that is no program of the task.
std::string parse_solution(const std::string& arg, Entry& s) {
  s = Entry{};
  s.kind = Entry::solution;
  SolutionArg parsed;
  if (std::string err = parse_solution_arg(arg, parsed, solution_problem); !err.empty()) return err;
  s.path = parsed.path;
  s.tag = parsed.tag;
  s.name = base_name(s.path);
  return "";
}

}  // namespace

// On an error `out` is left partly filled, so it is usable only after "" is returned. It keeps a
// pointer to `task`, which must therefore outlive the line-up.
std::string make_lineup(const Task& task, const LineUpRequest& request, LineUp& out) {
  assert(!task.programs.empty() && task.programs.size() == task.roster.size());
  out = LineUp{};
  out.full = &task;
  out.request = request;
  std::vector<std::string> paths;
  if (std::string err = resolve_programs(task, request.bin, request.programs, paths); !err.empty()) return err;
  if (std::string err = select_programs(task, request.only, out.which); !err.empty()) return err;
  out.task = restrict_task(task, out.which);
  // Indexed like the full task's programs, not like out.which; an empty string means the program
  // itself runs.
  std::vector<std::string> stand_in(task.programs.size());
  for (const std::string& sub : request.programs) {
    // The split is at the first '=', so a path may hold one too: "a=/x=y" puts "/x=y" in the place
    // of a.
    const std::size_t eq = sub.find('=');
    const int p = program_index(task, sub.substr(0, eq));
    assert(eq != std::string::npos && p >= 0);  // resolve_programs refused any other
    if (std::find(out.which.begin(), out.which.end(), p) == out.which.end()) {
      std::vector<std::string> chosen;
      for (int q : out.which) chosen.push_back(task.programs[std::size_t(q)]);
      return "--program " + sub + ": " + task.programs[std::size_t(p)] + " is not among --programs (" +
             join_names(chosen) + "), so it would not run";
    }
    stand_in[std::size_t(p)] = sub.substr(eq + 1);
  }
  for (std::size_t i = 0; i < out.which.size(); ++i) {
    const std::size_t p = std::size_t(out.which[i]);
    Entry e;
    e.kind = stand_in[p].empty() ? Entry::program : Entry::stand_in;
    e.name = stand_in[p].empty() ? task.programs[p] : task.programs[p] + " (" + stand_in[p] + ")";
    e.path = paths[p];
    e.role = int(i);
    out.entries.push_back(e);
  }
  out.programs = out.entries.size();
  std::vector<Entry> sols;
  for (const std::string& a : request.solutions) {
    Entry s;
    if (std::string err = parse_solution(a, s); !err.empty()) return err;
    sols.push_back(s);
  }
  // A solution is named by its file, by its path where that clashes with a
  // program or another solution.
  for (std::size_t i = 0; i < sols.size(); ++i) {
    // The other side is compared by the base name of its path, since an earlier turn may already
    // have changed its name. So a/x.py and b/x.py both end up named by their paths.
    bool clash = program_index(task, sols[i].name) >= 0;
    for (std::size_t j = 0; j < sols.size(); ++j) clash = clash || (j != i && base_name(sols[j].path) == sols[i].name);
    if (clash) sols[i].name = sols[i].path;
  }
  for (Entry& s : sols) out.entries.push_back(s);
  if (!request.answers.empty()) {
    for (std::size_t e = 0; e < out.entries.size() && out.answers == no_entry; ++e) {
      const Entry& x = out.entries[e];
      const bool named = x.kind == Entry::solution ? x.name == request.answers
                                                   : out.task.programs[std::size_t(x.role)] == request.answers;
      if (named) out.answers = int(e);
    }
    if (out.answers == no_entry) {
      const bool of_task = program_index(task, request.answers) >= 0;
      return "--answers: '" + request.answers + "' is " +
             (of_task ? "a program of " + task.name + " that is not among --programs"
                      : std::string("not a program run here nor a solution")) +
             " (" + join_names(out.task.programs) + (sols.empty() ? "" : " or a solution's name") + ")";
    }
  }
  return "";
}

std::vector<std::string> entry_command(const Entry& e) {
  assert(!e.path.empty());
  const LanguageInfo* l = e.kind == Entry::solution ? language_of(e.path) : nullptr;
  return l ? run_command(*l, e.path) : std::vector<std::string>{e.path};
}

// Solutions are printed from the entries, so their tag is spelled out even where the flag left it
// to the default. The text starts with a blank when not empty and can be appended to a command as
// it is.
std::string lineup_args(const LineUp& l) {
  std::string s;
  if (l.request.bin != self_dir()) s += " --bin " + shell_quote(l.request.bin);
  for (const std::string& p : l.request.programs) s += " --program " + shell_quote(p);
  if (!l.request.only.empty()) s += " --programs " + shell_quote(l.request.only);
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    s += " --solution " + shell_quote(l.entries[e].path + ":" + tag_text(l.entries[e].tag));
  if (!l.request.answers.empty()) s += " --answers " + shell_quote(l.request.answers);
  return s;
}

// ---- Limits

Limits solution_limits(const JudgeOptions& o) {
  Limits l;
  l.cpu_ms = o.time_limit_ms;
  // The wall bound ends a solution that waits without using CPU time. With the default 10000 ms of
  // CPU it is 2 * 10000 + 1000 = 21000 ms.
  l.wall_ms = wall_factor * o.time_limit_ms + 1000;
  l.memory_mb = o.memory_limit_mb;
  l.stack_mb = o.stack_limit_mb;
  l.output_mb = o.output_limit_mb;
  l.memory_rule = o.memory_rule;
  return l;
}

Limits program_limits(const JudgeOptions& o) {
  Limits l;
  l.wall_ms = o.timeout_ms;
  return l;
}

std::string limits_text(const JudgeOptions& o, bool with_solutions) {
  std::string s;
  if (with_solutions) {
    // The wall figure repeats the formula in solution_limits, so the two must change together. A
    // stack limit of 0 is shown as the memory limit when that is set and held as resident memory,
    // otherwise as unlimited.
    s = "solutions: CPU " + std::to_string(o.time_limit_ms) + " ms (wall " +
        std::to_string(wall_factor * o.time_limit_ms + 1000) + " ms), memory " +
        (o.memory_limit_mb ? std::to_string(o.memory_limit_mb) + " MiB " + memory_rule_name(o.memory_rule)
                           : std::string("unlimited")) +
        ", stack " +
        (o.stack_limit_mb ? std::to_string(o.stack_limit_mb) + " MiB"
         : o.memory_limit_mb && o.memory_rule == MemoryRule::resident ? std::to_string(o.memory_limit_mb) + " MiB"
                                                                       : std::string("unlimited")) +
        ", output " + std::to_string(o.output_limit_mb) + " MiB; ";
  }
  return s + "programs: wall " + std::to_string(o.timeout_ms) + " ms";
}

}  // namespace tk
