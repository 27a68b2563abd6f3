// Judging runs against a verdict: exit statuses and messages first, then the
// exact lines the validator worked out, then every row's groups.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "tools/lib/judge.hpp"

namespace tk {

std::vector<std::string> split_rows(const Task& task, const std::string& out) {
  std::vector<std::string> rows;
  if (task.char_rows) {
    for (char c : out) rows.emplace_back(1, c);
    return rows;
  }
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t nl = out.find('\n', at);
    const std::size_t end = nl == std::string::npos ? out.size() : nl + 1;
    rows.push_back(out.substr(at, end - at));
    at = end;
  }
  return rows;
}

namespace {

std::string first_line(const std::string& s) {
  std::string l = s.substr(0, s.find('\n'));
  if (l.size() > 160) l = l.substr(0, 157) + "...";
  return l;
}

// The bad-input path: exactly one line, "<program>: <problem>".
bool message_ok(const std::string& err, const std::string& name) {
  const std::string prefix = name + ": ";
  return err.size() > prefix.size() + 1 && err.compare(0, prefix.size(), prefix) == 0 && err.back() == '\n' &&
         err.find('\n') == err.size() - 1;
}

std::string show(const std::string& row) {
  if (row.empty()) return "(nothing)";
  if (row == "\n") return "(newline)";
  std::string s = "\"";
  s.append(row, 0, row.back() == '\n' ? row.size() - 1 : row.size());
  s += row.back() == '\n' ? "\"" : "\" (no newline)";
  return s;
}

std::string row_name(const Task& task, long long i) {
  return task.char_rows ? fmt("case %lld", i + 1) : fmt("answer %lld", i + 1);
}

}  // namespace

std::vector<Violation> check(const Task& task, const Verdict& v, const std::vector<RunResult>& runs) {
  std::vector<Violation> out;
  const std::size_t np = task.programs.size();
  std::vector<bool> sound(np, false);
  std::vector<std::vector<std::string>> rows(np);
  for (std::size_t p = 0; p < np; ++p) {
    const RunResult& r = runs[p];
    const std::string& name = task.programs[p];
    const std::vector<int> me = {int(p)};
    if (r.output_capped) {
      out.push_back({"exit", me, -1, fmt("%s wrote more than %zu MiB on an output stream and was stopped (output limit)",
                                         name.c_str(), max_output_bytes >> 20)});
      continue;
    }
    rows[p] = split_rows(task, r.out);
    if (r.timed_out) {
      out.push_back({"exit", me, -1, name + " did not finish within the time limit"});
      continue;
    }
    if (r.signal != 0) {
      out.push_back({"exit", me, -1,
                     fmt("%s was killed by signal %d (%s)", name.c_str(), r.signal, strsignal(r.signal)) +
                         (r.err.empty() ? "" : ": " + first_line(r.err))});
      continue;
    }
    const int want = v.exit[p];
    std::string bad;
    if (r.status == 0 && want != must_reject) {
      if (!r.err.empty()) bad = name + " exited 0 but wrote on standard error: " + first_line(r.err);
    } else if (r.status == 1 && want != must_run) {
      if (!message_ok(r.err, name))
        bad = name + " rejected the input, but its standard error is not one line \"" + name +
              ": <problem>\": " + (r.err.empty() ? "(nothing)" : first_line(r.err));
      else if (v.max_rows[p] >= 0 && (long long)rows[p].size() > v.max_rows[p])
        bad = fmt("%s wrote %zu answer rows before rejecting the input, more than the %lld decided before the bad point",
                  name.c_str(), rows[p].size(), v.max_rows[p]);
    } else if (want == must_run) {
      bad = fmt("%s exited with status %d, but it must accept this input and exit 0", name.c_str(), r.status) +
            (r.err.empty() ? "" : ": " + first_line(r.err));
    } else if (want == must_reject) {
      bad = fmt("%s exited with status %d, but it must reject this input with the bad-input error (status 1)", name.c_str(),
                r.status);
    } else {
      bad = fmt("%s exited with status %d, neither 0 nor the bad-input error's 1", name.c_str(), r.status) +
            (r.err.empty() ? "" : ": " + first_line(r.err));
    }
    if (!bad.empty()) {
      out.push_back({"exit", me, -1, bad});
      continue;
    }
    sound[p] = true;
    if (v.expect[p] && r.status == 0 && r.out != *v.expect[p]) {
      const std::vector<std::string> want_rows = split_rows(task, *v.expect[p]);
      std::size_t i = 0;
      while (i < rows[p].size() && i < want_rows.size() && rows[p][i] == want_rows[i]) ++i;
      out.push_back({"expect", me, (long long)i,
                     row_name(task, (long long)i) + ": " + name + " prints " +
                         show(i < rows[p].size() ? rows[p][i] : "") + ", but the case works out to " +
                         show(i < want_rows.size() ? want_rows[i] : "")});
    }
  }

  std::size_t longest = 0;
  for (std::size_t p = 0; p < np; ++p)
    if (sound[p]) longest = std::max(longest, rows[p].size());
  for (std::size_t i = 0; i < longest; ++i) {
    const Groups& g = groups_at(v, (long long)i);
    for (std::size_t p = 0; p < np; ++p) {
      if (g[p] < 0 || !sound[p]) continue;
      // Compare p with every later member of its group; a program that
      // rejected the input is compared only on the rows it wrote.
      for (std::size_t o = p + 1; o < np; ++o) {
        if (g[o] != g[p] || !sound[o]) continue;
        const bool hp = i < rows[p].size(), ho = i < rows[o].size();
        if ((!hp && runs[p].status != 0) || (!ho && runs[o].status != 0)) continue;
        const std::string a = hp ? rows[p][i] : "", b = ho ? rows[o][i] : "";
        if (hp == ho && a == b) continue;
        out.push_back({"differ", {int(p), int(o)}, (long long)i,
                       row_name(task, (long long)i) + ": " + task.programs[p] + " prints " + show(a) + " and " +
                           task.programs[o] + " " + show(b) + ", but these two must agree here"});
        return out;
      }
    }
  }
  return out;
}

}  // namespace tk

// ---- Solutions

namespace tk {

namespace {

const char* const tags[] = {"ok", "wa", "tl", "ml", "re", "tl-or-ok", "fail"};

bool is_tag(const std::string& t) {
  for (const char* x : tags)
    if (t == x) return true;
  return false;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool mentions_memory(const std::string& err) {
  std::string low;
  for (char c : err) low += char(std::tolower(static_cast<unsigned char>(c)));
  return low.find("bad_alloc") != std::string::npos || low.find("memory") != std::string::npos;
}

}  // namespace

std::string tag_names() {
  std::vector<std::string> all(std::begin(tags), std::end(tags));
  std::string s;
  for (const std::string& t : all) s += (s.empty() ? "" : ", ") + t;
  return s;
}

std::string parse_solution(const std::string& arg, Solution& s) {
  s = Solution{};
  s.path = arg;
  const std::size_t colon = arg.rfind(':');
  if (colon != std::string::npos && is_tag(arg.substr(colon + 1))) {
    s.path = arg.substr(0, colon);
    s.tag = arg.substr(colon + 1);
  } else if (colon != std::string::npos && colon + 1 < arg.size() && arg.find('/', colon) == std::string::npos &&
             !executable_problem(s.path).empty()) {
    return "--solution " + arg + ": unknown tag '" + arg.substr(colon + 1) + "' (" + tag_names() + ")";
  }
  if (const std::string why = executable_problem(s.path); !why.empty()) return "--solution " + arg + ": " + s.path + ": " + why;
  s.name = base_name(s.path);
  return "";
}

void name_solutions(const Task& task, std::vector<Solution>& solutions) {
  for (std::size_t i = 0; i < solutions.size(); ++i) {
    bool clash = program_index(task, solutions[i].name) >= 0;
    for (std::size_t j = 0; j < solutions.size(); ++j)
      clash = clash || (j != i && base_name(solutions[j].path) == base_name(solutions[i].path));
    if (clash) solutions[i].name = solutions[i].path;
  }
}

bool solutions_may_run(const Verdict& full) {
  if (full.status == malformed) return false;
  for (int e : full.exit)
    if (e != must_run) return false;
  return true;
}

bool reference_bound(const Verdict& v, int reference, long long row) {
  const Groups& g = groups_at(v, row);
  if (reference >= 0) return g[std::size_t(reference)] >= 0;
  for (int x : g)
    if (x < 0 || x != g[0]) return false;
  return true;
}

std::string outcome_name(Outcome o) {
  switch (o) {
    case Outcome::ok: return "ok";
    case Outcome::wrong: return "wrong answer";
    case Outcome::time: return "time limit";
    case Outcome::memory: return "memory limit";
    case Outcome::crash: return "runtime error";
    case Outcome::output: return "output limit";
  }
  return "";
}

Judged judge_solution(const Task& task, const Verdict& v, int reference, const RunResult& reference_run,
                      const RunResult& run, double cpu_limit, long memory_mb) {
  Judged j;
  const bool failed = run.signal != 0 || run.status != 0;
  if (run.output_capped) {
    j.outcome = Outcome::output;
    j.text = fmt("output limit (more than %zu MiB)", max_output_bytes >> 20);
  } else if (run.timed_out || (cpu_limit > 0 && run.cpu_seconds > cpu_limit)) {
    j.outcome = Outcome::time;
    j.text = "time limit";
  } else if (memory_mb > 0 && (run.peak_kb > memory_mb * 1024 ||
                               (failed && (mentions_memory(run.err) || run.peak_kb * 10 >= memory_mb * 1024 * 9)))) {
    // Under an address-space limit an allocation fails rather than grows:
    // a failure that says so, or that ends near the limit, is the limit's.
    j.outcome = Outcome::memory;
    j.text = "memory limit";
  } else if (failed) {
    j.outcome = Outcome::crash;
    j.text = run.signal ? std::string("runtime error (") + sigabbrev_np(run.signal) + ")"
                        : fmt("runtime error (exit %d)", run.status);
  } else {
    const std::vector<std::string> mine = split_rows(task, run.out), want = split_rows(task, reference_run.out);
    for (std::size_t i = 0; i < std::max(mine.size(), want.size()); ++i) {
      if (!reference_bound(v, reference, (long long)i)) continue;
      if (i < mine.size() && i < want.size() && mine[i] == want[i]) continue;
      j.outcome = Outcome::wrong;
      j.row = (long long)i;
      j.text = fmt("wrong answer (row %zu)", i + 1);
      return j;
    }
    j.text = "ok";
  }
  return j;
}

bool tag_allows(const std::string& tag, Outcome o) {
  if (o == Outcome::ok || tag == "fail") return true;
  if (tag == "wa") return o == Outcome::wrong;
  if (tag == "tl" || tag == "tl-or-ok") return o == Outcome::time;
  if (tag == "ml") return o == Outcome::memory;
  if (tag == "re") return o == Outcome::crash;
  return false;
}

Outcome tag_needs(const std::string& tag) {
  if (tag == "wa") return Outcome::wrong;
  if (tag == "tl") return Outcome::time;
  if (tag == "ml") return Outcome::memory;
  if (tag == "re") return Outcome::crash;
  return Outcome::ok;
}

bool tag_met(const std::string& tag, const std::vector<Outcome>& outcomes) {
  bool needed = tag_needs(tag) == Outcome::ok && tag != "fail";
  for (Outcome o : outcomes) {
    if (!tag_allows(tag, o)) return false;
    if (tag == "fail" ? o != Outcome::ok : o == tag_needs(tag)) needed = true;
  }
  return needed;
}

}  // namespace tk
