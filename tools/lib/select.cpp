// Seeing a task through some of its programs: the verdict's per-program
// entries and every span's groups keep only the programs chosen, so that
// judging runs of those programs alone works as for the whole task.
#include <cassert>

#include "tools/lib/judge.hpp"

namespace tk {

std::string select_programs(const Task& task, const std::string& list, std::vector<int>& which) {
  which.clear();
  if (list.empty()) {
    for (std::size_t p = 0; p < task.programs.size(); ++p) which.push_back(int(p));
    return "";
  }
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string name = list.substr(at, comma - at);
    const int p = program_index(task, name);
    if (p < 0) return "--programs: '" + name + "' is not a program of " + task.name + " (" + join_names(task.programs) + ")";
    bool seen = false;
    for (int q : which) seen = seen || q == p;
    if (!seen) which.push_back(p);
    at = comma + 1;
  }
  return "";
}

Task restrict_task(const Task& task, const std::vector<int>& which) {
  for ([[maybe_unused]] int p : which) assert(p >= 0 && std::size_t(p) < task.programs.size());
  Task t = task;
  t.roster.clear();
  t.programs.clear();
  for (int p : which) t.roster.push_back(task.roster[std::size_t(p)]), t.programs.push_back(task.programs[std::size_t(p)]);
  return t;
}

Verdict restrict_verdict(const Verdict& v, const std::vector<int>& which) {
  for ([[maybe_unused]] int p : which) assert(p >= 0 && std::size_t(p) < v.exit.size());
  Verdict r = v;
  auto pick = [&](const auto& all) {
    std::decay_t<decltype(all)> some;
    for (int p : which) some.push_back(all[std::size_t(p)]);
    return some;
  };
  r.exit = pick(v.exit);
  r.max_rows = pick(v.max_rows);
  r.expect = pick(v.expect);
  for (Span& s : r.spans) s.groups = pick(s.groups);
  return r;
}

}  // namespace tk
