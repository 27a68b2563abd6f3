// Smaller inputs for a failing one. Each task's input is parsed into its model
// (test cases, edges, vertices, queries, elements, cases), parts are cut out
// (halves first, then quarters, down to single parts) and the rest is written
// back by the model's writer with its counts and numbers adjusted, so that
// every offer is again well-formed. Offers are made lazily and stop at the
// first one taken.
#include "tools/lib/shrink.hpp"

#include <cassert>
#include <algorithm>
#include <chrono>

#include "power_array/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tools/model/hexagon.hpp"
#include "tools/model/peeling.hpp"
#include "tools/model/power_array.hpp"
#include "tools/model/tree_tour.hpp"

namespace tk {

namespace {

// Offers `items` with a block cut out, for blocks of len = size, size/2, ...,
// 1; stops when `offer` takes one.
template <class T>
bool cut_blocks(const std::vector<T>& items, const std::function<bool(const std::vector<T>&)>& offer) {
  for (std::size_t len = items.size(); len >= 1; len /= 2) {
    for (std::size_t start = 0; start < items.size(); start += len) {
      std::vector<T> rest(items.begin(), items.begin() + std::ptrdiff_t(start));
      rest.insert(rest.end(), items.begin() + std::ptrdiff_t(std::min(items.size(), start + len)), items.end());
      if (offer(rest)) return true;
    }
    if (len == 1) break;
  }
  return false;
}

// A number after the vertices in `gone` (sorted) are taken out: the ones in
// `gone` vanish (returns false), the others above them move down.
bool renumber(const std::vector<std::int64_t>& gone, std::int64_t& v) {
  if (std::binary_search(gone.begin(), gone.end(), v)) return false;
  v -= std::int64_t(std::lower_bound(gone.begin(), gone.end(), v) - gone.begin());
  return true;
}

}  // namespace

// ---- Degree peeling

bool shrink_peeling(const std::string& input, const Offer& offer) {
  namespace pe = model::peeling;
  pe::Input in;
  if (!pe::parse(input, in).empty() || in.t <= 0) return false;
  if (cut_blocks<pe::Case>(in.cases, [&](const std::vector<pe::Case>& rest) {
        pe::Input s{std::int64_t(rest.size()), rest};
        return offer(pe::write(s));
      }))
    return true;
  for (std::size_t k = 0; k < in.cases.size(); ++k) {
    pe::Input other = in;
    if (cut_blocks<pe::Edge>(in.cases[k].edges, [&](const auto& rest) {
          other.cases[k].edges = rest;
          other.cases[k].m = std::int64_t(rest.size());
          return offer(pe::write(other));
        }))
      return true;
  }
  // One vertex less: its edges go, the numbers above it move down.
  for (std::size_t k = 0; k < in.cases.size(); ++k) {
    const pe::Case& was = in.cases[k];
    if (was.n < 1 || was.n > 100000) continue;  // one offer per vertex: only for small test cases
    for (std::int64_t x = was.n; x >= 1; --x) {
      pe::Input other = in;
      pe::Case& c = other.cases[k];
      c.n -= 1;
      c.edges.clear();
      for (pe::Edge e : was.edges) {
        if (e.a == x || e.b == x) continue;
        e.a -= e.a > x, e.b -= e.b > x;
        c.edges.push_back(e);
      }
      if (c.m > 0) c.m = std::int64_t(c.edges.size());
      if (offer(pe::write(other))) return true;
    }
  }
  return false;
}

namespace {

// ---- Tree tour

using TreeQuery = model::tree_tour::Query;

// The queries without those marked in `drop`, and without any query that
// names a vertex created by a dropped attachment or listed in `gone`; the
// numbers of the vertices left are closed up.
std::vector<TreeQuery> keep_queries(std::int64_t n, const std::vector<TreeQuery>& qs, const std::vector<bool>& drop,
                                    std::vector<std::int64_t> gone) {
  std::vector<TreeQuery> out;
  std::int64_t vcnt = n;
  for (std::size_t i = 0; i < qs.size(); ++i) {
    TreeQuery z = qs[i];
    const bool attach = z.op == '+';
    const std::int64_t made = attach ? ++vcnt : 0;
    if (drop[i] || !renumber(gone, z.v)) {
      if (attach) gone.push_back(made);  // stays sorted: made numbers grow
      continue;
    }
    out.push_back(z);
  }
  return out;
}

}  // namespace

bool shrink_tree_tour(const std::string& input, const Offer& offer) {
  namespace tt = model::tree_tour;
  tt::Input m;
  if (!tt::parse(input, m).empty()) return false;
  if (m.q > 0) {
    std::vector<std::size_t> idx(m.queries.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    if (cut_blocks<std::size_t>(idx, [&](const std::vector<std::size_t>& rest) {
          std::vector<bool> drop(m.queries.size(), true);
          for (std::size_t i : rest) drop[i] = false;
          tt::Input s = m;
          s.queries = keep_queries(m.n, m.queries, drop, {});
          s.q = std::int64_t(s.queries.size());
          return offer(tt::write(s));
        }))
      return true;
  }
  // One initial leaf less (a vertex with exactly one edge), keeping n - 1
  // edges. The degrees are counted once, so that finding the next leaf does
  // not cost a pass over the edges.
  std::vector<int> touching(m.n >= 2 ? std::size_t(m.n) + 1 : 0, 0);
  for (const tt::Edge& e : m.edges)
    for (std::int64_t end : {e.a, e.b})
      if (end >= 1 && end <= m.n) ++touching[std::size_t(end)];
  for (std::int64_t x = m.n; x >= 1 && m.n >= 2; --x) {
    if (touching[std::size_t(x)] != 1) continue;
    tt::Input s = m;
    s.n = m.n - 1;
    s.edges.clear();
    const std::vector<std::int64_t> gone = {x};
    for (tt::Edge e : m.edges) {
      if (e.a == x || e.b == x) continue;
      renumber(gone, e.a), renumber(gone, e.b);
      s.edges.push_back(e);
    }
    s.queries = keep_queries(m.n, m.queries, std::vector<bool>(m.queries.size(), false), gone);
    if (m.q >= 0) s.q = std::int64_t(s.queries.size());
    if (offer(tt::write(s))) return true;
  }
  return false;
}

// ---- Power array

bool shrink_power_array(const std::string& input, const Offer& offer) {
  namespace pa = model::power_array;
  pa::Input m;
  if (!pa::parse(input, m).empty() || m.n < 0) return false;
  const std::int64_t tail_queries = m.q - std::int64_t(m.queries.size());
  if (cut_blocks<pa::Query>(m.queries, [&](const auto& rest) {
        pa::Input s = m;
        s.queries = rest;
        s.q = std::int64_t(rest.size()) + tail_queries;
        return offer(pa::write(s));
      }))
    return true;
  if (!m.tail.empty()) {
    pa::Input s = m;
    s.tail.clear();
    s.q = std::int64_t(m.queries.size());
    if (offer(pa::write(s))) return true;
    if (cut_blocks<std::int64_t>(m.tail, [&](const auto& rest) {
          pa::Input u = m;
          u.tail = rest;
          return !rest.empty() && offer(pa::write(u));
        }))
      return true;
  }
  // One element less: sum ranges close up around it.
  for (std::int64_t p = m.n; p >= 1 && m.n >= 2; --p) {
    pa::Input s = m;
    s.elements.erase(s.elements.begin() + std::ptrdiff_t(p - 1));
    s.n = m.n - 1;
    for (auto& z : s.queries)
      if (z.t == 3) {
        if (z.a > p) --z.a;
        if (z.b >= p && z.b > 1) --z.b;
      }
    if (offer(pa::write(s))) return true;
  }
  // Elements made 1, which keeps every power and root query's outcome simple.
  for (std::size_t i = 0; i < m.elements.size(); ++i) {
    if (m.elements[i] == 1 || m.elements[i] < 1 || m.elements[i] > power_array::value_limit) continue;
    pa::Input s = m;
    s.elements[i] = 1;
    if (offer(pa::write(s))) return true;
  }
  return false;
}

// ---- Hexagon

bool shrink_hexagon(const std::string& input, const Offer& offer) {
  namespace hx = model::hexagon;
  hx::Input in;
  if (!hx::parse(input, in).empty() || in.t <= 0) return false;
  return cut_blocks<hx::Case>(in.cases, [&](const auto& rest) {
    return offer(hx::write(hx::Input{std::int64_t(rest.size()), rest}));
  });
}

namespace {

// Thrown through the task's shrinker when the budget is spent in the middle
// of a step, so that the rest of the step's offers are not even built.
struct OutOfBudget {};

std::optional<std::string> step(const Task& task, const std::string& input, const Offer& try_smaller,
                                const std::function<bool()>& spent) {
  std::optional<std::string> taken;
  const Offer offer = [&](const std::string& s) {
    if (spent && spent()) throw OutOfBudget{};
    // Cuts in the tokens after an unknown type code can leave too few of
    // them; such offers are not made.
    if (s == input || !task.parse(s).empty()) return false;
    if (!try_smaller(s)) return false;
    taken = s;
    return true;
  };
  task.shrink(input, offer);
  return taken;
}

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<std::string> shrink_step(const Task& task, const std::string& input, const Offer& try_smaller) {
  assert(task.shrink && try_smaller);
  return step(task, input, try_smaller, nullptr);
}

ShrinkReport shrink(const Task& task, const std::string& input, const Offer& still_fails, const ShrinkBudget& budget,
                    const ShrinkOptions& options) {
  assert(task.shrink && still_fails && budget.runs >= 0 && budget.seconds >= 0);
  const std::function<double()> now = options.clock ? options.clock : steady_seconds;
  const double start = now();
  double last_progress = start;
  ShrinkReport r;
  r.input = input;
  auto elapsed = [&] { return now() - start; };
  // Looked at before every offer is checked: the runs, the time, and the
  // progress line that is due.
  auto spent = [&] {
    const double t = now();
    if (options.progress && t - last_progress >= options.progress_every) {
      last_progress = t;
      options.progress({r.runs, r.input.size(), t - start});
    }
    if (r.runs >= budget.runs) return r.end = ShrinkEnd::runs, true;
    if (t - start >= budget.seconds) return r.end = ShrinkEnd::seconds, true;
    return false;
  };
  const Offer counted = [&](const std::string& candidate) {
    ++r.runs;
    return still_fails(candidate);
  };
  try {
    if (options.first_step && !spent())
      options.first_step([&](const std::string& candidate) {
        if (spent()) throw OutOfBudget{};
        if (!counted(candidate)) return false;
        r.input = candidate;
        ++r.steps;
        return true;
      });
    while (!spent()) {
      std::optional<std::string> next = step(task, r.input, counted, spent);
      if (!next) break;
      r.input = std::move(*next);
      ++r.steps;
    }
  } catch (const OutOfBudget&) {
  }
  r.seconds = elapsed();
  return r;
}

std::string shrink_end_text(ShrinkEnd end) {
  switch (end) {
    case ShrinkEnd::done:
      return "";
    case ShrinkEnd::runs:
      return " (stopped at --shrink-runs)";
    case ShrinkEnd::seconds:
      return " (stopped at --shrink-seconds)";
  }
  return "";
}

}  // namespace tk
