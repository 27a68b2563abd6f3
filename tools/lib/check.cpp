// Judging runs against a verdict: exit statuses and messages first, then the
// exact lines the validator worked out, then every row's groups.
#include <cassert>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "tools/lib/judge.hpp"

namespace tk {

// Line rows keep their newline, so "1\n2" gives "1\n" and "2", and a missing final newline shows
// up as a different last row. With character rows each byte is a row, a newline too. Empty output
// has no rows, and no row is ever empty.
std::vector<std::string> split_rows(const Task& task, const std::string& out) {
  std::vector<std::string> rows;
  if (task.char_rows) {
    for (char c : out) rows.emplace_back(1, c);
    return rows;
  }
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t nl = out.find('\n', at);
    const std::size_t end = nl == std::string::npos ? out.size() : nl + 1;
    rows.push_back(out.substr(at, end - at));
    at = end;
  }
  return rows;
}

namespace {

std::string first_line(const std::string& s) {
  std::string l = s.substr(0, s.find('\n'));
  // Cuts to 157 bytes plus three dots, so a quoted line is never longer than 160.
  if (l.size() > 160) l = l.substr(0, 157) + "...";
  return l;
}

// The bad-input path: exactly one line, "<program>: <problem>".
bool message_ok(const std::string& err, const std::string& name) {
  // The extra 1 stands for the newline, and the strict comparison asks for at least one byte of
  // problem text between prefix and newline. The first newline must also be the last byte, which
  // rules out a second line.
  const std::string prefix = name + ": ";
  return err.size() > prefix.size() + 1 && err.compare(0, prefix.size(), prefix) == 0 && err.back() == '\n' &&
         err.find('\n') == err.size() - 1;
}

std::string show(const std::string& row) {
  // An empty string means that the program wrote no such row, since split_rows makes no empty
  // ones.
  if (row.empty()) return "(nothing)";
  if (row == "\n") return "(newline)";
  std::string s = "\"";
  s.append(row, 0, row.back() == '\n' ? row.size() - 1 : row.size());
  s += row.back() == '\n' ? "\"" : "\" (no newline)";
  return s;
}

std::string row_name(const Task& task, long long i) {
  return task.char_rows ? fmt("case %lld", i + 1) : fmt("answer %lld", i + 1);
}

}  // namespace

// Works in two passes. The first takes each program alone: its ending, status, message and
// worked-out output, with at most one violation each. The second compares the rows of the sound
// programs group by group and stops at the first disagreement. An empty result means that the runs
// satisfy the verdict.
std::vector<Violation> check(const Task& task, const Verdict& v, const std::vector<RunResult>& runs) {
  assert(runs.size() == task.programs.size() && v.exit.size() == task.programs.size() && !v.spans.empty());
  std::vector<Violation> out;
  const std::size_t np = task.programs.size();
  // A program is sound once its exit is as the verdict asks; the others are left out of the row
  // comparison, where their output would only repeat the same fault.
  std::vector<bool> sound(np, false);
  std::vector<std::vector<std::string>> rows(np);
  for (std::size_t p = 0; p < np; ++p) {
    const RunResult& r = runs[p];
    const std::string& name = task.programs[p];
    const std::vector<int> me = {int(p)};
    rows[p] = split_rows(task, r.out);
    // How a run ended is said in the runner's one text for every tool.
    if (r.ending != Ending::exited && r.ending != Ending::exit_status) {
      // Row -1 marks a violation that belongs to the whole run and not to one row.
      out.push_back({ViolationKind::exit, me, -1, name + " ended: " + ending_text(r) +
                                         (r.ending == Ending::signal && !r.err.empty() ? ": " + first_line(r.err) : "")});
      continue;
    }
    // Besides must_run and must_reject, the verdict may leave the choice open; then both status 0
    // and a proper bad-input error with status 1 pass.
    const int want = v.exit[p];
    std::string bad;
    // Status 0 under must_reject and status 1 under must_run skip the first two branches on
    // purpose and are worded by the ones below.
    if (r.status == 0 && want != must_reject) {
      if (!r.err.empty()) bad = name + " exited 0 but wrote on standard error: " + first_line(r.err);
    } else if (r.status == 1 && want != must_run) {
      if (!message_ok(r.err, name))
        bad = name + " rejected the input, but its standard error is not one line \"" + name +
              ": <problem>\": " + (r.err.empty() ? "(nothing)" : first_line(r.err));
      else if (v.max_rows[p] >= 0 && (long long)rows[p].size() > v.max_rows[p])
        bad = fmt("%s wrote %zu answer rows before rejecting the input, more than the %lld decided before the bad point",
                  name.c_str(), rows[p].size(), v.max_rows[p]);
    } else if (want == must_run) {
      bad = fmt("%s exited with status %d, but it must accept this input and exit 0", name.c_str(), r.status) +
            (r.err.empty() ? "" : ": " + first_line(r.err));
    } else if (want == must_reject) {
      bad = fmt("%s exited with status %d, but it must reject this input with the bad-input error (status 1)", name.c_str(),
                r.status);
    } else {
      bad = fmt("%s exited with status %d, neither 0 nor the bad-input error's 1", name.c_str(), r.status) +
            (r.err.empty() ? "" : ": " + first_line(r.err));
    }
    if (!bad.empty()) {
      out.push_back({ViolationKind::exit, me, -1, bad});
      continue;
    }
    // Set before the expected output is compared, so a program with wrong rows still takes part in
    // the group comparison.
    sound[p] = true;
    if (v.expect[p] && r.status == 0 && r.out != *v.expect[p]) {
      const std::vector<std::string> want_rows = split_rows(task, *v.expect[p]);
      // Stops at the first row that differs. If one output is the start of the other, i is the
      // shorter one's row count and the missing side is shown as "(nothing)".
      std::size_t i = 0;
      while (i < rows[p].size() && i < want_rows.size() && rows[p][i] == want_rows[i]) ++i;
      out.push_back({ViolationKind::expect, me, (long long)i,
                     row_name(task, (long long)i) + ": " + name + " prints " +
                         show(i < rows[p].size() ? rows[p][i] : "") + ", but the case works out to " +
                         show(i < want_rows.size() ? want_rows[i] : "")});
    }
  }

  std::size_t longest = 0;
  for (std::size_t p = 0; p < np; ++p)
    if (sound[p]) longest = std::max(longest, rows[p].size());
  for (std::size_t i = 0; i < longest; ++i) {
    // The groups are looked up anew for each row, as programs that must agree on one row may be
    // free on another; a negative group means free.
    const Groups& g = groups_at(v, (long long)i);
    for (std::size_t p = 0; p < np; ++p) {
      if (g[p] < 0 || !sound[p]) continue;
      // Compare p with every later member of its group; a program that
      // rejected the input is compared only on the rows it wrote.
      for (std::size_t o = p + 1; o < np; ++o) {
        if (g[o] != g[p] || !sound[o]) continue;
        const bool hp = i < rows[p].size(), ho = i < rows[o].size();
        // After a rejection the missing rows are no disagreement: if one program exits 0 with
        // three rows and the other rejects after one, only row 0 is compared. A program that
        // exited 0 has no such excuse and is reported.
        if ((!hp && runs[p].status != 0) || (!ho && runs[o].status != 0)) continue;
        const std::string a = hp ? rows[p][i] : "", b = ho ? rows[o][i] : "";
        if (hp == ho && a == b) continue;
        out.push_back({ViolationKind::differ, {int(p), int(o)}, (long long)i,
                       row_name(task, (long long)i) + ": " + task.programs[p] + " prints " + show(a) + " and " +
                           task.programs[o] + " " + show(b) + ", but these two must agree here"});
        // One disagreement is enough, as later rows often differ for the same reason.
        return out;
      }
    }
  }
  return out;
}

}  // namespace tk

// ---- Solutions

namespace tk {

// Solutions get an input only if it is not malformed and each program of the task must accept it;
// a single program that may or must reject it is enough to say no.
bool solutions_may_run(const Verdict& full) {
  if (full.status == malformed) return false;
  for (int e : full.exit)
    if (e != must_run) return false;
  return true;
}

}  // namespace tk
