// The generator's options: the shapes and task options each task takes, the
// usage text, parsing the arguments after the task name, and writing options
// back as the arguments that give the same input.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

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
      {"peeling", {"random", "multigraph", "loops", "stars", "paths", "waves", "mixed"}, {"cases", "n", "m"}},
      {"tree_tour", {"random", "path", "star", "caterpillar", "mixed"}, {"n", "queries", "deletes", "outside"}},
      {"power_array", {"roots", "ones", "random", "mixed"}, {"n", "queries", "outside", "edge"}},
      {"hexagon", {"regular", "degenerate", "far", "random", "mixed"}, {"cases", "radius"}},
  };
  return t;
}

const TaskShapes* shapes_of(const std::string& task) {
  for (const TaskShapes& s : shape_table())
    if (s.task == task) return &s;
  return nullptr;
}

bool parse_number(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && *end == 0;
}

}  // namespace

std::string gen_usage() {
  std::string s =
      "gen <task> [--seed S] [--size K] [--shape NAME] [--bad PERCENT] [task options]\n"
      "  Prints one input of the task. The same arguments give the same bytes everywhere.\n"
      "  --seed S      the random seed (default 1)\n"
      "  --size K      the scale: vertices, elements or cases (default 10)\n"
      "  --shape NAME  the shape (default mixed: a shape drawn per test case or input)\n"
      "  --bad P       with P percent, plant one point the programs reject (default 0)\n";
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
  if (args.empty()) return "missing task (" + task_names() + ")";
  o.task = args[0];
  const TaskShapes* ts = shapes_of(o.task);
  if (!ts) return "unknown task '" + o.task + "' (" + task_names() + ")";
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i], value;
    if (name.rfind("--", 0) != 0) return "unexpected argument '" + name + "'";
    name = name.substr(2);
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else {
      if (i + 1 >= args.size()) return "--" + name + " needs a value";
      value = args[++i];
    }
    long long v = 0;
    if (name == "shape") {
      if (std::find(ts->shapes.begin(), ts->shapes.end(), value) == ts->shapes.end())
        return "unknown shape '" + value + "' for " + o.task;
      o.shape = value;
      continue;
    }
    if (name == "seed") {
      char* end = nullptr;
      errno = 0;
      o.seed = std::strtoull(value.c_str(), &end, 0);
      if (value.empty() || *end != 0 || errno != 0 || value[0] == '-') return "--seed needs a non-negative integer";
      continue;
    }
    if (!parse_number(value, v) || v < 0) return "--" + name + " needs a non-negative integer";
    if (name == "size") o.size = v;
    else if (name == "bad") o.bad = std::min(v, 100LL);
    else if (std::find(ts->options.begin(), ts->options.end(), name) != ts->options.end()) {
      bool found = false;
      for (auto& kv : o.extra)
        if (kv.first == name) kv.second = v, found = true;
      if (!found) o.extra.push_back({name, v});
    } else
      return "unknown option --" + name + " for " + o.task;
  }
  return "";
}

std::string gen_args(const GenOptions& o) {
  std::string s = o.task + fmt(" --seed %llu --size %lld --shape ", (unsigned long long)o.seed, o.size) + o.shape;
  if (o.bad > 0) s += fmt(" --bad %lld", o.bad);
  for (const auto& [k, v] : o.extra) s += fmt(" --%s %lld", k.c_str(), v);
  return s;
}

}  // namespace tk
