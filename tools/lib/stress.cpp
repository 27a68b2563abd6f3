// Stress, in steps: the generated cases judged in parallel until the first
// failure in case order, that failure shrunk within its budget (a timing one
// only with a margin over the limit), then saved. The words are render.cpp's.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include "tools/lib/folder.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/target.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

FailureKind kind_of_ending(Ending e) {
  switch (e) {
    case Ending::time_limit:
    case Ending::timeout: return FailureKind::timeout;
    case Ending::output_limit: return FailureKind::output;
    case Ending::signal: return FailureKind::crash;
    case Ending::memory_limit: return FailureKind::memory;
    case Ending::cannot_execute:
    case Ending::not_run: return FailureKind::cannot_execute;
    default: return FailureKind::exit;
  }
}

// Every failure on one case: the programs' breaks of the verdict, then each
// solution whose outcome its tag does not allow.
std::vector<StressFailure> failures(const LineUp& l, const Judgement& j) {
  std::vector<StressFailure> out;
  for (const Violation& x : j.violations) {
    StressFailure f;
    f.kind = x.kind == ViolationKind::differ ? FailureKind::differ
             : x.kind == ViolationKind::expect ? FailureKind::expect
                                                : FailureKind::exit;
    f.entries = x.programs;
    if (x.kind == ViolationKind::exit && x.programs.size() == 1)
      f.kind = kind_of_ending(j.cells[std::size_t(x.programs[0])].run.ending);
    std::sort(f.entries.begin(), f.entries.end());
    out.push_back(f);
  }
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    if (solution_breaks_tag(l, j, e)) {
      const Outcome oc = j.cells[e].outcome;
      out.push_back({oc == Outcome::cannot_execute ? FailureKind::cannot_execute : FailureKind::solution, oc, {int(e)}});
    }
  return out;
}

GenOptions case_options(const StressOptions& o, long long i) {
  GenOptions g = o.base;
  g.seed = o.base.seed + (unsigned long long)i;
  g.size = 1 + i % o.base.size;
  return g;
}

// The state the workers share. They take cases in order; once a failure is
// known no later case is started, and every earlier one still runs, so the
// first in case order wins.
struct CaseRun {
  std::mutex m;
  std::condition_variable woke;
  std::atomic<long long> next{0};
  std::atomic<long long> first_bad{0};
  long long held_prefix = 0;
  std::set<long long> held_beyond;
  int running = 0;  // workers kept at the gate and not yet ended
  // The gate: how many of the workers started are kept, and when they may begin.
  bool decided = false, gate_open = false;
  std::size_t kept = 0;
  std::string oom;
  std::optional<StressFound> found;
};

// A case that held: counted, and its solutions' outcomes towards their tags.
void count_held(const LineUp& l, const Judgement& j, long long i, CaseRun& cr, StressReport& rep) {
  ++(j.verdict.status == inside ? rep.inside : rep.outside);
  for (std::size_t s = 0; s + l.programs < l.entries.size(); ++s) {
    const Cell& c = j.cells[l.programs + s];
    if (!c.ran || c.outcome == Outcome::not_judged) continue;
    ++rep.ran[s];
    rep.needed[s] += tag_needs(l.entries[l.programs + s].tag, c.outcome);
  }
  cr.held_beyond.insert(i);
  while (cr.held_beyond.count(cr.held_prefix)) cr.held_beyond.erase(cr.held_prefix++);
}

void work(const LineUp& l, const StressOptions& o, CaseRun& cr, StressReport& rep) {
  for (;;) {
    const long long i = cr.next++;
    if (i >= o.count || i > cr.first_bad.load() || interrupted()) break;
    try {
      const GenOptions g = case_options(o, i);
      std::string input = generate(g);
      Judgement j = judge_input(l, input, o.judge);
      const std::vector<StressFailure> fs = failures(l, j);
      trim(j);
      std::lock_guard<std::mutex> lock(cr.m);
      if (interrupted()) break;
      if (fs.empty()) {
        count_held(l, j, i, cr, rep);
      } else if (i < cr.first_bad.load()) {
        cr.first_bad = i;
        cr.found = StressFound{i, g, std::move(input), std::move(j), fs[0]};
      }
    } catch (const std::bad_alloc&) {
      std::lock_guard<std::mutex> lock(cr.m);
      cr.oom = "out of memory judging case " + std::to_string(i);
      cr.first_bad = -1;
      break;
    }
  }
  std::lock_guard<std::mutex> lock(cr.m);
  --cr.running;
  cr.woke.notify_all();
}

// Starts the workers behind a gate. When fewer could be started than asked,
// memory or threads ran out: half of them end before any case runs, so that
// the cases have room of their own (the kept threads' first allocations
// reserve arenas of their own). Returns the workers kept.
std::vector<std::thread> start_workers(const LineUp& l, const StressOptions& o, CaseRun& cr, StressReport& rep) {
  std::vector<std::thread> workers;
  auto worker = [&l, &o, &cr, &rep](std::size_t me) {
    {
      std::unique_lock<std::mutex> lock(cr.m);
      cr.woke.wait(lock, [&]() { return cr.decided; });
      if (me >= cr.kept) return;
      cr.woke.wait(lock, [&]() { return cr.gate_open; });
    }
    work(l, o, cr, rep);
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
    std::lock_guard<std::mutex> lock(cr.m);
    cr.kept = started < std::size_t(o.jobs) ? std::min(started, std::max<std::size_t>(1, started / 2)) : started;
    cr.running = int(cr.kept);
    cr.decided = true;
  }
  cr.woke.notify_all();
  for (std::size_t t = cr.kept; t < started; ++t) workers[t].join();
  workers.resize(cr.kept);
  {
    std::lock_guard<std::mutex> lock(cr.m);
    cr.gate_open = true;
  }
  cr.woke.notify_all();
  if (!workers.empty() && started < std::size_t(o.jobs) && o.progress)
    o.progress(std::to_string(started) + " of the " + std::to_string(o.jobs) +
               " jobs asked could be started; running with " + std::to_string(workers.size()));
  return workers;
}

// Waits for the workers, saying how far the cases got now and then.
void wait_for_cases(const LineUp& l, const StressOptions& o, CaseRun& cr, std::vector<std::thread>& workers,
                    clock_type::time_point start) {
  {
    std::unique_lock<std::mutex> lock(cr.m);
    double shown_at = 0;
    while (cr.running > 0) {
      cr.woke.wait_for(lock, std::chrono::milliseconds(200));
      const double now = since(start);
      if (cr.running == 0 || now < shown_at + o.progress_every || !o.progress) continue;
      shown_at = now;
      char b[64];
      std::snprintf(b, sizeof b, "%.0f s", now);
      o.progress(l.task.name + ": " + std::to_string(cr.held_prefix) + " of " + std::to_string(o.count) +
                 " cases held so far (" + b + ")");
    }
  }
  for (std::thread& w : workers) w.join();
}

// The limits with the margin a timing failure must keep while shrinking.
JudgeOptions with_margin(const JudgeOptions& o) {
  JudgeOptions m = o;
  m.time_limit_ms = long(std::ceil(double(o.time_limit_ms) * timing_margin));
  m.timeout_ms = long(std::ceil(double(o.timeout_ms) * timing_margin));
  return m;
}

// Whether `candidate` fails as `f` did: the same kind by the same entries,
// a solution's only on inputs a solution may be given, a timing one twice
// over the limit with its margin.
bool fails_alike(const LineUp& l, const StressOptions& o, const StressFailure& f, const std::string& candidate) {
  if (interrupted()) return false;
  const Verdict cv = classify(*l.full, candidate);
  if (cv.status == malformed) return false;
  if (f.entries[0] >= int(l.programs) && !solutions_may_run(cv)) return false;
  const JudgeOptions judge = f.timing() ? with_margin(o.judge) : o.judge;
  for (int round = 0; round < (f.timing() ? 2 : 1); ++round) {
    const std::vector<StressFailure> fs = failures(l, judge_input(l, candidate, cv, judge));
    if (std::find(fs.begin(), fs.end(), f) == fs.end()) return false;
  }
  return true;
}

// The case generated at a smaller size (eight seeds each), as the shrinker's first step.
void offer_smaller_sizes(const StressFound& found, StressShrunk& sh,
                         const std::function<bool(const std::string&)>& offer) {
  const GenOptions& g = found.gen;
  for (long long k = 1; k < g.size && !sh.smaller_size; ++k)
    for (unsigned long long s = 0; s < 8 && !sh.smaller_size; ++s) {
      if (g.seed > UINT64_MAX - s) break;
      GenOptions h = g;
      h.size = k;
      h.seed = g.seed + s;
      if (offer(generate(h))) sh.smallest_gen = h, sh.smaller_size = true;
    }
}

StressShrunk shrink_failure(const LineUp& l, const StressOptions& o, const StressFound& found) {
  StressShrunk sh;
  sh.smallest_gen = found.gen;
  ShrinkOptions so;
  so.progress_every = o.progress_every;
  if (o.progress)
    so.progress = [&](const ShrinkProgress& p) {
      char b[160];
      std::snprintf(b, sizeof b, "shrinking: %lld trial runs, now %zu bytes (%.0f of %.0f s)", p.runs, p.bytes,
                    p.seconds, o.shrink_seconds);
      o.progress(b);
    };
  so.first_step = [&](const std::function<bool(const std::string&)>& offer) { offer_smaller_sizes(found, sh, offer); };
  auto still_fails = [&](const std::string& c) { return fails_alike(l, o, found.failure, c); };
  sh.shrink = shrink(l.task, found.input, still_fails, {o.shrink_runs, o.shrink_seconds}, so);
  sh.judgement = judge_input(l, sh.shrink.input, o.judge);
  if (found.failure.timing()) {
    const JudgeOptions m = with_margin(o.judge);
    const Judgement mj = judge_input(l, sh.shrink.input, m);
    const std::size_t e = std::size_t(found.failure.entries[0]);
    const bool solution = e >= l.programs;
    sh.took_seconds = solution ? mj.cells[e].run.cpu_seconds : mj.cells[e].run.seconds;
    sh.limit_ms = solution ? o.judge.time_limit_ms : o.judge.timeout_ms;
    if (render::failure_lines(l, sh.judgement).empty()) sh.judgement = mj;
  }
  trim(sh.judgement);
  return sh;
}

void save(const StressOptions& o, const std::string& smallest, StressReport& rep) {
  std::string written;
  const std::string why = o.out_given ? folder::write_file_replacing(o.out_file, smallest, rep.replaced)
                                      : folder::write_new_file(o.out_file, smallest, written);
  if (o.out_given) written = o.out_file;
  if (!why.empty()) rep.save_problem = why;
  else rep.saved = written;
}

}  // namespace

std::string stress_target_problem(const LineUp& l, const StressOptions& o) {
  if (!o.out_given) return "";
  if (std::string why = target_problem(o.out_file); !why.empty()) return why;
  std::vector<UsedFile> used;
  for (const Entry& e : l.entries) used.push_back({e.path, "the program " + e.name + " run here"});
  if (o.judge.compare == Compare::checker) used.push_back({o.judge.checker, "the checker"});
  return clash_with("--out", o.out_file, used);
}

StressReport stress(const LineUp& l, const StressOptions& o) {
  assert(l.full && o.count >= 0 && o.jobs >= 1 && o.base.size >= 1 && !o.out_file.empty());
  StressReport rep;
  const std::size_t ns = l.entries.size() - l.programs;
  rep.ran.assign(ns, 0);
  rep.needed.assign(ns, 0);
  const auto start = clock_type::now();
  CaseRun cr;
  cr.first_bad = o.count;
  std::vector<std::thread> workers = start_workers(l, o, cr, rep);
  if (workers.empty()) {
    rep.error = "cannot start a thread to run the cases";
    rep.status = exit_usage;
    return rep;
  }
  wait_for_cases(l, o, cr, workers, start);
  rep.seconds = since(start);
  if (!cr.oom.empty()) {
    rep.error = cr.oom;
    rep.status = exit_usage;
    return rep;
  }
  if (interrupted()) {
    // The tool's main says it was interrupted, in its one line.
    rep.interrupted = true;
    rep.held = cr.held_prefix;
    rep.status = interrupt_status();
    rep.out = render::stress_text(l, o, rep);
    return rep;
  }
  if (!cr.found) {
    rep.held = o.count;
    for (std::size_t s = 0; s < ns; ++s) {
      const Tag t = l.entries[l.programs + s].tag;
      rep.tags_met.push_back(t == Tag::ok || t == Tag::tl_or_ok || rep.needed[s] > 0);
    }
    const bool unmet = std::find(rep.tags_met.begin(), rep.tags_met.end(), false) != rep.tags_met.end();
    rep.status = unmet ? exit_failed : exit_held;
    rep.out = render::stress_text(l, o, rep);
    return rep;
  }
  rep.failed_case = cr.found->index;
  rep.found = std::move(cr.found);
  if (rep.found->failure.kind == FailureKind::cannot_execute) {
    // The setter's problem, not a failure to shrink: said in the tool's line.
    const std::size_t e = std::size_t(rep.found->failure.entries[0]);
    rep.error = l.entries[e].name + ": " + ending_text(rep.found->judgement.cells[e].run) + " (case " +
                std::to_string(rep.found->index) + "; nothing is shrunk or saved)";
    rep.status = exit_usage;
    return rep;
  }
  rep.shrunk = shrink_failure(l, o, *rep.found);
  save(o, rep.shrunk->shrink.input, rep);
  rep.status = rep.saved.empty() ? exit_not_done : exit_failed;
  if (!rep.save_problem.empty()) rep.error = rep.save_problem;
  rep.out = render::stress_text(l, o, rep);
  return rep;
}

}  // namespace tk
