// Degree peeling: one answer row per test case. The three programs agree on
// every test case without a repeated edge (self-loops included, since
// peel_waves_scan answers as peel_waves_multiset); a repeated edge frees
// peel_waves_set for that test case only. Rejections follow each program's
// widths and tables.
#include <algorithm>

#include "tools/lib/judge.hpp"

namespace tk {

namespace {

constexpr int set = 0, multiset = 1, scan = 2;
constexpr std::int64_t scan_table = 200200;
// peel_waves_set and peel_waves_multiset refuse more vertices than this, and
// may run out of memory well before (over 100 bytes per vertex).
constexpr std::int64_t ordered_most = std::int64_t(1) << 32, ordered_roomy = 10000000;

bool fits32(std::int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; }

std::string after_cases(long long k) {
  return k == 0 ? "" : fmt(" after the answer%s of test case%s %s", k == 1 ? "" : "s", k == 1 ? "" : "s", ordinal_range(1, k).c_str());
}

// "; peel_waves_set and peel_waves_multiset still agree", for those left.
std::string still(const Builder& b) {
  std::vector<int> all = {set, multiset, scan};
  std::vector<std::string> left = alive_names(b, all);
  if (left.size() >= 2) return "; " + join_names(left) + " still agree";
  return "";
}

}  // namespace

Verdict classify_peeling(const Task& task, const std::string& in) {
  Builder b = make_builder(task);
  Reader rd = make_reader(in);
  std::int64_t t;
  if (!read_int(rd, t, 64, "the number of test cases t")) return malformed_verdict(b, rd.error);
  if (!fits32(t)) {
    reject(b, scan, 0);
    event(b, fmt("t = %lld is beyond signed 32 bits: peel_waves_scan rejects it with the bad-input error", (long long)t) +
                 still(b));
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> edges;
  std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::int64_t>> pairs;
  for (std::int64_t k = 0; k < t; ++k) {
    const long long K = k + 1;
    std::int64_t n, m;
    if (!read_int(rd, n, 64, fmt("n of test case %lld", K))) return malformed_verdict(b, rd.error);
    if (!read_int(rd, m, 64, fmt("m of test case %lld", K))) return malformed_verdict(b, rd.error);
    edges.clear();
    for (std::int64_t e = 0; e < m; ++e) {
      std::int64_t x, y;
      if (!read_int(rd, x, 64, fmt("the first endpoint of edge %lld of test case %lld", (long long)e + 1, K)) ||
          !read_int(rd, y, 64, fmt("the second endpoint of edge %lld of test case %lld", (long long)e + 1, K)))
        return malformed_verdict(b, rd.error);
      edges.push_back({x, y});
    }
    // The first endpoint outside 1..n, in reading order.
    long long bad_edge = -1;
    std::int64_t bad_vertex = 0;
    for (std::size_t e = 0; e < edges.size() && bad_edge < 0; ++e)
      for (std::int64_t x : {edges[e].first, edges[e].second})
        if (bad_edge < 0 && (x < 1 || x > n)) bad_edge = (long long)e + 1, bad_vertex = x;
    const std::string bad_text =
        bad_edge < 0 ? ""
        : n <= 0     ? fmt("edge %lld of test case %lld names vertex %lld, but the test case has n = %lld", bad_edge, K,
                           (long long)bad_vertex, (long long)n)
                     : fmt("edge %lld of test case %lld names vertex %lld, outside 1..%lld", bad_edge, K,
                           (long long)bad_vertex, (long long)n);

    // peel_waves_scan: 32-bit tokens, its table of 200200 entries, endpoints.
    std::string scan_why;
    if (b.reading[scan]) {
      if (!fits32(n))
        scan_why = fmt("test case %lld has n = %lld, beyond signed 32 bits", K, (long long)n);
      else if (n > scan_table)
        scan_why = fmt("test case %lld has n = %lld, above the 200200 entries of peel_waves_scan's table", K, (long long)n);
      else if (!fits32(m))
        scan_why = fmt("test case %lld has m = %lld, beyond signed 32 bits", K, (long long)m);
      else if (bad_edge >= 0)
        scan_why = bad_text;
    }
    // peel_waves_set and peel_waves_multiset: sized from n, endpoints.
    std::string ordered_why;
    if (b.reading[set] || b.reading[multiset]) {
      if (n < 0)
        ordered_why = fmt("test case %lld has n = %lld", K, (long long)n);
      else if (n > ordered_most)
        ordered_why = fmt("test case %lld has n = %lld, above the 4294967296 vertices that peel_waves_set and "
                          "peel_waves_multiset accept",
                          K, (long long)n);
      else if (bad_edge >= 0)
        ordered_why = bad_text;
    }
    if (!scan_why.empty() && scan_why == ordered_why) {
      const std::string all = who(b, {set, multiset, scan});
      reject(b, set, k), reject(b, multiset, k), reject(b, scan, k);
      event(b, scan_why + ": " + all + " reject it with the bad-input error" + after_cases(k));
    } else {
      if (!ordered_why.empty()) {
        const std::string pair = who(b, {set, multiset});
        const bool scan_goes_on = b.reading[scan] && scan_why.empty();
        reject(b, set, k), reject(b, multiset, k);
        std::string text = ordered_why + ": " + pair + " reject it with the bad-input error" + after_cases(k);
        if (scan_goes_on && n < 0) text += "; peel_waves_scan reads no vertex there and answers 0";
        event(b, text);
      }
      if (!scan_why.empty()) {
        reject(b, scan, k);
        std::string text = scan_why + ": peel_waves_scan rejects it with the bad-input error" + after_cases(k) + still(b);
        if (ordered_why.empty() && n > ordered_roomy) {
          // As far as memory allows: either may refuse this much with the
          // bad-input error, and what both print must still agree.
          for (int p : {set, multiset})
            if (b.reading[std::size_t(p)]) b.v.exit[std::size_t(p)] = may_reject, b.v.max_rows[std::size_t(p)] = k;
          text += " where memory allows (either may reject it for memory)";
        }
        event(b, text);
      }
    }

    // A repeated edge between two different vertices frees peel_waves_set.
    bool repeated = false;
    if (b.reading[set] && (b.reading[multiset] || b.reading[scan])) {
      pairs.clear();
      for (std::size_t e = 0; e < edges.size(); ++e)
        if (edges[e].first != edges[e].second)
          pairs.push_back({{std::min(edges[e].first, edges[e].second), std::max(edges[e].first, edges[e].second)},
                           std::int64_t(e)});
      std::sort(pairs.begin(), pairs.end());
      std::int64_t again = -1, first = -1;
      for (std::size_t i = 1; i < pairs.size(); ++i)
        if (pairs[i].first == pairs[i - 1].first && (again < 0 || pairs[i].second < again)) {
          again = pairs[i].second;
          std::size_t j = i;
          while (j > 0 && pairs[j - 1].first == pairs[i].first) --j;
          first = pairs[j].second;
        }
      if (again >= 0) {
        repeated = true;
        const auto& e = edges[std::size_t(again)];
        const auto& f = edges[std::size_t(first)];
        const std::vector<std::string> others = alive_names(b, {multiset, scan});
        event(b, fmt("test case %lld gives the edge %lld-%lld again as edge %lld (%lld-%lld): ", K, (long long)f.first,
                     (long long)f.second, (long long)again + 1, (long long)e.first, (long long)e.second) +
                     "peel_waves_set holds a repeated edge once and lowers the other end's degree by 1, so it may differ from " +
                     join_names(others) + (others.size() >= 2 ? ", which still agree" : "") +
                     fmt(" (answer %lld only)", K));
      }
    }
    span(b, k, Groups{repeated ? -1 : 0, 0, 0});
  }
  if (!at_end(rd, t > 0 ? "the last test case" : "t")) return malformed_verdict(b, rd.error);
  return finish(b);
}

}  // namespace tk
