// Tree tour: one answer row per query. All four programs agree while every
// attachment names an alive vertex and every deletion names a leaf of the
// current tree and leaves at least two vertices (a deletion that leaves one
// is still answered 0 by all four). At the first query outside that ground,
// tree_tour_offline is free from there on and tree_tour_timeline must refuse
// it, after the answers of the queries before; tree_tour_rebuild and
// tree_tour_incremental must still agree. After a deletion that leaves one
// vertex, tree_tour_offline is free and tree_tour_timeline still agrees, up
// to the deletion of that last vertex, which it refuses.
#include <numeric>

#include "tools/lib/judge.hpp"
#include "tools/model/tree_tour.hpp"
#include "tree_tour/limits.hpp"

namespace tk {

namespace {

constexpr std::int64_t offline_tables = tree_tour::offline_max_vertices;

std::int64_t find(std::vector<std::int64_t>& up, std::int64_t x) {
  while (up[std::size_t(x)] != x) x = up[std::size_t(x)] = up[std::size_t(up[std::size_t(x)])];
  return x;
}

// " (tree_tour_rebuild and tree_tour_incremental after the answers of queries
// 1 to j)": those still reading that answer while they read.
std::string queries_before(const Builder& b, long long j) {
  const int rebuild = program_slot(*b.task, "tree_tour_rebuild"), incremental = program_slot(*b.task, "tree_tour_incremental"),
      timeline = program_slot(*b.task, "tree_tour_timeline");
  const std::vector<std::string> names = alive_names(b, {rebuild, incremental, timeline});
  return j == 0 || names.empty() ? ""
                                 : fmt(" (%s after the answer%s of quer%s %s)", join_names(names).c_str(), j == 1 ? "" : "s",
                                       j == 1 ? "y" : "ies", ordinal_range(1, j).c_str());
}

// The four programs' slots in the task's roster.
struct TourSlots {
  int rebuild, incremental, offline, timeline;
};

TourSlots tour_slots(const Task& task) {
  return {program_slot(task, "tree_tour_rebuild"), program_slot(task, "tree_tour_incremental"),
          program_slot(task, "tree_tour_offline"), program_slot(task, "tree_tour_timeline")};
}

// All programs still reading reject the input for `why`, after `rows` answer
// rows (or before the first query).
void reject_all(Builder& b, const TourSlots& s, const std::string& why, long long rows, bool before_queries) {
  const std::vector<int> everyone = {s.rebuild, s.incremental, s.offline, s.timeline};
  const std::string all = who(b, everyone);
  if (all.empty()) return;
  const std::string before = before_queries ? " before the first query" : queries_before(b, rows);
  const bool one = alive_count(b) == 1;
  for (int p : everyone) reject(b, p, rows);
  event(b, why + ": " + all + (one ? " rejects" : " reject") + " it with the bad-input error" + before);
}

void reject_offline(Builder& b, const TourSlots& s, const std::string& why) {
  if (!b.reading[s.offline]) return;
  reject(b, s.offline, 0);
  std::vector<std::string> left = alive_names(b, {s.rebuild, s.incremental, s.timeline});
  event(b, why + ": tree_tour_offline rejects the input with the bad-input error before writing anything" +
               (left.size() >= 2 ? "; " + join_names(left) + " still agree" : ""));
}

// The edge list: every end in 1..n and no cycle, checked in reading order.
void check_edges(Builder& b, const TourSlots& s, const model::tree_tour::Input& in) {
  const std::int64_t n = in.n;
  const auto& edges = in.edges;
  std::vector<std::int64_t> up(static_cast<std::size_t>(n));
  std::iota(up.begin(), up.end(), 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::int64_t x = edges[i].a, y = edges[i].b;
    const bool x_bad = x < 1 || x > n, y_bad = y < 1 || y > n;
    if (x_bad || y_bad) {
      const std::int64_t bad = x_bad ? x : y;
      reject_all(b, s, fmt("edge %zu names vertex %lld, outside 1..%lld", i + 1, (long long)bad, (long long)n), 0, true);
      return;
    }
    const std::int64_t rx = find(up, x - 1), ry = find(up, y - 1);
    if (rx == ry) {
      reject_all(b, s,
                 fmt("edge %zu (%lld-%lld) closes a cycle, so the edge list is not a tree", i + 1, (long long)x, (long long)y),
                 0, true);
      return;
    }
    up[std::size_t(rx)] = ry;
  }
}

// The current tree, followed while the input stays in the common ground:
// for every vertex its number of alive neighbours and the xor of their
// numbers, which names the one neighbour of a leaf. `offline_common` holds
// while tree_tour_offline must still agree, `ground` while the tree is
// still followed (tree_tour_timeline agrees up to the first query outside).
struct Walk {
  bool offline_common = false;
  bool ground = false;
  std::int64_t vcnt = 0, alive = 0;
  std::vector<int> cnt;
  std::vector<std::int64_t> nx;
  std::vector<char> dead;
};

Walk start_walk(const Builder& b, const TourSlots& s, const model::tree_tour::Input& in) {
  Walk w;
  w.offline_common = b.reading[s.offline];
  w.ground = w.offline_common || b.reading[s.timeline];
  w.vcnt = w.alive = in.n;
  if (alive_count(b) == 0) return w;
  std::size_t attachments = 0;
  for (const auto& z : in.queries) attachments += z.op == '+';
  const std::size_t total = std::size_t(std::max<std::int64_t>(in.n, 0)) + attachments;
  w.cnt.assign(total, 0), w.nx.assign(total, 0), w.dead.assign(total, 0);
  for (const auto& e : in.edges) {
    ++w.cnt[std::size_t(e.a - 1)], ++w.cnt[std::size_t(e.b - 1)];
    w.nx[std::size_t(e.a - 1)] ^= e.b - 1, w.nx[std::size_t(e.b - 1)] ^= e.a - 1;
  }
  return w;
}

const Groups pair_only = {0, 0, -1, 0};

// At query j (0-based), the first outside the common ground, for `why`:
// offline is free from here, timeline refuses here.
void step_out(Builder& b, const TourSlots& s, Walk& w, long long j, const std::string& why, const std::string& offline_why) {
  std::vector<std::string> parts;
  if (w.offline_common) parts.push_back(offline_why + " and may differ from here on");
  if (b.reading[s.timeline]) {
    reject(b, s.timeline, j);
    parts.push_back("tree_tour_timeline must reject it with the bad-input error" +
                    (j == 0 ? std::string(" before any answer")
                            : fmt(" after the answer%s of quer%s %s", j == 1 ? "" : "s", j == 1 ? "y" : "ies",
                                  ordinal_range(1, j).c_str())));
  }
  const std::vector<std::string> pair = alive_names(b, {s.rebuild, s.incremental});
  std::string text = why;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? ": " : "; ") + parts[i];
  if (pair.size() == 2) text += "; tree_tour_rebuild and tree_tour_incremental still agree";
  if (!parts.empty()) event(b, text);
  if (w.offline_common) span(b, j, pair_only);
  w.offline_common = false;
  w.ground = false;
}

// Query j (0-based) attaches a new vertex to vertex index v.
void attach_vertex(Builder& b, const TourSlots& s, Walk& w, std::size_t j, std::int64_t v) {
  const long long J = (long long)j + 1;
  const std::int64_t u = w.vcnt++;
  if (w.vcnt > offline_tables && b.reading[s.offline]) {
    reject_offline(b, s,
                   fmt("query %lld creates vertex %lld, more than the %lld vertices that tree_tour_offline's tables hold", J,
                       (long long)w.vcnt, (long long)offline_tables));
    w.offline_common = false;
  }
  if (w.ground && w.dead[std::size_t(v)]) {
    step_out(b, s, w, (long long)j,
             fmt("query %lld attaches vertex %lld to vertex %lld, which is deleted", J, (long long)u + 1, (long long)v + 1),
             "tree_tour_offline joins the new vertex through the deleted vertex's former edges");
  } else if (w.ground) {
    ++w.cnt[std::size_t(v)], w.nx[std::size_t(v)] ^= u;
    w.cnt[std::size_t(u)] = 1, w.nx[std::size_t(u)] = v;
    ++w.alive;
  }
}

// Query j (0-based) deletes vertex index v, of `queries` queries in all.
void delete_vertex(Builder& b, const TourSlots& s, Walk& w, std::size_t j, std::int64_t v, std::size_t queries) {
  const long long J = (long long)j + 1, V = (long long)v + 1;
  std::string why, offline_why;
  if (w.dead[std::size_t(v)]) {
    why = fmt("query %lld deletes vertex %lld again", J, V);
    offline_why = "tree_tour_offline counts every deletion in its alive counter";
  } else if (w.cnt[std::size_t(v)] >= 2) {
    why = fmt("query %lld deletes vertex %lld, which has %d neighbours", J, V, w.cnt[std::size_t(v)]);
    offline_why = "tree_tour_offline removes only one edge here";
  } else if (w.cnt[std::size_t(v)] == 0 && w.alive == 1) {
    why = fmt("query %lld deletes vertex %lld, the last vertex alive", J, V);
    offline_why = "tree_tour_offline counts its alive vertices down to 0";
  }
  if (!why.empty()) return step_out(b, s, w, (long long)j, why, offline_why);
  w.dead[std::size_t(v)] = 1;
  --w.alive;
  if (w.cnt[std::size_t(v)] != 1) return;
  const std::int64_t u = w.nx[std::size_t(v)];
  --w.cnt[std::size_t(u)], w.nx[std::size_t(u)] ^= v;
  w.cnt[std::size_t(v)] = 0;
  if (w.alive == 1 && j + 1 < queries && w.offline_common) {
    // All four answer 0 here; from the next query tree_tour_offline
    // measures no diameter, while the others still follow the tree.
    const std::vector<std::string> left = alive_names(b, {s.rebuild, s.incremental, s.timeline});
    event(b, fmt("query %lld deletes vertex %lld and leaves vertex %lld alone: all programs answer 0 "
                 "there, but tree_tour_offline measures no diameter then, so from query %lld on it may differ "
                 "from ",
                 J, V, (long long)u + 1, J + 1) +
                 join_names(left) + (left.size() >= 2 ? ", which still agree" : ""));
    w.offline_common = false;
    span(b, J, pair_only);
  }
}

void follow_tour(Builder& b, const TourSlots& s, Walk& w, const std::vector<model::tree_tour::Query>& queries) {
  for (std::size_t j = 0; j < queries.size() && alive_count(b) > 0; ++j) {
    const auto& z = queries[j];
    if (z.v < 1 || z.v > w.vcnt) {
      const long long J = (long long)j + 1;
      reject_all(b, s,
                 w.vcnt <= 0 ? fmt("query %lld names vertex %lld, but there is no vertex", J, (long long)z.v)
                             : fmt("query %lld names vertex %lld, but only vertices 1 to %lld exist", J, (long long)z.v,
                                   (long long)w.vcnt),
                 (long long)j, false);
      return;
    }
    if (z.op == '+')
      attach_vertex(b, s, w, j, z.v - 1);
    else if (w.ground)
      delete_vertex(b, s, w, j, z.v - 1, queries.size());
  }
}

}  // namespace

Verdict classify_tree_tour(const Task& task, const std::string& input) {
  const TourSlots s = tour_slots(task);
  Builder b = make_builder(task);
  model::tree_tour::Input in;
  if (const std::string error = model::tree_tour::parse(input, in); !error.empty()) return malformed_verdict(b, error);
  const std::int64_t n = in.n, q = in.q;
  if (n < 0) reject_all(b, s, fmt("n = %lld is negative", (long long)n), 0, true);
  if (n > offline_tables)
    reject_offline(b, s,
                   fmt("n = %lld is more than the %lld vertices that tree_tour_offline's tables hold", (long long)n,
                       (long long)offline_tables));
  if (alive_count(b) > 0 && n > 0) check_edges(b, s, in);
  if (q < 0) reject_all(b, s, fmt("q = %lld is negative", (long long)q), 0, true);
  Walk w = start_walk(b, s, in);
  span(b, 0, all_agree(b));
  follow_tour(b, s, w, in.queries);
  return finish(b);
}

// Beyond the package bounds, the package keeps the operations to '+' and '-'
// and at least two vertices after every deletion (so that no query meets a
// lone vertex, where tree_tour_offline measures no diameter).
std::string strict_tree_tour(const std::string& input) {
  namespace pk = tree_tour::package;
  model::tree_tour::Input in;
  if (std::string error = model::tree_tour::parse(input, in); !error.empty()) return error;
  if (std::string p = layout_problem(input, model::tree_tour::write(in)); !p.empty()) return p;
  if (std::string p = outside_bounds(input, 0, "n", in.n, pk::n_min, pk::n_max); !p.empty()) return p;
  // In the writer's layout q has the line after the last edge.
  const std::size_t q_byte = input.find('\n', in.edges.empty() ? 0 : in.edges.back().at.byte) + 1;
  if (std::string p = outside_bounds(input, q_byte, "q", in.q, pk::q_min, pk::q_max); !p.empty()) return p;
  long long alive = in.n;
  for (std::size_t j = 0; j < in.queries.size(); ++j) {
    const model::tree_tour::Query& z = in.queries[j];
    if (z.op != '+' && z.op != '-')
      return fmt("the operation of query %zu at ", j + 1) + where_in(input, z.at.byte) +
             fmt(" is '%c'; the package's operations are '+' and '-'", z.op);
    alive += z.op == '+' ? 1 : -1;
    if (alive < 2)
      return fmt("query %zu at ", j + 1) + where_in(input, z.at.byte) +
             fmt(" leaves %lld vertex%s; the package keeps at least two after every deletion", alive, alive == 1 ? "" : "es");
  }
  return "";
}

std::vector<BoundRead> reads_tree_tour(const std::string& input) {
  namespace pk = tree_tour::package;
  model::tree_tour::Input in;
  model::tree_tour::parse(input, in);
  std::vector<BoundRead> r = {{"n", pk::n_min, pk::n_max}, {"q", pk::q_min, pk::q_max}};
  r[0].see(in.n), r[1].see(in.q);
  return r;
}

// One answer per query.
long long answers_tree_tour(const std::string& input) {
  model::tree_tour::Input in;
  model::tree_tour::parse(input, in);
  return in.q;
}

}  // namespace tk
