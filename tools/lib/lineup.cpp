// The line-up, its limits and the one judging of its runs on an input.
#include "tools/lib/lineup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tools/lib/judge.hpp"

namespace tk {

// ---- Tags

namespace {

struct TagWord {
  Tag tag;
  const char* word;
};
const TagWord tag_words[] = {{Tag::ok, "ok"}, {Tag::wa, "wa"}, {Tag::tl, "tl"},         {Tag::ml, "ml"},
                             {Tag::re, "re"}, {Tag::tl_or_ok, "tl-or-ok"}, {Tag::fail, "fail"}};

}  // namespace

std::string tag_text(Tag t) {
  for (const TagWord& w : tag_words)
    if (w.tag == t) return w.word;
  return "";
}

bool parse_tag(const std::string& word, Tag& t) {
  for (const TagWord& w : tag_words)
    if (word == w.word) return t = w.tag, true;
  return false;
}

std::string tag_names() {
  std::string s;
  for (const TagWord& w : tag_words) s += (s.empty() ? "" : ", ") + std::string(w.word);
  return s;
}

std::string outcome_name(Outcome o) {
  switch (o) {
    case Outcome::ok: return "ok";
    case Outcome::wrong: return "wrong answer";
    case Outcome::time: return "time limit";
    case Outcome::memory: return "memory limit";
    case Outcome::crash: return "runtime error";
    case Outcome::output: return "output limit";
    case Outcome::not_judged: return "not judged";
    case Outcome::cannot_execute: return "cannot execute";
    case Outcome::checker_failed: return "checker failed";
  }
  return "";
}

bool tag_allows(Tag t, Outcome o) {
  if (o == Outcome::ok || o == Outcome::not_judged) return true;
  if (o == Outcome::cannot_execute || o == Outcome::checker_failed) return false;
  switch (t) {
    case Tag::ok: return false;
    case Tag::wa: return o == Outcome::wrong;
    case Tag::tl:
    case Tag::tl_or_ok: return o == Outcome::time;
    case Tag::ml: return o == Outcome::memory;
    case Tag::re: return o == Outcome::crash;
    case Tag::fail: return true;
  }
  return false;
}

bool tag_needs(Tag t, Outcome o) {
  switch (t) {
    case Tag::ok:
    case Tag::tl_or_ok: return false;
    case Tag::wa: return o == Outcome::wrong;
    case Tag::tl: return o == Outcome::time;
    case Tag::ml: return o == Outcome::memory;
    case Tag::re: return o == Outcome::crash;
    case Tag::fail: return o != Outcome::ok && o != Outcome::not_judged && tag_allows(t, o);
  }
  return false;
}

bool tag_met(Tag t, const std::vector<Outcome>& outcomes) {
  bool needed = t == Tag::ok || t == Tag::tl_or_ok;
  for (Outcome o : outcomes) {
    if (!tag_allows(t, o)) return false;
    needed = needed || tag_needs(t, o);
  }
  return needed;
}

// ---- The line-up

namespace {

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "PATH[:TAG]": a trailing ":word" is a tag when it names one; a word that
// names none is refused when PATH alone is no executable (a path with a colon
// in it stays a path).
std::string parse_solution(const std::string& arg, Entry& s) {
  s = Entry{};
  s.kind = Entry::solution;
  s.path = arg;
  const std::size_t colon = arg.rfind(':');
  Tag t;
  if (colon != std::string::npos && parse_tag(arg.substr(colon + 1), t)) {
    s.path = arg.substr(0, colon);
    s.tag = t;
  } else if (colon != std::string::npos && colon + 1 < arg.size() && arg.find('/', colon) == std::string::npos &&
             !executable_problem(arg).empty()) {
    return "--solution " + arg + ": unknown tag '" + arg.substr(colon + 1) + "' (" + tag_names() + ")";
  }
  if (const std::string why = executable_problem(s.path); !why.empty()) return "--solution " + arg + ": " + s.path + ": " + why;
  s.name = base_name(s.path);
  return "";
}

}  // namespace

std::string make_lineup(const Task& task, const LineUpRequest& request, LineUp& out) {
  out = LineUp{};
  out.full = &task;
  out.request = request;
  std::vector<std::string> paths;
  if (std::string err = resolve_programs(task, request.bin, request.programs, paths); !err.empty()) return err;
  if (std::string err = select_programs(task, request.only, out.which); !err.empty()) return err;
  out.task = restrict_task(task, out.which);
  std::vector<std::string> stand_in(task.programs.size());
  for (const std::string& sub : request.programs) {
    const std::size_t eq = sub.find('=');
    const int p = program_index(task, sub.substr(0, eq));
    if (std::find(out.which.begin(), out.which.end(), p) == out.which.end()) {
      std::vector<std::string> chosen;
      for (int q : out.which) chosen.push_back(task.programs[std::size_t(q)]);
      return "--program " + sub + ": " + task.programs[std::size_t(p)] + " is not among --programs (" +
             join_names(chosen) + "), so it would not run";
    }
    stand_in[std::size_t(p)] = sub.substr(eq + 1);
  }
  for (std::size_t i = 0; i < out.which.size(); ++i) {
    const std::size_t p = std::size_t(out.which[i]);
    Entry e;
    e.kind = stand_in[p].empty() ? Entry::program : Entry::stand_in;
    e.name = stand_in[p].empty() ? task.programs[p] : task.programs[p] + " (" + stand_in[p] + ")";
    e.path = paths[p];
    e.role = int(i);
    out.entries.push_back(e);
  }
  out.programs = out.entries.size();
  std::vector<Entry> sols;
  for (const std::string& a : request.solutions) {
    Entry s;
    if (std::string err = parse_solution(a, s); !err.empty()) return err;
    sols.push_back(s);
  }
  // A solution is named by its file, by its path where that clashes with a
  // program or another solution.
  for (std::size_t i = 0; i < sols.size(); ++i) {
    bool clash = program_index(task, sols[i].name) >= 0;
    for (std::size_t j = 0; j < sols.size(); ++j) clash = clash || (j != i && base_name(sols[j].path) == sols[i].name);
    if (clash) sols[i].name = sols[i].path;
  }
  for (Entry& s : sols) out.entries.push_back(s);
  if (!request.answers.empty()) {
    for (std::size_t e = 0; e < out.entries.size() && out.answers < 0; ++e) {
      const Entry& x = out.entries[e];
      const bool named = x.kind == Entry::solution ? x.name == request.answers
                                                   : out.task.programs[std::size_t(x.role)] == request.answers;
      if (named) out.answers = int(e);
    }
    if (out.answers < 0) {
      const bool of_task = program_index(task, request.answers) >= 0;
      return "--answers: '" + request.answers + "' is " +
             (of_task ? "a program of " + task.name + " that is not among --programs"
                      : std::string("not a program run here nor a solution")) +
             " (" + join_names(out.task.programs) + (sols.empty() ? "" : " or a solution's name") + ")";
    }
  }
  return "";
}

std::string lineup_args(const LineUp& l) {
  std::string s;
  if (l.request.bin != self_dir()) s += " --bin " + shell_quote(l.request.bin);
  for (const std::string& p : l.request.programs) s += " --program " + shell_quote(p);
  if (!l.request.only.empty()) s += " --programs " + shell_quote(l.request.only);
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    s += " --solution " + shell_quote(l.entries[e].path + ":" + tag_text(l.entries[e].tag));
  if (!l.request.answers.empty()) s += " --answers " + shell_quote(l.request.answers);
  return s;
}

// ---- Limits

Limits solution_limits(const JudgeOptions& o) {
  Limits l;
  l.cpu_ms = o.time_limit_ms;
  l.wall_ms = wall_factor * o.time_limit_ms + 1000;
  l.memory_mb = o.memory_limit_mb;
  l.stack_mb = o.stack_limit_mb;
  l.output_mb = o.output_limit_mb;
  l.memory_rule = o.memory_rule;
  return l;
}

Limits program_limits(const JudgeOptions& o) {
  Limits l;
  l.wall_ms = o.timeout_ms;
  return l;
}

std::string limits_text(const JudgeOptions& o, bool with_solutions) {
  std::string s;
  if (with_solutions) {
    s = "solutions: CPU " + std::to_string(o.time_limit_ms) + " ms (wall " +
        std::to_string(wall_factor * o.time_limit_ms + 1000) + " ms), memory " +
        (o.memory_limit_mb ? std::to_string(o.memory_limit_mb) + " MiB " + memory_rule_name(o.memory_rule)
                           : std::string("unlimited")) +
        ", stack " +
        (o.stack_limit_mb ? std::to_string(o.stack_limit_mb) + " MiB"
                          : o.memory_limit_mb ? std::to_string(o.memory_limit_mb) + " MiB" : std::string("unlimited")) +
        ", output " + std::to_string(o.output_limit_mb) + " MiB; ";
  }
  return s + "programs: wall " + std::to_string(o.timeout_ms) + " ms";
}

// ---- Judging

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<std::string> tokens_of(const std::string& s) {
  std::vector<std::string> t;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    const std::size_t b = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    if (i > b) t.push_back(s.substr(b, i - b));
  }
  return t;
}

// The answer rows of an output as the comparison sees them: for line tasks
// one row per line (exact: with its '\n'; tokens: the line's tokens joined by
// one space), for hexagon one row per character of the answer line.
std::vector<std::string> rows_of(const Task& task, const std::string& out, Compare c) {
  if (c == Compare::exact) return split_rows(task, out);
  if (task.char_rows) {
    std::string all;
    for (const std::string& t : tokens_of(out)) all += t;
    std::vector<std::string> r;
    for (char ch : all) r.emplace_back(1, ch);
    return r;
  }
  std::vector<std::string> r;
  for (const std::string& line : split_rows(task, out)) {
    std::string joined;
    for (const std::string& t : tokens_of(line)) joined += (joined.empty() ? "" : " ") + t;
    if (!joined.empty()) r.push_back(joined);
  }
  return r;
}

// In token comparison a solution's answers are its tokens, each the next row.
std::vector<std::string> solution_rows(const Task& task, const std::string& out, Compare c) {
  if (c == Compare::exact || task.char_rows) return rows_of(task, out, c);
  return tokens_of(out);
}

std::string row_word(const Task& task) { return task.char_rows ? "case" : "answer"; }

// Whether a run ended as the verdict asks of a program that must run.
bool finished(const RunResult& r) { return r.ending == Ending::exited; }

// The programs that must agree with `ref` wherever the verdict binds it.
bool agrees_with(const Verdict& v, int ref, int other) {
  for (const Span& s : v.spans) {
    const int g = s.groups[std::size_t(ref)];
    if (g >= 0 && s.groups[std::size_t(other)] != g) return false;
  }
  return true;
}

std::string invisible_difference(const std::string& mine, const std::string& want) {
  std::vector<std::string> what;
  if (mine.find('\r') != std::string::npos && want.find('\r') == std::string::npos) what.push_back("\\r in its line ends");
  if (!want.empty() && want.back() == '\n' && (mine.empty() || mine.back() != '\n')) what.push_back("no final newline");
  if (what.empty()) what.push_back("other spacing");
  return "not byte-identical: " + join_names(what);
}

std::string temp_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pp-checker-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : "";
}

bool write_whole(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  f.close();
  return bool(f);
}

// The setter's output validator, with the package format's protocol.
void run_checker(const std::string& checker, const std::string& input, const std::string& answer, Cell& c) {
  const std::string dir = temp_folder();
  if (dir.empty() || !write_whole(dir + "/input", input) || !write_whole(dir + "/answer", answer) ||
      mkdir((dir + "/feedback").c_str(), 0700) != 0) {
    c.outcome = Outcome::checker_failed;
    c.text = "checker failed: cannot write its files in a temporary folder";
  } else {
    Limits l;
    l.wall_ms = default_timeout_ms;
    const RunResult r = run({checker, dir + "/input", dir + "/answer", dir + "/feedback/"}, c.run.out, l);
    if (r.ending == Ending::exit_status && r.status == 42) {
      c.outcome = Outcome::ok, c.text = "ok";
    } else if (r.ending == Ending::exit_status && r.status == 43) {
      c.outcome = Outcome::wrong, c.text = "wrong answer (checker)";
      std::string msg;
      if (read_file(dir + "/feedback/judgemessage.txt", msg) && !msg.empty())
        c.text += ": " + msg.substr(0, std::min(msg.find('\n'), std::size_t(80)));
    } else {
      c.outcome = Outcome::checker_failed;
      c.text = "checker failed: " + ending_text(r) + " (42 accepts, 43 rejects)";
    }
  }
  if (!dir.empty()) {
    for (const char* f : {"/input", "/answer"}) unlink((dir + f).c_str());
    std::string fb = dir + "/feedback";
    // The checker's own files in its feedback folder.
    std::system(("rm -rf " + shell_quote(fb)).c_str());
    rmdir(dir.c_str());
  }
}

// A run stopped at the output limit is judged by its ending alone: of its
// output only what a table shows is kept, so that runaway runs never add up.
void drop_runaway(RunResult& r) {
  if (r.ending != Ending::output_limit || r.out.size() <= 4096) return;
  r.out.resize(4096);
  r.out.shrink_to_fit();
}

}  // namespace

int default_reference(const LineUp& l, const Verdict& v) {
  int first = -1, companion = -1;
  bool own_rejects = false;
  for (std::size_t e = 0; e < l.programs; ++e) {
    const int p = l.entries[e].role;
    const bool is_companion = l.task.roster[std::size_t(p)].companion;
    if (v.exit[std::size_t(p)] == must_run) {
      if (first < 0 && !is_companion) first = int(e);
      if (companion < 0 && is_companion) companion = int(e);
    } else if (!is_companion) {
      own_rejects = true;
    }
  }
  if (own_rejects && companion >= 0) return companion;
  if (first >= 0) return first;
  if (companion >= 0) return companion;
  // Every program may reject: the first one run answers what it decided.
  return l.programs > 0 ? 0 : -1;
}

Judgement judge_input(const LineUp& l, const std::string& input, const JudgeOptions& o) {
  return judge_input(l, input, classify(*l.full, input), o);
}

Judgement judge_input(const LineUp& l, const std::string& input, const Verdict& full, const JudgeOptions& o) {
  Judgement j;
  j.full_verdict = full;
  j.verdict = restrict_verdict(full, l.which);
  const Verdict& v = j.verdict;
  j.solutions_run = solutions_may_run(full);
  j.cells.resize(l.entries.size());
  const Limits pl = program_limits(o), sl = solution_limits(o);
  std::vector<RunResult> program_runs;
  for (std::size_t e = 0; e < l.programs; ++e) {
    Cell& c = j.cells[e];
    c.ran = true;
    c.run = run({l.entries[e].path}, input, pl);
    drop_runaway(c.run);
    program_runs.push_back(c.run);
  }
  const bool any_solution = l.entries.size() > l.programs;
  if (j.solutions_run)
    for (std::size_t e = l.programs; e < l.entries.size(); ++e) {
      Cell& c = j.cells[e];
      c.ran = true;
      c.run = run({l.entries[e].path}, input, sl);
      drop_runaway(c.run);
    }
  else
    for (std::size_t e = l.programs; e < l.entries.size(); ++e)
      j.cells[e].text = "not run (a program must reject this input)", j.cells[e].outcome = Outcome::not_judged;

  // The programs by the verdict: first each alone (its exit, its message,
  // the exact answers the validator works out), then against the reference.
  j.violations = check(l.task, v, program_runs);
  std::vector<bool> sound(l.programs);
  for (std::size_t e = 0; e < l.programs; ++e) {
    Cell& c = j.cells[e];
    const std::vector<int> me = {int(e)};
    c.bad = !check(restrict_task(l.task, me), restrict_verdict(v, me), {c.run}).empty();
    sound[e] = !c.bad;
  }

  // The reference: the one asked, or the default for this input; when it did
  // not finish, another program that must agree with it wherever it is bound.
  int asked = l.answers >= 0 ? l.answers : default_reference(l, v);
  j.reference = asked;
  if (asked >= 0) {
    const Cell& rc = j.cells[std::size_t(asked)];
    const bool is_program = std::size_t(asked) < l.programs;
    const bool ok = rc.ran && (is_program ? sound[std::size_t(asked)] : finished(rc.run));
    if (!ok) {
      j.reference = -1;
      if (is_program)
        for (std::size_t e = 0; e < l.programs && j.reference < 0; ++e)
          if (int(e) != asked && sound[e] && finished(j.cells[e].run) && v.exit[e] == must_run &&
              agrees_with(v, asked, int(e)))
            j.reference = int(e);
      const std::string how = !rc.ran ? "did not run"
                              : rc.run.ending == Ending::exited || rc.run.ending == Ending::exit_status
                                  ? "broke the verdict (" + ending_text(rc.run) + ")"
                                  : ending_text(rc.run);
      j.reference_note = "the reference " + l.entries[std::size_t(asked)].name + " " + how;
      if (j.reference >= 0) j.reference_note += ", so " + l.entries[std::size_t(j.reference)].name + " answers";
    }
  }
  const int ref = j.reference;

  // A program that differs where it must agree is wrong: against the
  // reference on the rows they share a group, else against the most of its
  // group (both, when two alone differ). A program that rejected is compared
  // on the rows it wrote.
  {
    std::vector<std::vector<std::string>> prow(l.programs);
    for (std::size_t e = 0; e < l.programs; ++e)
      if (sound[e]) prow[e] = split_rows(l.task, j.cells[e].run.out);
    auto has = [&](std::size_t e, std::size_t i) { return i < prow[e].size() || j.cells[e].run.status == 0; };
    auto at = [&](std::size_t e, std::size_t i) { return i < prow[e].size() ? prow[e][i] : std::string(); };
    std::size_t longest = 0;
    for (std::size_t e = 0; e < l.programs; ++e) longest = std::max(longest, prow[e].size());
    for (std::size_t e = 0; e < l.programs; ++e) {
      if (!sound[e] || int(e) == ref) continue;
      for (std::size_t i = 0; i < longest && !j.cells[e].bad; ++i) {
        const Groups& g = groups_at(v, (long long)i);
        if (g[e] < 0 || !has(e, i)) continue;
        const std::string mine = at(e, i);
        if (ref >= 0 && std::size_t(ref) < l.programs && sound[std::size_t(ref)] && g[std::size_t(ref)] == g[e]) {
          if (has(std::size_t(ref), i) && at(std::size_t(ref), i) != mine) j.cells[e].bad = true;
          continue;
        }
        long long same = 0, best = 0;
        std::vector<std::string> seen;
        for (std::size_t q = 0; q < l.programs; ++q) {
          if (q == e || !sound[q] || g[q] != g[e] || !has(q, i)) continue;
          const std::string theirs = at(q, i);
          same += theirs == mine;
          long long n = 0;
          for (std::size_t r = 0; r < l.programs; ++r)
            n += r != e && sound[r] && g[r] == g[e] && has(r, i) && at(r, i) == theirs;
          best = std::max(best, theirs == mine ? 0 : n);
        }
        if (best > same) j.cells[e].bad = true;
      }
    }
  }
  for (std::size_t e = 0; e < l.programs; ++e) {
    Cell& c = j.cells[e];
    if (c.run.ending != Ending::exited && c.run.ending != Ending::exit_status) c.text = ending_text(c.run);
    else if (c.bad) c.text = c.run.status == 1 ? "wrong answer (bad-input error)" : "wrong answer";
    else if (c.run.status == 1) c.text = "bad-input error";
  }
  for (std::size_t e = 0; e < l.programs; ++e) {
    Cell& c = j.cells[e];
    if (!c.text.empty()) continue;
    const bool same = ref >= 0 && c.run.out == j.cells[std::size_t(ref)].run.out;
    c.text = int(e) == ref || same ? "agrees" : "allowed difference";
  }

  // The solutions against the reference.
  if (!j.solutions_run || !any_solution) return j;
  const std::vector<std::string> no_rows;
  std::vector<std::vector<std::string>> rows(l.programs);
  for (std::size_t e = 0; e < l.programs; ++e)
    if (!j.cells[e].bad && finished(j.cells[e].run)) rows[e] = rows_of(l.task, j.cells[e].run.out, o.compare);
  for (std::size_t e = l.programs; e < l.entries.size(); ++e) {
    Cell& c = j.cells[e];
    const RunResult& r = c.run;
    if (int(e) == ref) {
      // A solution named by --answers is its own reference: held to its limits only.
    }
    switch (r.ending) {
      case Ending::exited: break;
      case Ending::exit_status:
      case Ending::signal: c.outcome = Outcome::crash; break;
      case Ending::time_limit:
      case Ending::timeout: c.outcome = Outcome::time; break;
      case Ending::memory_limit: c.outcome = Outcome::memory; break;
      case Ending::output_limit: c.outcome = Outcome::output; break;
      case Ending::cannot_execute:
      case Ending::not_run: c.outcome = Outcome::cannot_execute; break;
    }
    if (r.ending != Ending::exited) {
      c.text = r.ending == Ending::exit_status || r.ending == Ending::signal ? "runtime error (" + ending_text(r) + ")"
                                                                             : ending_text(r);
      continue;
    }
    if (int(e) == ref) {
      c.text = "ok (the reference)";
      continue;
    }
    if (ref < 0) {
      c.outcome = Outcome::not_judged;
      c.text = "not judged: " + (j.reference_note.empty() ? std::string("no reference answers") : j.reference_note);
      continue;
    }
    const std::string& want = j.cells[std::size_t(ref)].run.out;
    if (o.compare == Compare::checker) {
      run_checker(o.checker, input, want, c);
      continue;
    }
    const std::vector<std::string> mine = solution_rows(l.task, r.out, o.compare);
    const std::vector<std::string> ref_rows = std::size_t(ref) < l.programs
                                                  ? rows[std::size_t(ref)]
                                                  : rows_of(l.task, want, o.compare);
    const std::size_t n = std::max(mine.size(), ref_rows.size());
    long long unjudged = -1;
    for (std::size_t i = 0; i < n && c.outcome == Outcome::ok; ++i) {
      // The row's answer: the reference's where it is bound, else that of the
      // first finished program that must agree with others there.
      const std::vector<std::string>* against = &ref_rows;
      const bool ref_is_program = std::size_t(ref) < l.programs;
      const bool bound = ref_is_program ? groups_at(v, (long long)i)[std::size_t(ref)] >= 0
                                        : [&] {
                                            const Groups& g = groups_at(v, (long long)i);
                                            for (int x : g)
                                              if (x < 0 || x != g[0]) return false;
                                            return true;
                                          }();
      if (!bound) {
        against = nullptr;
        const Groups& g = groups_at(v, (long long)i);
        for (std::size_t p = 0; p < l.programs && !against; ++p)
          if (g[p] >= 0 && i < rows[p].size()) against = &rows[p];
        if (!against) {
          if (i >= mine.size()) {
            c.outcome = Outcome::wrong, c.row = (long long)i;
          } else if (unjudged < 0) {
            unjudged = (long long)i;
          }
          continue;
        }
      }
      if (i < mine.size() && i < against->size() && mine[i] == (*against)[i]) continue;
      c.outcome = Outcome::wrong;
      c.row = (long long)i;
    }
    if (c.outcome == Outcome::wrong) {
      c.text = "wrong answer (" + row_word(l.task) + " " + std::to_string(c.row + 1) + ")";
    } else if (unjudged >= 0) {
      c.outcome = Outcome::not_judged;
      c.text = "not judged: the reference " + l.entries[std::size_t(ref)].name + " is free on " + row_word(l.task) + " " +
               std::to_string(unjudged + 1) + " and no program that must agree there finished";
    } else {
      c.text = "ok";
      // Accepted token by token with bytes that differ from the reference's
      // only between the tokens: the cell says how, since it cannot be seen.
      if (o.compare == Compare::tokens) {
        const std::vector<std::string> mine_tokens = tokens_of(r.out);
        const std::string* like = nullptr;
        bool identical = false;
        for (std::size_t p = 0; p < l.programs && !identical; ++p) {
          const RunResult& q = j.cells[p].run;
          if (!finished(q) || tokens_of(q.out) != mine_tokens) continue;
          identical = q.out == r.out;
          like = &q.out;
        }
        if (like && !identical) c.text += " (" + invisible_difference(r.out, *like) + ")";
      }
    }
  }
  return j;
}

bool solution_breaks_tag(const LineUp& l, const Judgement& j, std::size_t e) {
  return e >= l.programs && j.cells[e].ran && !tag_allows(l.entries[e].tag, j.cells[e].outcome);
}

void trim(Judgement& j, std::size_t keep) {
  for (Cell& c : j.cells) {
    if (c.run.out.size() > keep) {
      c.run.out.resize(keep);
      c.run.out.shrink_to_fit();
    }
    if (c.run.err.size() > keep) {
      c.run.err.resize(keep);
      c.run.err.shrink_to_fit();
    }
  }
}

}  // namespace tk
