// The registry of tasks and programs: everything the tools, the tests and the
// scripts (through `pp-gen --list`) know about which programs a task has. The
// rules of each task (roster, validator, package bounds) are in roster.cpp;
// here each gets its generator and shrinker.
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "common/io.hpp"
#include "hexagon/limits.hpp"
#include "peeling/limits.hpp"
#include "power_array/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tree_tour/limits.hpp"

namespace tk {

namespace {

// What the tools add to each task of the rules: its shrinker and generator.
struct ToolParts {
  const char* task;
  bool (*shrink)(const std::string&, const Offer&);
  const Generator& gen;
};

std::vector<Task> with_tool_parts() {
  const ToolParts parts[] = {
      {"peeling", shrink_peeling, peeling_generator()},
      {"tree_tour", shrink_tree_tour, tree_tour_generator()},
      {"power_array", shrink_power_array, power_array_generator()},
      {"hexagon", shrink_hexagon, hexagon_generator()},
  };
  std::vector<Task> all = task_rules();
  if (std::size(parts) != all.size()) throw std::logic_error("a task of the registry has no generator");
  for (Task& t : all) {
    const ToolParts* p = std::find_if(std::begin(parts), std::end(parts), [&](const ToolParts& x) { return t.name == x.task; });
    if (p == std::end(parts)) throw std::logic_error("the task " + t.name + " has no generator");
    t.shrink = p->shrink;
    t.gen = p->gen;
  }
  return all;
}

}  // namespace

const std::vector<Task>& tasks() {
  static const std::vector<Task> all = with_tool_parts();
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

std::string limits_listing() {
  struct Entry {
    const char* name;
    long long value;
  };
  // Named as in the rooms' limits headers, under the room's name.
  const Entry bounds[] = {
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
  for (const Entry& b : bounds) s += std::string(b.name) + "\t" + std::to_string(b.value) + "\n";
  return s;
}

// The generator of the task named: the registry calls the generators, never
// the reverse.
std::string generate(const GenOptions& o) { return find_task(o.task)->gen.generate(o, nullptr); }

std::string generate(const GenOptions& o, std::vector<std::string>& lowered) {
  return find_task(o.task)->gen.generate(o, &lowered);
}

}  // namespace tk
