/**
 * Program: tree_tour_offline
 * Description: reads every query first, roots the final tree at vertex 0
 *  with a table of power-of-two ancestors, answers attachments from distances
 *  in it and deletions by two breadth-first searches of the current tree.
 *  A bad token ends the reading: the queries before it are answered, then
 *  the error line is written.
 * Time: O(V LOG) to build, with V = n + attachments; O(LOG) per attachment,
 *  O(V) per deletion; O(V LOG + q V) at worst.
 * Memory: fixed tables for N vertices and LOG = offline_levels levels (about
 *  150 MiB), plus O(n + q) for the queries.
 * Refuses: n < 0, more than N = offline_max_vertices in all (initial ones plus
 *  attachments), an edge end or query vertex outside 1..(vertices so far),
 *  edges that do not form a tree, q < 0, n + q above max_vertices_and_queries
 *  (tree_tour/limits.hpp).
 * Tested by: tests/tree_tour/cases_test.cpp, tests/tree_tour/differential_test.cpp,
 *  tests/tree_tour/bad_input_test.cpp, tests/tree_tour/deep_test.cpp,
 *  tests/limits/limits_test.cpp, tests/robustness/,
 *  tests/programs/command_line_test.cpp.
 */
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "tree_tour/limits.hpp"
#include "tree_tour/read.hpp"

constexpr std::int32_t N = tree_tour::offline_max_vertices;  // vertices the tables hold
constexpr int LOG = tree_tour::offline_levels;               // 2^LOG > any depth below N

// The final tree, by position: the vertices are stored in the preorder of dfs,
// so that a search finds neighbours and ancestors near each other rather than
// scattered by the input's numbering. vert[p] is the vertex number at
// position p; numbers matter only where ties break by them. The neighbours of
// position v are g[g_begin[v]] .. g[g_begin[v + 1] - 1], in the order of the
// vertex's edges: initial edges in input order, then attachments in query
// order. Every table below is indexed by position.
static std::int32_t g_begin[N + 1];
static std::int32_t g[2 * N];
static std::int32_t up[N][LOG];
static std::int32_t dist[N], used[N], tin[N], tout[N];
static std::int32_t timer;
static std::vector<std::int32_t> vert, pos;  // pos[v]: the position of vertex number v

// The current tree, on the slots of g: cur[e] is the neighbour g[e] while that
// edge is present, else -1; mirror[e] is the slot of the same edge seen from
// the other end; cur_cnt[v] counts v's present edges.
static std::vector<std::int32_t> cur, mirror, cur_cnt;
static std::int32_t vtotal;  // vertices of the final tree

// Breadth-first labels (distance + 1, 0 = unreached), zero between searches.
static std::vector<std::int32_t> label, bfs_queue;

static void dfs(std::int32_t v, std::int32_t p, std::int32_t d) {
  if (used[v]) return;
  used[v] = 1;
  dist[v] = d;
  up[v][0] = p;
  tin[v] = timer++;
  // Once a jump reaches the root every longer one stays there: those entries
  // are the root's number 0, which the zero-filled table already holds.
  for (int i = 0; i + 1 < LOG && up[v][i] != 0; ++i) up[v][i + 1] = up[up[v][i]][i];
  for (std::int32_t e = g_begin[v]; e < g_begin[v + 1]; ++e) dfs(g[e], v, d + 1);
  tout[v] = timer++;
}

// Positions follow the entry times, so a <= b stands for tin[a] <= tin[b]
// without a lookup.
static bool upper(std::int32_t a, std::int32_t b) { return a <= b && tout[a] >= tout[b]; }

static std::int32_t lca(std::int32_t a, std::int32_t b) {
  if (upper(a, b)) return a;
  if (upper(b, a)) return b;
  // A jump of 2^i >= dist[a] lands on the root, an ancestor of b, and would
  // not move a: the levels start below that.
  for (int i = std::bit_width(unsigned(dist[a])) - 1; i >= 0; --i)
    if (!upper(up[a][i], b)) a = up[a][i];
  return up[a][0];
}

static std::int32_t get_ans(std::int32_t a, std::int32_t b) { return dist[a] + dist[b] - 2 * dist[lca(a, b)]; }

// The diameter after leaf c joins a tree whose diameter runs from a to b: the
// largest (length, first end, second end) of the three candidates. ab is
// get_ans(a, b), already known from the step that chose a and b.
static std::tuple<std::int32_t, std::int32_t, std::int32_t> upd_ans(std::int32_t a, std::int32_t b, std::int32_t c,
                                                                    std::int32_t ab) {
  // Ends compare by vertex number.
  const std::int32_t na = vert[a], nb = vert[b], nc = vert[c];
  std::tuple<std::int32_t, std::int32_t, std::int32_t> best{ab, na, nb}, pick{ab, a, b};
  const std::tuple<std::int32_t, std::int32_t, std::int32_t> via_b{get_ans(b, c), nb, nc}, via_a{get_ans(a, c), na, nc};
  if (via_b > best) best = via_b, pick = {std::get<0>(via_b), b, c};
  if (via_a > best) best = via_a, pick = {std::get<0>(via_a), a, c};
  return pick;
}

// One breadth-first search of the current tree from s; returns the
// smallest-numbered vertex with the largest label. Only the vertices reached
// can hold a label other than 0, so only they are scanned and cleared.
static std::int32_t far_end(const std::vector<std::int32_t>& adj, std::int32_t s) {
  std::size_t head = 0, tail = 0;
  label[s] = 1;
  bfs_queue[tail++] = s;
  while (head < tail) {
    const std::int32_t x = bfs_queue[head++];
    for (std::int32_t e = g_begin[x]; e < g_begin[x + 1]; ++e) {
      const std::int32_t y = adj[e];
      if (y >= 0 && label[y] == 0) {
        label[y] = label[x] + 1;
        bfs_queue[tail++] = y;
      }
    }
  }
  // Labels never fall along the queue: the largest are its last entries.
  std::int32_t a = bfs_queue[tail - 1];
  for (std::size_t i = tail - 1; i-- > 0 && label[bfs_queue[i]] == label[a];)
    if (vert[bfs_queue[i]] < vert[a]) a = bfs_queue[i];
  for (std::size_t i = 0; i < tail; ++i) label[bfs_queue[i]] = 0;
  return a;
}

// The ends of a diameter of the part of the current tree reachable from the
// smallest vertex that has a neighbour. With no edge left every vertex stands
// alone: the diameter is 0, with both ends at vertex 0.
static std::pair<std::int32_t, std::int32_t> diam(const std::vector<std::int32_t>& adj) {
  std::int32_t s = 0;
  while (s < vtotal && cur_cnt[pos[s]] == 0) ++s;
  if (s == vtotal) return {0, 0};
  const std::int32_t a = far_end(adj, pos[s]);
  return {a, far_end(adj, a)};
}

// The input as read: the initial n, the final tree's edges (initial ones,
// then one per attachment) and the queries. An attachment is (parent, new
// vertex), a deletion of v is (-1, -v): new vertices are numbered from n >= 1,
// so only attachments are above 0.
static std::int32_t n;
static std::vector<std::pair<std::int32_t, std::int32_t>> edges, queries;

static void answer_queries();

// Reads everything before any answer. A bad token among the queries ends the
// run only after the queries read before it are answered, as if the input had
// ended there.
static void read_input() {
  n = tree_tour::read_tree(edges, N);
  const std::int32_t q = tree_tour::read_query_count(n);
  vtotal = n;
  io::before_fail = answer_queries;
  for (std::int32_t i = 0; i < q; ++i) {
    const char op = io::read_char();
    if (op == '+' && vtotal == N)
      io::fail("token %llu: an attachment would create vertex %d, expected at most %d vertices",
               (unsigned long long)io::tok_count, int(N) + 1, int(N));
    const std::int32_t v = tree_tour::read_vertex_number(vtotal);
    if (op == '+') {
      edges.push_back({v, vtotal});
      queries.push_back({v, vtotal});
      ++vtotal;
    } else {
      queries.push_back({-1, -v});
    }
  }
  io::before_fail = nullptr;
}

// Builds the final tree from what read_input() has read, then replays the
// queries, answering each.
static void answer_queries() {
  // Building: the final tree's lists by vertex number, in edge order per vertex.
  std::vector<std::int32_t> by_num_begin(std::size_t(vtotal) + 1, 0), by_num(2 * edges.size());
  for (const auto& [a, b] : edges) ++by_num_begin[a + 1], ++by_num_begin[b + 1];
  for (std::int32_t v = 0; v < vtotal; ++v) by_num_begin[v + 1] += by_num_begin[v];
  std::vector<std::int32_t> slot_a(edges.size()), slot_b(edges.size());
  {
    std::vector<std::int32_t> fill(by_num_begin.begin(), by_num_begin.end() - 1);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const auto [a, b] = edges[i];
      slot_a[i] = fill[a]++, slot_b[i] = fill[b]++;
      by_num[slot_a[i]] = b, by_num[slot_b[i]] = a;
    }
  }
  // The preorder of dfs from vertex 0: neighbours in stored order, each
  // vertex at its first visit.
  pos.assign(std::size_t(vtotal), -1);
  vert.assign(std::size_t(vtotal), 0);
  if (vtotal > 0) {
    std::int32_t next = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> stack{{0, by_num_begin[0]}};  // vertex, its next slot
    pos[0] = next, vert[std::size_t(next++)] = 0;
    while (!stack.empty()) {
      auto& [x, e] = stack.back();
      if (e == by_num_begin[x + 1]) {
        stack.pop_back();
        continue;
      }
      const std::int32_t y = by_num[e++];
      if (pos[y] < 0) {
        pos[y] = next, vert[std::size_t(next++)] = y;
        stack.push_back({y, by_num_begin[y]});
      }
    }
  }
  // The lists again, by position, each in the same order; the initial edges
  // are present in the current tree.
  for (std::int32_t p = 0; p < vtotal; ++p)
    g_begin[p + 1] = g_begin[p] + (by_num_begin[vert[p] + 1] - by_num_begin[vert[p]]);
  cur.assign(2 * edges.size(), -1);
  mirror.assign(2 * edges.size(), 0);
  cur_cnt.assign(std::size_t(vtotal), 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::int32_t a = pos[edges[i].first], b = pos[edges[i].second];
    const std::int32_t ea = g_begin[a] + (slot_a[i] - by_num_begin[edges[i].first]);
    const std::int32_t eb = g_begin[b] + (slot_b[i] - by_num_begin[edges[i].second]);
    g[ea] = b;
    g[eb] = a;
    mirror[ea] = eb;
    mirror[eb] = ea;
    if (i + 1 < std::size_t(n)) {
      cur[ea] = b;
      cur[eb] = a;
      ++cur_cnt[a];
      ++cur_cnt[b];
    }
  }
  for (auto& [first, second] : queries)
    if (second > 0)
      first = pos[first], second = pos[second];
    else
      second = -pos[-second];
  label.assign(std::size_t(vtotal), 0);
  bfs_queue.assign(std::size_t(vtotal), 0);
  auto [end_a, end_b] = diam(cur);
  dfs(0, 0, 0);
  std::int32_t end_len = get_ans(end_a, end_b);

  // Replay. Answers are signed 32-bit values; they are formed in 64 bits and
  // narrowed, so that 2 × alive_cnt stays defined however far repeated
  // deletions drive the counter below 0.
  std::int32_t alive_cnt = n;
  for (const auto& [first, second] : queries) {
    if (second > 0) {
      const std::int32_t p = first, c = second;
      // c's first edge is the one to its parent.
      const std::int32_t e = g_begin[c];
      cur[e] = p;
      cur[mirror[e]] = c;
      ++cur_cnt[c];
      ++cur_cnt[p];
      const auto [len, x, y] = upd_ans(end_a, end_b, c, end_len);
      io::put_line(std::int32_t(2 * std::int64_t(alive_cnt) - len));
      end_a = x;
      end_b = y;
      end_len = len;
      ++alive_cnt;
    } else {
      const std::int32_t v = -second;
      // Only the edge to the smallest-numbered current neighbour goes.
      std::int32_t e_min = -1;
      for (std::int32_t e = g_begin[v]; e < g_begin[v + 1]; ++e)
        if (cur[e] >= 0 && (e_min < 0 || vert[cur[e]] < vert[cur[e_min]])) e_min = e;
      if (e_min >= 0) {
        --cur_cnt[v];
        --cur_cnt[cur[e_min]];
        cur[mirror[e_min]] = -1;
        cur[e_min] = -1;
      }
      std::tie(end_a, end_b) = diam(cur);
      end_len = get_ans(end_a, end_b);
      io::put_line(std::int32_t(2 * std::int64_t(alive_cnt) - 4 - end_len));
      --alive_cnt;
    }
  }
}

static int body() {
  read_input();
  answer_queries();
  return 0;
}

int main(int argc, char** argv) {
  return io::run(argc, argv, "tree_tour_offline",
                 "Tree tour lengths from the final tree, after reading every query.\n"
                 "\n"
                 "Reads n, the n - 1 edges of a tree on 1..n, q, and q queries \"+ v\" (attach\n"
                 "a new leaf under v) or \"- v\" (delete v); writes one line per query: the tour\n"
                 "length 2V - 2 - D of the current tree (V vertices, diameter D).\n"
                 "\n"
                 "Reads every query before it answers, and holds at most 1000005 vertices in\n"
                 "all. Off the common ground a deleted vertex with several neighbours keeps all\n"
                 "but its edge to its smallest-numbered neighbour, unlike tree_tour_rebuild\n"
                 "and tree_tour_incremental.\n"
                 "\n"
                 "The README, section \"Tree tour\", says more: the input in full, where the\n"
                 "programs of the task agree and differ, and the bad-input line.\n",
                 body);
}
