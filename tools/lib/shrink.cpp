// Smaller inputs for a failing one. Each task's input is parsed into its parts
// (test cases, edges, vertices, queries, elements, cases), parts are cut out
// (halves first, then quarters, down to single parts) and the rest is written
// back with its counts and numbers adjusted, so that every offer is again
// well-formed. Offers are made lazily and stop at the first one taken.
#include <algorithm>

#include "tools/lib/judge.hpp"

namespace tk {

namespace {

using Offer = std::function<bool(const std::string&)>;

// Whitespace-separated tokens; for tree tour an operation character may sit
// directly against its number, so tokens are split by the caller.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> w;
  std::size_t i = 0;
  auto sp = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < s.size()) {
    while (i < s.size() && sp(s[i])) ++i;
    const std::size_t b = i;
    while (i < s.size() && !sp(s[i])) ++i;
    if (i > b) w.push_back(s.substr(b, i - b));
  }
  return w;
}

bool to_int(const std::string& w, std::int64_t& v) {
  if (w.empty()) return false;
  const bool neg = w[0] == '-';
  const std::size_t i = w[0] == '+' || neg;
  if (i == w.size()) return false;
  std::uint64_t x = 0;
  for (std::size_t k = i; k < w.size(); ++k) {
    if (w[k] < '0' || w[k] > '9') return false;
    const unsigned d = unsigned(w[k] - '0');
    if (x > (UINT64_MAX - d) / 10) return false;
    x = x * 10 + d;
  }
  if (x > std::uint64_t(INT64_MAX) + (neg ? 1 : 0)) return false;
  v = neg ? std::int64_t(0 - x) : std::int64_t(x);
  return true;
}

struct Ints {
  std::vector<std::int64_t> v;
  std::size_t at = 0;
  bool ok = true;
  std::int64_t next() {
    if (at >= v.size()) {
      ok = false;
      return 0;
    }
    return v[at++];
  }
};

bool all_ints(const std::string& s, Ints& in) {
  for (const std::string& w : words(s)) {
    std::int64_t x;
    if (!to_int(w, x)) return false;
    in.v.push_back(x);
  }
  return true;
}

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

std::string num(std::int64_t v) { return std::to_string(v); }

// ---- Degree peeling

struct PeelCase {
  std::int64_t n, m;
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
};

std::string render(std::int64_t t, const std::vector<PeelCase>& cs) {
  std::string s = num(t) + "\n";
  for (const PeelCase& c : cs) {
    s += num(c.n) + " " + num(c.e.empty() && c.m <= 0 ? c.m : std::int64_t(c.e.size())) + "\n";
    for (auto [a, b] : c.e) s += num(a) + " " + num(b) + "\n";
  }
  return s;
}

bool shrink_peeling(const std::string& input, const Offer& offer) {
  Ints in;
  if (!all_ints(input, in)) return false;
  const std::int64_t t = in.next();
  if (t <= 0 || std::uint64_t(t) > in.v.size()) return false;
  std::vector<PeelCase> cs;
  for (std::int64_t k = 0; k < t && in.ok; ++k) {
    PeelCase c;
    c.n = in.next(), c.m = in.next();
    for (std::int64_t i = 0; i < c.m && in.ok; ++i) {
      const std::int64_t a = in.next(), b = in.next();
      c.e.push_back({a, b});
    }
    cs.push_back(c);
  }
  if (!in.ok) return false;
  if (cut_blocks<PeelCase>(cs, [&](const std::vector<PeelCase>& rest) {
        return offer(render(std::int64_t(rest.size()), rest));
      }))
    return true;
  for (std::size_t k = 0; k < cs.size(); ++k) {
    std::vector<PeelCase> other = cs;
    if (cut_blocks<std::pair<std::int64_t, std::int64_t>>(cs[k].e, [&](const auto& rest) {
          other[k].e = rest;
          other[k].m = std::int64_t(rest.size());
          return offer(render(t, other));
        }))
      return true;
  }
  // One vertex less: its edges go, the numbers above it move down.
  for (std::size_t k = 0; k < cs.size(); ++k) {
    if (cs[k].n < 1 || cs[k].n > 100000) continue;
    for (std::int64_t x = cs[k].n; x >= 1; --x) {
      std::vector<PeelCase> other = cs;
      PeelCase& c = other[k];
      c.n -= 1;
      c.e.clear();
      for (auto [a, b] : cs[k].e) {
        if (a == x || b == x) continue;
        c.e.push_back({a > x ? a - 1 : a, b > x ? b - 1 : b});
      }
      if (c.m > 0) c.m = std::int64_t(c.e.size());
      if (offer(render(t, other))) return true;
    }
  }
  return false;
}

// ---- Tree tour

struct TreeModel {
  std::int64_t n = 0, q = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> e;
  std::vector<std::pair<char, std::int64_t>> qs;
};

std::string render(const TreeModel& m) {
  std::string s = num(m.n) + "\n";
  for (auto [a, b] : m.e) s += num(a) + " " + num(b) + "\n";
  s += num(m.q < 0 ? m.q : std::int64_t(m.qs.size())) + "\n";
  for (auto [op, v] : m.qs) {
    s += op;
    s += ' ';
    s += num(v);
    s += '\n';
  }
  return s;
}

bool parse_tree(const std::string& input, TreeModel& m) {
  std::vector<std::string> w = words(input);
  std::size_t at = 0;
  auto next_int = [&](std::int64_t& v) { return at < w.size() && to_int(w[at++], v); };
  if (!next_int(m.n)) return false;
  for (std::int64_t i = 1; i < m.n; ++i) {
    std::int64_t a, b;
    if (!next_int(a) || !next_int(b)) return false;
    m.e.push_back({a, b});
  }
  if (!next_int(m.q)) return false;
  for (std::int64_t j = 0; j < m.q; ++j) {
    if (at >= w.size()) return false;
    std::string& tok = w[at];
    const char op = tok[0];
    std::int64_t v;
    if (tok.size() > 1) {
      if (!to_int(tok.substr(1), v)) return false;
      ++at;
    } else {
      ++at;
      if (!next_int(v)) return false;
    }
    m.qs.push_back({op, v});
  }
  return at == w.size();
}

// The queries without those marked in `drop`, and without any query that
// names a vertex created by a dropped attachment or listed in `gone`; the
// numbers of the vertices left are closed up.
std::vector<std::pair<char, std::int64_t>> keep_queries(std::int64_t n, const std::vector<std::pair<char, std::int64_t>>& qs,
                                                         const std::vector<bool>& drop, std::vector<std::int64_t> gone) {
  std::vector<std::pair<char, std::int64_t>> out;
  std::int64_t vcnt = n;
  for (std::size_t i = 0; i < qs.size(); ++i) {
    auto [op, v] = qs[i];
    const bool attach = op == '+';
    const std::int64_t made = attach ? ++vcnt : 0;
    if (drop[i] || !renumber(gone, v)) {
      if (attach) gone.push_back(made);  // stays sorted: made numbers grow
      continue;
    }
    out.push_back({op, v});
  }
  return out;
}

bool shrink_tree_tour(const std::string& input, const Offer& offer) {
  TreeModel m;
  if (!parse_tree(input, m)) return false;
  if (m.q > 0) {
    std::vector<std::size_t> idx(m.qs.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    if (cut_blocks<std::size_t>(idx, [&](const std::vector<std::size_t>& rest) {
          std::vector<bool> drop(m.qs.size(), true);
          for (std::size_t i : rest) drop[i] = false;
          TreeModel s = m;
          s.qs = keep_queries(m.n, m.qs, drop, {});
          s.q = std::int64_t(s.qs.size());
          return offer(render(s));
        }))
      return true;
  }
  // One initial leaf less (a vertex with exactly one edge), keeping n - 1 edges.
  for (std::int64_t x = m.n; x >= 1 && m.n >= 2; --x) {
    int touching = 0;
    for (auto [a, b] : m.e) touching += (a == x) + (b == x);
    if (touching != 1) continue;
    TreeModel s = m;
    s.n = m.n - 1;
    s.e.clear();
    const std::vector<std::int64_t> gone = {x};
    for (auto [a, b] : m.e) {
      if (a == x || b == x) continue;
      renumber(gone, a), renumber(gone, b);
      s.e.push_back({a, b});
    }
    s.qs = keep_queries(m.n, m.qs, std::vector<bool>(m.qs.size(), false), gone);
    if (m.q >= 0) s.q = std::int64_t(s.qs.size());
    if (offer(render(s))) return true;
  }
  return false;
}

// ---- Power array

struct PowerModel {
  std::vector<std::int64_t> a;
  std::int64_t n = 0, q = 0;
  std::vector<std::vector<std::int64_t>> qs;  // the queries before any unknown type code
  std::vector<std::int64_t> tail;             // every token from the first unknown code on
};

std::string render(const PowerModel& m) {
  std::string s = num(m.n) + "\n";
  for (std::size_t i = 0; i < m.a.size(); ++i) s += num(m.a[i]) + (i + 1 == m.a.size() ? "\n" : " ");
  s += num(m.q) + "\n";
  for (const auto& z : m.qs) {
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i) s += ' ';
      s += num(z[i]);
    }
    s += "\n";
  }
  for (std::size_t i = 0; i < m.tail.size(); ++i) s += num(m.tail[i]) + (i + 1 == m.tail.size() ? "\n" : " ");
  return s;
}

bool shrink_power_array(const std::string& input, const Offer& offer) {
  Ints in;
  if (!all_ints(input, in)) return false;
  PowerModel m;
  m.n = in.next();
  if (m.n < 0 || std::uint64_t(m.n) > in.v.size()) return false;
  for (std::int64_t i = 0; i < m.n; ++i) m.a.push_back(in.next());
  m.q = in.next();
  for (std::int64_t j = 0; j < m.q && in.ok; ++j) {
    const std::int64_t t = in.next();
    if (t == 1 || t == 2) {
      const std::int64_t x = in.next();
      m.qs.push_back({t, x});
    } else if (t == 3) {
      const std::int64_t l = in.next(), r = in.next();
      m.qs.push_back({t, l, r});
    } else {
      m.tail.assign(in.v.begin() + std::ptrdiff_t(in.at) - 1, in.v.end());
      break;
    }
  }
  if (!in.ok) return false;
  const std::int64_t tail_queries = m.q - std::int64_t(m.qs.size());
  if (cut_blocks<std::vector<std::int64_t>>(m.qs, [&](const auto& rest) {
        PowerModel s = m;
        s.qs = rest;
        s.q = std::int64_t(rest.size()) + tail_queries;
        return offer(render(s));
      }))
    return true;
  if (!m.tail.empty()) {
    PowerModel s = m;
    s.tail.clear();
    s.q = std::int64_t(m.qs.size());
    if (offer(render(s))) return true;
    if (cut_blocks<std::int64_t>(m.tail, [&](const auto& rest) {
          PowerModel u = m;
          u.tail = rest;
          return !rest.empty() && offer(render(u));
        }))
      return true;
  }
  // One element less: sum ranges close up around it.
  for (std::int64_t p = m.n; p >= 1 && m.n >= 2; --p) {
    PowerModel s = m;
    s.a.erase(s.a.begin() + std::ptrdiff_t(p - 1));
    s.n = m.n - 1;
    for (auto& z : s.qs)
      if (z[0] == 3) {
        if (z[1] > p) --z[1];
        if (z[2] >= p && z[2] > 1) --z[2];
      }
    if (offer(render(s))) return true;
  }
  // Elements made 1, which keeps every power and root query's outcome simple.
  for (std::size_t i = 0; i < m.a.size(); ++i) {
    if (m.a[i] == 1 || m.a[i] < 1 || m.a[i] > 100000) continue;
    PowerModel s = m;
    s.a[i] = 1;
    if (offer(render(s))) return true;
  }
  return false;
}

// ---- Hexagon

bool shrink_hexagon(const std::string& input, const Offer& offer) {
  Ints in;
  if (!all_ints(input, in)) return false;
  const std::int64_t t = in.next();
  if (t <= 0 || std::uint64_t(t) * 12 + 1 != in.v.size()) return false;
  std::vector<std::vector<std::int64_t>> cs;
  for (std::int64_t k = 0; k < t; ++k) cs.emplace_back(in.v.begin() + 1 + 12 * k, in.v.begin() + 13 + 12 * k);
  return cut_blocks<std::vector<std::int64_t>>(cs, [&](const auto& rest) {
    std::string s = num(std::int64_t(rest.size())) + "\n";
    for (const auto& c : rest) {
      for (std::size_t i = 0; i < 12; ++i) s += num(c[i]) + (i == 11 ? "\n" : " ");
    }
    return offer(s);
  });
}

}  // namespace

std::optional<std::string> shrink_step(const Task& task, const std::string& input, const Offer& try_smaller) {
  std::optional<std::string> taken;
  const Offer offer = [&](const std::string& s) {
    // Cuts in the tokens after an unknown type code can leave too few of
    // them; such offers are not made.
    if (s == input || classify(task, s).status == malformed) return false;
    if (!try_smaller(s)) return false;
    taken = s;
    return true;
  };
  if (task.name == "peeling") shrink_peeling(input, offer);
  else if (task.name == "tree_tour") shrink_tree_tour(input, offer);
  else if (task.name == "power_array") shrink_power_array(input, offer);
  else shrink_hexagon(input, offer);
  return taken;
}

}  // namespace tk
