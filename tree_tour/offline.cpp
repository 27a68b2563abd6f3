/**
 * Program: tree_tour_offline
 * Description: reads every query first, roots the final tree at vertex 0
 *  with a table of power-of-two ancestors, answers attachments from distances
 *  in it and deletions by two searches of the current tree, each a preorder
 *  pass over the final tree's subtree stretches.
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
#include <sys/mman.h>

#include <algorithm>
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
#include "tree_tour/usage.hpp"

constexpr std::int32_t N = tree_tour::offline_max_vertices;  // vertices the tables hold
constexpr int LOG = tree_tour::offline_levels;               // 2^LOG > any depth below N

// The final tree, by position: the vertices are stored in the preorder of a
// depth-first pass from vertex 0 that takes neighbours in edge order, so that
// a subtree is one stretch of positions and a search reads neighbours and
// ancestors near each other rather than scattered by the input's numbering.
// vert[p] is the vertex number at position p; numbers matter only where ties
// break by them. Every table below is indexed by position.
//
// row[v] holds what an ancestor test and a distance read together, in 128
// bytes: the end of v's subtree (one past its last position; a is an ancestor
// of b exactly when a <= b < end of a), its depth, and up[i], its 2^i-th
// ancestor (the root, position 0, once the jump goes past it; the root is its
// own parent). The test of a jump's target then costs one row, where a
// separate exit-time table would cost a second cache miss per level.
constexpr int END = 0, DEPTH = 1, UP = 2, ROW = UP + LOG;
static_assert(ROW * sizeof(std::int32_t) == 128, "a row fills two cache lines");
static std::int32_t (*row)[ROW];
// The neighbours of position v are g[g_begin[v]] .. g[g_begin[v + 1] - 1], in
// the order of the vertex's edges: initial edges in input order, then
// attachments in query order.
static std::int32_t *g_begin, *g;
// The current tree, a forest of the final tree: every edge of the final tree
// joins a vertex to its parent, so key[v] says whether v's edge to its parent
// is present. Present: depth << 32 | ~number, so that the largest key of a
// stretch is its deepest vertex, the smallest-numbered among equals. Absent:
// -(end of v's subtree), where a search of the current tree jumps, since
// nothing below v is reached through v's parent; or -1 while no vertex below v
// is present either (a leaf of the final tree, or a small subtree not yet
// attached), where the search reads on without a jump: a jump it cannot
// predict costs more than reading a few keys that never win.
static std::int64_t* key;
constexpr std::int64_t no_jump = -1;
constexpr std::int32_t scan_through = 32;  // subtrees not yet attached read through up to this size
static std::vector<std::int32_t> vert, pos;  // pos[v]: the position of vertex number v
static std::vector<std::int32_t> cur_cnt;    // present edges per position
static std::int32_t vtotal;                  // vertices of the final tree

static std::int32_t end_of(std::int32_t v) { return row[v][END]; }
static std::int32_t depth(std::int32_t v) { return row[v][DEPTH]; }
static std::int32_t up(std::int32_t v, int i) { return row[v][UP + i]; }
static std::int64_t present_key(std::int32_t v) {
  return std::int64_t(depth(v)) << 32 | std::int64_t(~std::uint32_t(vert[v]));
}

// The fixed tables, taken in one piece before anything is read, so that an
// address space too small for them ends the run with the memory message
// rather than keeping the program from starting. Zero-filled, and only the
// pages a run touches take memory.
static void take_tables() {
  const std::size_t rows = sizeof(std::int32_t[ROW]) * N, keys = sizeof(std::int64_t) * N;
  const std::size_t bytes = rows + keys + sizeof(std::int32_t) * (N + 1 + 2 * std::size_t(N));
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) io::fail("the tables for %d vertices do not fit in memory", int(N));
  char* at = static_cast<char*>(p);
  row = reinterpret_cast<std::int32_t(*)[ROW]>(at);
  key = reinterpret_cast<std::int64_t*>(at + rows);
  g_begin = reinterpret_cast<std::int32_t*>(at + rows + keys);
  g = g_begin + (N + 1);
}

// Positions follow the entry times, so a <= b stands for the comparison of
// entry times without a lookup.
static bool upper(std::int32_t a, std::int32_t b) { return a <= b && end_of(a) > b; }

static std::int32_t lca(std::int32_t a, std::int32_t b) {
  if (upper(a, b)) return a;
  if (upper(b, a)) return b;
  // A jump of 2^i >= depth(a) lands on the root, an ancestor of b, and would
  // not move a: the levels start below that.
  const int top = std::bit_width(unsigned(depth(a))) - 1;
  // Each level tests the row of a jump from a. While a stays, those rows are
  // known in advance: fetch them all at once, and again on every move,
  // rather than one cache miss after another.
  for (int j = 0; j <= top; ++j) __builtin_prefetch(row[up(a, j)]);
  for (int i = top; i >= 0; --i) {
    const std::int32_t x = up(a, i);
    if (!upper(x, b)) {
      a = x;
      for (int j = 0; j < i; ++j) __builtin_prefetch(row[up(a, j)]);
    }
  }
  return up(a, 0);
}

static std::int32_t get_ans(std::int32_t a, std::int32_t b) { return depth(a) + depth(b) - 2 * depth(lca(a, b)); }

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

// The largest key of the vertices of the current tree reached from the
// vertex just before position lo, whose stretch of positions is lo..hi - 1,
// by going down only; -1 when there is none. A vertex cut off from its parent
// is jumped over with all of its subtree.
static std::int64_t deepest(std::int32_t lo, std::int32_t hi) {
  std::int64_t best = -1;
  for (std::int32_t v = lo; v < hi;) {
    // Four keys at a time while none of them jumps.
    if (v + 4 <= hi) {
      const std::int64_t k0 = key[v], k1 = key[v + 1], k2 = key[v + 2], k3 = key[v + 3];
      if (std::min(std::min(k0, k1), std::min(k2, k3)) >= no_jump) {
        best = std::max(best, std::max(std::max(k0, k1), std::max(k2, k3)));
        v += 4;
        continue;
      }
    }
    const std::int64_t k = key[v];
    if (k < no_jump) {
      v = std::int32_t(-k);
      continue;
    }
    best = std::max(best, k);
    ++v;
  }
  return best;
}

// One search of the current tree from s, whose part of it has its highest
// vertex at top: returns the vertex farthest from s, the smallest-numbered
// among the farthest, and its distance. Every vertex of the part is reached
// once: those below the path from s up to top, piece by piece, each piece
// below one vertex x of the path and not below the one before it, where the
// distance from s is depth + depth(s) - 2 depth(x). Within the part, distances
// in the current tree are those in the final tree.
static std::pair<std::int32_t, std::int32_t> far_end(std::int32_t s, std::int32_t top) {
  std::int32_t far_num = vert[s], far_len = 0;  // by number: its position is looked up once, at the end
  auto offer = [&](std::int64_t k, std::int32_t shift) {
    if (k < 0) return;
    const std::int32_t len = std::int32_t(k >> 32) + shift;
    const std::int32_t v_num = std::int32_t(~std::uint32_t(k));
    if (len > far_len || (len == far_len && v_num < far_num)) far_num = v_num, far_len = len;
  };
  for (std::int32_t x = s, below = -1;; below = x, x = up(x, 0)) {
    const std::int32_t shift = depth(s) - 2 * depth(x);
    offer(present_key(x), shift);
    if (below < 0) {
      offer(deepest(x + 1, end_of(x)), shift);
    } else {
      offer(deepest(x + 1, below), shift);
      offer(deepest(end_of(below), end_of(x)), shift);
    }
    if (x == top) break;
  }
  return {pos[far_num], far_len};
}

// The ends of a diameter of the part of the current tree reachable from the
// smallest vertex that has a neighbour, and its length. With no edge left
// every vertex stands alone: the diameter is 0, with both ends at vertex 0.
static std::tuple<std::int32_t, std::int32_t, std::int32_t> diam() {
  std::int32_t s = 0;
  while (s < vtotal && cur_cnt[pos[s]] == 0) ++s;
  if (s == vtotal) return {0, 0, 0};
  std::int32_t top = pos[s];
  while (top != 0 && key[top] >= 0) top = up(top, 0);
  const std::int32_t a = far_end(pos[s], top).first;
  const auto [b, len] = far_end(a, top);
  return {a, b, len};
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
  // The preorder from vertex 0: neighbours in stored order, each vertex at
  // its first visit. The stack is the path from the root, so every row is
  // filled as its vertex is entered, and its subtree's end as it is left. The
  // final tree is a tree: every neighbour but the parent is new.
  pos.assign(std::size_t(vtotal), -1);
  vert.assign(std::size_t(vtotal), 0);
  if (vtotal > 0) {
    std::int32_t next = 0;
    // vertex, its next slot, its parent (-1 at the root)
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> stack{{0, by_num_begin[0], -1}};
    std::vector<std::int32_t> path{0};  // the positions on the stack, by depth
    pos[0] = next, vert[std::size_t(next++)] = 0;
    while (!stack.empty()) {
      auto& [x, e, parent] = stack.back();
      if (e == by_num_begin[x + 1]) {
        row[path.back()][END] = next;
        stack.pop_back();
        path.pop_back();
        continue;
      }
      const std::int32_t y = by_num[e++];
      if (y != parent) {
        const std::int32_t p = next++, d = std::int32_t(path.size());
        pos[y] = p, vert[std::size_t(p)] = y;
        row[p][DEPTH] = d;
        // Jumps past the root stay at its position 0, as the table already holds.
        for (int i = 0; i < LOG && (std::int32_t(1) << i) <= d; ++i) row[p][UP + i] = path[std::size_t(d - (1 << i))];
        stack.push_back({y, by_num_begin[y], x});
        path.push_back(p);
      }
    }
  }
  // The lists again, by position, each in the same order. The initial edges
  // are present in the current tree: an initial vertex's parent is one of
  // them, an attached vertex's edge to its parent is not there yet.
  for (std::int32_t p = 0; p < vtotal; ++p)
    g_begin[p + 1] = g_begin[p] + (by_num_begin[vert[p] + 1] - by_num_begin[vert[p]]);
  cur_cnt.assign(std::size_t(vtotal), 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::int32_t a = pos[edges[i].first], b = pos[edges[i].second];
    g[g_begin[a] + (slot_a[i] - by_num_begin[edges[i].first])] = b;
    g[g_begin[b] + (slot_b[i] - by_num_begin[edges[i].second])] = a;
    if (i + 1 < std::size_t(n)) ++cur_cnt[a], ++cur_cnt[b];
  }
  for (std::int32_t p = 0; p < vtotal; ++p)
    key[p] = p == 0 || vert[p] < n ? present_key(p) : end_of(p) - p <= scan_through ? no_jump : -std::int64_t(end_of(p));
  for (auto& [first, second] : queries)
    if (second > 0)
      first = pos[first], second = pos[second];
    else
      second = -pos[-second];
  auto [end_a, end_b, end_len] = diam();

  // Replay. Answers are signed 32-bit values; they are formed in 64 bits and
  // narrowed, so that 2 × alive_cnt stays defined however far repeated
  // deletions drive the counter below 0.
  std::int32_t alive_cnt = n;
  for (const auto& [first, second] : queries) {
    if (second > 0) {
      const std::int32_t p = first, c = second;
      key[c] = present_key(c);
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
      // Only the edge to the smallest-numbered current neighbour goes. The
      // edge to a neighbour is the edge to its parent of the later of the two.
      std::int32_t u_min = -1;
      for (std::int32_t e = g_begin[v]; e < g_begin[v + 1]; ++e) {
        const std::int32_t u = g[e];
        if (key[u > v ? u : v] >= 0 && (u_min < 0 || vert[u] < vert[u_min])) u_min = u;
      }
      if (u_min >= 0) {
        --cur_cnt[v];
        --cur_cnt[u_min];
        const std::int32_t child = u_min > v ? u_min : v;
        key[child] = end_of(child) == child + 1 ? no_jump : -std::int64_t(end_of(child));
      }
      std::tie(end_a, end_b, end_len) = diam();
      io::put_line(std::int32_t(2 * std::int64_t(alive_cnt) - 4 - end_len));
      --alive_cnt;
    }
  }
}

static int body() {
  take_tables();
  read_input();
  answer_queries();
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "tree_tour_offline",
      [] {
        return io::usage("Tree tour lengths from the final tree, after reading every query.", tree_tour::task_usage(),
                         "Reads every query before it answers, and holds at most " +
                             std::to_string(tree_tour::offline_max_vertices) +
                             " vertices in\n"
                             "all. Off the common ground a deleted vertex with several neighbours keeps all\n"
                             "but its edge to its smallest-numbered neighbour, unlike tree_tour_rebuild\n"
                             "and tree_tour_incremental.\n",
                         "Tree tour");
      },
      body);
}
