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
 */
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

// The final tree: the neighbours of v are g[g_begin[v]] .. g[g_begin[v + 1] - 1],
// initial edges in input order, then attachments in query order.
static std::int32_t g_begin[N + 1];
static std::int32_t g[2 * N];
static std::int32_t up[N][LOG];
static std::int32_t dist[N], used[N], tin[N], tout[N];
static std::int32_t timer;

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

static bool upper(std::int32_t a, std::int32_t b) { return tin[a] <= tin[b] && tout[a] >= tout[b]; }

static std::int32_t lca(std::int32_t a, std::int32_t b) {
  if (upper(a, b)) return a;
  if (upper(b, a)) return b;
  for (int i = LOG - 1; i >= 0; --i)
    if (!upper(up[a][i], b)) a = up[a][i];
  return up[a][0];
}

static std::int32_t get_ans(std::int32_t a, std::int32_t b) { return dist[a] + dist[b] - 2 * dist[lca(a, b)]; }

// The diameter after leaf c joins a tree whose diameter runs from a to b: the
// largest (length, first end, second end) of the three candidates. ab is
// get_ans(a, b), already known from the step that chose a and b.
static std::tuple<std::int32_t, std::int32_t, std::int32_t> upd_ans(std::int32_t a, std::int32_t b, std::int32_t c,
                                                                    std::int32_t ab) {
  std::tuple<std::int32_t, std::int32_t, std::int32_t> best{ab, a, b};
  const std::tuple<std::int32_t, std::int32_t, std::int32_t> via_b{get_ans(b, c), b, c}, via_a{get_ans(a, c), a, c};
  if (via_b > best) best = via_b;
  if (via_a > best) best = via_a;
  return best;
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
  std::int32_t a = s;
  for (std::size_t i = 0; i < tail; ++i) {
    const std::int32_t y = bfs_queue[i];
    if (label[y] > label[a] || (label[y] == label[a] && y < a)) a = y;
  }
  for (std::size_t i = 0; i < tail; ++i) label[bfs_queue[i]] = 0;
  return a;
}

// The ends of a diameter of the part of the current tree reachable from the
// smallest vertex that has a neighbour. With no edge left every vertex stands
// alone: the diameter is 0, with both ends at vertex 0.
static std::pair<std::int32_t, std::int32_t> diam(const std::vector<std::int32_t>& adj) {
  std::int32_t s = 0;
  while (s < vtotal && cur_cnt[s] == 0) ++s;
  if (s == vtotal) return {0, 0};
  const std::int32_t a = far_end(adj, s);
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
  // Building: the final tree's adjacency, in edge order per vertex, with the
  // initial edges present in the current tree.
  for (const auto& [a, b] : edges) ++g_begin[a + 1], ++g_begin[b + 1];
  for (std::int32_t v = 0; v < vtotal; ++v) g_begin[v + 1] += g_begin[v];
  cur.assign(2 * edges.size(), -1);
  mirror.assign(2 * edges.size(), 0);
  cur_cnt.assign(std::size_t(vtotal), 0);
  {
    std::vector<std::int32_t> fill(g_begin, g_begin + vtotal);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const auto [a, b] = edges[i];
      const std::int32_t ea = fill[a]++, eb = fill[b]++;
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
  }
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
        if (cur[e] >= 0 && (e_min < 0 || cur[e] < cur[e_min])) e_min = e;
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

int main() { return io::run("tree_tour_offline", body); }
