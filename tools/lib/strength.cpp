#include "tools/lib/strength.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/lib/cli.hpp"
#include "tools/lib/folder.hpp"
#include "tools/lib/language.hpp"
#include "tools/lib/lineup.hpp"
#include "tools/lib/package.hpp"
#include "tools/lib/script.hpp"
#include "tools/lib/shrink.hpp"
#include "tools/lib/workflows.hpp"
#include "tools/model/reader.hpp"

namespace tk::strength {

namespace fs = std::filesystem;
using folder::base_name;

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

std::string hex(std::uint64_t h) { return model::fmt("%016llx", (unsigned long long)h); }

bool write_whole(const std::string& path, const std::string& text, bool exclusive) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += std::size_t(n);
  }
  return close(fd) == 0;
}

// Whether two outputs hold the same tokens: the default output validator of
// a judge, which compares a submission's output with the answer file.
bool same_tokens(const std::string& a, const std::string& b) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && space(a[i])) ++i;
    while (j < b.size() && space(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    while (i < a.size() && j < b.size() && !space(a[i]) && !space(b[j]))
      if (a[i++] != b[j++]) return false;
    const bool end_a = i == a.size() || space(a[i]), end_b = j == b.size() || space(b[j]);
    if (end_a != end_b) return false;
  }
}

// What a submission gets on one test, as a judge judges it.
Outcome judge_run(const RunResult& r, const std::string& answer) {
  if (r.ending != Ending::exited) return outcome_of(r.ending);
  return same_tokens(r.out, answer) ? Outcome::ok : Outcome::wrong;
}

// Compiled sources, kept by the hash of the compiler's command and the text.
struct Cache {
  std::string dir, work, compiler;
  std::atomic<long long> hits{0};
  std::atomic<long long> made{0};

  struct Built {
    std::string binary, error;  // error: the compiler's first line, when it refused the source
    bool ok = false;
  };

  Built build(const std::string& text) {
    const std::vector<std::string> flags = judge_compile_command(compiler, "SOURCE", "BINARY");
    std::string key_text;
    for (const std::string& f : flags) key_text += f + "\n";
    const std::string key = hex(mutate::text_hash(key_text + text));
    Built b;
    b.binary = dir + "/" + key;
    if (executable_problem(b.binary).empty()) {
      ++hits;
      b.ok = true;
      return b;
    }
    if (read_file(b.binary + ".err", b.error)) {
      ++hits;
      return b;
    }
    const std::string source = work + "/" + key + ".cpp";
    const std::string temp = dir + "/." + key + "." + std::to_string(getpid()) + "." + std::to_string(++made);
    if (!write_whole(source, text, false)) {
      b.error = "cannot write " + source + ": " + std::strerror(errno);
      return b;
    }
    const RunResult r = run(judge_compile_command(compiler, source, temp), "", Limits{0, 300000, 0, 0, 0});
    unlink(source.c_str());
    if (r.ending == Ending::exited && rename(temp.c_str(), b.binary.c_str()) == 0) {
      b.ok = true;
      return b;
    }
    unlink(temp.c_str());
    if (r.ending == Ending::exit_status) {
      // The first error, without the temporary source's path.
      const std::size_t at = r.err.find("error: ");
      b.error = at == std::string::npos ? r.err : r.err.substr(at);
      b.error = b.error.substr(0, b.error.find('\n'));
      if (b.error.empty()) b.error = "the compiler failed";
      write_whole(b.binary + ".err", b.error, false);
    } else {
      b.error = "the compiler did not finish: " + ending_text(r);
    }
    return b;
  }
};

// Runs body(0), body(1), ... body(count - 1) on `jobs` threads, calling
// `tick` about every `every` seconds from this thread. Stops taking new
// items once `stop` says so. Returns "" or what went wrong in a thread.
std::string parallel(int jobs, std::size_t count, const std::function<void(std::size_t)>& body,
                     const std::function<bool()>& stop, const std::function<void()>& tick, double every) {
  std::atomic<std::size_t> next{0};
  std::atomic<int> running{0};
  std::mutex m;
  std::string problem;
  auto work = [&]() {
    for (;;) {
      if (stop && stop()) break;
      const std::size_t i = next++;
      if (i >= count || interrupted()) break;
      try {
        body(i);
      } catch (const std::bad_alloc&) {
        std::lock_guard<std::mutex> lock(m);
        problem = "out of memory";
        next = count;
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m);
        problem = e.what();
        next = count;
      }
    }
    --running;
  };
  std::vector<std::thread> threads;
  const int n = int(std::max<std::size_t>(1, std::min<std::size_t>(std::size_t(std::max(1, jobs)), count)));
  for (int t = 0; t < n; ++t) {
    ++running;
    try {
      threads.emplace_back(work);
    } catch (const std::exception&) {
      --running;
      break;
    }
  }
  if (threads.empty()) return "cannot start a thread";
  const auto start = clock_type::now();
  double shown = 0;
  while (running > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (tick && since(start) >= shown + every && running > 0) {
      shown = since(start);
      tick();
    }
  }
  for (std::thread& t : threads) t.join();
  return problem;
}

std::string seconds_text(double s) { return model::fmt("%.0f s", s); }

}  // namespace

std::string status_name(Status s) {
  switch (s) {
    case Status::killed: return "killed";
    case Status::told_apart: return "told apart";
    case Status::likely_equivalent: return "likely equivalent";
    case Status::survived: return "survived";
    case Status::not_compiled: return "not compiled";
  }
  return "?";
}

long long Result::count(Status s) const {
  long long n = 0;
  for (const MutantResult& m : mutants) n += m.status == s;
  return n;
}

double Result::figure() const {
  const long long counted = (long long)mutants.size() - count(Status::not_compiled) - count(Status::likely_equivalent);
  return counted <= 0 ? 100.0 : 100.0 * double(count(Status::killed)) / double(counted);
}

std::string default_cache_dir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/pp-strength";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/pp-strength";
  return "/tmp/pp-strength-cache-" + std::to_string(getuid());
}

namespace {

// One measurement, step by step. Each step returns false once it has set the
// result's status and error, and the measurement stops there.
class Measurement {
 public:
  Measurement(const Options& options, Result& result) : o(options), res(result), start(clock_type::now()) {}

  bool run_all() {
    return read_script() &&           // the task and its test script
           check_named_source() &&    // the source given to mutate, if any
           read_tests() &&            // the script's inputs
           reference_answers() &&     // the accepted programs' answers and the time limit
           read_accepted_source() &&  // else an accepted program's source
           open_cache() &&            // where compiled mutants are kept
           check_source() &&          // the source itself passes every test
           judge_mutants() &&         // every mutant up to its first test not accepted
           stress_survivors() &&      // the rest on generated inputs
           shrink_told_apart() &&     // a small test for each one told apart
           write_added_tests();       // those tests, as new files
  }

  void finish() {
    res.status = res.added.empty() ? measured : tests_missing;
    res.seconds = since(start);
  }

 private:
  struct Found {
    long long index = -1;
    GenOptions gen;
    std::string input;
    Outcome outcome = Outcome::ok;
  };
  // Removes the folder of the sources being compiled, however the measurement ends.
  struct Cleanup {
    std::string path;
    ~Cleanup() {
      if (path.empty()) return;
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  // The survivors' stress, shared by its threads.
  struct Stress {
    std::mutex m;
    std::vector<char> alive;
    std::size_t left = 0;
    std::atomic<long long> drawn{0}, refused{0}, next_case{0};
    clock_type::time_point start;
  };

  const Options& o;
  Result& res;
  const clock_type::time_point start;
  const Task* task = nullptr;
  std::string sources;  // the package's files: accepted/NAME.cpp
  script::Script sc;
  std::string source;  // the text mutated
  std::vector<std::string> inputs, answers;
  std::vector<Verdict> verdicts;
  LineUpRequest request;
  JudgeOptions programs_only;
  LineUp ref;
  Cache cache;
  Cleanup cleanup;
  Limits sl{};
  std::vector<std::string> binaries;  // each mutant's, once compiled
  std::vector<std::size_t> survivors;
  std::vector<Found> found;

  bool fail(int status, const std::string& what) {
    res.status = status;
    res.error = what;
    res.seconds = since(start);
    return false;
  }
  bool stop_interrupted() {
    res.interrupted = true;
    return fail(interrupt_status(), "interrupted");
  }
  void say(const std::string& line) const {
    if (o.progress) o.progress(line);
  }

  bool read_script() {
    task = find_task(o.task);
    if (!task) return fail(usage, "unknown task '" + o.task + "' (" + task_names() + ")");
    res.task = task->name;
    sources = o.sources.empty() ? package_dir(task->name) : o.sources;
    if (sources.empty() && o.solution.empty())
      return fail(failed, "no package files for " + task->name + " beside this tool (build the target package_files)");
    res.script = o.script.empty() ? package_text_dir() + "/" + task->name + "/package/tests.txt" : o.script;
    if (const std::string bad = script::read(*task, res.script, sc); !bad.empty()) return fail(usage, bad);
    return true;
  }

  // The source to mutate, when it is named.
  bool check_named_source() {
    std::string why;
    if (!o.solution.empty()) {
      res.source = fs::path(o.solution).lexically_normal().string();
      if (!read_file(res.source, source, &why)) return fail(failed, "cannot read " + res.source + ": " + why);
    } else if (!o.program.empty() &&
               std::find(task->accepted.begin(), task->accepted.end(), o.program) == task->accepted.end()) {
      return fail(usage, "--program " + o.program + ": not an accepted program of " + task->name + " (" +
                             join_names(task->accepted) + ")");
    }
    return true;
  }

  // The tests, each inside the common ground as a package's are.
  bool read_tests() {
    for (const script::Entry& e : sc.entries) {
      TestInfo t;
      t.where = sc.name + ":" + std::to_string(e.line);
      t.line = e.text;
      std::string input;
      if (const std::string bad = script::make_input(sc, e, input); !bad.empty()) return fail(failed, bad);
      Verdict v = classify(*task, input);
      if (v.status == malformed) return fail(failed, t.where + ": malformed: " + v.first);
      t.used = v.status == inside && solutions_may_run(v);
      res.tests.push_back(t);
      inputs.push_back(t.used ? std::move(input) : std::string());
      verdicts.push_back(std::move(v));
    }
    return true;
  }

  // The reference's answers: the accepted programs on every test, judged by the line-up.
  bool reference_answers() {
    std::string only;
    for (const std::string& a : task->accepted) only += (only.empty() ? "" : ",") + a;
    request.bin = o.bin.empty() ? self_dir() : o.bin;
    request.only = only;
    LineUp all;
    if (const std::string bad = make_lineup(*task, request, all); !bad.empty()) return fail(failed, bad);
    std::vector<double> cpu(all.programs, 0), slowest(all.programs, 0);
    answers.assign(inputs.size(), std::string());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (!res.tests[k].used) continue;
      if (interrupted()) return stop_interrupted();
      const Judgement j = judge_input(all, inputs[k], verdicts[k], programs_only);
      if (!j.violations.empty())
        return fail(failed, res.tests[k].where + ": the accepted programs break the verdict: " + j.violations[0].text);
      if (j.reference < 0) return fail(failed, res.tests[k].where + ": no accepted program answers the test");
      answers[k] = j.cells[std::size_t(j.reference)].run.out;
      for (std::size_t e = 0; e < all.programs; ++e) {
        cpu[e] += j.cells[e].run.cpu_seconds;
        slowest[e] = std::max(slowest[e], j.cells[e].run.cpu_seconds);
      }
    }
    std::size_t fastest = 0;
    for (std::size_t e = 0; e < all.programs; ++e)
      if (cpu[e] < cpu[fastest]) fastest = e;
    res.reference = all.entries[fastest].name;
    double slowest_all = 0;
    for (double s : slowest) slowest_all = std::max(slowest_all, s);
    res.time_limit_ms = o.time_limit_ms > 0 ? o.time_limit_ms : long(std::max(1.0, std::ceil(slowest_all * 2)) * 1000);
    return true;
  }

  // An accepted program's source: the one named, else the fastest.
  bool read_accepted_source() {
    if (!o.solution.empty()) return true;
    std::string why;
    res.program = o.program.empty() ? res.reference : o.program;
    res.source = (fs::path(sources) / "accepted" / (res.program + ".cpp")).lexically_normal().string();
    if (!read_file(res.source, source, &why)) return fail(failed, "cannot read " + res.source + ": " + why);
    return true;
  }

  // The cache, and a folder for the sources being compiled.
  bool open_cache() {
    cache.compiler = on_path(o.compiler);
    cache.dir = o.cache.empty() ? default_cache_dir() : o.cache;
    std::error_code ec;
    fs::create_directories(cache.dir, ec);
    if (ec || access(cache.dir.c_str(), W_OK | X_OK) != 0)
      return fail(failed, "cannot use the cache folder " + cache.dir + (ec ? ": " + ec.message() : ": not writable"));
    std::string work = (fs::temp_directory_path(ec) / "pp-strength-XXXXXX").string();
    if (ec || !mkdtemp(work.data())) return fail(failed, "cannot make a temporary folder");
    cache.work = work;
    cleanup.path = work;
    return true;
  }

  // The source itself, compiled as a judge compiles it (slower, it may be, than the build's
  // programs), must pass every test; its own times count towards the limit too.
  bool check_source() {
    const Cache::Built b = cache.build(source);
    if (!b.ok) return fail(failed, "cannot compile " + res.source + ": " + b.error);
    JudgeOptions generous;
    generous.time_limit_ms = std::max(res.time_limit_ms, 60000L);
    generous.memory_limit_mb = o.memory_limit_mb;
    double own = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (!res.tests[k].used) continue;
      if (interrupted()) return stop_interrupted();
      const RunResult r = run({b.binary}, inputs[k], solution_limits(generous));
      const Outcome got = judge_run(r, answers[k]);
      if (got != Outcome::ok)
        return fail(failed, res.source + " itself gets " + outcome_name(got) + " on " + res.tests[k].where +
                                ": its mutants cannot be measured against it");
      own = std::max(own, r.cpu_seconds);
    }
    if (o.time_limit_ms == 0) res.time_limit_ms = std::max(res.time_limit_ms, long(std::ceil(own * 2)) * 1000);
    JudgeOptions limits;
    limits.time_limit_ms = res.time_limit_ms;
    limits.memory_limit_mb = o.memory_limit_mb;
    sl = solution_limits(limits);
    return true;
  }

  // The first test a binary does not pass, as test and outcome, or false.
  bool first_failure(const std::string& binary, int& test, Outcome& outcome) const {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (!res.tests[k].used) continue;
      const Outcome got = judge_run(run({binary}, inputs[k], sl), answers[k]);
      if (got != Outcome::ok) {
        test = int(k), outcome = got;
        return true;
      }
    }
    return false;
  }

  // The mutants to judge: an even sample of every one, each with where its line comes from.
  void pick_mutants(const std::vector<mutate::Mutant>& every) {
    res.total_mutants = every.size();
    const std::vector<std::size_t> picked =
        mutate::spread_sample(every.size(), o.max_mutants > 0 ? std::size_t(o.max_mutants) : every.size());
    const std::vector<mutate::Origin> from = mutate::origins(source, package_text_dir());
    for (std::size_t i : picked) {
      MutantResult m;
      m.mutant = every[i];
      if (std::size_t(m.mutant.line) <= from.size()) m.origin = from[std::size_t(m.mutant.line) - 1];
      res.mutants.push_back(std::move(m));
    }
  }

  // The mutants, compiled and judged in parallel, each up to its first test not accepted.
  bool judge_mutants() {
    pick_mutants(mutate::mutants(source));
    const std::size_t count = res.mutants.size();
    binaries.assign(count, std::string());
    std::atomic<std::size_t> judged{0};
    const auto phase = clock_type::now();
    say(task->name + ": " + count_of((long long)count, "mutant") + " of " + base_name(res.source) + " to compile and judge on " +
        count_of((long long)std::count_if(res.tests.begin(), res.tests.end(), [](const TestInfo& t) { return t.used; }),
                 "test") + ", " + std::to_string(o.jobs) + " at a time");
    const std::string problem = parallel(
        o.jobs, count,
        [&](std::size_t i) {
          MutantResult& m = res.mutants[i];
          const Cache::Built b = cache.build(mutate::apply(source, m.mutant));
          if (!b.ok) {
            m.status = Status::not_compiled;
            m.compile_error = b.error;
          } else {
            binaries[i] = b.binary;
            if (first_failure(b.binary, m.test, m.outcome)) m.status = Status::killed;
          }
          ++judged;
        },
        nullptr,
        [&]() {
          say(task->name + ": " + std::to_string(judged.load()) + " of " + std::to_string(count) + " mutants judged (" +
              seconds_text(since(phase)) + ")");
        },
        o.progress_every);
    res.cached = cache.hits;
    if (!problem.empty()) return fail(failed, problem);
    if (interrupted()) return stop_interrupted();
    for (const MutantResult& m : res.mutants)
      if (m.status == Status::killed) ++res.tests[std::size_t(m.test)].kills;
    return true;
  }

  // The reference's answer on a drawn input inside the bounds, or false.
  bool answer_of(const std::string& input, const Verdict& v, std::string& answer) const {
    if (v.status != inside || !solutions_may_run(v)) return false;
    const Judgement j = judge_input(ref, input, v, programs_only);
    if (!j.violations.empty() || j.reference < 0) return false;
    answer = j.cells[std::size_t(j.reference)].run.out;
    return true;
  }

  GenOptions case_options(long long i) const {
    GenOptions g;
    g.task = task->name;
    g.seed = o.seed + (unsigned long long)i;
    g.size = 1 + i % o.size;
    g.shape = "clean";
    g.bad = 0;
    // Drawn within the package's bounds where the generator can keep to them for this request.
    g.strict = true;
    if (task->gen.check && !task->gen.check(g).empty()) g.strict = false;
    return g;
  }

  // One stress thread: draws cases until every survivor is told apart or the time is up.
  void stress_draws(Stress& st) {
    while (!interrupted() && since(st.start) < o.seconds) {
      {
        std::lock_guard<std::mutex> lock(st.m);
        if (st.left == 0) return;
      }
      const long long i = st.next_case++;
      if (o.seed > UINT64_MAX - (unsigned long long)i) return;
      const GenOptions g = case_options(i);
      const std::string input = generate(g);
      ++st.drawn;
      // Checked all the same: a request the generator cannot keep strict is drawn without.
      const Verdict v = classify_strict(*task, input);
      std::string answer;
      if (!answer_of(input, v, answer)) {
        ++st.refused;
        continue;
      }
      std::vector<std::size_t> now;
      {
        std::lock_guard<std::mutex> lock(st.m);
        for (std::size_t s : survivors)
          if (st.alive[s]) now.push_back(s);
      }
      for (std::size_t s : now) {
        const Outcome got = judge_run(run({binaries[s]}, input, sl), answer);
        if (got == Outcome::ok) continue;
        std::lock_guard<std::mutex> lock(st.m);
        if (found[s].index < 0 || i < found[s].index) {
          if (found[s].index < 0) --st.left;
          found[s] = {i, g, input, got};
          st.alive[s] = 0;
        }
      }
    }
  }

  // The survivors against the reference on generated inputs inside the package's bounds.
  bool stress_survivors() {
    const std::size_t count = res.mutants.size();
    for (std::size_t i = 0; i < count; ++i)
      if (res.mutants[i].status == Status::survived) survivors.push_back(i);
    LineUpRequest one = request;
    one.only = res.reference;
    if (const std::string bad = make_lineup(*task, one, ref); !bad.empty()) return fail(failed, bad);
    found.assign(count, Found());
    res.strict_generator = case_options(0).strict;
    if (survivors.empty() || o.seconds <= 0) return true;
    Stress st;
    st.alive.assign(count, 0);
    for (std::size_t s : survivors) st.alive[s] = 1;
    st.left = survivors.size();
    st.start = clock_type::now();
    say(task->name + ": " + count_of((long long)survivors.size(), "mutant") +
        " every test accepts, stressed against " + res.reference + " for at most " + seconds_text(o.seconds));
    const std::string problem = parallel(
        o.jobs, std::size_t(o.jobs), [&](std::size_t) { stress_draws(st); }, nullptr,
        [&]() {
          std::lock_guard<std::mutex> lock(st.m);
          say(task->name + ": stress: " + std::to_string(st.drawn.load()) + " inputs drawn, " +
              std::to_string(survivors.size() - st.left) + " of " + std::to_string(survivors.size()) +
              " survivors told apart (" + seconds_text(since(st.start)) + " of " + seconds_text(o.seconds) + ")");
        },
        o.progress_every);
    res.stress_cases = st.drawn;
    res.stress_refused = st.refused;
    if (!problem.empty()) return fail(failed, problem);
    if (interrupted()) return stop_interrupted();
    for (std::size_t s : survivors)
      res.mutants[s].status = found[s].index >= 0 ? Status::told_apart : Status::likely_equivalent;
    return true;
  }

  // The smallest input inside the bounds that still tells survivor s apart.
  std::string shrunk(std::size_t s) const {
    const Found& f = found[s];
    auto still_fails = [&](const std::string& candidate) {
      if (interrupted()) return false;
      std::string answer;
      if (!answer_of(candidate, classify_strict(*task, candidate), answer)) return false;
      return judge_run(run({binaries[s]}, candidate, sl), answer) == f.outcome;
    };
    ShrinkOptions so;
    so.first_step = [&](const std::function<bool(const std::string&)>& offer) {
      bool taken = false;
      for (long long k = 1; k < f.gen.size && !taken; ++k)
        for (unsigned long long d = 0; d < 8 && !taken && f.gen.seed <= UINT64_MAX - d; ++d) {
          GenOptions h = f.gen;
          h.size = k, h.seed = f.gen.seed + d;
          taken = offer(generate(h));
        }
    };
    return shrink(*task, f.input, still_fails, {2000, o.shrink_seconds}, so).input;
  }

  // Each one told apart shrunk, and given a test that tells it apart.
  bool shrink_told_apart() {
    std::vector<std::size_t> apart;
    for (std::size_t s : survivors)
      if (found[s].index >= 0) apart.push_back(s);
    if (apart.empty()) return true;
    say(task->name + ": shrinking the inputs that tell " + count_of((long long)apart.size(), "mutant") + " apart");
    std::vector<std::string> smallest(res.mutants.size());
    const std::string problem = parallel(
        o.jobs, apart.size(), [&](std::size_t a) { smallest[apart[a]] = shrunk(apart[a]); }, nullptr, nullptr,
        o.progress_every);
    if (!problem.empty()) return fail(failed, problem);
    if (interrupted()) return stop_interrupted();
    add_tests(apart, smallest);
    return true;
  }

  // One test for every mutant it tells apart: a shrunk input is tried on the later ones first.
  void add_tests(const std::vector<std::size_t>& apart, const std::vector<std::string>& smallest) {
    for (std::size_t s : apart) {
      MutantResult& mr = res.mutants[s];
      mr.outcome = found[s].outcome;
      for (std::size_t t = 0; t < res.added.size() && mr.added < 0; ++t) {
        std::string answer;
        const std::string& input = res.added[t].input;
        if (answer_of(input, classify_strict(*task, input), answer) &&
            judge_run(run({binaries[s]}, input, sl), answer) != Outcome::ok)
          mr.added = int(t);
      }
      if (mr.added < 0) {
        AddedTest t;
        t.input = smallest[s];
        t.gen = gen_args(found[s].gen);
        res.added.push_back(std::move(t));
        mr.added = int(res.added.size()) - 1;
      }
      res.added[std::size_t(mr.added)].mutants.push_back(s);
    }
  }

  // The tests to add, each a new file in the setter's folder, never over one.
  bool write_added_tests() {
    if (o.add_to.empty() || res.added.empty()) return true;
    std::error_code ec;
    fs::create_directories(o.add_to, ec);
    if (ec) return fail(failed, "cannot make " + o.add_to + ": " + ec.message());
    const fs::path script_dir = sc.dir.empty() ? fs::path(".") : fs::path(sc.dir);
    int number = 0;
    for (AddedTest& t : res.added) {
      std::string path;
      for (;;) {
        path = (fs::path(o.add_to) / model::fmt("strength-%s-%02d.in", task->name.c_str(), ++number)).string();
        if (write_whole(path, t.input, true)) break;
        if (errno != EEXIST) return fail(failed, "cannot write " + path + ": " + std::strerror(errno));
        if (number > 9999) return fail(failed, "no free name strength-" + task->name + "-NN.in in " + o.add_to);
      }
      t.path = path;
      // Relative to the script's folder when it is below it, else the whole path.
      const fs::path whole = fs::weakly_canonical(path, ec);
      const fs::path rel = whole.lexically_relative(fs::weakly_canonical(script_dir, ec));
      const bool below = !rel.empty() && rel.begin()->string() != "..";
      t.file_line = "file " + (below ? rel.string() : whole.string());
    }
    return true;
  }
};

}  // namespace

Result measure(const Options& o) {
  assert(o.jobs >= 1 && o.max_mutants >= 0 && o.seconds >= 0 && o.size >= 1);
  Result res;
  Measurement m(o, res);
  if (m.run_all()) m.finish();
  return res;
}

}  // namespace tk::strength
