// Where a task's programs are (the build's folder, or a stand-in named with
// --program), and the "<task> [file]" arguments of the tools that read one
// input.
#include <cassert>
#include <cstdio>

#include "tools/lib/toolkit.hpp"

namespace tk {

// Fills paths in the order of task.programs, so an index into one fits the other; returns "" or
// one line on the first failure, when paths may be only partly substituted.
std::string resolve_programs(const Task& task, const std::string& bin_dir, const std::vector<std::string>& substitutes,
                             std::vector<std::string>& paths) {
  assert(!bin_dir.empty());
  paths.clear();
  for (const std::string& p : task.programs) paths.push_back(bin_dir + "/" + p);
  for (const std::string& s : substitutes) {
    // The split is at the first '=', so the path may itself hold one: "a=b=c" gives name "a" and
    // path "b=c".
    const std::size_t eq = s.find('=');
    const int i = eq == std::string::npos ? -1 : program_index(task, s.substr(0, eq));
    if (i < 0) return "--program " + s + ": expected name=path with a name among " + join_names(task.programs);
    // A name given twice keeps its last path, though each path is checked as it comes.
    paths[std::size_t(i)] = s.substr(eq + 1);
    if (const std::string why = executable_problem(paths[std::size_t(i)]); !why.empty())
      return "--program " + s + ": " + paths[std::size_t(i)] + ": " + why;
  }
  // Checked only after the substitutes are in, so a program replaced by one need not exist in
  // bin_dir.
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (!executable_problem(paths[i]).empty())
      return task.programs[i] + " not found at " + paths[i] + " (build it, or give --bin DIR or --program " +
             task.programs[i] + "=PATH)";
  return "";
}

// Returns a pointer into the static table of tasks(), not to be freed, or nullptr once the reason
// is on standard error. An interrupt during the read leaves as Interrupted.
const Task* task_and_input(const char* tool, const std::vector<std::string>& args, const char* usage,
                           std::string& input) {
  assert(tool && usage);
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "%s: expected a task and at most one file\n%s", tool, usage);
    return nullptr;
  }
  const Task* task = find_task(args[0]);
  if (!task) {
    std::fprintf(stderr, "%s: unknown task '%s' (%s)\n", tool, args[0].c_str(), task_names().c_str());
    return nullptr;
  }
  std::string why;
  const bool from_stdin = args.size() < 2 || args[1] == "-";
  if (!read_file(from_stdin ? "-" : args[1], input, &why)) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, from_stdin ? "standard input" : args[1].c_str(), why.c_str());
    return nullptr;
  }
  return task;
}

}  // namespace tk
