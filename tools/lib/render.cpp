// The words of the tools' reports, made from their typed results: the one
// table writer, the figures, the stress report and the package's lines.
#include "tools/lib/render.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/lib/cli.hpp"
#include "tools/lib/package.hpp"
#include "tools/model/reader.hpp"

namespace tk {

// The plural is made by adding "s", so a noun must form its plural that way. 1 gives "1 case",
// while 0 and 2 give "0 cases" and "2 cases".
std::string count_of(long long n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Shows a row with its control bytes spelled out, so that rows differing in a tab or a carriage
// return look different in a table. In ordinary mode the final newline is expected and left out:
// "ab\n" gives "ab", while "ab" gives "ab (no newline)". With char_rows a newline is a character
// like the others and appears as "\n", with no remark about a missing one.
std::string visible(const std::string& row, bool char_rows) {
  std::string s;
  const bool newline = !row.empty() && row.back() == '\n';
  // The subtraction cannot wrap below zero: newline is true only when the row has at least one
  // byte.
  for (std::size_t i = 0; i < row.size() - (newline && !char_rows ? 1 : 0); ++i) {
    // A plain char may be signed. Without the cast, bytes from 0x80 up could be negative, pass the
    // c < 32 test and be escaped, which would break up UTF-8 text.
    const unsigned char c = static_cast<unsigned char>(row[i]);
    if (c == '\r') s += "\\r";
    else if (c == '\t') s += "\\t";
    else if (c == '\n') s += "\\n";
    else if (c < 32 || c == 127) {
      // The escape takes four characters and the terminator, since c is at most 255 and two hex
      // digits hold it.
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      s += b;
    } else s += char(c);
  }
  if (!char_rows && !newline) s += " (no newline)";
  return s;
}

namespace render {

// ---- Tables

TextTable::TextTable(std::size_t columns, const std::vector<std::size_t>& min_width) : width(columns, 0) {
  // min_width may be shorter or longer than the table: columns it does not reach start at 0, and
  // its surplus entries are ignored.
  for (std::size_t i = 0; i < columns && i < min_width.size(); ++i) width[i] = min_width[i];
}

// Widens columns and never narrows them, so rows may be fitted in any order, but all of them
// before the first call of line(). Cells beyond the last column have no width and are passed over.
void TextTable::fit(const std::vector<std::string>& row) {
  for (std::size_t i = 0; i < row.size() && i < width.size(); ++i) width[i] = std::max(width[i], row[i].size());
}

// Joins the cells with two spaces, each padded on the right to its column's width. A cell longer
// than its column is kept whole and pushes the rest of the row to the right, and a cell beyond the
// last column is added without padding.
std::string TextTable::line(const std::vector<std::string>& row, bool trim) const {
  std::string s;
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string c = row[i];
    if (i < width.size()) c.resize(std::max(c.size(), width[i]), ' ');
    s += (i ? "  " : "") + c;
  }
  // For a row of nothing but spaces find_last_not_of gives npos, and npos + 1 is 0, so the whole
  // row is erased.
  if (trim) s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Two passes over the rows are needed: the heading can be padded correctly only once the widest
// cell of every column is known.
std::string text_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
  TextTable t(head.size());
  t.fit(head);
  for (const auto& r : rows) t.fit(r);
  std::string s = t.line(head) + "\n";
  for (const auto& r : rows) s += t.line(r) + "\n";
  return s;
}

// Columns are not padded here, since Markdown does not need it. Two headings a and b give "| a | b
// |" and below it "|---|---|"; the separator takes its column count from the heading alone.
std::string markdown_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
  auto line = [](const std::vector<std::string>& r) {
    std::string s = "|";
    for (const std::string& c : r) s += " " + c + " |";
    return s + "\n";
  };
  std::string s = line(head) + "|";
  for (std::size_t i = 0; i < head.size(); ++i) s += "---|";
  s += "\n";
  for (const auto& r : rows) s += line(r);
  return s;
}

// ---- Figures

std::string seconds(double s) {
  char b[32];
  // The unit is chosen before rounding: 0.25 gives "250.0 ms" and 1.5 gives "1.50 s".
  if (s < 1) std::snprintf(b, sizeof b, "%.1f ms", s * 1000);
  else std::snprintf(b, sizeof b, "%.2f s", s);
  return b;
}

// Takes KiB, so 1536 gives "1.5 MiB". The conversion to double comes before the division, which
// would otherwise drop the fraction.
std::string mib(long kb) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MiB", double(kb) / 1024);
  return b;
}

// ---- Stress

std::string failure_words(const StressFailure& f) {
  // The kinds differ and expect leave the switch and share the "a wrong answer" below it. With no
  // default label, a compiler that warns about unhandled enumerators can point out a new kind that
  // has no words yet.
  switch (f.kind) {
    case FailureKind::timeout: return "a time-out";
    case FailureKind::output: return "an output limit";
    case FailureKind::crash: return "a crash";
    case FailureKind::memory: return "a memory limit";
    case FailureKind::cannot_execute: return "a program that cannot execute";
    case FailureKind::exit: return "a wrong exit";
    case FailureKind::solution: return "a solution's " + outcome_name(f.outcome);
    case FailureKind::differ:
    case FailureKind::expect: break;
  }
  return "a wrong answer";
}

// Lists the violations first, then each solution that breaks its tag. Entries below l.programs are
// programs and those from there on are solutions, and j.cells has the same order as l.entries; the
// other reports here rest on that layout too. The reference becomes an index only after the test
// against no_entry.
std::vector<std::string> failure_lines(const LineUp& l, const Judgement& j) {
  std::vector<std::string> lines;
  for (const Violation& x : j.violations) lines.push_back(x.text);
  for (std::size_t e = l.programs; e < l.entries.size(); ++e)
    if (solution_breaks_tag(l, j, e))
      lines.push_back(l.entries[e].name + " (tag " + tag_text(l.entries[e].tag) + ") gets " + j.cells[e].text +
                      (j.reference != no_entry ? " against the reference " + l.entries[std::size_t(j.reference)].name
                                               : ""));
  return lines;
}

namespace {

std::string secs(double s) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f s", s);
  return b;
}

// One line per solution: on how many cases it was judged and whether it got
// what its tag waits for.
std::string tag_line(const LineUp& l, const StressReport& rep, std::size_t s) {
  // The report's vectors ran, needed and tags_met count solutions from 0, while l.entries has the
  // programs in front; hence the shift by l.programs.
  const Entry& e = l.entries[l.programs + s];
  // The tags ok and tl_or_ok wait for no failure, so their line ends early. The other tags must
  // have been seen to fail in their own way at least once.
  const bool needs = e.tag != Tag::ok && e.tag != Tag::tl_or_ok;
  std::string text = e.name + " (tag " + tag_text(e.tag) + ") was judged on " + count_of(rep.ran[s], "case") +
                     " inside the common ground";
  if (!needs) return text + ": ok on " + std::string(rep.ran[s] == 1 ? "it" : "every one");
  // Tags other than wa, tl and ml fall through to crash. For Tag::fail that value is not used,
  // because the next statement words it as "a failure" of whatever kind.
  const Outcome waited = e.tag == Tag::wa ? Outcome::wrong : e.tag == Tag::tl ? Outcome::time
                         : e.tag == Tag::ml ? Outcome::memory : Outcome::crash;
  const std::string what = e.tag == Tag::fail ? "a failure" : "a " + outcome_name(waited);
  return text + (rep.tags_met[s] ? ": " + what + " on " + std::to_string(rep.needed[s]) + " of them, as its tag says"
                                 : ": " + what + " on none of them, so its tag is NOT met");
}

// Used when no case failed. That alone is not full success: a solution whose tag waits for a
// failure may never have shown one, and then the headline says "held" without "all" and names the
// unmet tag.
std::string all_held_text(const LineUp& l, const StressOptions& o, const StressReport& rep) {
  const bool unmet = std::find(rep.tags_met.begin(), rep.tags_met.end(), false) != rep.tags_met.end();
  // The first line agrees with the status: "all held" only when nothing failed.
  std::string out = tool_name("stress") + " " + l.task.name + ": " + count_of(o.count, "case") +
                    (unmet ? " held (" : ", all held (") + std::to_string(rep.inside) + " inside, " +
                    std::to_string(rep.outside) + " outside; " + secs(rep.seconds) + ")" +
                    (unmet ? ", but a solution's tag is NOT met" : "") + "\n";
  for (std::size_t s = 0; s < rep.tags_met.size(); ++s) out += cli::wrap("  ", tag_line(l, rep, s), o.width, 4);
  return out;
}

std::string found_text(const LineUp& l, const StressOptions& o, const StressFound& f, const std::string& gen_cmd) {
  // Case numbers start at 0, so index 1 has its own wording in place of "cases 0 to 0 held". Index
  // 5 gives "cases 0 to 4 held".
  const std::string before = f.index == 0   ? "the first case"
                             : f.index == 1 ? "case 0 held"
                                            : "cases 0 to " + std::to_string(f.index - 1) + " held";
  std::string out = tool_name("stress") + " " + l.task.name + ": case " + std::to_string(f.index) +
                    " violates the verdict (" + failure_words(f.failure) + "; " + before + ")\n";
  // The command that generates the failing case again, from the arguments recorded with it.
  out += "  case:    " + gen_cmd + " " + gen_args(f.gen) + "\n";
  out += cli::wrap("  verdict: ", f.judgement.verdict.first, o.width);
  for (const std::string& x : failure_lines(l, f.judgement)) out += cli::wrap("  found:   ", x, o.width);
  return out;
}

// Reports the reduced input. Its verdict and findings come from sh.judgement, made for the smaller
// input, and not from f.judgement, which found_text has already shown for the case as generated;
// the two may read differently.
std::string shrunk_text(const LineUp& l, const StressOptions& o, const StressFound& f, const StressShrunk& sh,
                        const std::string& gen_cmd) {
  const std::string& smallest = sh.shrink.input;
  // Sizes are given before and after shrinking, in bytes and in tokens, so a reader can see how
  // much was cut away. shrink_end_text follows the time directly and has to bring its own
  // punctuation.
  std::string out = "shrunk in " + count_of(sh.shrink.runs, "trial run") + ", " + secs(sh.shrink.seconds) +
                    shrink_end_text(sh.shrink.end) + ": " + count_of((long long)smallest.size(), "byte") + ", " +
                    count_of(count_tokens(smallest), "token") + " (the case had " +
                    count_of((long long)f.input.size(), "byte") + ", " + count_of(count_tokens(f.input), "token") + ")\n";
  if (sh.smaller_size) out += "  smallest generated size: " + gen_cmd + " " + gen_args(sh.smallest_gen) + "\n";
  out += cli::wrap("  verdict: ", sh.judgement.verdict.first, o.width);
  for (const std::string& x : failure_lines(l, sh.judgement)) out += cli::wrap("  found:   ", x, o.width);
  // What follows is about time limits only, so other kinds of failure end here.
  if (!f.failure.timing()) return out;
  char took[160];
  // Entry indexes from l.programs up are solutions, which are measured in CPU time; programs are
  // measured by the wall clock. Only the first failing entry is looked at, so a timing failure
  // must name at least one.
  std::snprintf(took, sizeof took, "took %.2f s of %s against a limit of %ld ms (a smaller input was kept only when it went over %.1f x the limit twice)",
                sh.took_seconds, f.failure.entries[0] >= int(l.programs) ? "CPU" : "wall", sh.limit_ms, timing_margin);
  out += cli::wrap("  time:    ", took, o.width);
  // Timing results depend on the machine, so the reader is given both limits and told that a rerun
  // may come out differently.
  out += cli::wrap("  ", "a timing verdict, found under a CPU limit of " + std::to_string(o.judge.time_limit_ms) +
                             " ms for solutions and a wall bound of " + std::to_string(o.judge.timeout_ms) +
                             " ms for programs: the commands below carry both, and a slower or busier machine "
                             "may judge it otherwise", o.width);
  return out;
}

}  // namespace

// Goes through the ways a run can end, in order: interrupted, nothing found, found but not shrunk,
// shrunk but not saved, saved. Each step relies on the earlier tests; rep.found and rep.shrunk are
// dereferenced only after they are known to be set.
std::string stress_text(const LineUp& l, const StressOptions& o, const StressReport& rep) {
  if (rep.interrupted)
    return tool_name("stress") + " " + l.task.name + ": interrupted after " + count_of(rep.held, "case") +
           " held in order\n";
  if (!rep.found) return all_held_text(l, o, rep);
  const std::string gen_cmd = shell_quote(o.tools_dir + "/" + tool_name("gen"));
  const std::string sbs_cmd = shell_quote(o.tools_dir + "/" + tool_name("side_by_side"));
  // Both commands below carry the same options, so that a rerun is judged as this run was. The
  // string is appended with no space before it, so its parts must bring their own leading spaces.
  const std::string judge_opts = lineup_args(l) + o.judge_args;
  std::string out = found_text(l, o, *rep.found, gen_cmd);
  if (!rep.shrunk) return out;
  out += shrunk_text(l, o, *rep.found, *rep.shrunk, gen_cmd);
  // This pipes the case as generated, before shrinking, into the comparison tool through "-". The
  // "reproduce" line further down runs the saved file instead.
  const std::string recreate = "recreate the case: " + gen_cmd + " " + gen_args(rep.found->gen) + " | " + sbs_cmd +
                               " " + l.task.name + " -" + judge_opts + "\n";
  // An empty saved name means that the file was not written. The recreate command is still given,
  // as it needs no file.
  if (rep.saved.empty()) return out + "not saved: " + o.out_file + " could not be written\n" + recreate;
  // The name saved can differ from the one asked for; the line then says that the requested name
  // is taken.
  out += "saved: " + rep.saved + (rep.replaced ? " (replacing the earlier file of that name)" : "") +
         (rep.saved != o.out_file ? " (" + o.out_file + " is taken)" : "") + "\n";
  out += "reproduce: " + sbs_cmd + " " + l.task.name + " " + shell_quote(rep.saved) + judge_opts + "\n";
  return out + recreate;
}

// ---- One input side by side

namespace {

void put(std::string& out, const std::string& head, const std::string& text, std::size_t width, int indent = -1) {
  out += cli::wrap(head, text, width, indent);
}

// The answers as the table shows them. A run that stopped (rejected, crashed,
// timed out) shows how in the row after its last answer; the rows it never
// wrote are not compared.
struct Columns {
  // When set, visible() treats a newline as an answer character and does not remark on a missing
  // one.
  bool char_rows = false;
  // Indexed by entry, then by row. rows, stopped and ends have one element per compared entry and
  // are filled together by columns_of.
  std::vector<std::vector<std::string>> rows;
  // True for a run that ended in some way other than Ending::exited.
  std::vector<bool> stopped;
  // How each run ended, in words; shown() puts them between angle brackets for stopped runs.
  std::vector<std::string> ends;
  // The number of table rows needed, counting the extra row in which a stopped run shows its
  // ending.
  std::size_t longest = 0;

  // The text of one answer, with "-" where the run gave none. Text over 30 bytes is cut to 27 and
  // "..." added, so a cell never takes more than 30.
  std::string cell(std::size_t e, std::size_t i) const {
    if (i >= rows[e].size()) return "-";
    std::string s = visible(rows[e][i], char_rows);
    if (s.size() > 30) s = s.substr(0, 27) + "...";
    return s;
  }
  // For a run stopped after 3 answers, rows 0 to 2 show the answers, row 3 shows the ending in
  // angle brackets and later rows are blank. A run that exited after 3 answers shows "-" from row
  // 3 on.
  std::string shown(std::size_t e, std::size_t i) const {
    if (stopped[e] && i == rows[e].size()) return "<" + ends[e] + ">";
    if (stopped[e] && i > rows[e].size()) return std::string();
    return cell(e, i);
  }
  // Whether the first `upto` columns agree on row i.
  bool same_over(std::size_t upto, std::size_t i) const {
    std::string first;
    bool any = false;
    for (std::size_t e = 0; e < upto; ++e) {
      // Skipping keeps a stopped run from counting as a difference on every row it did not reach.
      // A run that exited early is not skipped: its "-" takes part in the comparison.
      if (stopped[e] && i >= rows[e].size()) continue;
      const std::string c = cell(e, i);
      if (any && c != first) return false;
      first = c, any = true;
    }
    return true;
  }
};

// nc is the number of leading entries to compare. It must stop at l.programs when the solutions
// were not run, which side_by_side_text sees to.
Columns columns_of(const LineUp& l, const Judgement& j, std::size_t nc) {
  Columns cols;
  cols.char_rows = l.task.char_rows;
  for (std::size_t e = 0; e < nc; ++e) {
    const RunResult& r = j.cells[e].run;
    // Of a run stopped for writing too much only the first 4096 bytes are split into rows, which
    // keeps the table small. The cut may fall in the middle of a row.
    std::string text = r.ending == Ending::output_limit ? r.out.substr(0, 1 << 12) : r.out;
    // A hexagon answer is one line: its newline is not a case.
    if (l.task.char_rows && !text.empty() && text.back() == '\n') text.pop_back();
    cols.rows.push_back(split_rows(l.task, text));
    cols.stopped.push_back(r.ending != Ending::exited);
    cols.ends.push_back(e < l.programs && j.cells[e].mark == Mark::bad_input ? "bad-input error" : ending_text(r));
    // The extra 1 makes room for the ending: a run stopped after 5 answers needs 6 rows. Without
    // it the ending of the longest column would not be shown.
    cols.longest = std::max(cols.longest, cols.rows[e].size() + (cols.stopped[e] ? 1 : 0));
  }
  return cols;
}

// The note after row i: a break of the verdict, a solution's wrong answer, or
// a difference the verdict allows (and who is free there).
std::string row_note(const LineUp& l, const Judgement& j, const Columns& cols, std::size_t nc, std::size_t i,
                     bool& any_free) {
  // Violations are searched from the back, so the last one recorded for a row gives the note. They
  // come before all other remarks, because the texts below say "allowed" and would be untrue on
  // such a row.
  for (auto x = j.violations.rbegin(); x != j.violations.rend(); ++x)
    if (x->row == (long long)i) return "  <-- NOT ALLOWED: " + x->text;
  for (std::size_t e = l.programs; e < nc; ++e)
    if (j.cells[e].row == (long long)i && solution_breaks_tag(l, j, e)) return "  <-- " + l.entries[e].name + ": wrong answer";
  // Only the programs are compared here. A solution's difference gets a note solely through the
  // test above.
  if (cols.same_over(l.programs, i)) return "";
  // The verdict may group the programs differently from row to row; a negative group number marks
  // a program that is free on this row.
  const Groups& g = groups_at(j.verdict, (long long)i);
  std::vector<std::string> free;
  for (std::size_t p = 0; p < l.programs; ++p)
    if (g[p] < 0) free.push_back(l.task.programs[p]);
  // The flag is only ever turned on, so it gathers over all the rows shown. verdict_lines reads it
  // later to decide whether "free here" needs explaining.
  any_free = any_free || !free.empty();
  if (free.size() == l.programs) return "  <-- differs, allowed (all free here)";
  if (!free.empty()) return "  <-- differs, allowed (" + join_names(free) + " free here)";
  return "  <-- differs, allowed";
}

// The table of answers and the "ended" row; whether some program was free on a row shown.
std::string answers_table(const LineUp& l, const Judgement& j, const SideBySideOptions& o, std::size_t nc,
                          bool& any_free) {
  const Columns cols = columns_of(l, j, nc);
  std::vector<std::size_t> shown;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < cols.longest; ++i) {
    const bool same = cols.same_over(nc, i);
    // Counted over all rows, including those not shown, so the closing remark gives the full
    // number of differences.
    differing += !same;
    // A row where a run stopped may count as agreeing, since same_over leaves that run out. It is
    // marked here so that a shortened table can still show where the run ended.
    bool ends_here = false;
    for (std::size_t e = 0; e < nc; ++e) ends_here = ends_here || (cols.stopped[e] && i == cols.rows[e].size());
    // A table of up to 60 rows is shown whole, as is any table under --all. A longer one shows
    // only rows that differ or hold an ending, and at most the first 60 of these: 1000 rows with 3
    // differences and no stopped run give 3 rows.
    if (o.all || cols.longest <= 60 || ((!same || ends_here) && shown.size() < 60)) shown.push_back(i);
  }
  // The first column starts 8 wide and is not fitted afterwards, which leaves room for its
  // headings and for row numbers of up to 8 digits.
  TextTable t(nc + 1, {8});
  std::vector<std::string> names = {l.task.char_rows ? "case" : "answer"};
  for (std::size_t e = 0; e < nc; ++e) names.push_back(l.entries[e].name);
  for (std::size_t e = 0; e < nc; ++e) t.width[e + 1] = names[e + 1].size();
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i : shown) {
    // Rows are numbered from 1 for the reader, while row_note and the verdict count from 0.
    std::vector<std::string> r = {std::to_string(i + 1)};
    for (std::size_t e = 0; e < nc; ++e) r.push_back(cols.shown(e, i));
    // Only rows that are shown widen a column. This has to finish before the heading is written
    // below, or the heading would not line up with the answers.
    for (std::size_t e = 0; e < nc; ++e) t.width[e + 1] = std::max(t.width[e + 1], r[e + 1].size());
    rows.push_back(r);
  }
  std::string out = t.line(names) + "\n";
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::string note = row_note(l, j, cols, nc, shown[k], any_free);
    // A row without a note loses its trailing spaces. A row with one keeps them, so that the notes
    // line up under each other.
    out += t.line(rows[k], note.empty()) + note + "\n";
  }
  if (shown.size() < cols.longest)
    out += "(" + std::to_string(shown.size()) + " of " + std::to_string(cols.longest) + " rows shown, " +
           std::to_string(differing) + " differ; --all shows every row)\n";
  if (cols.longest == 0) out += "(no answers)\n";
  // The endings were not fitted, so a long one may run past its column; line() does not cut it.
  std::vector<std::string> ended = {"ended"};
  for (std::size_t e = 0; e < nc; ++e) ended.push_back(ending_text(j.cells[e].run));
  return out + t.line(ended) + "\n";
}

std::string verdict_lines(const LineUp& l, const Judgement& j, std::size_t w, bool any_free) {
  std::string out;
  const Verdict& v = j.verdict;
  put(out, "verdict: ", v.first, w);
  if (!v.second.empty()) put(out, "         ", v.second, w);
  const std::size_t np = l.programs;
  // l.full holds the whole task, so fewer programs in this line-up means that only some were
  // chosen. With 1 of 3 the note reads "(of the task's 3 programs only ... runs)".
  if (np < l.full->programs.size()) {
    std::vector<std::string> run_names;
    for (std::size_t e = 0; e < np; ++e) run_names.push_back(l.task.programs[std::size_t(l.entries[e].role)]);
    put(out, "         ", "(of the task's " + std::to_string(l.full->programs.size()) + " programs " +
                              (np == 1 ? "only " + run_names[0] + " runs" : join_names(run_names) + " run") + ")", w);
  }
  if (any_free) put(out, "         ", "(a program \"free here\" may print anything on that row)", w);
  return out;
}

// The reference and each solution's outcome against it; the count of tags not met.
std::string solution_lines(const LineUp& l, const Judgement& j, std::size_t w, std::size_t& sols_bad) {
  std::string out;
  // sols_bad is left as the caller set it, and result_line says nothing about solutions in this
  // case.
  if (!j.solutions_run) {
    put(out, "solutions: ", "not run: a solution is given only inputs that every program of the task accepts", w);
    return out;
  }
  if (j.reference != no_entry) {
    const Entry& r = l.entries[std::size_t(j.reference)];
    // An entry may have no role in the task; that is tested first, because no_entry is no valid
    // index into the roster.
    const bool companion = r.role != no_entry && l.task.roster[std::size_t(r.role)].companion;
    // The first reason that applies is given: a note from the judgement, then an explicit
    // --answers, then the companion, and otherwise the plain rule.
    const std::string why = !j.reference_note.empty() ? "; " + j.reference_note
                            : l.answers != no_entry  ? " (--answers)"
                            : companion ? " (the companion: a program of the task must refuse this input for its bound)"
                                        : " (the first program that must accept this input)";
    put(out, "reference: ", r.name + why, w, 4);
  }
  for (std::size_t e = l.programs; e < l.entries.size(); ++e) {
    // The tag is tested against the outcome on this one input, not over a set of tests.
    const bool met = tag_met(l.entries[e].tag, {j.cells[e].outcome});
    sols_bad += !met;
    put(out, "solution " + l.entries[e].name + ": ",
        j.cells[e].text + " (tag " + tag_text(l.entries[e].tag) + ": " + (met ? "met" : "NOT met") + ")", w, 4);
  }
  return out;
}

// Violations outrank allowed differences, and these outrank plain agreement. Solutions are added
// only if they ran: with 2 of 3 off their tags the line ends in "2 of 3 solutions NOT as their
// tags say".
std::string result_line(const LineUp& l, const Judgement& j, bool programs_differ, std::size_t sols_bad) {
  const std::size_t np = l.programs, ns = l.entries.size() - np;
  const std::string programs = np == 1 ? "the one program run" : "the " + std::to_string(np) + " programs run";
  std::string result = !j.violations.empty() ? count_of((long long)j.violations.size(), "violation") + " of the verdict"
                       : programs_differ     ? "every difference between " + programs + " is allowed"
                                             : programs + " as the verdict asks";
  if (ns > 0 && j.solutions_run)
    result += sols_bad == 0 ? std::string("; ") + (ns == 1 ? "the solution" : "every solution") + " as its tag says"
              : ns == 1     ? std::string("; the solution NOT as its tag says")
                            : "; " + std::to_string(sols_bad) + " of " + count_of((long long)ns, "solution") + " NOT as " +
                              (sols_bad == 1 ? "its tag says" : "their tags say");
  return "result: " + result + "\n";
}

}  // namespace

std::string side_by_side_text(const LineUp& l, const SideBySideOptions& o, const Judgement& j) {
  // If the solutions were not run, their cells hold no run to show, so the table stops after the
  // programs.
  const std::size_t np = l.programs, nc = j.solutions_run ? l.entries.size() : np;
  const std::size_t w = o.width;
  bool any_free = false;
  // This must come before verdict_lines, because it is what sets any_free.
  std::string out = answers_table(l, j, o, nc, any_free);
  for (std::size_t e = 0; e < nc; ++e)
    if (!j.cells[e].run.err.empty()) {
      // Only the first line of the error output is shown. If it has no newline, find gives npos
      // and substr takes all of it.
      const std::string& err = j.cells[e].run.err;
      put(out, "stderr of " + l.entries[e].name + ": ", err.substr(0, err.find('\n')), w, 4);
    }
  out += verdict_lines(l, j, w, any_free);
  std::size_t sols_bad = 0;
  if (l.entries.size() > np) out += solution_lines(l, j, w, sols_bad);
  // A malformed input has no result to sum up, but the table, the error output and the verdict are
  // already in the text and stay.
  if (j.verdict.status == malformed) return out + "result: the input is malformed; nothing is judged\n";
  // All rows are looked at again, over the programs only, because the table may have left some out
  // and compared the solutions as well.
  const Columns cols = columns_of(l, j, nc);
  bool programs_differ = false;
  for (std::size_t i = 0; i < cols.longest; ++i) programs_differ = programs_differ || !cols.same_over(np, i);
  out += result_line(l, j, programs_differ, sols_bad);
  for (const Violation& x : j.violations) put(out, "  ", x.text, w);
  return out;
}

// ---- The invocation table

namespace {

bool over_time(const RunResult& r) { return r.ending == Ending::time_limit || r.ending == Ending::timeout; }

// A run stopped at a limit shows the limit as its time.
std::string time_text(const InvocationsOptions& o, const Cell& c, bool solution) {
  // A solution stopped by the CPU limit shows that limit: 2000 ms gives "> 2.00 s". Other runs
  // over time show their own wall time. The ">" says that the true time is unknown but longer.
  if (over_time(c.run))
    return "> " + (solution && c.run.ending == Ending::time_limit ? seconds(double(o.judge.time_limit_ms) / 1000)
                                                                 : seconds(c.run.seconds));
  return seconds(c.run.cpu_seconds) + " / " + seconds(c.run.seconds);
}

// Three fixed columns, then one per entry. table_rows must keep to this order, and its two closing
// rows begin with three cells for the same reason.
std::vector<std::string> table_head(const LineUp& l) {
  std::vector<std::string> head = {"test", "validator", "reference"};
  for (const Entry& e : l.entries) head.push_back(e.name);
  return head;
}

// One row per test, then the slowest test and the total per column.
std::vector<std::vector<std::string>> table_rows(const LineUp& l, const InvocationsOptions& o,
                                                 const InvocationsReport& rep) {
  std::vector<std::vector<std::string>> table;
  // rep.judged is indexed by test, then by entry; tests, statuses and references run parallel to
  // it.
  const std::size_t ne = l.entries.size(), nt = rep.judged.size();
  for (std::size_t k = 0; k < nt; ++k) {
    std::vector<std::string> row = {rep.tests[k], rep.statuses[k] == inside ? "inside" : "outside", rep.references[k]};
    for (std::size_t c = 0; c < ne; ++c) {
      const Cell& x = rep.judged[k][c];
      // A cell that did not run has no meaningful time or memory, so only its text is shown.
      row.push_back(x.ran ? x.text + ", " + time_text(o, x, c >= l.programs) + ", " + mib(x.run.peak_kb) : x.text);
    }
    table.push_back(row);
  }
  std::vector<std::string> slowest = {"slowest", "", ""}, total = {"total", "", ""};
  for (std::size_t c = 0; c < ne; ++c) {
    // Test 0 is only a starting point and may not have run; the first test that did then takes its
    // place. On equal times the earlier test stays.
    std::size_t worst = 0;
    double sum = 0;
    bool any_over = false, any_ran = false;
    for (std::size_t k = 0; k < nt; ++k) {
      const Cell& x = rep.judged[k][c];
      if (!x.ran) continue;
      any_ran = true;
      // A run that was stopped adds just the CPU time it had used, so the column's total is then a
      // lower bound and gets a ">" in front.
      sum += x.run.cpu_seconds;
      any_over = any_over || over_time(x.run);
      const Cell& y = rep.judged[worst][c];
      if (!y.ran || over_time(x.run) > over_time(y.run) || x.run.cpu_seconds > y.run.cpu_seconds) worst = k;
    }
    // Without any_ran, worst could still point at a cell that never ran, or at no test at all when
    // the set is empty. Such a column stays blank.
    slowest.push_back(any_ran ? "test " + rep.tests[worst] + ", " + time_text(o, rep.judged[worst][c], c >= l.programs)
                              : "");
    total.push_back(any_ran ? (any_over ? "> " : "") + seconds(sum) : "");
  }
  table.push_back(slowest);
  table.push_back(total);
  return table;
}

std::vector<std::string> summary_lines(const LineUp& l, const InvocationsReport& rep) {
  std::vector<std::string> summary;
  for (std::size_t c = 0; c < l.programs; ++c) {
    // For a program a test counts as failed when its cell is marked bad; the summary names each
    // such test with the cell's text.
    std::vector<std::string> failed_tests;
    for (std::size_t k = 0; k < rep.judged.size(); ++k)
      if (rep.judged[k][c].bad) failed_tests.push_back(rep.tests[k] + " " + rep.judged[k][c].text);
    summary.push_back(l.entries[c].name + ": the verdict's rules, " +
                      (failed_tests.empty() ? std::string("kept on every test")
                                            : "NOT kept (test " + join_names(failed_tests) + ")"));
  }
  for (std::size_t s = l.programs; s < l.entries.size(); ++s) {
    std::vector<std::string> not_ok;
    long long judged = 0;
    for (std::size_t k = 0; k < rep.judged.size(); ++k) {
      const Cell& c = rep.judged[k][s];
      if (!c.ran) continue;
      // A run that could not be judged is left out of this count but is still listed among the
      // tests that are not ok.
      judged += c.outcome != Outcome::not_judged;
      if (c.outcome != Outcome::ok) not_ok.push_back(rep.tests[k] + " " + outcome_name(c.outcome));
    }
    // Taken from the report and not worked out from not_ok: a tag that expects a failure can be
    // met although tests are listed as not ok.
    const bool met = rep.tags_met[s - l.programs];
    const std::string judged_text = judged == 1 ? "the one test judged" : "the " + std::to_string(judged) + " tests judged";
    // The judged count is printed only if not_ok is empty. Every run was then ok, so a count of 0
    // means that this solution ran on no test.
    summary.push_back(l.entries[s].name + " (" + l.entries[s].path + "): tag " + tag_text(l.entries[s].tag) + ", " +
                      (met ? "met" : "NOT met") + " (" +
                      (not_ok.empty() ? (judged == 0 ? std::string("no test judged") : "ok on " + judged_text)
                                      : "test " + join_names(not_ok)) +
                      ")");
  }
  return summary;
}

// Shared by the printed report and the Markdown file, so both describe the tests, the reference
// and the limits in the same words.
std::string table_header(const LineUp& l, const InvocationsOptions& o, const InvocationsReport& rep) {
  const std::string who = l.answers != no_entry
                              ? "the reference is " + l.entries[std::size_t(l.answers)].name + " (--answers)"
                              : std::string("the reference of each test is a program that must accept it (its column says which)");
  return count_of((long long)rep.tests.size(), "test") + " in " + o.dir + ", " + who + "; " +
         limits_text(o.judge, l.entries.size() > l.programs) + "; times are CPU / wall";
}

}  // namespace

// Files removed from the folder are named first, then come the table, the notes, one summary per
// entry and the path of the Markdown file written.
std::string invocations_text(const LineUp& l, const InvocationsOptions& o, const InvocationsReport& rep) {
  std::string out;
  if (!rep.removed.empty())
    out += "removed from " + o.dir + ", files of the earlier set not in this one: " + join_names(rep.removed) + "\n";
  out += tool_name("invocations") + " " + l.full->name + ": " + table_header(l, o, rep) + "\n";
  out += text_table(table_head(l), table_rows(l, o, rep));
  for (const std::string& n : rep.notes) out += cli::wrap("", n, o.width, 4);
  for (const std::string& line : summary_lines(l, rep)) out += cli::wrap("", line, o.width, 4);
  return out + "written: " + rep.markdown + "\n";
}

// test_lines must have a line for each entry of rep.tests, in the same order, as it is indexed
// without a check. Unlike the printed report, nothing is wrapped to a width.
std::string invocations_markdown(const LineUp& l, const InvocationsOptions& o, const std::vector<std::string>& test_lines,
                                 const InvocationsReport& rep) {
  std::string md = "# Invocations: " + l.full->name + "\n\n" + table_header(l, o, rep) + ".\n\n";
  std::vector<std::vector<std::string>> tests;
  for (std::size_t k = 0; k < rep.tests.size(); ++k)
    tests.push_back({rep.tests[k], "`" + test_lines[k] + "`", rep.statuses[k] == inside ? "inside" : "outside"});
  md += markdown_table({"Test", "Test line", "Validator"}, tests) + "\n";
  md += markdown_table(table_head(l), table_rows(l, o, rep)) + "\n";
  for (const std::string& n : rep.notes) md += "- " + n + "\n";
  for (const std::string& line : summary_lines(l, rep)) md += "- " + line + "\n";
  return md;
}

// ---- The package

std::vector<std::string> package_lines(const PackageReport& r) {
  // Follows the stages of making a package and returns at the first one the report did not reach:
  // no script, no accepted programs, no time limit. A package that stopped early therefore lists
  // just what was done up to then.
  std::vector<std::string> lines;
  for (const std::string& l : r.leftovers) lines.push_back("removed " + l + ", left by an earlier run that was stopped");
  if (r.script.empty()) return lines;
  lines.push_back(model::fmt("%zu tests from %s (%zu sample, %zu secret), each inside the common ground",
                             r.samples + r.secret, r.script.c_str(), r.samples, r.secret));
  if (r.explanation_dropped)
    lines.push_back("the statement's explanation of the sample is left out: it explains the task's own first sample, "
                    "not this package's");
  if (r.accepted.empty()) return lines;
  std::string s;
  // The name seconds hides the function of that name inside this loop; times here are always in
  // seconds with two decimals.
  for (const auto& [name, seconds] : r.accepted) s += (s.empty() ? "" : ", ") + name + model::fmt(" %.2f s", seconds);
  lines.push_back("accepted programs, slowest CPU time over the tests: " + s);
  // A time limit of 0 stands for "not set", and the lines below all depend on it.
  if (r.time_limit == 0) return lines;
  const bool modern = r.format == PackageFormat::v2025_09;
  // The limit is printed as the report gives it, beside the numbers it came from; nothing is
  // computed here. The temporary strings behind c_str() live until the whole call has ended, so
  // the pointers stay valid.
  lines.push_back(model::fmt(
      "time limit %.0f s (%s: the slowest accepted, %s, %.3f s × %s, rounded up; %s), memory limit %ld MiB",
      r.time_limit, format_name(r.format).c_str(), r.slowest_name.c_str(), r.slowest,
      model::fmt("%g", r.rule).c_str(),
      modern ? "written in problem.yaml"
             : model::fmt("problem.yaml's time_multiplier %.2f gives the judge the same from its own timing", r.multiplier)
                   .c_str(),
      r.memory_mb));
  // A solution left out is named without its folder; if the path has no slash, rfind gives npos,
  // npos + 1 is 0 and the whole path is used. An empty x.seen means that no test gave anything but
  // acceptance.
  for (const SolutionResult& x : r.solutions)
    if (x.left_out)
      lines.push_back("the task's " + x.solution.path.substr(x.solution.path.rfind('/') + 1) + " is left out: too slow at the package's bounds, " +
                      "it is accepted on every test of this set");
    else
      lines.push_back(x.solution.path + " (" + tag_text(x.solution.tag) + "): " +
                    (x.seen.empty() ? "accepted on every test" : x.seen + " on " + x.where) +
                      (x.met ? ", as tagged" : ", not as tagged"));
  // Two opposite warnings: an accepted run too near the limit, or a too-slow run not far enough
  // over it. With a limit of 6 s and a multiplier of 2 the first one names 3.00 s as its bound.
  for (const TimeRuleBreak& x : r.rule_breaks)
    lines.push_back(x.accepted ? model::fmt("warning: %s is accepted at %.2f s, over the limit's 1/%g (%.2f s): the judge "
                                            "counts it too slow to be sure",
                                            x.source.c_str(), x.seconds, r.multiplier, r.time_limit / r.multiplier)
                               : model::fmt("warning: %s is too slow only within the margin: %.2f s, under the limit %.0f s "
                                            "× %g; the judge wants a too-slow run over that",
                                            x.source.c_str(), x.seconds, r.time_limit, r.margin));
  // An empty folder name means that no package was written, and nothing is said about one.
  if (!r.dir.empty())
    lines.push_back("wrote " + r.dir + " (" + format_name(r.format) + ", " + std::to_string(r.files) + " files" +
                    (r.replaced ? ", replacing the package this tool wrote there before" : "") + ")");
  return lines;
}

// ---- Test scripts

std::string generator_failure(const script::GeneratorFailure& f) {
  // Builds one sentence from how the generator ended, the first line of its error output and
  // whether this was its second run, such as "gen exited with status 2 (bad size)".
  const RunResult& r = f.run;
  std::string why;
  switch (r.ending) {
    case Ending::timeout: why = "did not finish within " + std::to_string(f.timeout_ms) + " ms"; break;
    // Shifting right by 20 turns bytes into whole MiB.
    case Ending::output_limit: why = "wrote more than " + std::to_string(max_output_bytes >> 20) + " MiB"; break;
    case Ending::signal:
      // sigabbrev_np gives a name without its SIG, such as "SEGV", and null for an unknown number.
      // The test is needed because adding a null pointer to a string is undefined.
      why = std::string("was killed by signal ") + (sigabbrev_np(r.signal) ? sigabbrev_np(r.signal) : "?");
      break;
    case Ending::exit_status: why = "exited with status " + std::to_string(r.status); break;
    case Ending::cannot_execute: why = "cannot be run: " + r.problem; break;
    case Ending::not_run:
      // An interruption is told by the text of r.problem, so that word must match the one set
      // where the run was stopped.
      why = r.problem == "interrupted" ? std::string("was stopped (interrupted)") : "was not run: " + r.problem;
      break;
    default: why = "ended: " + ending_text(r); break;
  }
  std::string said = r.err.substr(0, r.err.find('\n'));
  // Keeps the quoted line to 200 bytes at most: 197 of the text and three dots.
  if (said.size() > 200) said = said.substr(0, 197) + "...";
  return f.program + " " + why + (said.empty() ? "" : " (" + said + ")") + (f.second_run ? " on its second run" : "");
}

}  // namespace render

}  // namespace tk
