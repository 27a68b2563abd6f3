// A judged cell's words and the reference's note, made from the judgement's
// fields: every verdict a cell shows is worded here.
#include <cassert>

#include "tools/lib/render.hpp"

namespace tk::render {

namespace {

// The word for one row of output, the same pair that row_name in check.cpp uses, so cells and
// violations name a row alike.
std::string row_word(const Task& task) { return task.char_rows ? "case" : "answer"; }

// How a reference that gave no answers ended, with its verb.
std::string ended(const RunResult& r) {
  // Both exit endings share one wording: a program that exited by itself yet gave no answers did
  // so with a status or output the verdict does not allow.
  switch (r.ending) {
    case Ending::exited:
    case Ending::exit_status: return "broke the verdict (" + ending_text(r) + ")";
    case Ending::signal: return "was killed by " + ending_text(r);
    case Ending::time_limit:
    case Ending::timeout:
    case Ending::memory_limit:
    case Ending::output_limit: return "ran into its " + ending_text(r);
    case Ending::cannot_execute: return "could not start: " + ending_text(r);
    case Ending::not_run: return "was " + ending_text(r);
  }
  return ending_text(r);
}

// A mark that says nothing about the answers (ended, none) leaves the switch, and the cell shows
// how the run ended instead.
std::string program_text(const Cell& c) {
  switch (c.mark) {
    case Mark::agrees: return "agrees";
    case Mark::allowed_difference: return "allowed difference";
    case Mark::wrong: return "wrong answer";
    case Mark::wrong_bad_input: return "wrong answer (bad-input error)";
    case Mark::bad_input: return "bad-input error";
    case Mark::ended:
    case Mark::none: break;
  }
  return ending_text(c.run);
}

// Needs c.checker to be set, as it is dereferenced at once; solution_text tests it before calling.
std::string checker_text(const Cell& c) {
  switch (*c.checker) {
    case CheckerStatus::accepted: return "ok";
    case CheckerStatus::rejected: return "wrong answer (checker)" + (c.checker_message.empty() ? "" : ": " + c.checker_message);
    case CheckerStatus::failed:
      return "checker failed: " + ending_text(c.checker_run) + " (" + std::to_string(checker_accepts) + " accepts, " +
             std::to_string(checker_rejects) + " rejects)";
    case CheckerStatus::no_files: break;
  }
  return "checker failed: cannot write its files in a temporary folder";
}

// The order of the tests matters: whether the cell was judged at all, then how the run ended, then
// the reference, the checker and the built-in comparison. A later test relies on the earlier ones
// having passed, so a run that hit a limit is never worded as a wrong answer.
std::string solution_text(const LineUp& l, const Judgement& j, const Cell& c) {
  switch (c.not_judged) {
    case NotJudged::not_run: return "not run (a program must reject this input)";
    case NotJudged::no_reference:
      return "not judged: " + (j.reference_note.empty() ? std::string("no reference answers") : j.reference_note);
    case NotJudged::reference_free:
      // Rows count from 0 in the cell and from 1 in the text: free_row 2 on a task with character
      // rows reads "case 3". This case needs j.reference to be a real entry.
      return "not judged: the reference " + l.entries[std::size_t(j.reference)].name + " is free on " + row_word(l.task) +
             " " + std::to_string(c.free_row + 1) + " and no program that must agree there finished";
    case NotJudged::no: break;
  }
  if (c.run.ending != Ending::exited)
    return c.outcome == Outcome::crash ? "runtime error (" + ending_text(c.run) + ")" : ending_text(c.run);
  if (c.is_reference) return "ok (the reference)";
  if (c.checker) return checker_text(c);
  if (c.outcome == Outcome::wrong) return "wrong answer (" + row_word(l.task) + " " + std::to_string(c.row + 1) + ")";
  // The answer is accepted here; these remarks only tell how its bytes differ from the
  // reference's.
  std::vector<std::string> what;
  if (c.cr) what.push_back("\\r in its line ends");
  if (c.no_newline) what.push_back("no final newline");
  if (c.other_spacing) what.push_back("other spacing");
  return what.empty() ? "ok" : "ok (not byte-identical: " + join_names(what) + ")";
}

}  // namespace

// Entries and cells share one index, with the task's programs first: with l.programs 3, entries 0
// to 2 get a program's words and entry 3 onwards a solution's.
std::string cell_text(const LineUp& l, const Judgement& j, std::size_t e) {
  assert(e < j.cells.size() && e < l.entries.size());
  return e < l.programs ? program_text(j.cells[e]) : solution_text(l, j, j.cells[e]);
}

std::string reference_note(const LineUp& l, const Judgement& j) {
  // `asked` is the entry the note is about and `reference` the one that answers after all; either
  // may be no_entry, so each is tested before it is used as an index.
  if (j.asked == no_entry) return "";
  const Cell& rc = j.cells[std::size_t(j.asked)];
  std::string note = "the reference " + l.entries[std::size_t(j.asked)].name + " " + (rc.ran ? ended(rc.run) : "did not run");
  if (j.reference != no_entry) note += ", so " + l.entries[std::size_t(j.reference)].name + " answers";
  return note;
}

}  // namespace tk::render
