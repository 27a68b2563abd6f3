#include "tools/lib/judge.hpp"

#include "tools/model/hexagon.hpp"
#include "tools/model/peeling.hpp"
#include "tools/model/power_array.hpp"
#include "tools/model/tree_tour.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace tk {

namespace {

template <class Input, std::string (*parse)(const std::string&, Input&)>
std::string well_formed(const std::string& text) {
  Input in;
  return parse(text, in);
}

}  // namespace

// The programs of each task, companions last; a verdict's per-program vectors
// follow this order.
const std::vector<Task>& tasks() {
  static const std::vector<Task> all = {
      {"peeling",
       {"peel_waves_set", "peel_waves_multiset", "peel_waves_scan", "peel_waves_bucket"},
       false,
       well_formed<model::peeling::Input, model::peeling::parse>,
       classify_peeling,
       shrink_peeling,
       generate_peeling},
      {"tree_tour",
       {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline", "tree_tour_timeline"},
       false,
       well_formed<model::tree_tour::Input, model::tree_tour::parse>,
       classify_tree_tour,
       shrink_tree_tour,
       generate_tree_tour},
      {"power_array",
       {"power_array_direct", "power_array_tracked"},
       false,
       well_formed<model::power_array::Input, model::power_array::parse>,
       classify_power_array,
       shrink_power_array,
       generate_power_array},
      {"hexagon",
       {"hexagon_box_scan", "hexagon_window_scan"},
       true,
       well_formed<model::hexagon::Input, model::hexagon::parse>,
       classify_hexagon,
       shrink_hexagon,
       generate_hexagon},
  };
  return all;
}

const Task* find_task(const std::string& name) {
  for (const Task& t : tasks())
    if (t.name == name) return &t;
  return nullptr;
}

std::string task_names() {
  std::string s;
  for (const Task& t : tasks()) {
    if (!s.empty()) s += ", ";
    s += t.name;
  }
  return s;
}

int program_index(const Task& task, const std::string& program) {
  for (std::size_t i = 0; i < task.programs.size(); ++i)
    if (task.programs[i] == program) return int(i);
  return -1;
}

Verdict classify(const Task& task, const std::string& input) { return task.classify(task, input); }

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
  bool plain = !s.empty();
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || std::string("/._-=+,:@").find(c) != std::string::npos)) plain = false;
  if (plain) return s;
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// ---- Reader

namespace {

bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skip_space(Reader& rd) {
  const std::string& s = *rd.text;
  while (rd.pos < s.size() && space(s[rd.pos])) ++rd.pos;
}

std::string shown(const Reader& rd) {
  std::string t = rd.text->substr(rd.tok_begin, rd.tok_end - rd.tok_begin);
  if (t.size() > 24) t = t.substr(0, 21) + "...";
  return "'" + t + "'";
}

std::string where(const Reader& rd) {
  return fmt("token %lld at byte %zu (%s)", rd.count, rd.tok_begin, shown(rd).c_str());
}

}  // namespace

Reader make_reader(const std::string& text) {
  Reader rd;
  rd.text = &text;
  return rd;
}

namespace {

IntRead scan_int(Reader& rd, std::int64_t& v, int bits) {
  const std::string& s = *rd.text;
  skip_space(rd);
  ++rd.count;
  rd.tok_begin = rd.pos;
  while (rd.pos < s.size() && !space(s[rd.pos])) ++rd.pos;
  rd.tok_end = rd.pos;
  if (rd.tok_begin == rd.tok_end) return IntRead::missing;
  std::size_t i = rd.tok_begin;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  if (i == rd.tok_end) return IntRead::not_integer;
  // x saturates at UINT64_MAX, which is beyond every width asked for.
  std::uint64_t x = 0;
  for (; i < rd.tok_end; ++i) {
    const unsigned d = unsigned(static_cast<unsigned char>(s[i])) - '0';
    if (d > 9) return IntRead::not_integer;
    x = x > (UINT64_MAX - d) / 10 ? UINT64_MAX : x * 10 + d;
  }
  const std::uint64_t lim = (std::uint64_t(1) << (bits - 1)) - (neg ? 0 : 1);
  if (x > lim) return IntRead::too_wide;
  v = neg ? std::int64_t(0 - x) : std::int64_t(x);
  return IntRead::ok;
}

}  // namespace

bool read_int(Reader& rd, std::int64_t& v, int bits, const std::string& what) {
  if (!rd.error.empty()) return false;
  switch (scan_int(rd, v, bits)) {
    case IntRead::ok:
      return true;
    case IntRead::missing:
      rd.error = fmt("the input ends before token %lld: expected %s", rd.count, what.c_str());
      return false;
    case IntRead::not_integer:
      rd.error = fmt("%s: expected %s, an integer", where(rd).c_str(), what.c_str());
      return false;
    case IntRead::too_wide:
      rd.error = fmt("%s: %s is beyond signed %d bits", where(rd).c_str(), what.c_str(), bits);
      return false;
  }
  return false;
}

bool read_op(Reader& rd, char& c, const std::string& what) {
  if (!rd.error.empty()) return false;
  skip_space(rd);
  ++rd.count;
  rd.tok_begin = rd.pos;
  if (rd.pos >= rd.text->size()) {
    rd.error = fmt("the input ends before token %lld: expected %s", rd.count, what.c_str());
    return false;
  }
  c = (*rd.text)[rd.pos++];
  rd.tok_end = rd.pos;
  return true;
}

bool at_end(Reader& rd, const std::string& after) {
  if (!rd.error.empty()) return false;
  skip_space(rd);
  if (rd.pos >= rd.text->size()) return true;
  ++rd.count;
  rd.tok_begin = rd.pos;
  while (rd.pos < rd.text->size() && !space((*rd.text)[rd.pos])) ++rd.pos;
  rd.tok_end = rd.pos;
  rd.error = fmt("%s: nothing may follow %s", where(rd).c_str(), after.c_str());
  return false;
}

bool rest_integers(Reader& rd, int bits, std::vector<std::int64_t>* into) {
  for (;;) {
    skip_space(rd);
    if (rd.pos >= rd.text->size()) return true;
    std::int64_t v;
    if (!read_int(rd, v, bits, "an integer")) return false;
    if (into) into->push_back(v);
  }
}

std::string ordinal_range(long long first, long long last) {
  return first == last ? fmt("%lld", first) : fmt("%lld to %lld", first, last);
}

// ---- Builder

Builder make_builder(const Task& task) {
  Builder b;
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
  if (names.size() == b.task->programs.size() && names.size() >= 2) return all_programs(names.size());
  return join_names(names);
}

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
  if (!b.reading[std::size_t(p)]) return;
  b.reading[std::size_t(p)] = false;
  b.v.exit[std::size_t(p)] = must_reject;
  b.v.max_rows[std::size_t(p)] = rows;
}

void span(Builder& b, long long from, const Groups& g) {
  std::vector<Span>& s = b.v.spans;
  if (!s.empty() && s.back().groups == g) return;
  if (!s.empty() && s.back().from == from)
    s.back().groups = g;
  else
    s.push_back({from, g});
  if (s.size() >= 2 && s[s.size() - 2].groups == s.back().groups) s.pop_back();
}

Groups all_agree(const Builder& b) { return Groups(b.task->programs.size(), 0); }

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
      if (b.more > 0) v.second += fmt(" (and %lld more point%s outside)", b.more, b.more == 1 ? "" : "s");
    }
  }
  return v;
}

}  // namespace tk
