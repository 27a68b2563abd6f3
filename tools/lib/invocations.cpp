// A test set from a test script and its invocation table, in steps: every
// test made and validated first, the targets checked, then each test written
// beside the earlier set, answered by the reference and judged with the whole
// line-up, one run at a time; the table (render.cpp) goes into the set before
// it is renamed into place.
#include <algorithm>
#include <cassert>

#include "tools/lib/folder.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/script.hpp"
#include "tools/lib/target.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

namespace {

InvocationsReport& refuse(InvocationsReport& rep, int status, const std::string& why) {
  rep.error = why;
  rep.status = status;
  return rep;
}

// Every test made and validated before anything is written; only the
// verdicts are kept, so that a large set is never all in memory. Returns ""
// or the error, with the refusals before the last in `out`. A hand-made test
// that cannot be read is an unreadable input (status 3, as a missing `run`
// program is); a generator that fails, or a test refused, refuses the set.
std::string make_and_validate(const Task& task, const script::Script& sc, std::vector<Verdict>& verdicts,
                              std::string& out, int& status) {
  std::vector<std::string> refused;
  status = exit_not_done;
  for (const script::Entry& e : sc.entries) {
    std::string input;
    if (std::string err = script::make_input(sc, e, input); !err.empty()) {
      if (e.kind == script::Kind::file) status = exit_usage;
      return err;
    }
    Verdict v;
    if (std::string why = script::validate(task, sc, e, input, v); !why.empty()) refused.push_back(why);
    verdicts.push_back(std::move(v));
  }
  if (refused.empty()) return "";
  for (std::size_t i = 0; i + 1 < refused.size(); ++i) out += "refused " + refused[i] + "\n";
  return "refused " + refused.back() +
         (refused.size() > 1 ? " (and " + std::to_string(refused.size() - 1) + " more above)" : "");
}

std::vector<std::string> test_names(std::size_t nt) {
  const int digits = std::max<int>(2, int(std::to_string(nt).size()));
  std::vector<std::string> names;
  for (std::size_t k = 0; k < nt; ++k) {
    std::string n = std::to_string(k + 1);
    n.insert(0, std::size_t(digits) - n.size(), '0');
    names.push_back(n);
  }
  return names;
}

// Every file the run reads or runs, for a --markdown that must be none of them.
std::vector<UsedFile> used_files(const LineUp& l, const InvocationsOptions& o, const script::Script& sc) {
  std::vector<UsedFile> used = {{o.script, "the test script"}};
  for (const Entry& e : l.entries) used.push_back({e.path, "the program " + e.name + " run here"});
  if (o.judge.compare == Compare::checker) used.push_back({o.judge.checker, "the checker"});
  for (const script::Entry& e : sc.entries)
    if (e.kind == script::Kind::file) used.push_back({e.path, "a test of the script (line " + std::to_string(e.line) + ")"});
    else if (e.kind == script::Kind::run) used.push_back({e.path, "a generator the script runs (line " + std::to_string(e.line) + ")"});
  return used;
}

// A --markdown elsewhere than the set's own table: a file it may write, none
// of the run's inputs, programs or the set's files.
std::string check_markdown(const LineUp& l, const InvocationsOptions& o, const script::Script& sc,
                           const std::vector<std::string>& names) {
  if (std::string why = target_problem(o.markdown); !why.empty()) return "--markdown: " + why;
  std::vector<std::string> inputs = {o.script};
  for (const script::Entry& e : sc.entries)
    if (e.kind == script::Kind::file) inputs.push_back(e.path);
  if (std::string why = folder::check_report_path(o.markdown, inputs, o.dir, names); !why.empty()) return why;
  return clash_with("--markdown", o.markdown, used_files(l, o, sc));
}

// After the writer began: what was removed is said, and the earlier set is kept.
InvocationsReport& fail_set(InvocationsReport& rep, const InvocationsOptions& o, const folder::SetWriter& writer,
                            const std::string& why) {
  for (const folder::Removal& r : writer.removed())
    if (!r.temporary) rep.removed.push_back(r.name);
  if (!rep.removed.empty()) rep.out += "removed from " + o.dir + ": " + join_names(rep.removed) + "\n";
  const std::string kept = writer.earlier().empty() ? "" : "the earlier set in " + o.dir + " is kept as it was";
  if (interrupted()) {
    // The tool's main says it was interrupted, in its one line.
    if (!kept.empty()) rep.out += kept + "\n";
    rep.status = interrupt_status();
    return rep;
  }
  return refuse(rep, exit_not_done, why + (kept.empty() ? "" : "; " + kept));
}

// Each test made again, written with the reference's answers and judged:
// one run at a time, so that the timings do not compete.
std::string judge_tests(const LineUp& l, const InvocationsOptions& o, const script::Script& sc,
                        const std::vector<Verdict>& verdicts, folder::SetWriter& writer, InvocationsReport& rep) {
  for (std::size_t k = 0; k < sc.entries.size(); ++k) {
    if (interrupted()) return "interrupted";
    std::string input;
    if (std::string err = script::make_input(sc, sc.entries[k], input); !err.empty()) return err;
    if (std::string why = writer.add(rep.tests[k], input); !why.empty()) return why;
    Judgement j = judge_input(l, input, verdicts[k], o.judge);
    input.clear();
    input.shrink_to_fit();
    if (j.reference == no_entry)
      return "no answers for test " + rep.tests[k] + ": " + j.reference_note +
             (l.answers != no_entry ? "; name another reference with --answers" : "");
    if (std::string why = writer.add(rep.tests[k] + ".a", j.cells[std::size_t(j.reference)].run.out); !why.empty())
      return why;
    rep.references.push_back(l.entries[std::size_t(j.reference)].name);
    if (!j.reference_note.empty()) rep.notes.push_back("test " + rep.tests[k] + ": " + j.reference_note);
    trim(j, 256);
    std::vector<std::string> texts;
    for (const Cell& c : j.cells) texts.push_back(c.text);
    rep.cells.push_back(texts);
    rep.statuses.push_back(verdicts[k].status);
    rep.judged.push_back(std::move(j.cells));
  }
  return "";
}

// Whether each program kept the verdict's rules on every test, and each
// solution met its tag over the tests judged.
void tally(const LineUp& l, InvocationsReport& rep) {
  for (std::size_t c = 0; c < l.entries.size(); ++c) {
    if (c < l.programs) {
      bool kept = true;
      for (const auto& row : rep.judged) kept = kept && !row[c].bad;
      rep.programs_kept.push_back(kept);
      continue;
    }
    std::vector<Outcome> got;
    for (const auto& row : rep.judged)
      if (row[c].ran) got.push_back(row[c].outcome);
    rep.tags_met.push_back(tag_met(l.entries[c].tag, got));
  }
}

}  // namespace

InvocationsReport invocations(const LineUp& l, const InvocationsOptions& o) {
  assert(l.full && !o.dir.empty() && !o.script.empty());
  InvocationsReport rep;
  const Task& task = *l.full;
  script::Script sc;
  if (std::string err = script::parse(task, o.script, o.text, sc); !err.empty()) return refuse(rep, exit_usage, err);
  std::vector<Verdict> verdicts;
  int status = exit_not_done;
  if (std::string err = make_and_validate(task, sc, verdicts, rep.out, status); !err.empty())
    return refuse(rep, status, err);
  rep.tests = test_names(sc.entries.size());
  std::vector<std::string> names;
  for (const std::string& t : rep.tests) names.push_back(t), names.push_back(t + ".a");
  const std::string own_md = o.dir + "/" + invocations_md;
  const bool own = o.markdown.empty() || folder::same_file(o.markdown, own_md);
  rep.markdown = own ? (o.markdown.empty() ? own_md : o.markdown) : o.markdown;
  if (std::string why = own ? clash_with("--markdown", rep.markdown, used_files(l, o, sc)) : check_markdown(l, o, sc, names);
      !why.empty())
    return refuse(rep, exit_usage, why);
  if (own) names.push_back(invocations_md);
  folder::SetWriter writer;
  if (std::string why = writer.begin(o.dir, names); !why.empty()) return fail_set(rep, o, writer, why);
  if (std::string why = judge_tests(l, o, sc, verdicts, writer, rep); !why.empty())
    return fail_set(rep, o, writer, why);
  tally(l, rep);
  std::vector<std::string> lines;
  for (const script::Entry& e : sc.entries) lines.push_back(e.text);
  const std::string md = render::invocations_markdown(l, o, lines, rep);
  bool replaced = false;
  if (std::string why = own ? writer.add(invocations_md, md) : folder::write_file_replacing(o.markdown, md, replaced);
      !why.empty())
    return fail_set(rep, o, writer, why);
  if (std::string why = writer.commit(); !why.empty()) return fail_set(rep, o, writer, why);
  for (const folder::Removal& r : writer.removed())
    if (!r.temporary) rep.removed.push_back(r.name);
  rep.out += render::invocations_text(l, o, rep);
  const bool all_kept = std::find(rep.programs_kept.begin(), rep.programs_kept.end(), false) == rep.programs_kept.end();
  const bool all_met = std::find(rep.tags_met.begin(), rep.tags_met.end(), false) == rep.tags_met.end();
  rep.status = all_kept && all_met ? exit_held : exit_failed;
  return rep;
}

}  // namespace tk
