// Tree tour: one answer row per query. All three programs agree while every
// attachment names an alive vertex and every deletion names a leaf of the
// current tree and leaves at least two vertices (a deletion that leaves one
// is still answered 0 by all three; the queries after it are outside). From
// the first query outside that ground tree_tour_offline is free, and
// tree_tour_rebuild and tree_tour_incremental must still agree.
#include <numeric>

#include "tools/lib/judge.hpp"

namespace tk {

namespace {

constexpr int rebuild = 0, incremental = 1, offline = 2;
constexpr std::int64_t offline_tables = 1000005;

struct Query {
  char op;
  std::int64_t v;
};

std::int64_t find(std::vector<std::int64_t>& up, std::int64_t x) {
  while (up[std::size_t(x)] != x) x = up[std::size_t(x)] = up[std::size_t(up[std::size_t(x)])];
  return x;
}

std::string queries_before(long long j) {
  return j == 0 ? "" : fmt(" (tree_tour_rebuild and tree_tour_incremental after the answer%s of quer%s %s)", j == 1 ? "" : "s",
                           j == 1 ? "y" : "ies", ordinal_range(1, j).c_str());
}

}  // namespace

Verdict classify_tree_tour(const Task& task, const std::string& in) {
  Builder b = make_builder(task);
  Reader rd = make_reader(in);
  std::int64_t n, q;
  if (!read_int(rd, n, 32, "the initial vertex count n")) return malformed_verdict(b, rd.error);
  std::vector<std::pair<std::int64_t, std::int64_t>> edges;
  for (std::int64_t i = 1; i < n; ++i) {
    std::int64_t x, y;
    if (!read_int(rd, x, 32, fmt("the first end of edge %lld", (long long)i)) ||
        !read_int(rd, y, 32, fmt("the second end of edge %lld", (long long)i)))
      return malformed_verdict(b, rd.error);
    edges.push_back({x, y});
  }
  if (!read_int(rd, q, 32, "the query count q")) return malformed_verdict(b, rd.error);
  std::vector<Query> queries;
  for (std::int64_t j = 0; j < q; ++j) {
    Query z;
    if (!read_op(rd, z.op, fmt("the operation of query %lld", (long long)j + 1)) ||
        !read_int(rd, z.v, 32, fmt("the vertex of query %lld", (long long)j + 1)))
      return malformed_verdict(b, rd.error);
    queries.push_back(z);
  }
  if (!at_end(rd, q > 0 ? "the last query" : "q")) return malformed_verdict(b, rd.error);

  const std::vector<int> everyone = {rebuild, incremental, offline};
  auto reject_all = [&](const std::string& why, long long rows, bool before_queries) {
    const std::string all = who(b, everyone);
    if (all.empty()) return;
    reject(b, rebuild, rows), reject(b, incremental, rows), reject(b, offline, rows);
    event(b, why + ": " + all + " reject it with the bad-input error" +
                 (before_queries ? " before the first query" : queries_before(rows)));
  };
  auto reject_offline = [&](const std::string& why) {
    if (!b.reading[offline]) return;
    reject(b, offline, 0);
    std::vector<std::string> left = alive_names(b, {rebuild, incremental});
    event(b, why + ": tree_tour_offline rejects the input with the bad-input error before writing anything" +
                 (left.size() == 2 ? "; tree_tour_rebuild and tree_tour_incremental still agree" : ""));
  };

  if (n < 0) reject_all(fmt("n = %lld is negative", (long long)n), 0, true);
  if (n > offline_tables)
    reject_offline(fmt("n = %lld is more than the 1000005 vertices that tree_tour_offline's tables hold", (long long)n));
  // The edge list: every end in 1..n and no cycle, checked in reading order.
  if (alive_count(b) > 0 && n > 0) {
    std::vector<std::int64_t> up(static_cast<std::size_t>(n));
    std::iota(up.begin(), up.end(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const auto [x, y] = edges[i];
      const bool x_bad = x < 1 || x > n, y_bad = y < 1 || y > n;
      if (x_bad || y_bad) {
        const std::int64_t bad = x_bad ? x : y;
        reject_all(fmt("edge %zu names vertex %lld, outside 1..%lld", i + 1, (long long)bad, (long long)n), 0, true);
        break;
      }
      const std::int64_t rx = find(up, x - 1), ry = find(up, y - 1);
      if (rx == ry) {
        reject_all(fmt("edge %zu (%lld-%lld) closes a cycle, so the edge list is not a tree", i + 1, (long long)x, (long long)y),
                   0, true);
        break;
      }
      up[std::size_t(rx)] = ry;
    }
  }
  if (q < 0) reject_all(fmt("q = %lld is negative", (long long)q), 0, true);

  // The current tree, followed while the input stays in the common ground:
  // for every vertex its number of alive neighbours and the xor of their
  // numbers, which names the one neighbour of a leaf.
  bool common = b.reading[offline];
  std::int64_t vcnt = n, alive = n;
  std::vector<int> cnt;
  std::vector<std::int64_t> nx;
  std::vector<char> dead;
  if (alive_count(b) > 0) {
    std::size_t attachments = 0;
    for (const Query& z : queries) attachments += z.op == '+';
    const std::size_t total = std::size_t(std::max<std::int64_t>(n, 0)) + attachments;
    cnt.assign(total, 0), nx.assign(total, 0), dead.assign(total, 0);
    for (const auto& [x, y] : edges) {
      ++cnt[std::size_t(x - 1)], ++cnt[std::size_t(y - 1)];
      nx[std::size_t(x - 1)] ^= y - 1, nx[std::size_t(y - 1)] ^= x - 1;
    }
  }
  const Groups pair_only = {0, 0, -1};
  span(b, 0, all_agree(b));
  for (std::size_t j = 0; j < queries.size() && alive_count(b) > 0; ++j) {
    const long long J = (long long)j + 1;
    const Query z = queries[j];
    if (z.v < 1 || z.v > vcnt) {
      reject_all(vcnt <= 0 ? fmt("query %lld names vertex %lld, but there is no vertex", J, (long long)z.v)
                           : fmt("query %lld names vertex %lld, but only vertices 1 to %lld exist", J, (long long)z.v,
                                 (long long)vcnt),
                 (long long)j, false);
      break;
    }
    const std::int64_t v = z.v - 1;
    if (z.op == '+') {
      const std::int64_t w = vcnt++;
      if (vcnt > offline_tables) {
        reject_offline(fmt("query %lld creates vertex %lld, more than the 1000005 vertices that tree_tour_offline's tables hold",
                           J, (long long)vcnt));
        common = false;
      }
      if (common && dead[std::size_t(v)]) {
        event(b, fmt("query %lld attaches vertex %lld to vertex %lld, which is deleted: ", J, (long long)w + 1, (long long)z.v) +
                     "tree_tour_offline joins the new vertex through the deleted vertex's former edges and may differ from "
                     "tree_tour_rebuild and tree_tour_incremental, which still agree");
        common = false;
        span(b, (long long)j, pair_only);
      }
      if (common) {
        ++cnt[std::size_t(v)], nx[std::size_t(v)] ^= w;
        cnt[std::size_t(w)] = 1, nx[std::size_t(w)] = v;
        ++alive;
      }
    } else if (common) {
      std::string why;
      if (dead[std::size_t(v)])
        why = fmt("query %lld deletes vertex %lld again: tree_tour_offline counts every deletion in its alive counter", J,
                  (long long)z.v);
      else if (cnt[std::size_t(v)] >= 2)
        why = fmt("query %lld deletes vertex %lld, which has %d neighbours: tree_tour_offline removes only one edge here", J,
                  (long long)z.v, cnt[std::size_t(v)]);
      else if (cnt[std::size_t(v)] == 0 && alive == 1)
        why = fmt("query %lld deletes vertex %lld, the last vertex alive: tree_tour_offline counts its alive vertices down to 0",
                  J, (long long)z.v);
      if (!why.empty()) {
        event(b, why + " and may differ from tree_tour_rebuild and tree_tour_incremental, which still agree");
        common = false;
        span(b, (long long)j, pair_only);
      } else {
        dead[std::size_t(v)] = 1;
        --alive;
        if (cnt[std::size_t(v)] == 1) {
          const std::int64_t u = nx[std::size_t(v)];
          --cnt[std::size_t(u)], nx[std::size_t(u)] ^= v;
          cnt[std::size_t(v)] = 0;
          if (alive == 1 && j + 1 < queries.size()) {
            // All three answer 0 here; what follows is beyond the common ground.
            event(b, fmt("query %lld deletes vertex %lld and leaves vertex %lld alone: all three programs answer 0 "
                         "there, but tree_tour_offline measures no diameter then, so from query %lld on it may differ "
                         "from tree_tour_rebuild and tree_tour_incremental, which still agree",
                         J, (long long)z.v, (long long)u + 1, J + 1));
            common = false;
            span(b, J, pair_only);
          }
        }
      }
    }
  }
  return finish(b);
}

}  // namespace tk
