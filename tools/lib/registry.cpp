// The registry of tasks and programs: everything the tools, the tests and the
// scripts (through `pp-gen --list`) know about which programs a task has.
#include <stdexcept>

#include "common/io.hpp"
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

// Gives the parsers, each with its own Input type, one common signature, so that a single table
// can hold them. The parse function is a template argument, which makes each instance a plain
// function with nothing to store. The parsed input is thrown away and only the parser's message is
// returned.
template <class Input, std::string (*parse)(const std::string&, Input&)>
std::string well_formed(const std::string& text) {
  Input in;
  return parse(text, in);
}

// A program's row: its name, then what it is and how it writes.
enum : unsigned { companion = 1, flushes = 2, as_read = 4 };
// Unpacks the bits in the order of Program's fields, so the two must change together. For example
// as_read | flushes is 6, which gives false, true, true after the name.
Program row(const char* name, unsigned traits) {
  return {name, (traits & companion) != 0, (traits & flushes) != 0, (traits & as_read) != 0};
}

// The order of the rows is visible outside: task_names, both program listings in text and the
// generator's usage follow it. Within a row, the order of the programs sets their indices, which
// the verdict's per-program vectors and program_slot use, so moving a program changes its slot.
std::vector<Task> build() {
  std::vector<Task> all = {
      {"peeling",
       {row("peel_waves_set", as_read), row("peel_waves_multiset", as_read),
        row("peel_waves_scan", as_read | flushes), row("peel_waves_bucket", as_read | companion)},
       false,
       well_formed<model::peeling::Input, model::peeling::parse>,
       classify_peeling,
       shrink_peeling,
       peeling_generator(),
       {}},
      {"tree_tour",
       {row("tree_tour_rebuild", as_read), row("tree_tour_incremental", as_read), row("tree_tour_offline", as_read),
        row("tree_tour_timeline", as_read | companion)},
       false,
       well_formed<model::tree_tour::Input, model::tree_tour::parse>,
       classify_tree_tour,
       shrink_tree_tour,
       tree_tour_generator(),
       {}},
      {"power_array",
       {row("power_array_direct", as_read), row("power_array_tracked", as_read | flushes)},
       false,
       well_formed<model::power_array::Input, model::power_array::parse>,
       classify_power_array,
       shrink_power_array,
       power_array_generator(),
       {}},
      // Both hexagon programs read every case before they write the one line
      // of answers, and flush it.
      {"hexagon",
       {row("hexagon_box_scan", flushes), row("hexagon_window_scan", flushes)},
       true,
       well_formed<model::hexagon::Input, model::hexagon::parse>,
       classify_hexagon,
       shrink_hexagon,
       hexagon_generator(),
       {}},
  };
  // The names are copied from the roster and not written out a second time, so index p means the
  // same program in roster and in programs.
  for (Task& t : all)
    for (const Program& p : t.roster) t.programs.push_back(p.name);
  return all;
}

}  // namespace

// Built on the first call and not during static initialization, so the generators it asks for are
// not needed before then. The vector never changes afterwards, which keeps pointers and references
// into it valid until the program exits.
const std::vector<Task>& tasks() {
  static const std::vector<Task> all = build();
  return all;
}

// The name must match exactly. The result points into the registry, so the caller must not free
// it; an unknown name gives a null pointer, which callers have to test.
const Task* find_task(const std::string& name) {
  for (const Task& t : tasks())
    if (t.name == name) return &t;
  return nullptr;
}

std::string task_names() {
  std::string s;
  for (const Task& t : tasks()) {
    if (!s.empty()) s += ", ";
    s += t.name;
  }
  return s;
}

// Returns -1 for a name the task does not have, so test the result before using it as an index.
int program_index(const Task& task, const std::string& program) {
  for (std::size_t i = 0; i < task.programs.size(); ++i)
    if (task.programs[i] == program) return int(i);
  return -1;
}

// For callers that name a program in code, where a miss is a programming error: it throws instead
// of returning -1, for an unknown task as well as an unknown program. For tree_tour and
// tree_tour_offline the slot is 2.
int program_slot(const std::string& task, const std::string& program) {
  const Task* t = find_task(task);
  const int p = t ? program_index(*t, program) : -1;
  if (p < 0) throw std::logic_error("the registry has no program " + program + " of task " + task);
  return p;
}

// One line per program with four fields separated by tabs. The entry for peel_waves_scan reads
// peeling, peel_waves_scan, program, flush. Scripts read this text, so the order of the fields and
// the words in them are an interface.
std::string program_listing() {
  std::string s;
  for (const Task& t : tasks())
    for (const Program& p : t.roster)
      s += t.name + "\t" + p.name + "\t" + (p.companion ? "companion" : "program") + "\t" +
           (p.flushes_each_line ? "flush" : "buffer") + "\n";
  return s;
}

// Takes the values from the constants that the headers define, so a changed limit shows up here
// without an edit; a new limit needs a row of its own. Each line is a name, a tab and a decimal
// value.
std::string limits_listing() {
  struct Bound {
    const char* name;
    long long value;
  };
  // Named as in the rooms' limits headers, under the room's name.
  const Bound bounds[] = {
      {"peeling.scan_max_vertices", peeling::scan_max_vertices},
      {"peeling.ordered_max_vertices", peeling::ordered_max_vertices},
      {"tree_tour.max_vertices_and_queries", tree_tour::max_vertices_and_queries},
      {"tree_tour.offline_max_vertices", tree_tour::offline_max_vertices},
      // The largest n with q = n whose vertices fit tree_tour_offline's tables.
      {"tree_tour.offline_max_vertices_half", tree_tour::offline_max_vertices / 2},
      {"tree_tour.offline_levels", tree_tour::offline_levels},
      {"power_array.value_limit", power_array::value_limit},
      {"power_array.direct_max_elements", power_array::direct_max_elements},
      {"power_array.table_bound", power_array::table_bound},
      {"power_array.power_guard", power_array::power_guard},
      {"hexagon.coord_limit", hexagon::coord_limit},
      {"hexagon.min_start", hexagon::min_start},
      {"hexagon.box_start_lo", hexagon::box_start_lo},
      {"hexagon.box_start_hi", hexagon::box_start_hi},
      {"hexagon.window_half", hexagon::window_half},
      {"hexagon.ratio_num", hexagon::ratio_num},
      {"hexagon.ratio_den", hexagon::ratio_den},
      {"common.stack_bytes", (long long)io::stack_bytes},
  };
  std::string s;
  for (const Bound& b : bounds) s += std::string(b.name) + "\t" + std::to_string(b.value) + "\n";
  return s;
}

}  // namespace tk
