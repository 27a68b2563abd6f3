// A test set from a test script and its invocation table: every test made
// and validated first, then written beside the earlier set, answered by the
// reference and judged with the whole line-up, one run at a time.
#include <algorithm>
#include <cstdio>

#include "tools/lib/cli.hpp"
#include "tools/lib/folder.hpp"
#include "tools/lib/script.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

namespace {

std::string seconds(double s) {
  char b[32];
  if (s < 1) std::snprintf(b, sizeof b, "%.1f ms", s * 1000);
  else std::snprintf(b, sizeof b, "%.2f s", s);
  return b;
}

std::string mib(long kb) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MiB", double(kb) / 1024);
  return b;
}

bool over_time(const RunResult& r) { return r.ending == Ending::time_limit || r.ending == Ending::timeout; }

}  // namespace

InvocationsReport invocations(const LineUp& l, const InvocationsOptions& o) {
  InvocationsReport rep;
  const Task& task = *l.full;
  script::Script sc;
  if (std::string err = script::parse(task, o.script, o.text, sc); !err.empty()) {
    rep.error = err;
    rep.status = exit_usage;
    return rep;
  }
  // Every test made and validated before anything is written; only the
  // verdicts are kept, so that a large set is never all in memory.
  std::vector<std::string> refused;
  std::vector<Verdict> verdicts;
  for (const script::Entry& e : sc.entries) {
    std::string input;
    if (std::string err = script::make_input(sc, e, input); !err.empty()) {
      rep.error = err;
      rep.status = exit_not_done;
      return rep;
    }
    Verdict v;
    if (std::string why = script::validate(task, sc, e, input, v); !why.empty()) refused.push_back(why);
    verdicts.push_back(std::move(v));
  }
  if (!refused.empty()) {
    for (std::size_t i = 0; i + 1 < refused.size(); ++i) rep.out += "refused " + refused[i] + "\n";
    rep.error = "refused " + refused.back();
    if (refused.size() > 1) rep.error += " (and " + std::to_string(refused.size() - 1) + " more above)";
    rep.status = exit_not_done;
    return rep;
  }
  const std::size_t nt = sc.entries.size();
  const int digits = std::max<int>(2, int(std::to_string(nt).size()));
  std::vector<std::string> names;
  for (std::size_t k = 0; k < nt; ++k) {
    std::string n = std::to_string(k + 1);
    n.insert(0, std::size_t(digits) - n.size(), '0');
    rep.tests.push_back(n);
    names.push_back(n);
    names.push_back(n + ".a");
  }
  const std::string markdown = o.markdown.empty() ? o.dir + "/invocations.md" : o.markdown;
  {
    std::vector<std::string> inputs = {o.script};
    for (const script::Entry& e : sc.entries)
      if (e.kind == script::Kind::file) inputs.push_back(e.path);
    if (std::string why = folder::check_report_path(markdown, inputs, o.dir, names); !why.empty()) {
      rep.error = "--markdown: " + why;
      rep.status = exit_usage;
      return rep;
    }
  }
  folder::SetWriter writer;
  auto removed = [&]() {
    for (const folder::Removal& r : writer.removed())
      if (!r.temporary) rep.removed.push_back(r.name);
  };
  auto failed = [&](const std::string& why) {
    removed();
    if (!rep.removed.empty()) rep.out += "removed from " + o.dir + ": " + join_names(rep.removed) + "\n";
    const std::string kept = writer.earlier().empty() ? "" : "the earlier set in " + o.dir + " is kept as it was";
    if (interrupted()) {
      // The tool's main says it was interrupted, in its one line.
      if (!kept.empty()) rep.out += kept + "\n";
      rep.status = interrupt_status();
      return rep;
    }
    rep.error = why + (kept.empty() ? "" : "; " + kept);
    rep.status = exit_not_done;
    return rep;
  };
  if (std::string why = writer.begin(o.dir, names); !why.empty()) return failed(why);

  // The invocations: one run at a time, so that the timings do not compete.
  const std::size_t ne = l.entries.size(), np = l.programs;
  std::vector<std::vector<Cell>> cells(nt);
  std::vector<std::string> reference_of(nt), notes;
  bool any_bad = false;
  for (std::size_t k = 0; k < nt; ++k) {
    if (interrupted()) return failed("interrupted");
    const script::Entry& e = sc.entries[k];
    std::string input;
    if (std::string err = script::make_input(sc, e, input); !err.empty()) return failed(err);
    if (std::string why = writer.add(rep.tests[k], input); !why.empty()) return failed(why);
    Judgement j = judge_input(l, input, verdicts[k], o.judge);
    input.clear();
    input.shrink_to_fit();
    if (j.reference < 0)
      return failed("no answers for test " + rep.tests[k] + ": " + j.reference_note +
                    (l.answers >= 0 ? "; name another reference with --answers" : ""));
    if (std::string why = writer.add(rep.tests[k] + ".a", j.cells[std::size_t(j.reference)].run.out); !why.empty())
      return failed(why);
    reference_of[k] = l.entries[std::size_t(j.reference)].name;
    if (!j.reference_note.empty()) notes.push_back("test " + rep.tests[k] + ": " + j.reference_note);
    trim(j, 256);
    for (std::size_t c = 0; c < np; ++c) any_bad = any_bad || j.cells[c].bad;
    cells[k] = std::move(j.cells);
  }
  if (std::string why = writer.commit(); !why.empty()) return failed(why);
  removed();

  // The summary lines.
  std::vector<std::string> summary;
  for (std::size_t c = 0; c < np; ++c) {
    std::vector<std::string> failed_tests;
    for (std::size_t k = 0; k < nt; ++k)
      if (cells[k][c].bad) failed_tests.push_back(rep.tests[k] + " " + cells[k][c].text);
    summary.push_back(l.entries[c].name + ": the verdict's rules, " +
                      (failed_tests.empty() ? std::string("kept on every test")
                                            : "NOT kept (test " + join_names(failed_tests) + ")"));
  }
  for (std::size_t s = np; s < ne; ++s) {
    std::vector<Outcome> got;
    std::vector<std::string> not_ok;
    long long judged = 0;
    for (std::size_t k = 0; k < nt; ++k) {
      const Cell& c = cells[k][s];
      if (!c.ran) continue;
      got.push_back(c.outcome);
      judged += c.outcome != Outcome::not_judged;
      if (c.outcome != Outcome::ok) not_ok.push_back(rep.tests[k] + " " + outcome_name(c.outcome));
    }
    const bool met = tag_met(l.entries[s].tag, got);
    rep.tags_met.push_back(met);
    any_bad = any_bad || !met;
    const std::string judged_text = judged == 1 ? "the one test judged" : "the " + std::to_string(judged) + " tests judged";
    summary.push_back(l.entries[s].name + " (" + l.entries[s].path + "): tag " + tag_text(l.entries[s].tag) + ", " +
                      (met ? "met" : "NOT met") + " (" +
                      (not_ok.empty() ? (judged == 0 ? std::string("no test judged") : "ok on " + judged_text)
                                      : "test " + join_names(not_ok)) +
                      ")");
  }

  // The table: a run stopped at a limit shows the limit as its time.
  auto time_text = [&](const Cell& c, bool solution) {
    if (over_time(c.run))
      return "> " + (solution && c.run.ending == Ending::time_limit ? seconds(double(o.judge.time_limit_ms) / 1000)
                                                                   : seconds(c.run.seconds));
    return seconds(c.run.cpu_seconds) + " / " + seconds(c.run.seconds);
  };
  auto cell_text = [&](const Cell& c, bool solution) {
    return c.ran ? c.text + ", " + time_text(c, solution) + ", " + mib(c.run.peak_kb) : c.text;
  };
  std::vector<std::string> head = {"test", "validator", "reference"};
  for (const Entry& e : l.entries) head.push_back(e.name);
  std::vector<std::vector<std::string>> table;
  for (std::size_t k = 0; k < nt; ++k) {
    std::vector<std::string> row = {rep.tests[k], verdicts[k].status == inside ? "inside" : "outside", reference_of[k]};
    std::vector<std::string> texts;
    for (std::size_t c = 0; c < ne; ++c) {
      row.push_back(cell_text(cells[k][c], c >= np));
      texts.push_back(cells[k][c].text);
    }
    rep.cells.push_back(texts);
    table.push_back(row);
  }
  rep.references = reference_of;
  std::vector<std::string> slowest = {"slowest", "", ""}, total = {"total", "", ""};
  for (std::size_t c = 0; c < ne; ++c) {
    std::size_t worst = 0;
    double sum = 0;
    bool any_over = false, any_ran = false;
    for (std::size_t k = 0; k < nt; ++k) {
      const Cell& x = cells[k][c];
      if (!x.ran) continue;
      any_ran = true;
      sum += x.run.cpu_seconds;
      any_over = any_over || over_time(x.run);
      const Cell& y = cells[worst][c];
      if (!y.ran || over_time(x.run) > over_time(y.run) || x.run.cpu_seconds > y.run.cpu_seconds) worst = k;
    }
    slowest.push_back(any_ran ? "test " + rep.tests[worst] + ", " + time_text(cells[worst][c], c >= np) : "");
    total.push_back(any_ran ? (any_over ? "> " : "") + seconds(sum) : "");
  }
  table.push_back(slowest);
  table.push_back(total);

  std::vector<std::size_t> width(head.size());
  for (std::size_t i = 0; i < head.size(); ++i) {
    width[i] = head[i].size();
    for (const auto& row : table) width[i] = std::max(width[i], row[i].size());
  }
  std::string& out = rep.out;
  auto print_row = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string c = row[i];
      if (i + 1 < row.size()) c.resize(width[i], ' ');
      line += (i ? "  " : "") + c;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  };
  if (!rep.removed.empty())
    out += "removed from " + o.dir + ", files of the earlier set not in this one: " + join_names(rep.removed) + "\n";
  const bool with_solutions = ne > np;
  const std::string who = l.answers >= 0 ? "the reference is " + l.entries[std::size_t(l.answers)].name + " (--answers)"
                                         : std::string("the reference of each test is a program that must accept it (its column says which)");
  const std::string header = count_of((long long)nt, "test") + " in " + o.dir + ", " + who + "; " +
                             limits_text(o.judge, with_solutions) + "; times are CPU / wall";
  out += tool_name("invocations") + " " + task.name + ": " + header + "\n";
  print_row(head);
  for (const auto& row : table) print_row(row);
  for (const std::string& n : notes) out += cli::wrap("", n, o.width, 4);
  for (const std::string& line : summary) out += cli::wrap("", line, o.width, 4);

  std::string md = "# Invocations: " + task.name + "\n\n" + header + ".\n\n";
  md += "| Test | Test line | Validator |\n|---|---|---|\n";
  for (std::size_t k = 0; k < nt; ++k)
    md += "| " + rep.tests[k] + " | `" + sc.entries[k].text + "` | " + (verdicts[k].status == inside ? "inside" : "outside") +
          " |\n";
  md += "\n|";
  for (const std::string& h : head) md += " " + h + " |";
  md += "\n|";
  for (std::size_t i = 0; i < head.size(); ++i) md += "---|";
  md += "\n";
  for (const auto& row : table) {
    md += "|";
    for (const std::string& c : row) md += " " + c + " |";
    md += "\n";
  }
  md += "\n";
  for (const std::string& n : notes) md += "- " + n + "\n";
  for (const std::string& line : summary) md += "- " + line + "\n";
  bool replaced = false;
  if (std::string why = folder::write_file_replacing(markdown, md, replaced); !why.empty()) {
    rep.error = "cannot write " + markdown + ": " + why;
    rep.status = exit_not_done;
    return rep;
  }
  out += "written: " + markdown + "\n";
  rep.status = any_bad ? exit_failed : exit_held;
  return rep;
}

}  // namespace tk
