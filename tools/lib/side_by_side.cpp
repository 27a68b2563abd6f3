// One input side by side: every program of the line-up and every solution,
// one row per answer, with the verdict and how each run was judged.
#include <algorithm>
#include <cstdio>

#include "tools/lib/cli.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

namespace {

std::string cell(const std::vector<std::string>& rows, std::size_t i, bool char_rows) {
  if (i >= rows.size()) return "-";
  std::string s = visible(rows[i], char_rows);
  if (s.size() > 30) s = s.substr(0, 27) + "...";
  return s;
}

void put(std::string& out, const std::string& head, const std::string& text, std::size_t width, int indent = -1) {
  out += cli::wrap(head, text, width, indent);
}

}  // namespace

SideBySideReport side_by_side(const LineUp& l, const std::string& input, const SideBySideOptions& o) {
  SideBySideReport rep;
  const Task& task = l.task;
  rep.judgement = judge_input(l, input, o.judge);
  Judgement& j = rep.judgement;
  const Verdict& v = j.verdict;
  const std::size_t np = l.programs;
  const std::size_t nc = j.solutions_run ? l.entries.size() : np;
  std::string& out = rep.out;

  // A run that stopped (rejected, crashed, timed out) shows how in the row
  // after its last answer; the rows it never wrote are not compared.
  std::vector<std::vector<std::string>> rows(nc);
  std::vector<bool> stopped(nc);
  std::vector<std::string> ends(nc);
  std::size_t longest = 0;
  for (std::size_t e = 0; e < nc; ++e) {
    const RunResult& r = j.cells[e].run;
    std::string text = r.ending == Ending::output_limit ? r.out.substr(0, 1 << 12) : r.out;
    // A hexagon answer is one line: its newline is not a case.
    if (task.char_rows && !text.empty() && text.back() == '\n') text.pop_back();
    rows[e] = split_rows(task, text);
    stopped[e] = r.ending != Ending::exited;
    ends[e] = e < np && j.cells[e].mark == Mark::bad_input ? "bad-input error" : ending_text(r);
    longest = std::max(longest, rows[e].size() + (stopped[e] ? 1 : 0));
  }
  trim(j);
  auto shown_cell = [&](std::size_t e, std::size_t i) {
    if (stopped[e] && i == rows[e].size()) return "<" + ends[e] + ">";
    if (stopped[e] && i > rows[e].size()) return std::string();
    return cell(rows[e], i, task.char_rows);
  };
  auto same_over = [&](std::size_t upto, std::size_t i) {
    std::string first;
    bool any = false;
    for (std::size_t e = 0; e < upto; ++e) {
      if (stopped[e] && i >= rows[e].size()) continue;
      const std::string c = cell(rows[e], i, task.char_rows);
      if (any && c != first) return false;
      first = c, any = true;
    }
    return true;
  };

  std::vector<std::size_t> width(nc);
  for (std::size_t e = 0; e < nc; ++e) width[e] = l.entries[e].name.size();
  std::vector<std::size_t> shown;
  std::size_t differing = 0, programs_differ = 0;
  for (std::size_t i = 0; i < longest; ++i) {
    const bool same = same_over(nc, i);
    differing += !same;
    programs_differ += !same_over(np, i);
    bool ends_here = false;
    for (std::size_t e = 0; e < nc; ++e) ends_here = ends_here || (stopped[e] && i == rows[e].size());
    if (o.all || longest <= 60 || ((!same || ends_here) && shown.size() < 60)) shown.push_back(i);
  }
  for (std::size_t i : shown)
    for (std::size_t e = 0; e < nc; ++e) width[e] = std::max(width[e], shown_cell(e, i).size());

  auto line_of = [&](std::string head, const std::vector<std::string>& cs) {
    head.resize(std::max<std::size_t>(head.size(), 8), ' ');
    for (std::size_t e = 0; e < cs.size(); ++e) {
      std::string c = cs[e];
      c.resize(std::max(c.size(), width[e]), ' ');
      head += "  " + c;
    }
    return head;
  };
  {
    std::vector<std::string> names;
    for (std::size_t e = 0; e < nc; ++e) names.push_back(l.entries[e].name);
    std::string h = line_of(task.char_rows ? "case" : "answer", names);
    h.erase(h.find_last_not_of(' ') + 1);
    out += h + "\n";
  }
  bool any_free = false;
  for (std::size_t i : shown) {
    std::vector<std::string> cs;
    for (std::size_t e = 0; e < nc; ++e) cs.push_back(shown_cell(e, i));
    std::string line = line_of(std::to_string(i + 1), cs);
    std::string note;
    for (const Violation& x : j.violations)
      if (x.row == (long long)i) note = "  <-- NOT ALLOWED: " + x.text;
    for (std::size_t e = np; e < nc && note.empty(); ++e)
      if (j.cells[e].row == (long long)i && solution_breaks_tag(l, j, e))
        note = "  <-- " + l.entries[e].name + ": wrong answer";
    if (note.empty() && !same_over(np, i)) {
      const Groups& g = groups_at(v, (long long)i);
      std::vector<std::string> free;
      for (std::size_t p = 0; p < np; ++p)
        if (g[p] < 0) free.push_back(task.programs[p]);
      note = "  <-- differs, allowed";
      if (free.size() == np) note += " (all free here)";
      else if (!free.empty()) note += " (" + join_names(free) + " free here)";
      any_free = any_free || !free.empty();
    }
    if (note.empty()) line.erase(line.find_last_not_of(' ') + 1);
    out += line + note + "\n";
  }
  if (shown.size() < longest)
    out += "(" + std::to_string(shown.size()) + " of " + std::to_string(longest) + " rows shown, " +
           std::to_string(differing) + " differ; --all shows every row)\n";
  if (longest == 0) out += "(no answers)\n";
  {
    std::vector<std::string> cs;
    for (std::size_t e = 0; e < nc; ++e) cs.push_back(ending_text(j.cells[e].run));
    std::string endings = line_of("ended", cs);
    endings.erase(endings.find_last_not_of(' ') + 1);
    out += endings + "\n";
  }
  const std::size_t w = o.width;
  for (std::size_t e = 0; e < nc; ++e)
    if (!j.cells[e].run.err.empty()) {
      const std::string& err = j.cells[e].run.err;
      put(out, "stderr of " + l.entries[e].name + ": ", err.substr(0, err.find('\n')), w, 4);
    }
  put(out, "verdict: ", v.first, w);
  if (!v.second.empty()) put(out, "         ", v.second, w);
  if (np < l.full->programs.size()) {
    std::vector<std::string> run_names;
    for (std::size_t e = 0; e < np; ++e) run_names.push_back(task.programs[std::size_t(l.entries[e].role)]);
    put(out, "         ", "(of the task's " + std::to_string(l.full->programs.size()) + " programs " +
                              (np == 1 ? "only " + run_names[0] + " runs" : join_names(run_names) + " run") + ")", w);
  }
  if (any_free) put(out, "         ", "(a program \"free here\" may print anything on that row)", w);

  const std::size_t ns = l.entries.size() - np;
  std::size_t sols_bad = 0;
  if (ns > 0) {
    if (!j.solutions_run) {
      put(out, "solutions: ", "not run: a solution is given only inputs that every program of the task accepts", w);
    } else {
      if (j.reference >= 0) {
        const Entry& r = l.entries[std::size_t(j.reference)];
        const bool companion = r.role >= 0 && task.roster[std::size_t(r.role)].companion;
        const std::string why = !j.reference_note.empty() ? "; " + j.reference_note
                                : l.answers >= 0          ? " (--answers)"
                                : companion ? " (the companion: a program of the task must refuse this input for its bound)"
                                            : " (the first program that must accept this input)";
        put(out, "reference: ", r.name + why, w, 4);
      }
      for (std::size_t e = np; e < l.entries.size(); ++e) {
        const bool met = tag_met(l.entries[e].tag, {j.cells[e].outcome});
        sols_bad += !met;
        put(out, "solution " + l.entries[e].name + ": ",
            j.cells[e].text + " (tag " + tag_text(l.entries[e].tag) + ": " + (met ? "met" : "NOT met") + ")", w, 4);
      }
    }
  }
  if (v.status == malformed) {
    out += "result: the input is malformed; nothing is judged\n";
    rep.status = exit_not_done;
    return rep;
  }
  const std::string programs = np == 1 ? "the one program run" : "the " + std::to_string(np) + " programs run";
  std::string result = j.violations.empty() ? (programs_differ == 0 ? programs + " as the verdict asks"
                                                                          : "every difference between " + programs +
                                                                                " is allowed")
                                            : count_of((long long)j.violations.size(), "violation") + " of the verdict";
  if (ns > 0 && j.solutions_run)
    result += sols_bad == 0 ? std::string("; ") + (ns == 1 ? "the solution" : "every solution") + " as its tag says"
                            : ns == 1 ? std::string("; the solution NOT as its tag says")
                                      : "; " + std::to_string(sols_bad) + " of " + count_of((long long)ns, "solution") +
                                            " NOT as " + (sols_bad == 1 ? "its tag says" : "their tags say");
  out += "result: " + result + "\n";
  for (const Violation& x : j.violations) put(out, "  ", x.text, w);
  rep.status = j.violations.empty() && sols_bad == 0 ? exit_held : exit_failed;
  return rep;
}

}  // namespace tk
