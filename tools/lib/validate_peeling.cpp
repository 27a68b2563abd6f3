// Degree peeling: one answer row per test case. The three programs agree on
// every test case without a repeated edge (self-loops included, since
// peel_waves_scan answers as peel_waves_multiset); a repeated edge frees
// peel_waves_set for that test case only. peel_waves_bucket prints what
// peel_waves_multiset prints on every input and refuses what it refuses,
// except that it has no vertex bound. Rejections follow each program's widths
// and tables (peeling/limits.hpp). The package's strict rules add the writer's
// layout and the package bounds of the same header.
#include <algorithm>

#include "peeling/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tools/model/peeling.hpp"

namespace tk {

namespace {

constexpr std::int64_t scan_table = peeling::scan_max_vertices, ordered_most = peeling::ordered_max_vertices;
// Above this many vertices a program without a fixed bound may run out of
// memory (over 100 bytes per vertex).
constexpr std::int64_t roomy = 10000000;

bool fits32(std::int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; }

std::string after_cases(long long k) {
  return k == 0 ? "" : fmt(" after the answer%s of test case%s %s", k == 1 ? "" : "s", k == 1 ? "" : "s", ordinal_range(1, k).c_str());
}

// "; peel_waves_set and peel_waves_multiset still agree", for those left.
std::string still(const Builder& b) {
  const int set = program_slot(*b.task, "peel_waves_set"), multiset = program_slot(*b.task, "peel_waves_multiset"),
      scan = program_slot(*b.task, "peel_waves_scan"), bucket = program_slot(*b.task, "peel_waves_bucket");
  std::vector<std::string> left = alive_names(b, {set, multiset, scan, bucket});
  if (left.size() >= 2) return "; " + join_names(left) + " still agree";
  return "";
}

// The four programs' slots in the task's roster.
struct PeelSlots {
  int set, multiset, scan, bucket;
};

PeelSlots peeling_slots(const Task& task) {
  return {program_slot(task, "peel_waves_set"), program_slot(task, "peel_waves_multiset"),
          program_slot(task, "peel_waves_scan"), program_slot(task, "peel_waves_bucket")};
}

// The first endpoint outside 1..n of test case K, in reading order, or "".
std::string bad_endpoint(const model::peeling::Case& c, long long K) {
  const std::int64_t n = c.n;
  long long bad_edge = -1;
  std::int64_t bad_vertex = 0;
  for (std::size_t e = 0; e < c.edges.size() && bad_edge < 0; ++e)
    for (std::int64_t x : {c.edges[e].a, c.edges[e].b})
      if (bad_edge < 0 && (x < 1 || x > n)) bad_edge = (long long)e + 1, bad_vertex = x;
  return bad_edge < 0 ? ""
         : n <= 0     ? fmt("edge %lld of test case %lld names vertex %lld, but the test case has n = %lld", bad_edge, K,
                            (long long)bad_vertex, (long long)n)
                      : fmt("edge %lld of test case %lld names vertex %lld, outside 1..%lld", bad_edge, K,
                            (long long)bad_vertex, (long long)n);
}

// Why each kind of program refuses test case K ("" when it reads on).
struct Refusals {
  std::string scan, ordered, bucket;
};

Refusals refusals_of(const Builder& b, const PeelSlots& s, const model::peeling::Case& c, long long K) {
  const std::int64_t n = c.n, m = c.m;
  const std::string bad_text = bad_endpoint(c, K);
  Refusals r;
  // peel_waves_scan: 32-bit tokens, its fixed table, endpoints.
  if (b.reading[s.scan]) {
    if (!fits32(n))
      r.scan = fmt("test case %lld has n = %lld, beyond signed 32 bits", K, (long long)n);
    else if (n > scan_table)
      r.scan = fmt("test case %lld has n = %lld, above the %lld entries of peel_waves_scan's table", K, (long long)n,
                   (long long)scan_table);
    else if (!fits32(m))
      r.scan = fmt("test case %lld has m = %lld, beyond signed 32 bits", K, (long long)m);
    else
      r.scan = bad_text;
  }
  // peel_waves_set and peel_waves_multiset: sized from n, endpoints.
  if (b.reading[s.set] || b.reading[s.multiset]) {
    if (n < 0)
      r.ordered = fmt("test case %lld has n = %lld", K, (long long)n);
    else if (n > ordered_most)
      r.ordered = fmt("test case %lld has n = %lld, above the %lld vertices that peel_waves_set and "
                      "peel_waves_multiset accept",
                      K, (long long)n, (long long)ordered_most);
    else
      r.ordered = bad_text;
  }
  // peel_waves_bucket: as the ordered programs, with no vertex bound.
  if (b.reading[s.bucket]) r.bucket = n < 0 ? fmt("test case %lld has n = %lld", K, (long long)n) : bad_text;
  return r;
}

// The programs that refuse test case k (0-based) reject it; programs that
// refuse for the same reason are named together, the ordered programs'
// reason first.
void refuse_case(Builder& b, const PeelSlots& s, const Refusals& r, std::int64_t n, std::int64_t k) {
  const long long K = k + 1;
  auto why_of = [&](int p) -> const std::string& { return p == s.scan ? r.scan : p == s.bucket ? r.bucket : r.ordered; };
  std::vector<std::pair<std::string, std::vector<int>>> reasons;
  for (int p : {s.set, s.multiset, s.bucket, s.scan}) {
    const std::string& why = why_of(p);
    if (!b.reading[std::size_t(p)] || why.empty()) continue;
    auto x = std::find_if(reasons.begin(), reasons.end(), [&](const auto& y) { return y.first == why; });
    if (x == reasons.end()) reasons.push_back({why, {p}});
    else x->second.push_back(p);
  }
  // Beyond `roomy` vertices, a program with no lower bound goes on only as
  // far as memory allows: it may refuse with the bad-input error, and what
  // it prints must still agree.
  std::vector<int> roomless;
  if (n > roomy)
    for (int p : {s.set, s.multiset, s.bucket})
      if (b.reading[std::size_t(p)] && why_of(p).empty()) roomless.push_back(p);
  for (const auto& [why, them] : reasons) {
    const std::string names = who(b, them);
    const bool alone_scan = them == std::vector<int>{s.scan};
    for (int p : them) reject(b, p, k);
    std::string text = why + ": " + names + (them.size() == 1 ? " rejects" : " reject") + " it with the bad-input error" +
                       after_cases(k);
    if (alone_scan && !roomless.empty())
      text += "; " + join_names(alive_names(b, roomless)) +
              (roomless.size() == 1 ? " goes on where memory allows (it may reject it for memory)"
                                    : " still agree where memory allows (each may reject it for memory)");
    else if (alone_scan)
      text += still(b);
    else if (b.reading[s.scan] && r.scan.empty() && n < 0)
      text += "; peel_waves_scan reads no vertex there and answers 0";
    event(b, text);
  }
  for (int p : roomless) b.v.exit[std::size_t(p)] = may_reject, b.v.max_rows[std::size_t(p)] = k;
  if (!roomless.empty() && r.scan.empty())
    note(b, fmt("test case %lld has n = %lld: ", K, (long long)n) + join_names(alive_names(b, roomless)) +
                " may reject it for memory");
}

using EdgeKeys = std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::int64_t>>;

// A repeated edge between two different vertices of test case K frees
// peel_waves_set; true when there is one. `pairs` is scratch room.
bool repeated_edge(Builder& b, const PeelSlots& s, const model::peeling::Case& c, long long K, EdgeKeys& pairs) {
  if (!b.reading[s.set] || !(b.reading[s.multiset] || b.reading[s.scan] || b.reading[s.bucket])) return false;
  const std::vector<model::peeling::Edge>& edges = c.edges;
  pairs.clear();
  for (std::size_t e = 0; e < edges.size(); ++e)
    if (edges[e].a != edges[e].b)
      pairs.push_back({{std::min(edges[e].a, edges[e].b), std::max(edges[e].a, edges[e].b)}, std::int64_t(e)});
  std::sort(pairs.begin(), pairs.end());
  std::int64_t again = -1, first = -1;
  for (std::size_t i = 1; i < pairs.size(); ++i)
    if (pairs[i].first == pairs[i - 1].first && (again < 0 || pairs[i].second < again)) {
      again = pairs[i].second;
      std::size_t j = i;
      while (j > 0 && pairs[j - 1].first == pairs[i].first) --j;
      first = pairs[j].second;
    }
  if (again < 0) return false;
  const auto& e = edges[std::size_t(again)];
  const auto& f = edges[std::size_t(first)];
  const std::vector<std::string> others = alive_names(b, {s.multiset, s.scan, s.bucket});
  event(b, fmt("test case %lld gives the edge %lld-%lld again as edge %lld (%lld-%lld): ", K, (long long)f.a, (long long)f.b,
               (long long)again + 1, (long long)e.a, (long long)e.b) +
               "peel_waves_set holds a repeated edge once and lowers the other end's degree by 1, so it may differ from " +
               join_names(others) + (others.size() >= 2 ? ", which still agree" : "") + fmt(" (answer %lld only)", K));
  return true;
}

}  // namespace

Verdict classify_peeling(const Task& task, const std::string& input) {
  const PeelSlots s = peeling_slots(task);
  Builder b = make_builder(task);
  model::peeling::Input in;
  if (const std::string error = model::peeling::parse(input, in); !error.empty()) return malformed_verdict(b, error);
  const std::int64_t t = in.t;
  if (!fits32(t)) {
    reject(b, s.scan, 0);
    event(b, fmt("t = %lld is beyond signed 32 bits: peel_waves_scan rejects it with the bad-input error", (long long)t) +
                 still(b));
  }
  EdgeKeys pairs;
  for (std::int64_t k = 0; k < t; ++k) {
    const model::peeling::Case& c = in.cases[std::size_t(k)];
    refuse_case(b, s, refusals_of(b, s, c, k + 1), c.n, k);
    const bool repeated = repeated_edge(b, s, c, k + 1, pairs);
    Groups g = all_agree(b);
    if (repeated) g[std::size_t(s.set)] = -1;
    span(b, k, g);
  }
  return finish(b);
}

std::string strict_peeling(const std::string& input) {
  namespace pk = peeling::package;
  model::peeling::Input in;
  if (std::string error = model::peeling::parse(input, in); !error.empty()) return error;
  if (std::string p = layout_problem(input, model::peeling::write(in)); !p.empty()) return p;
  if (std::string p = outside_bounds(input, 0, "t", in.t, pk::t_min, pk::t_max); !p.empty()) return p;
  long long sum_n = 0, sum_m = 0;
  for (std::size_t k = 0; k < in.cases.size(); ++k) {
    const model::peeling::Case& c = in.cases[k];
    const long long K = (long long)k + 1;
    // In the writer's layout m follows n and one space on the same line.
    const std::size_t m_byte = c.at.byte + std::to_string(c.n).size() + 1;
    if (std::string p = outside_bounds(input, c.at.byte, fmt("n of test case %lld", K), c.n, pk::n_min, pk::n_max); !p.empty())
      return p;
    if (std::string p = outside_bounds(input, m_byte, fmt("m of test case %lld", K), c.m, pk::m_min, pk::m_max); !p.empty())
      return p;
    sum_n += c.n, sum_m += c.m;
    if (sum_n > pk::sum_n_max)
      return fmt("the vertices of test cases 1 to %lld add up to %lld at ", K, sum_n) + where_in(input, c.at.byte) +
             fmt(", above the package's bound %lld", (long long)pk::sum_n_max);
    if (sum_m > pk::sum_m_max)
      return fmt("the edges of test cases 1 to %lld add up to %lld at ", K, sum_m) + where_in(input, m_byte) +
             fmt(", above the package's bound %lld", (long long)pk::sum_m_max);
  }
  return "";
}

std::vector<BoundRead> reads_peeling(const std::string& input) {
  namespace pk = peeling::package;
  model::peeling::Input in;
  model::peeling::parse(input, in);
  // The sums are as small as one test case can make them.
  std::vector<BoundRead> r = {{"t", pk::t_min, pk::t_max},       {"n", pk::n_min, pk::n_max},
                              {"m", pk::m_min, pk::m_max},       {"sum_n", pk::n_min, pk::sum_n_max},
                              {"sum_m", pk::m_min, pk::sum_m_max}};
  r[0].see(in.t);
  long long sum_n = 0, sum_m = 0;
  for (const model::peeling::Case& c : in.cases) r[1].see(c.n), r[2].see(c.m), sum_n += c.n, sum_m += c.m;
  r[3].see(sum_n), r[4].see(sum_m);
  return r;
}

// One answer per test case.
long long answers_peeling(const std::string& input) {
  model::peeling::Input in;
  model::peeling::parse(input, in);
  return in.t;
}

}  // namespace tk
