// Judging one input with the whole line-up, in steps: run every entry, judge
// each program alone by the verdict, choose the reference, mark the programs
// that differ where they must agree, then hold each solution to the
// reference's answers.
#include <algorithm>
#include <cassert>

#include "tools/lib/checker.hpp"
#include "tools/lib/lineup.hpp"
#include "tools/lib/render.hpp"

namespace tk {

namespace {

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

// The setter's output validator, with the package format's protocol.
void judge_by_checker(const std::string& checker, const std::string& input, const std::string& answer, Cell& c) {
  CheckerResult r = run_checker(checker, input, answer, c.run.out, default_timeout_ms);
  c.checker = r.status;
  c.checker_message = std::move(r.message);
  c.checker_run = std::move(r.run);
  c.outcome = r.status == CheckerStatus::accepted   ? Outcome::ok
              : r.status == CheckerStatus::rejected ? Outcome::wrong
                                                    : Outcome::checker_failed;
}

// A run stopped at the output limit is judged by its ending alone: of its
// output only what a table shows is kept, so that runaway runs never add up.
void drop_runaway(RunResult& r) {
  if (r.ending != Ending::output_limit || r.out.size() <= 4096) return;
  r.out.resize(4096);
  r.out.shrink_to_fit();
}

// Every program runs; the solutions only where every program accepts the input.
void run_entries(const LineUp& l, const std::string& input, const JudgeOptions& o, Judgement& j) {
  const Limits pl = program_limits(o), sl = solution_limits(o);
  for (std::size_t e = 0; e < l.entries.size(); ++e) {
    Cell& c = j.cells[e];
    const bool solution = e >= l.programs;
    if (solution && !j.solutions_run) {
      c.not_judged = NotJudged::not_run, c.outcome = Outcome::not_judged;
      continue;
    }
    c.ran = true;
    c.run = run(entry_command(l.entries[e]), input, solution ? sl : pl);
    drop_runaway(c.run);
  }
}

// Each program alone by the verdict (its exit, its message, the exact
// answers the validator works out); true per program that kept them.
std::vector<bool> judge_programs_alone(const LineUp& l, Judgement& j) {
  std::vector<RunResult> runs;
  for (std::size_t e = 0; e < l.programs; ++e) runs.push_back(j.cells[e].run);
  j.violations = check(l.task, j.verdict, runs);
  std::vector<bool> sound(l.programs);
  for (std::size_t e = 0; e < l.programs; ++e) {
    const std::vector<int> me = {int(e)};
    j.cells[e].bad = !check(restrict_task(l.task, me), restrict_verdict(j.verdict, me), {j.cells[e].run}).empty();
    sound[e] = !j.cells[e].bad;
  }
  return sound;
}

// The reference: the one asked, or the default for this input; when it did
// not finish, another program that must agree with it wherever it is bound.
void choose_reference(const LineUp& l, const std::vector<bool>& sound, Judgement& j) {
  const Verdict& v = j.verdict;
  const int asked = l.answers != no_entry ? l.answers : default_reference(l, v);
  j.reference = asked;
  if (asked == no_entry) return;
  const Cell& rc = j.cells[std::size_t(asked)];
  const bool is_program = std::size_t(asked) < l.programs;
  if (rc.ran && (is_program ? sound[std::size_t(asked)] : finished(rc.run))) return;
  j.reference = no_entry;
  j.asked = asked;
  if (is_program)
    for (std::size_t e = 0; e < l.programs && j.reference == no_entry; ++e)
      if (int(e) != asked && sound[e] && finished(j.cells[e].run) && v.exit[e] == must_run &&
          agrees_with(v, asked, int(e)))
        j.reference = int(e);
}

// The answer rows of the sound programs, and whether program `e` wrote row `i`
// (a program that ended with status 0 answers every row, the missing ones empty).
struct ProgramRows {
  std::vector<std::vector<std::string>> rows;
  const Judgement& j;
  bool has(std::size_t e, std::size_t i) const { return i < rows[e].size() || j.cells[e].run.status == 0; }
  std::string at(std::size_t e, std::size_t i) const { return i < rows[e].size() ? rows[e][i] : std::string(); }
};

// Whether program `e`'s row `i` differs from the most of its group (both,
// when two alone differ).
bool outvoted(const LineUp& l, const std::vector<bool>& sound, const Groups& g, const ProgramRows& pr, std::size_t e,
              std::size_t i) {
  const std::string mine = pr.at(e, i);
  long long same = 0, best = 0;
  for (std::size_t q = 0; q < l.programs; ++q) {
    if (q == e || !sound[q] || g[q] != g[e] || !pr.has(q, i)) continue;
    const std::string theirs = pr.at(q, i);
    same += theirs == mine;
    long long n = 0;
    for (std::size_t r = 0; r < l.programs; ++r)
      n += r != e && sound[r] && g[r] == g[e] && pr.has(r, i) && pr.at(r, i) == theirs;
    best = std::max(best, theirs == mine ? 0 : n);
  }
  return best > same;
}

// A program that differs where it must agree is wrong: against the reference
// on the rows they share a group, else against the most of its group. A
// program that rejected is compared on the rows it wrote.
void mark_disagreeing(const LineUp& l, const std::vector<bool>& sound, Judgement& j) {
  const Verdict& v = j.verdict;
  const int ref = j.reference;
  ProgramRows pr{std::vector<std::vector<std::string>>(l.programs), j};
  for (std::size_t e = 0; e < l.programs; ++e)
    if (sound[e]) pr.rows[e] = split_rows(l.task, j.cells[e].run.out);
  std::size_t longest = 0;
  for (std::size_t e = 0; e < l.programs; ++e) longest = std::max(longest, pr.rows[e].size());
  const bool ref_sound_program = ref != no_entry && std::size_t(ref) < l.programs && sound[std::size_t(ref)];
  for (std::size_t e = 0; e < l.programs; ++e) {
    if (!sound[e] || int(e) == ref) continue;
    for (std::size_t i = 0; i < longest && !j.cells[e].bad; ++i) {
      const Groups& g = groups_at(v, (long long)i);
      if (g[e] < 0 || !pr.has(e, i)) continue;
      if (ref_sound_program && g[std::size_t(ref)] == g[e]) {
        if (pr.has(std::size_t(ref), i) && pr.at(std::size_t(ref), i) != pr.at(e, i)) j.cells[e].bad = true;
        continue;
      }
      if (outvoted(l, sound, g, pr, e, i)) j.cells[e].bad = true;
    }
  }
}

// Each program's mark.
void mark_programs(const LineUp& l, Judgement& j) {
  const int ref = j.reference;
  for (std::size_t e = 0; e < l.programs; ++e) {
    Cell& c = j.cells[e];
    if (c.run.ending != Ending::exited && c.run.ending != Ending::exit_status) {
      c.mark = Mark::ended;
    } else if (c.bad) {
      c.mark = c.run.status == 1 ? Mark::wrong_bad_input : Mark::wrong;
    } else if (c.run.status == 1) {
      c.mark = Mark::bad_input;
    } else {
      const bool same = ref != no_entry && c.run.out == j.cells[std::size_t(ref)].run.out;
      c.mark = int(e) == ref || same ? Mark::agrees : Mark::allowed_difference;
    }
  }
}

Outcome outcome_of(Ending e) {
  switch (e) {
    case Ending::exited: break;
    case Ending::exit_status:
    case Ending::signal: return Outcome::crash;
    case Ending::time_limit:
    case Ending::timeout: return Outcome::time;
    case Ending::memory_limit: return Outcome::memory;
    case Ending::output_limit: return Outcome::output;
    case Ending::cannot_execute:
    case Ending::not_run: return Outcome::cannot_execute;
  }
  return Outcome::ok;
}

// Whether row `i` is bound for the reference: for a program its group there;
// for a solution named by --answers, every program in one group.
bool reference_bound(const LineUp& l, const Verdict& v, int ref, std::size_t i) {
  const Groups& g = groups_at(v, (long long)i);
  if (std::size_t(ref) < l.programs) return g[std::size_t(ref)] >= 0;
  for (int x : g)
    if (x < 0 || x != g[0]) return false;
  return true;
}

// The rows of a finished solution against the reference's (on a row the
// reference is free on, those of the first program bound there): its outcome
// and first wrong row, or the first row nobody may judge.
void compare_rows(const LineUp& l, const Verdict& v, int ref, const std::vector<std::vector<std::string>>& rows,
                  const std::vector<std::string>& mine, const std::vector<std::string>& ref_rows, Cell& c,
                  long long& unjudged) {
  const std::size_t n = std::max(mine.size(), ref_rows.size());
  for (std::size_t i = 0; i < n && c.outcome == Outcome::ok; ++i) {
    const std::vector<std::string>* against = &ref_rows;
    if (!reference_bound(l, v, ref, i)) {
      against = nullptr;
      const Groups& g = groups_at(v, (long long)i);
      for (std::size_t p = 0; p < l.programs && !against; ++p)
        if (g[p] >= 0 && i < rows[p].size()) against = &rows[p];
      if (!against) {
        if (i >= mine.size()) c.outcome = Outcome::wrong, c.row = (long long)i;
        else if (unjudged < 0) unjudged = (long long)i;
        continue;
      }
    }
    if (i < mine.size() && i < against->size() && mine[i] == (*against)[i]) continue;
    c.outcome = Outcome::wrong;
    c.row = (long long)i;
  }
}

// Accepted token by token with bytes that differ from the reference's only
// between the tokens: the cell says how, since it cannot be seen.
void unseen_difference(const LineUp& l, const Judgement& j, Cell& c) {
  const RunResult& r = c.run;
  const std::vector<std::string> mine_tokens = tokens_of(r.out);
  const std::string* like = nullptr;
  for (std::size_t p = 0; p < l.programs; ++p) {
    const RunResult& q = j.cells[p].run;
    if (!finished(q) || tokens_of(q.out) != mine_tokens) continue;
    if (q.out == r.out) return;
    like = &q.out;
  }
  if (!like) return;
  const Spacing d = spacing_difference(r.out, *like);
  c.cr = d.cr, c.no_newline = d.no_newline, c.other_spacing = !d.cr && !d.no_newline;
}

// One solution against the reference.
void judge_solution(const LineUp& l, const std::string& input, const JudgeOptions& o,
                    const std::vector<std::vector<std::string>>& rows, Judgement& j, std::size_t e) {
  Cell& c = j.cells[e];
  const RunResult& r = c.run;
  const int ref = j.reference;
  c.outcome = outcome_of(r.ending);
  if (r.ending != Ending::exited) return;
  if (int(e) == ref) {  // a solution named by --answers is its own reference: held to its limits only
    c.is_reference = true;
    return;
  }
  if (ref == no_entry) {
    c.outcome = Outcome::not_judged, c.not_judged = NotJudged::no_reference;
    return;
  }
  const std::string& want = j.cells[std::size_t(ref)].run.out;
  if (o.compare == Compare::checker) return judge_by_checker(o.checker, input, want, c);
  const std::vector<std::string> mine = solution_rows(l.task, r.out, o.compare);
  const std::vector<std::string> ref_rows =
      std::size_t(ref) < l.programs ? rows[std::size_t(ref)] : rows_of(l.task, want, o.compare);
  long long unjudged = -1;
  compare_rows(l, j.verdict, ref, rows, mine, ref_rows, c, unjudged);
  if (c.outcome == Outcome::wrong) return;
  if (unjudged >= 0) {
    c.outcome = Outcome::not_judged, c.not_judged = NotJudged::reference_free, c.free_row = unjudged;
  } else if (o.compare == Compare::tokens) {
    unseen_difference(l, j, c);
  }
}

}  // namespace

int default_reference(const LineUp& l, const Verdict& v) {
  assert(l.full && v.exit.size() == l.task.programs.size());
  int first = no_entry, companion = no_entry;
  bool own_rejects = false;
  for (std::size_t e = 0; e < l.programs; ++e) {
    const int p = l.entries[e].role;
    const bool is_companion = l.task.roster[std::size_t(p)].companion;
    if (v.exit[std::size_t(p)] == must_run) {
      if (first == no_entry && !is_companion) first = int(e);
      if (companion == no_entry && is_companion) companion = int(e);
    } else if (!is_companion) {
      own_rejects = true;
    }
  }
  if (own_rejects && companion != no_entry) return companion;
  if (first != no_entry) return first;
  if (companion != no_entry) return companion;
  // Every program may reject: the first one run answers what it decided.
  return l.programs > 0 ? 0 : no_entry;
}

Judgement judge_input(const LineUp& l, const std::string& input, const JudgeOptions& o) {
  assert(l.full);
  return judge_input(l, input, classify(*l.full, input), o);
}

Judgement judge_input(const LineUp& l, const std::string& input, const Verdict& full, const JudgeOptions& o) {
  assert(l.full && l.programs <= l.entries.size() && full.exit.size() == l.full->programs.size());
  assert(o.compare != Compare::checker || !o.checker.empty());
  Judgement j;
  j.full_verdict = full;
  j.verdict = restrict_verdict(full, l.which);
  j.solutions_run = solutions_may_run(full);
  j.cells.resize(l.entries.size());
  run_entries(l, input, o, j);
  const std::vector<bool> sound = judge_programs_alone(l, j);
  choose_reference(l, sound, j);
  mark_disagreeing(l, sound, j);
  mark_programs(l, j);
  if (j.solutions_run && l.entries.size() > l.programs) {
    std::vector<std::vector<std::string>> rows(l.programs);
    for (std::size_t e = 0; e < l.programs; ++e)
      if (!j.cells[e].bad && finished(j.cells[e].run)) rows[e] = rows_of(l.task, j.cells[e].run.out, o.compare);
    for (std::size_t e = l.programs; e < l.entries.size(); ++e) judge_solution(l, input, o, rows, j, e);
  }
  // The words last, from the fields.
  j.reference_note = render::reference_note(l, j);
  for (std::size_t e = 0; e < l.entries.size(); ++e) j.cells[e].text = render::cell_text(l, j, e);
  return j;
}

bool solution_breaks_tag(const LineUp& l, const Judgement& j, std::size_t e) {
  assert(e < j.cells.size());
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
