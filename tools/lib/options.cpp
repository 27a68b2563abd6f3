// The generator's options: the shapes and task options each task takes, the
// usage text, parsing the arguments after the task name, and writing options
// back as the arguments that give the same input.
#include <algorithm>
#include <iterator>

#include "tools/lib/cli.hpp"
#include "tools/lib/judge.hpp"

namespace tk {

namespace {

struct TaskShapes {
  std::string task;
  std::vector<std::string> shapes;
  std::vector<std::string> options;
};

const std::vector<TaskShapes>& shape_table() {
  static const std::vector<TaskShapes> t = {
      {"peeling", {"random", "multigraph", "loops", "stars", "paths", "waves", "mixed", "clean"}, {"cases", "n", "m"}},
      {"tree_tour", {"random", "path", "star", "caterpillar", "mixed", "clean"}, {"n", "queries", "deletes", "outside"}},
      {"power_array", {"roots", "ones", "random", "mixed", "clean"}, {"n", "queries", "outside", "edge"}},
      {"hexagon", {"regular", "degenerate", "far", "random", "mixed", "clean"}, {"cases", "radius"}},
  };
  return t;
}

const TaskShapes* shapes_of(const std::string& task) {
  for (const TaskShapes& s : shape_table())
    if (s.task == task) return &s;
  return nullptr;
}

}  // namespace

std::string gen_usage() {
  std::string s =
      "Shapes: clean (the default) mixes every shape whose input all programs of the task accept and must agree\n"
      "on; mixed draws from every shape, repeated edges, outside queries and degenerate cases included.\n"
      "Shapes and options per task:\n";
  for (const TaskShapes& t : shape_table()) {
    s += "  " + t.task + ": shapes";
    for (const std::string& sh : t.shapes) s += " " + sh;
    s += "; options";
    for (const std::string& op : t.options) s += " --" + op;
    s += "\n";
  }
  s +=
      "    peeling --cases C (test cases), --n N, --m M (per test case)\n"
      "    tree_tour --n N, --queries Q, --deletes PCT (deletions among common-ground queries, default 30),\n"
      "      --outside PCT (chance per query of stepping out of the common ground; 0 keeps to it,\n"
      "      100 gives queries of any kind from the start)\n"
      "    power_array --n N, --queries Q, --outside PCT (reversed ranges and unknown type codes),\n"
      "      --edge PCT (power and root queries with x <= 0 or a huge x, which both refuse)\n"
      "    hexagon --cases C, --radius R (largest circumradius)\n";
  return s;
}

std::string parse_gen_args(const std::vector<std::string>& args, GenOptions& o) {
  CLI::App app;
  cli::GenFlags flags;
  cli::add_gen_options(app, o, flags);
  int status = 0;
  const std::string err = cli::parse(app, args, status);
  if (!err.empty()) return err;
  return cli::finish_gen_options(app, o, flags);
}

namespace cli {

namespace {

// Every task option with the range it takes.
struct Range {
  const char* name;
  long long lo, hi;
  const char* help;
};

const Range task_options[] = {
    {"cases", 0, 1000000, "test cases (peeling) or cases (hexagon)"},
    {"n", 0, 100000000, "vertices or elements"},
    {"m", 0, 100000000, "edges per test case (peeling)"},
    {"queries", 0, 10000000, "queries (tree_tour, power_array)"},
    {"deletes", 0, 100, "percent of deletions among common-ground queries (tree_tour)"},
    {"outside", 0, 100, "percent chance per query of stepping outside the common ground"},
    {"edge", 0, 100, "percent of power and root queries with x <= 0 or a huge x (power_array)"},
    {"radius", 1, 480, "largest circumradius (hexagon)"},
};

}  // namespace

void add_gen_options(CLI::App& app, GenOptions& o, GenFlags& flags, bool with_task) {
  if (with_task) app.add_option("task", flags.task, "the task: " + task_names())->required()->check(task());
  app.add_option("--seed", o.seed, "the random seed, a decimal number (default " + std::to_string(o.seed) + ")")->transform(seed());
  app.add_option("--size", o.size, "the scale: vertices, elements or cases (default " + std::to_string(o.size) + ")")->transform(decimal(1, 100000000));
  app.add_option("--shape", o.shape, "the shape (default " + o.shape + "; the shapes per task below)")->check(value());
  app.add_option("--bad", o.bad, "percent chance of one planted point the programs reject (default " + std::to_string(o.bad) + ")")
      ->transform(decimal(0, 100));
  flags.extra.clear();
  for (const Range& r : task_options) flags.extra.push_back({r.name, -1});
  for (std::size_t i = 0; i < std::size(task_options); ++i) {
    const Range& r = task_options[i];
    app.add_option(std::string("--") + r.name, flags.extra[i].second, r.help)->transform(decimal(r.lo, r.hi));
  }
}

std::string finish_gen_options(const CLI::App& app, GenOptions& o, const GenFlags& flags) {
  if (!flags.task.empty()) o.task = flags.task;
  const TaskShapes* ts = shapes_of(o.task);
  if (!ts) return "unknown task '" + o.task + "' (" + task_names() + ")";
  if (std::find(ts->shapes.begin(), ts->shapes.end(), o.shape) == ts->shapes.end()) {
    std::string list;
    for (const std::string& sh : ts->shapes) list += (list.empty() ? "" : ", ") + sh;
    return "--shape: unknown shape '" + o.shape + "' for " + o.task + " (" + list + ")";
  }
  for (const auto& [name, v] : flags.extra) {
    if (app.get_option("--" + name)->count() == 0) continue;
    if (std::find(ts->options.begin(), ts->options.end(), name) == ts->options.end()) {
      std::string list;
      for (const std::string& op : ts->options) list += (list.empty() ? "--" : ", --") + op;
      return "--" + name + " is not an option of " + o.task + " (its options: " + list + ")";
    }
    bool found = false;
    for (auto& kv : o.extra)
      if (kv.first == name) kv.second = v, found = true;
    if (!found) o.extra.push_back({name, v});
  }
  return "";
}

}  // namespace cli

std::string gen_args(const GenOptions& o) {
  std::string s = o.task + fmt(" --seed %llu --size %lld --shape ", (unsigned long long)o.seed, o.size) + o.shape;
  if (o.bad > 0) s += fmt(" --bad %lld", o.bad);
  for (const auto& [k, v] : o.extra) s += fmt(" --%s %lld", k.c_str(), v);
  return s;
}

}  // namespace tk
