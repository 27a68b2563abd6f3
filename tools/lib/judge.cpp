/*
 * Turns what a validator finds in one input into a Verdict, and words that verdict for printing. A
 * validator takes a Builder from make_builder, reports points through event, note, reject and span
 * while it walks the input, and ends with finish. Input that cannot be judged leaves through
 * malformed_verdict, which takes only the task from the Builder. Programs are known by their index
 * in the task's list throughout, so every per-program vector has that length and order.
 */
#include "tools/lib/judge.hpp"


#include <algorithm>
#include <cstdio>

namespace tk {

Verdict classify(const Task& task, const std::string& input) { return task.classify(task, input); }

const Groups& groups_at(const Verdict& v, long long row) {
  // The last span that starts at or before `row`.
  auto it = std::upper_bound(v.spans.begin(), v.spans.end(), row,
                             [](long long r, const Span& s) { return r < s.from; });
  // Needs a span that starts at or before row. With spans from 0, 5 and 9, row 7 finds the one at
  // 9 and steps back to 5.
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
  // An empty string must be quoted, or the shell would drop the argument.
  bool plain = !s.empty();
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || std::string("/._-=+,:@").find(c) != std::string::npos)) plain = false;
  if (plain) return s;
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ordinal_range(long long first, long long last) {
  return first == last ? fmt("%lld", first) : fmt("%lld to %lld", first, last);
}

// ---- Builder

Builder make_builder(const Task& task) {
  Builder b;
  // Only a pointer is kept, so the task must outlive the builder.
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
  return n < 7 ? (n == 2 ? "both programs" : std::string(counts[n]) + " programs") : "all programs";
}

std::string who(const Builder& b, const std::vector<int>& which) {
  const std::vector<std::string> names = alive_names(b, which);
  // Compares counts only, so which must not name a program twice.
  if (names.size() == b.task->programs.size() && names.size() >= 2) return all_programs(names.size());
  return join_names(names);
}

void event(Builder& b, const std::string& text) {
  // finish prints two events at most; later ones are only counted.
  if (b.events.size() < 2)
    b.events.push_back(text);
  else
    ++b.more;
}

void note(Builder& b, const std::string& text) {
  if (b.notes.empty()) b.notes.push_back(text);
}

void reject(Builder& b, int p, long long rows) {
  // The first rejection stands: a later one changes neither the exit rule nor the row limit.
  if (!b.reading[std::size_t(p)]) return;
  b.reading[std::size_t(p)] = false;
  b.v.exit[std::size_t(p)] = must_reject;
  b.v.max_rows[std::size_t(p)] = rows;
}

// Calls must come with from never decreasing, since groups_at searches the spans by their start.
void span(Builder& b, long long from, const Groups& g) {
  std::vector<Span>& s = b.v.spans;
  if (!s.empty() && s.back().groups == g) return;
  if (!s.empty() && s.back().from == from)
    s.back().groups = g;
  else
    s.push_back({from, g});
  // Overwriting can make the last two equal: after A from 0 and B from 5, a call with 5 and A
  // leaves just A from 0.
  if (s.size() >= 2 && s[s.size() - 2].groups == s.back().groups) s.pop_back();
}

Groups all_agree(const Builder& b) { return Groups(b.task->programs.size(), 0); }

Groups all_free(const Builder& b) { return Groups(b.task->programs.size(), -1); }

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
  if (v.spans.empty()) v.spans.push_back({0, all_agree(b)});
  const std::size_t n = b.task->programs.size();
  if (b.events.empty()) {
    v.status = inside;
    v.first = "inside: " + all_programs(n) + " must print the same bytes";
    if (!b.notes.empty()) v.second = "note: " + b.notes[0];
  } else {
    v.status = outside;
    v.first = "outside: " + b.events[0];
    if (b.events.size() > 1) {
      v.second = "then: " + b.events[1];
      // With four events, two are printed and more is 2.
      if (b.more > 0) v.second += fmt(" (and %lld more point%s outside)", b.more, b.more == 1 ? "" : "s");
    }
  }
  return v;
}

}  // namespace tk
