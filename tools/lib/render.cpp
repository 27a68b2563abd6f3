// The words of the tools' reports, made from their typed results: the one
// table writer, the figures, and the stress report.
#include "tools/lib/render.hpp"

#include <algorithm>
#include <cstdio>

#include "tools/lib/cli.hpp"

namespace tk {

std::string count_of(long long n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string visible(const std::string& row, bool char_rows) {
  std::string s;
  const bool newline = !row.empty() && row.back() == '\n';
  for (std::size_t i = 0; i < row.size() - (newline && !char_rows ? 1 : 0); ++i) {
    const unsigned char c = static_cast<unsigned char>(row[i]);
    if (c == '\r') s += "\\r";
    else if (c == '\t') s += "\\t";
    else if (c == '\n') s += "\\n";
    else if (c < 32 || c == 127) {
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
  for (std::size_t i = 0; i < columns && i < min_width.size(); ++i) width[i] = min_width[i];
}

void TextTable::fit(const std::vector<std::string>& row) {
  for (std::size_t i = 0; i < row.size() && i < width.size(); ++i) width[i] = std::max(width[i], row[i].size());
}

std::string TextTable::line(const std::vector<std::string>& row, bool trim) const {
  std::string s;
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string c = row[i];
    if (i < width.size()) c.resize(std::max(c.size(), width[i]), ' ');
    s += (i ? "  " : "") + c;
  }
  if (trim) s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string text_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
  TextTable t(head.size());
  t.fit(head);
  for (const auto& r : rows) t.fit(r);
  std::string s = t.line(head) + "\n";
  for (const auto& r : rows) s += t.line(r) + "\n";
  return s;
}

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
  if (s < 1) std::snprintf(b, sizeof b, "%.1f ms", s * 1000);
  else std::snprintf(b, sizeof b, "%.2f s", s);
  return b;
}

std::string mib(long kb) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MiB", double(kb) / 1024);
  return b;
}

// ---- Stress

std::string failure_words(const StressFailure& f) {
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
  const Entry& e = l.entries[l.programs + s];
  const bool needs = e.tag != Tag::ok && e.tag != Tag::tl_or_ok;
  std::string text = e.name + " (tag " + tag_text(e.tag) + ") was judged on " + count_of(rep.ran[s], "case") +
                     " inside the common ground";
  if (!needs) return text + ": ok on " + std::string(rep.ran[s] == 1 ? "it" : "every one");
  const Outcome waited = e.tag == Tag::wa ? Outcome::wrong : e.tag == Tag::tl ? Outcome::time
                         : e.tag == Tag::ml ? Outcome::memory : Outcome::crash;
  const std::string what = e.tag == Tag::fail ? "a failure" : "a " + outcome_name(waited);
  return text + (rep.tags_met[s] ? ": " + what + " on " + std::to_string(rep.needed[s]) + " of them, as its tag says"
                                 : ": " + what + " on none of them, so its tag is NOT met");
}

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
  const std::string before = f.index == 0   ? "the first case"
                             : f.index == 1 ? "case 0 held"
                                            : "cases 0 to " + std::to_string(f.index - 1) + " held";
  std::string out = tool_name("stress") + " " + l.task.name + ": case " + std::to_string(f.index) +
                    " violates the verdict (" + failure_words(f.failure) + "; " + before + ")\n";
  out += "  case:    " + gen_cmd + " " + gen_args(f.gen) + "\n";
  out += cli::wrap("  verdict: ", f.judgement.verdict.first, o.width);
  for (const std::string& x : failure_lines(l, f.judgement)) out += cli::wrap("  found:   ", x, o.width);
  return out;
}

std::string shrunk_text(const LineUp& l, const StressOptions& o, const StressFound& f, const StressShrunk& sh,
                        const std::string& gen_cmd) {
  const std::string& smallest = sh.shrink.input;
  std::string out = "shrunk in " + count_of(sh.shrink.runs, "trial run") + ", " + secs(sh.shrink.seconds) +
                    shrink_end_text(sh.shrink.end) + ": " + count_of((long long)smallest.size(), "byte") + ", " +
                    count_of(count_tokens(smallest), "token") + " (the case had " +
                    count_of((long long)f.input.size(), "byte") + ", " + count_of(count_tokens(f.input), "token") + ")\n";
  if (sh.smaller_size) out += "  smallest generated size: " + gen_cmd + " " + gen_args(sh.smallest_gen) + "\n";
  out += cli::wrap("  verdict: ", sh.judgement.verdict.first, o.width);
  for (const std::string& x : failure_lines(l, sh.judgement)) out += cli::wrap("  found:   ", x, o.width);
  if (!f.failure.timing()) return out;
  char took[160];
  std::snprintf(took, sizeof took, "took %.2f s of %s against a limit of %ld ms (a smaller input was kept only when it went over %.1f x the limit twice)",
                sh.took_seconds, f.failure.entries[0] >= int(l.programs) ? "CPU" : "wall", sh.limit_ms, timing_margin);
  out += cli::wrap("  time:    ", took, o.width);
  out += cli::wrap("  ", "a timing verdict, found under a CPU limit of " + std::to_string(o.judge.time_limit_ms) +
                             " ms for solutions and a wall bound of " + std::to_string(o.judge.timeout_ms) +
                             " ms for programs: the commands below carry both, and a slower or busier machine "
                             "may judge it otherwise", o.width);
  return out;
}

}  // namespace

std::string stress_text(const LineUp& l, const StressOptions& o, const StressReport& rep) {
  if (rep.interrupted)
    return tool_name("stress") + " " + l.task.name + ": interrupted after " + count_of(rep.held, "case") +
           " held in order\n";
  if (!rep.found) return all_held_text(l, o, rep);
  const std::string gen_cmd = shell_quote(o.tools_dir + "/" + tool_name("gen"));
  const std::string sbs_cmd = shell_quote(o.tools_dir + "/" + tool_name("side_by_side"));
  const std::string judge_opts = lineup_args(l) + o.judge_args;
  std::string out = found_text(l, o, *rep.found, gen_cmd);
  if (!rep.shrunk) return out;
  out += shrunk_text(l, o, *rep.found, *rep.shrunk, gen_cmd);
  const std::string recreate = "recreate the case: " + gen_cmd + " " + gen_args(rep.found->gen) + " | " + sbs_cmd +
                               " " + l.task.name + " -" + judge_opts + "\n";
  if (rep.saved.empty()) return out + "not saved: " + o.out_file + " could not be written\n" + recreate;
  out += "saved: " + rep.saved + (rep.replaced ? " (replacing the earlier file of that name)" : "") +
         (rep.saved != o.out_file ? " (" + o.out_file + " is taken)" : "") + "\n";
  out += "reproduce: " + sbs_cmd + " " + l.task.name + " " + shell_quote(rep.saved) + judge_opts + "\n";
  return out + recreate;
}

}  // namespace render

}  // namespace tk
