// The generator's options on the command line: every task option once (the
// shapes and options themselves are each generator's, in the registry), the
// usage text, parsing the arguments after the task name, and writing options
// back as the arguments that give the same input.
#include <algorithm>
#include <iterator>

#include "tools/lib/cli.hpp"
#include "tools/lib/judge.hpp"

namespace tk {

// Built from the task registry at each call: one line per task with its shapes and options, then
// each task's own usage text, so a shape or option added to the registry appears here with no
// change to this function.
std::string gen_usage() {
  std::string s =
      "Shapes: clean (the default) mixes every shape whose input all programs of the task accept and must agree\n"
      "on; mixed draws from every shape, repeated edges, outside queries and degenerate cases included.\n"
      "Shapes and options per task:\n";
  for (const Task& t : tasks()) {
    s += "  " + t.name + ": shapes";
    for (const std::string& sh : t.gen.shapes) s += " " + sh;
    s += "; options";
    for (const GenOption& op : t.gen.options) s += " --" + op.name;
    s += "\n";
  }
  for (const Task& t : tasks()) s += t.gen.usage;
  return s;
}

// Returns "" or the message to show. The values already in o are the defaults, and o.task must be
// set beforehand unless the arguments name the task. On an error o may be partly changed.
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

// Every task option once, over the tasks that take it: the widest range and
// each task's help.
struct Shared {
  std::string name;
  // The union of the tasks' ranges: 1..10 in one task and 5..50 in another give 1..50. The parser
  // then lets 30 through for both, and finish_gen_options refuses it for the first.
  long long lo, hi;
  std::string help;
};

// Built at the first call and kept for the whole run, in the order the registry first names each
// option.
const std::vector<Shared>& shared_options() {
  static const std::vector<Shared> all = [] {
    std::vector<Shared> v;
    for (const Task& t : tasks())
      for (const GenOption& op : t.gen.options) {
        auto it = std::find_if(v.begin(), v.end(), [&](const Shared& s) { return s.name == op.name; });
        if (it == v.end()) {
          v.push_back({op.name, op.lo, op.hi, op.help + " (" + t.name + ")"});
          continue;
        }
        it->lo = std::min(it->lo, op.lo), it->hi = std::max(it->hi, op.hi);
        // "queries (tree_tour)" and the same help for power_array: "queries (tree_tour, power_array)".
        const std::string mine = op.help + " (";
        const std::size_t at = it->help.rfind(mine);
        // A match counts only at the start of the help or right after "; ", so "queries (" is not
        // taken for the tail of "outside queries (".
        if (at != std::string::npos && (at == 0 || it->help.compare(at - 2, 2, "; ") == 0))
          it->help.insert(it->help.size() - 1, ", " + t.name);
        else
          it->help += "; " + op.help + " (" + t.name + ")";
      }
    return v;
  }();
  return all;
}

}  // namespace

// The options are bound by reference to o and flags, so both must outlive the parse. The help
// shows what o holds at this moment as the defaults.
void add_gen_options(CLI::App& app, GenOptions& o, GenFlags& flags, bool with_task) {
  if (with_task) app.add_option("task", flags.task, "the task: " + task_names())->required()->check(task());
  app.add_option("--seed", o.seed, "the random seed, a decimal number (default " + std::to_string(o.seed) + ")")->transform(seed());
  app.add_option("--size", o.size, "the scale: vertices, elements or cases (default " + std::to_string(o.size) + ")")->transform(decimal(1, 100000000));
  app.add_option("--shape", o.shape, "the shape (default " + o.shape + "; the shapes per task below)")->check(value());
  app.add_option("--bad", o.bad, "percent chance of one planted point the programs reject (default " + std::to_string(o.bad) + ")")
      ->transform(decimal(0, 100));
  app.add_flag("--strict", o.strict,
               "draw only inputs the problem package accepts (pp-validate --strict): within its bounds and rules; "
               "the shape defaults to clean");
  flags.extra.clear();
  const std::vector<Shared>& shared = shared_options();
  // All entries are pushed before any is bound below: a later push_back could move the vector's
  // storage and leave the parser writing through dangling references. The -1 is only a filler,
  // since count() tells whether an option was given.
  for (const Shared& r : shared) flags.extra.push_back({r.name, -1});
  for (std::size_t i = 0; i < shared.size(); ++i) {
    const Shared& r = shared[i];
    app.add_option("--" + r.name, flags.extra[i].second, r.help)->transform(decimal(r.lo, r.hi));
  }
}

// Runs after a successful parse, with the same app and flags. The task is settled first, because
// the shapes, the options and their ranges depend on it.
std::string finish_gen_options(const CLI::App& app, GenOptions& o, const GenFlags& flags) {
  if (!flags.task.empty()) o.task = flags.task;
  const Task* task = find_task(o.task);
  if (!task) return "unknown task '" + o.task + "' (" + task_names() + ")";
  const Generator& g = task->gen;
  if (o.strict) {
    // Only a shape missing from the command line becomes clean; one given explicitly stays. This
    // precedes the shape check, so that the final shape is the one checked.
    if (app.get_option("--shape")->count() == 0) o.shape = "clean";
    // An explicit --bad 0 agrees with --strict and passes; a positive value that was only a
    // default is reset below without an error.
    if (app.get_option("--bad")->count() > 0 && o.bad > 0)
      return "--bad with --strict: a planted point is outside the package, and --strict draws only inside it";
    o.bad = 0;
  }
  if (std::find(g.shapes.begin(), g.shapes.end(), o.shape) == g.shapes.end()) {
    std::string list;
    for (const std::string& sh : g.shapes) list += (list.empty() ? "" : ", ") + sh;
    return "--shape: unknown shape '" + o.shape + "' for " + o.task + " (" + list + ")";
  }
  for (const auto& [flag, v] : flags.extra) {
    const std::string& name = flag;  // a plain name, which the lambda below can capture
    // Every task's options are registered, so one of another task is an error only when it is
    // actually given.
    if (app.get_option("--" + name)->count() == 0) continue;
    auto op = std::find_if(g.options.begin(), g.options.end(), [&](const GenOption& x) { return x.name == name; });
    if (op == g.options.end()) {
      std::string list;
      for (const GenOption& x : g.options) list += (list.empty() ? "--" : ", --") + x.name;
      return "--" + name + " is not an option of " + o.task + " (its options: " + list + ")";
    }
    if (v < op->lo || v > op->hi)
      return fmt("--%s: '%lld' is outside %s for %s", name.c_str(), v, fmt_range(op->lo, op->hi).c_str(), o.task.c_str());
    // An option already in o.extra is overwritten, so that gen_args does not write it twice.
    bool found = false;
    for (auto& kv : o.extra)
      if (kv.first == name) kv.second = v, found = true;
    if (!found) o.extra.push_back({name, v});
  }
  return g.check(o);
}

}  // namespace cli

// The shape is always written, so reading the arguments back under --strict keeps it instead of
// falling back to clean.
std::string gen_args(const GenOptions& o) {
  std::string s = o.task + fmt(" --seed %llu --size %lld --shape ", (unsigned long long)o.seed, o.size) + o.shape;
  if (o.bad > 0) s += fmt(" --bad %lld", o.bad);
  if (o.strict) s += " --strict";
  for (const auto& [k, v] : o.extra) s += fmt(" --%s %lld", k.c_str(), v);
  return s;
}

}  // namespace tk
