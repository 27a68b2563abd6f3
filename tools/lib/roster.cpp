// The registry's rules part: every task with its programs, its model's parser,
// its validator, its package bounds and strict rules, and nothing of the
// generators or shrinkers, so that the package's validator is built from it
// and the rules alone. registry.cpp adds the rest for the tools.
#include <stdexcept>

#include "hexagon/limits.hpp"
#include "peeling/limits.hpp"
#include "power_array/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tools/model/hexagon.hpp"
#include "tools/model/peeling.hpp"
#include "tools/model/power_array.hpp"
#include "tools/model/tree_tour.hpp"
#include "tree_tour/limits.hpp"

namespace tk {

namespace {

template <class Input, std::string (*parse)(const std::string&, Input&)>
std::string well_formed(const std::string& text) {
  Input in;
  return parse(text, in);
}

// A program's row: its name, then what it is, how it writes, and its place in
// the problem package: accepted unless too_slow (right, but over the time
// limit on the package's largest tests: filed as too slow).
enum : unsigned { companion = 1, flushes = 2, as_read = 4, too_slow = 8 };
struct Row {
  Program program;
  unsigned traits;
};
Row row(const char* name, unsigned traits) {
  return {{name, (traits & companion) != 0, (traits & flushes) != 0, (traits & as_read) != 0}, traits};
}

// A room's package bounds as the registry holds them.
template <class B, std::size_t N>
std::vector<Bound> bounds_of(const B (&table)[N]) {
  std::vector<Bound> out;
  for (const B& b : table) out.push_back({b.name, (long long)b.value, b.text});
  return out;
}

Task task(const char* name, std::vector<Row> rows, bool char_rows, std::string (*parse)(const std::string&),
          Verdict (*classify)(const Task&, const std::string&), std::vector<Bound> bounds,
          std::string (*strict)(const std::string&), std::vector<BoundRead> (*reads)(const std::string&),
          long long (*answers)(const std::string&)) {
  Task t;
  t.name = name;
  for (const Row& r : rows) t.roster.push_back(r.program);
  t.char_rows = char_rows;
  t.parse = parse;
  t.classify = classify;
  t.bounds = std::move(bounds);
  t.strict = strict;
  t.reads = reads;
  t.answers = answers;
  for (const Program& p : t.roster) t.programs.push_back(p.name);
  // Every program's tables hold its task's bounds (static_asserts in the
  // limits headers); the headers say which are fast enough at them.
  for (const Row& r : rows)
    if (r.traits & too_slow) t.too_slow.push_back(r.program.name);
    else t.accepted.push_back(r.program.name);
  return t;
}

std::vector<Task> build() {
  return {
      task("peeling",
           {row("peel_waves_set", as_read), row("peel_waves_multiset", as_read), row("peel_waves_scan", as_read | flushes),
            row("peel_waves_bucket", as_read | companion)},
           false, well_formed<model::peeling::Input, model::peeling::parse>, classify_peeling,
           bounds_of(peeling::package::bounds), strict_peeling, reads_peeling, answers_peeling),
      task("tree_tour",
           {row("tree_tour_rebuild", as_read | too_slow), row("tree_tour_incremental", as_read | too_slow),
            row("tree_tour_offline", as_read | too_slow), row("tree_tour_timeline", as_read | companion)},
           false, well_formed<model::tree_tour::Input, model::tree_tour::parse>, classify_tree_tour,
           bounds_of(tree_tour::package::bounds), strict_tree_tour, reads_tree_tour, answers_tree_tour),
      task("power_array", {row("power_array_direct", as_read | too_slow), row("power_array_tracked", as_read | flushes)}, false,
           well_formed<model::power_array::Input, model::power_array::parse>, classify_power_array,
           bounds_of(power_array::package::bounds), strict_power_array, reads_power_array, answers_power_array),
      // The hexagon programs read every case before they write the one line
      // of answers, and flush it.
      task("hexagon",
           {row("hexagon_box_scan", flushes), row("hexagon_window_scan", flushes),
            row("hexagon_box_sweep", flushes | companion)},
           true,
           well_formed<model::hexagon::Input, model::hexagon::parse>, classify_hexagon,
           bounds_of(hexagon::package::bounds), strict_hexagon, reads_hexagon, answers_hexagon),
  };
}

}  // namespace

const std::vector<Task>& task_rules() {
  static const std::vector<Task> all = build();
  return all;
}

const Task* find_task_rules(const std::string& name) {
  for (const Task& t : task_rules())
    if (t.name == name) return &t;
  return nullptr;
}

int program_index(const Task& task, const std::string& program) {
  for (std::size_t i = 0; i < task.programs.size(); ++i)
    if (task.programs[i] == program) return int(i);
  return -1;
}

}  // namespace tk
