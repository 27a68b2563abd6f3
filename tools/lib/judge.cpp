// What the validators share: a task's verdict of an input (and its strict
// form for the package), the builder that collects a verdict's points, the
// package's layout and bound checks, and small words (names joined, shell
// quoting, ordinal ranges).
#include "tools/lib/judge.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tk {

// Applies the task's own rules only; classify_strict adds the package's layout and bounds on top.
Verdict classify(const Task& task, const std::string& input) { return task.classify(task, input); }

// The index found here is the program's slot in the per-program vectors that make_builder sizes.
// An unknown name throws, so no caller gets an index that fits nothing.
int program_slot(const Task& task, const std::string& program) {
  for (std::size_t i = 0; i < task.programs.size(); ++i)
    if (task.programs[i] == program) return int(i);
  throw std::logic_error("the task " + task.name + " has no program " + program);
}

// The order matters: an input that does not parse is malformed, and strict and classify are
// reached only by input that parsed.
Verdict classify_strict(const Task& task, const std::string& input) {
  Builder b = make_builder(task);
  if (const std::string error = task.parse(input); !error.empty()) return malformed_verdict(b, error);
  if (const std::string problem = task.strict(input); !problem.empty()) {
    // Outside the package: every program is free, as on a malformed input.
    Verdict v = malformed_verdict(b, problem);
    // Only the status and the first line change; the free groups and may_reject exits of the
    // malformed verdict stay.
    v.status = outside;
    v.first = "strict: " + problem;
    return v;
  }
  Verdict v = classify(task, input);
  if (v.status == inside) v.first += "; the input keeps to the package's layout and bounds";
  return v;
}

// Needs spans sorted by `from`, the first starting at or before `row`, or there is nothing for
// prev to step back to. With spans at 0 and 5, row 4 gets the first and row 5 the second. The
// reference points into `v`.
const Groups& groups_at(const Verdict& v, long long row) {
  // The last span that starts at or before `row`.
  auto it = std::upper_bound(v.spans.begin(), v.spans.end(), row,
                             [](long long r, const Span& s) { return r < s.from; });
  return std::prev(it)->groups;
}

std::string verdict_text(const Verdict& v) {
  std::string s = v.first + "\n";
  if (!v.second.empty()) s += v.second + "\n";
  return s;
}

std::string join_names(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " and " : ", ";
    s += names[i];
  }
  return s;
}

std::string shell_quote(const std::string& s) {
  // An empty string counts as not plain, so it comes out as '' and still makes one shell word.
  bool plain = !s.empty();
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || std::string("/._-=+,:@").find(c) != std::string::npos)) plain = false;
  if (plain) return s;
  std::string q = "'";
  // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ordinal_range(long long first, long long last) {
  return first == last ? fmt("%lld", first) : fmt("%lld to %lld", first, last);
}

// ---- The package's strict rules

std::string where_in(const std::string& input, std::size_t byte) {
  long long line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < byte && i < input.size(); ++i)
    if (input[i] == '\n') ++line, start = i + 1;
  return fmt("byte %zu (line %lld, column %zu)", byte, line, byte - start + 1);
}

namespace {

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string shown_char(char c) {
  switch (c) {
    case ' ': return "a space";
    case '\n': return "a line feed";
    case '\r': return "a carriage return";
    case '\t': return "a tab";
    case '\v': return "a vertical tab";
    case '\f': return "a form feed";
    default: return fmt("'%c'", c);
  }
}

// What the first byte that differs from the writer's layout is, in words.
std::string layout_difference(const std::string& input, std::size_t i, const std::string& canonical) {
  // layout_problem has ruled out both texts ending together, so here the canonical text still has
  // bytes left; if they are exactly one line feed, only that is missing.
  if (i >= input.size())
    return canonical.compare(i, std::string::npos, "\n") == 0 ? "the last line has no line feed at its end"
                                                               : "the input ends before the writer's layout does";
  const char c = input[i];
  if (c == '\r') return "a carriage return (lines end with a line feed alone)";
  // Must come before canonical[i] is read as a byte to compare with.
  if (i >= canonical.size()) return shown_char(c) + " after the last line";
  const char e = canonical[i];
  if (c == '+') return "a '+' sign (a number has no sign but a '-' of its own)";
  // The specific cases go before the general ones: input "07" against "7" differs at the first
  // byte, '0' against '7', and is named a leading zero instead of a plain mismatch.
  if (c == '0' && digit(e)) return "a leading zero";
  if (c == '-' && e == '0') return "a '-' sign on zero";
  if (blank(c) && blank(e)) return shown_char(c) + " where the layout has " + shown_char(e);
  if (blank(c)) return shown_char(c) + fmt(" too many (the layout has '%c' here)", e);
  if (blank(e)) return fmt("'%c' where the layout has ", c) + shown_char(e);
  return fmt("'%c' where the layout has '%c'", c, e);
}

}  // namespace

// Compares byte for byte and reports only the first difference; "" means the two texts are
// identical.
std::string layout_problem(const std::string& input, const std::string& canonical) {
  std::size_t i = 0;
  while (i < input.size() && i < canonical.size() && input[i] == canonical[i]) ++i;
  if (i == input.size() && i == canonical.size()) return "";
  return where_in(input, i) + ": " + layout_difference(input, i, canonical) +
         "; the package's inputs are laid out as its writer lays them out (single spaces, a line feed at the end of "
         "every line, nothing more)";
}

std::string outside_bounds(const std::string& input, std::size_t byte, const std::string& what, long long v, long long lo,
                           long long hi) {
  // Both bounds are inclusive.
  if (v >= lo && v <= hi) return "";
  return fmt("%s = %lld at ", what.c_str(), v) + where_in(input, byte) +
         fmt(" is outside the package's bounds %lld..%lld", lo, hi);
}

// ---- Builder

Builder make_builder(const Task& task) {
  Builder b;
  // The builder keeps a pointer, so the task must outlive it.
  b.task = &task;
  const std::size_t n = task.programs.size();
  b.reading.assign(n, true);
  b.v.exit.assign(n, must_run);
  b.v.max_rows.assign(n, -1);
  b.v.expect.assign(n, std::nullopt);
  return b;
}

int alive_count(const Builder& b) { return int(std::count(b.reading.begin(), b.reading.end(), true)); }

std::vector<std::string> alive_names(const Builder& b, const std::vector<int>& which) {
  std::vector<std::string> names;
  for (int p : which)
    if (b.reading[std::size_t(p)]) names.push_back(b.task->programs[std::size_t(p)]);
  return names;
}

std::string all_programs(std::size_t n) {
  static const char* const counts[] = {"", "", "both", "all three", "all four", "all five", "all six"};
  // The bound 7 is the length of `counts`; a longer table needs a higher bound here.
  return n < 7 ? (n == 2 ? "both programs" : std::string(counts[n]) + " programs") : "all programs";
}

std::string who(const Builder& b, const std::vector<int>& which) {
  const std::vector<std::string> names = alive_names(b, which);
  // The collective wording is used only when every program of the task is named and still reading;
  // otherwise the names are listed.
  if (names.size() == b.task->programs.size() && names.size() >= 2) return all_programs(names.size());
  return join_names(names);
}

// Keeps the first two texts, which finish prints, and counts the rest. A single event is enough to
// make the verdict outside.
void event(Builder& b, const std::string& text) {
  if (b.events.size() < 2)
    b.events.push_back(text);
  else
    ++b.more;
}

void note(Builder& b, const std::string& text) {
  if (b.notes.empty()) b.notes.push_back(text);
}

void reject(Builder& b, int p, long long rows) {
  // The first rejection stands: a later one does not change the row count.
  if (!b.reading[std::size_t(p)]) return;
  b.reading[std::size_t(p)] = false;
  b.v.exit[std::size_t(p)] = must_reject;
  b.v.max_rows[std::size_t(p)] = rows;
}

// Calls must come with rising `from`, since groups_at searches the spans by binary search.
// Neighbouring spans never keep equal groups.
void span(Builder& b, long long from, const Groups& g) {
  std::vector<Span>& s = b.v.spans;
  if (!s.empty() && s.back().groups == g) return;
  if (!s.empty() && s.back().from == from)
    s.back().groups = g;
  else
    s.push_back({from, g});
  // Overwriting a span can make it equal to the one before: with A from 0 and B from 5, setting A
  // at 5 leaves just A from 0.
  if (s.size() >= 2 && s[s.size() - 2].groups == s.back().groups) s.pop_back();
}

Groups all_agree(const Builder& b) { return Groups(b.task->programs.size(), 0); }

Groups all_free(const Builder& b) { return Groups(b.task->programs.size(), -1); }

// Takes only the task from the builder; points collected so far do not enter the verdict.
Verdict malformed_verdict(const Builder& b, const std::string& message) {
  Verdict v;
  v.status = malformed;
  v.first = "malformed: " + message;
  const std::size_t n = b.task->programs.size();
  v.spans = {{0, Groups(n, -1)}};
  v.exit.assign(n, may_reject);
  v.max_rows.assign(n, -1);
  v.expect.assign(n, std::nullopt);
  return v;
}

Verdict finish(Builder& b) {
  Verdict v = b.v;
  // With no span recorded, all programs must agree from row 0 on.
  if (v.spans.empty()) v.spans.push_back({0, all_agree(b)});
  const std::size_t n = b.task->programs.size();
  // Events alone decide the status, not spans or rejections. A note is shown only when there are
  // no events.
  if (b.events.empty()) {
    v.status = inside;
    v.first = "inside: " + all_programs(n) + " must print the same bytes";
    if (!b.notes.empty()) v.second = "note: " + b.notes[0];
  } else {
    v.status = outside;
    v.first = "outside: " + b.events[0];
    if (b.events.size() > 1) {
      v.second = "then: " + b.events[1];
      if (b.more > 0) v.second += fmt(" (and %lld more point%s outside)", b.more, b.more == 1 ? "" : "s");
    }
  }
  return v;
}

}  // namespace tk
