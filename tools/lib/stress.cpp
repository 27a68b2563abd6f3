// Stress: generated cases judged in parallel, the first failure in case order
// shrunk within its budget and saved with the commands that show it again.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include "tools/lib/cli.hpp"
#include "tools/lib/folder.hpp"
#include "tools/lib/shrink.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

// A failure's identity for shrinking: what went wrong and for whom. A
// time-out, a crash and a wrong exit status are kept apart, so that a shrunk
// time-out is still a time-out.
struct Failure {
  std::string kind;
  std::vector<int> entries;
  bool operator==(const Failure& o) const { return kind == o.kind && entries == o.entries; }
};

std::string ending_kind(Ending e) {
  switch (e) {
    case Ending::time_limit:
    case Ending::timeout: return "timeout";
    case Ending::output_limit: return "output";
    case Ending::signal: return "crash";
    case Ending::memory_limit: return "memory";
    case Ending::cannot_execute:
    case Ending::not_run: return "cannot execute";
    default: return "exit";
  }
}

// Every failure on one case: the programs' breaks of the verdict, then each
// solution whose outcome its tag does not allow.
std::vector<Failure> failures(const LineUp& l, const Judgement& j) {
  std::vector<Failure> out;
  for (const Violation& x : j.violations) {
    Failure f{x.kind, x.programs};
    if (x.kind == "exit" && x.programs.size() == 1) f.kind = ending_kind(j.cells[std::size_t(x.programs[0])].run.ending);
    std::sort(f.entries.begin(), f.entries.end());
    out.push_back(f);
  }
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    if (solution_breaks_tag(l, j, e)) out.push_back({"solution: " + outcome_name(j.cells[e].outcome), {int(e)}});
  return out;
}

std::vector<std::string> failure_lines(const LineUp& l, const Judgement& j) {
  std::vector<std::string> lines;
  for (const Violation& x : j.violations) lines.push_back(x.text);
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    if (solution_breaks_tag(l, j, e))
      lines.push_back(l.entries[e].name + " (tag " + tag_text(l.entries[e].tag) + ") gets " + j.cells[e].text +
                      (j.reference >= 0 ? " against the reference " + l.entries[std::size_t(j.reference)].name : ""));
  return lines;
}

std::string describe(const std::string& kind) {
  if (kind == "timeout") return "a time-out";
  if (kind == "output") return "an output limit";
  if (kind == "crash") return "a crash";
  if (kind == "memory") return "a memory limit";
  if (kind == "cannot execute") return "a program that cannot execute";
  if (kind == "exit") return "a wrong exit";
  if (kind.rfind("solution: ", 0) == 0) return "a solution's " + kind.substr(10);
  return "a wrong answer";
}

bool timing(const std::string& kind) { return kind == "timeout" || kind == "solution: time limit"; }

}  // namespace

StressReport stress(const LineUp& l, const StressOptions& o) {
  StressReport rep;
  const Task& task = l.task;
  const std::size_t ns = l.entries.size() - l.programs;
  const auto start = clock_type::now();
  auto case_options = [&](long long i) {
    GenOptions g = o.base;
    g.seed = o.base.seed + (unsigned long long)i;
    g.size = 1 + i % o.base.size;
    return g;
  };

  // Workers take cases in order; once a failure is known no later case is
  // started, and every earlier one still runs, so the first in case order wins.
  std::mutex m;
  std::condition_variable woke;
  std::atomic<long long> next{0};
  std::atomic<long long> first_bad{o.count};
  long long held_prefix = 0;
  std::vector<long long> ran(ns, 0), needed(ns, 0);
  int running = 0;  // workers kept at the gate and not yet ended
  std::set<long long> held_beyond;
  struct Found {
    long long index = -1;
    GenOptions gen;
    std::string input;
    Judgement judgement;
  } found;
  std::string oom;
  auto work = [&]() {
    for (;;) {
      const long long i = next++;
      if (i >= o.count || i > first_bad.load() || interrupted()) break;
      try {
        const GenOptions g = case_options(i);
        std::string input = generate(g);
        Judgement j = judge_input(l, input, o.judge);
        const bool bad = !failures(l, j).empty();
        trim(j);
        std::lock_guard<std::mutex> lock(m);
        if (interrupted()) break;
        if (!bad) {
          ++(j.verdict.status == inside ? rep.inside : rep.outside);
          for (std::size_t s = 0; s < ns; ++s) {
            const Cell& c = j.cells[l.programs + s];
            if (!c.ran || c.outcome == Outcome::not_judged) continue;
            ++ran[s];
            needed[s] += tag_needs(l.entries[l.programs + s].tag, c.outcome);
          }
          held_beyond.insert(i);
          while (held_beyond.count(held_prefix)) held_beyond.erase(held_prefix++);
        } else if (i < first_bad.load()) {
          first_bad = i;
          found.index = i, found.gen = g, found.input = std::move(input), found.judgement = std::move(j);
        }
      } catch (const std::bad_alloc&) {
        std::lock_guard<std::mutex> lock(m);
        oom = "out of memory judging case " + std::to_string(i);
        first_bad = -1;
        break;
      }
    }
    std::lock_guard<std::mutex> lock(m);
    --running;
    woke.notify_all();
  };
  // The threads wait at a gate until all are started. When fewer could be
  // started than asked, memory or threads ran out: half of them end before
  // any case runs, so that the cases have room of their own (the kept
  // threads' first allocations reserve arenas of their own).
  std::vector<std::thread> workers;
  bool decided = false, gate_open = false;
  std::size_t kept = 0;
  auto worker = [&](std::size_t id) {
    {
      std::unique_lock<std::mutex> lock(m);
      woke.wait(lock, [&]() { return decided; });
      if (id >= kept) return;
      woke.wait(lock, [&]() { return gate_open; });
    }
    work();
  };
  for (int t = 0; t < o.jobs; ++t) {
    try {
      workers.emplace_back(worker, workers.size());
    } catch (const std::exception&) {
      break;
    }
  }
  const std::size_t started = workers.size();
  {
    std::lock_guard<std::mutex> lock(m);
    kept = started < std::size_t(o.jobs) ? std::min(started, std::max<std::size_t>(1, started / 2)) : started;
    running = int(kept);
    decided = true;
  }
  woke.notify_all();
  for (std::size_t t = kept; t < started; ++t) workers[t].join();
  workers.resize(kept);
  {
    std::lock_guard<std::mutex> lock(m);
    gate_open = true;
  }
  woke.notify_all();
  if (workers.empty()) {
    rep.error = "cannot start a thread to run the cases";
    rep.status = exit_usage;
    return rep;
  }
  if (started < std::size_t(o.jobs) && o.progress)
    o.progress(std::to_string(started) + " of the " + std::to_string(o.jobs) +
               " jobs asked could be started; running with " + std::to_string(workers.size()));
  {
    std::unique_lock<std::mutex> lock(m);
    double shown_at = 0;
    while (running > 0) {
      woke.wait_for(lock, std::chrono::milliseconds(200));
      const double now = since(start);
      if (running == 0 || now < shown_at + o.progress_every || !o.progress) continue;
      shown_at = now;
      char b[64];
      std::snprintf(b, sizeof b, "%.0f s", now);
      o.progress(task.name + ": " + std::to_string(held_prefix) + " of " + std::to_string(o.count) +
                 " cases held so far (" + b + ")");
    }
  }
  for (std::thread& w : workers) w.join();
  if (!oom.empty()) {
    rep.error = oom;
    rep.status = exit_usage;
    return rep;
  }
  if (interrupted()) {
    // The tool's main says it was interrupted, in its one line.
    rep.status = interrupt_status();
    rep.out = tool_name("stress") + " " + task.name + ": interrupted after " + count_of(held_prefix, "case") +
              " held in order\n";
    return rep;
  }
  const std::size_t w = o.width;
  const std::string gen_cmd = shell_quote(o.tools_dir + "/" + tool_name("gen"));
  const std::string sbs_cmd = shell_quote(o.tools_dir + "/" + tool_name("side_by_side"));
  const std::string judge_opts = lineup_args(l) + o.judge_args;
  std::string& out = rep.out;
  char secs[32];

  if (found.index < 0) {
    rep.held = o.count;
    std::vector<std::string> lines;
    bool unmet = false;
    for (std::size_t s = 0; s < ns; ++s) {
      const Entry& e = l.entries[l.programs + s];
      const bool needs = e.tag != Tag::ok && e.tag != Tag::tl_or_ok;
      const bool ok = !needs || needed[s] > 0;
      rep.tags_met.push_back(ok);
      unmet = unmet || !ok;
      std::string text = e.name + " (tag " + tag_text(e.tag) + ") was judged on " + count_of(ran[s], "case") + " inside the common ground";
      if (!needs) text += ": ok on " + std::string(ran[s] == 1 ? "it" : "every one");
      else {
        const std::string what = e.tag == Tag::fail ? "a failure" : "a " + outcome_name(
            e.tag == Tag::wa ? Outcome::wrong : e.tag == Tag::tl ? Outcome::time : e.tag == Tag::ml ? Outcome::memory : Outcome::crash);
        text += ok ? ": " + what + " on " + std::to_string(needed[s]) + " of them, as its tag says"
                   : ": " + what + " on none of them, so its tag is NOT met";
      }
      lines.push_back(text);
    }
    std::snprintf(secs, sizeof secs, "%.1f s", since(start));
    // The first line agrees with the status: "all held" only when nothing failed.
    out += tool_name("stress") + " " + task.name + ": " + count_of(o.count, "case") + (unmet ? " held (" : ", all held (") +
           std::to_string(rep.inside) + " inside, " + std::to_string(rep.outside) + " outside; " + secs + ")" +
           (unmet ? ", but a solution's tag is NOT met" : "") + "\n";
    for (const std::string& t : lines) out += cli::wrap("  ", t, w, 4);
    rep.status = unmet ? exit_failed : exit_held;
    return rep;
  }

  rep.failed_case = found.index;
  const GenOptions& g = found.gen;
  const Failure f = failures(l, found.judgement)[0];
  const std::string before = found.index == 0   ? "the first case"
                             : found.index == 1 ? "case 0 held"
                                                : "cases 0 to " + std::to_string(found.index - 1) + " held";
  out += tool_name("stress") + " " + task.name + ": case " + std::to_string(found.index) + " violates the verdict (" +
         describe(f.kind) + "; " + before + ")\n";
  out += "  case:    " + gen_cmd + " " + gen_args(g) + "\n";
  out += cli::wrap("  verdict: ", found.judgement.verdict.first, w);
  for (const std::string& x : failure_lines(l, found.judgement)) out += cli::wrap("  found:   ", x, w);

  // Shrink within the budget: the same kind of failure by the same entries
  // must remain, and a solution's only on inputs a solution may be given.
  const bool solution_failure = f.entries[0] >= int(l.programs);
  auto still_fails = [&](const std::string& candidate) {
    if (interrupted()) return false;
    const Verdict cv = classify(*l.full, candidate);
    if (cv.status == malformed) return false;
    if (solution_failure && !solutions_may_run(cv)) return false;
    const Judgement cj = judge_input(l, candidate, cv, o.judge);
    for (const Failure& x : failures(l, cj))
      if (x == f) return true;
    return false;
  };
  GenOptions best = g;
  bool smaller_size = false;
  ShrinkOptions so;
  so.progress_every = o.progress_every;
  if (o.progress)
    so.progress = [&](const ShrinkProgress& p) {
      char b[160];
      std::snprintf(b, sizeof b, "shrinking: %lld trial runs, now %zu bytes (%.0f of %.0f s)", p.runs, p.bytes,
                    p.seconds, o.shrink_seconds);
      o.progress(b);
    };
  so.first_step = [&](const std::function<bool(const std::string&)>& offer) {
    for (long long k = 1; k < g.size && !smaller_size; ++k)
      for (unsigned long long s = 0; s < 8 && !smaller_size; ++s) {
        if (g.seed > UINT64_MAX - s) break;
        GenOptions h = g;
        h.size = k;
        h.seed = g.seed + s;
        if (offer(generate(h))) best = h, smaller_size = true;
      }
  };
  const ShrinkReport sr = shrink(task, found.input, still_fails, {o.shrink_runs, o.shrink_seconds}, so);
  const std::string& smallest = sr.input;
  Judgement sj = judge_input(l, smallest, o.judge);
  std::snprintf(secs, sizeof secs, "%.1f s", sr.seconds);
  out += "shrunk in " + count_of(sr.runs, "trial run") + ", " + secs + shrink_end_text(sr.end) + ": " +
         count_of((long long)smallest.size(), "byte") + ", " + count_of(count_tokens(smallest), "token") +
         " (the case had " + count_of((long long)found.input.size(), "byte") + ", " +
         count_of(count_tokens(found.input), "token") + ")\n";
  if (smaller_size) out += "  smallest generated size: " + gen_cmd + " " + gen_args(best) + "\n";
  out += cli::wrap("  verdict: ", sj.verdict.first, w);
  for (const std::string& x : failure_lines(l, sj)) out += cli::wrap("  found:   ", x, w);
  if (timing(f.kind))
    out += cli::wrap("  ", "a timing verdict, found under a CPU limit of " + std::to_string(o.judge.time_limit_ms) +
                               " ms for solutions and a wall bound of " + std::to_string(o.judge.timeout_ms) +
                               " ms for programs: the commands below carry both, and a slower or busier machine "
                               "may judge it otherwise", w);

  std::string written;
  std::string why;
  bool replaced = false;
  if (o.out_given) {
    why = folder::write_file_replacing(o.out_file, smallest, replaced);
    written = o.out_file;
  } else {
    why = folder::write_new_file(o.out_file, smallest, written);
  }
  const std::string recreate =
      "recreate the case: " + gen_cmd + " " + gen_args(g) + " | " + sbs_cmd + " " + task.name + " -" + judge_opts + "\n";
  if (!why.empty()) {
    out += "not saved: " + o.out_file + " could not be written\n";
    out += recreate;
    rep.error = "cannot write " + o.out_file + ": " + why;
    rep.status = exit_not_done;
    return rep;
  }
  rep.saved = written;
  out += "saved: " + written + (replaced ? " (replacing the earlier file of that name)" : "") +
         (written != o.out_file ? " (" + o.out_file + " is taken)" : "") + "\n";
  out += "reproduce: " + sbs_cmd + " " + task.name + " " + shell_quote(written) + judge_opts + "\n";
  out += recreate;
  rep.status = exit_failed;
  return rep;
}

}  // namespace tk
