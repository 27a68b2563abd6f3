/**
 * Program: tree_tour_timeline
 * Description: the tour lengths of every query, offline. All queries are read
 *  first. Every vertex is then alive over one interval of query times, and
 *  the current tree is always a connected part of the final tree (the initial
 *  tree with every attached leaf), so its distances are distances in the
 *  final tree, taken in constant time from a minimum over the final tree's
 *  depths in preorder. A diameter of a vertex set grows one vertex at a time:
 *  with ends a and b, adding x gives the longest of (a, b), (a, x), (b, x).
 *  Each deleted vertex sits in the O(log q) nodes of a segment tree over time
 *  that cover its interval; a walk over the segment tree adds a node's
 *  vertices on entering it and restores the ends on leaving it. The vertices
 *  never deleted join a second diameter in one sweep over time, and each
 *  answer joins the two.
 * Time: O((n + q) log(n + q)).
 * Memory: O(n + q): the final tree, its preorder depths with their sparse
 *  table of block minima, and the segment tree's lists of vertices.
 * Refuses: n < 0, an edge end or query vertex outside 1..(vertices so far),
 *  edges that do not form a tree, q < 0, n + q above max_vertices_and_queries
 *  (tree_tour/limits.hpp), a token beyond signed 32 bits; and the first query
 *  that does not keep the current tree one tree (an attachment to a deleted
 *  vertex, a deletion of a deleted vertex, of a vertex that is not a leaf, or
 *  of the last vertex), after the answers of the queries before it.
 * Tested by: tests/tree_tour/timeline_test.cpp, tests/robustness/,
 *  tests/tools/validate_test.cpp, tests/programs/command_line_test.cpp.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/io.hpp"
#include "tree_tour/read.hpp"

static std::int32_t n;                                           // initial vertices
static std::vector<std::pair<std::int32_t, std::int32_t>> edges;  // initial edges, 0-based
static std::vector<std::int32_t> parent, born;  // attached vertex n + j: its parent, its query
static std::vector<std::int32_t> died;          // the query that deleted each vertex, 0 if none

// ---- Reading

// The initial tree and the query count, with the task's bounds.
static std::int32_t read_head() {
  n = tree_tour::read_tree(edges);
  return tree_tour::read_query_count(n);
}

// ---- Distances in the final tree

static std::vector<std::int32_t> depth_at;  // depth of the vertex at each preorder place
static std::vector<std::uint64_t> stack_at;  // per place p: the places of its block up to p that are
                                             // below every later one up to p (bit i: block start + i)
static std::vector<std::int32_t> block_min;  // level j, block b: the least depth of blocks b .. b + 2^j - 1
static std::size_t blocks;

static void build_minima() {
  const std::size_t size = depth_at.size();
  stack_at.assign(size, 0);
  for (std::size_t p = 0; p < size; ++p) {
    std::uint64_t s = p % 64 ? stack_at[p - 1] : 0;
    while (s && depth_at[(p & ~std::size_t(63)) + 63 - std::size_t(__builtin_clzll(s))] >= depth_at[p])
      s &= ~(std::uint64_t(1) << (63 - __builtin_clzll(s)));
    stack_at[p] = s | std::uint64_t(1) << (p % 64);
  }
  blocks = (size + 63) / 64;
  std::size_t levels = 1;
  while ((std::size_t(1) << levels) <= blocks) ++levels;
  block_min.assign(levels * blocks, 0);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t last = std::min(size, 64 * b + 64) - 1;
    block_min[b] = depth_at[64 * b + std::size_t(__builtin_ctzll(stack_at[last]))];
  }
  for (std::size_t j = 1; j < levels; ++j)
    for (std::size_t b = 0; b + (std::size_t(1) << j) <= blocks; ++b)
      block_min[j * blocks + b] =
          std::min(block_min[(j - 1) * blocks + b], block_min[(j - 1) * blocks + b + (std::size_t(1) << (j - 1))]);
}

// The least depth at places l..r of one block.
static std::int32_t least_in_block(std::size_t l, std::size_t r) {
  return depth_at[(r & ~std::size_t(63)) + std::size_t(__builtin_ctzll(stack_at[r] >> (l % 64) << (l % 64)))];
}

// The least depth at places l..r, l <= r.
static std::int32_t least(std::size_t l, std::size_t r) {
  const std::size_t bl = l / 64, br = r / 64;
  if (bl == br) return least_in_block(l, r);
  std::int32_t m = std::min(least_in_block(l, 64 * bl + 63), least_in_block(64 * br, r));
  if (bl + 1 < br) {
    const std::size_t j = std::size_t(63 - __builtin_clzll(br - bl - 1));
    m = std::min({m, block_min[j * blocks + bl + 1], block_min[j * blocks + br - (std::size_t(1) << j)]});
  }
  return m;
}

// The distance between the vertices at places x and y. For x < y, the places
// after x up to y lie below their lowest common ancestor, and a child of it
// on the way to y is among them.
static std::int32_t dist(std::int32_t x, std::int32_t y) {
  if (x == y) return 0;
  if (x > y) std::swap(x, y);
  return depth_at[x] + depth_at[y] - 2 * (least(std::size_t(x) + 1, std::size_t(y)) - 1);
}

// ---- Diameters of vertex sets, by places; a length of -1 is the empty set

static std::int32_t end_a, end_b, end_len;     // vertices alive during the segment-tree node
static std::int32_t perm_a, perm_b, perm_len;  // vertices never deleted, joined so far

static void add(std::int32_t& a, std::int32_t& b, std::int32_t& len, std::int32_t x) {
  if (len < 0) {
    a = b = x, len = 0;
    return;
  }
  const std::int32_t da = dist(a, x), db = dist(b, x);
  if (da >= db && da > len)
    b = x, len = da;
  else if (db > len)
    a = b, b = x, len = db;
}

// The diameter of the union of the two sets: its ends are among theirs. From
// one time to the next both pairs of ends mostly stay, and so does the answer.
static std::int32_t joined() {
  if (perm_len < 0) return end_len;
  if (end_len < 0) return perm_len;
  static std::int32_t seen[4] = {-1, -1, -1, -1}, seen_len;
  if (seen[0] != end_a || seen[1] != end_b || seen[2] != perm_a || seen[3] != perm_b) {
    seen[0] = end_a, seen[1] = end_b, seen[2] = perm_a, seen[3] = perm_b;
    seen_len = std::max({dist(end_a, perm_a), dist(end_a, perm_b), dist(end_b, perm_a), dist(end_b, perm_b)});
  }
  return std::max({end_len, perm_len, seen_len});
}

// ---- Answers

static std::vector<std::int32_t> place;                   // preorder place of each vertex
static std::vector<std::int32_t> node_first, node_items;  // segment-tree node k holds node_items[node_first[k] ..]
static std::size_t leaves, next_born;
static std::int32_t upto;  // queries answered in this pass

static void visit(std::size_t k, std::size_t lo, std::size_t hi) {
  if (lo >= std::size_t(upto)) return;
  const std::int32_t a = end_a, b = end_b, len = end_len;
  for (std::int32_t i = node_first[k]; i < node_first[k + 1]; ++i) add(end_a, end_b, end_len, node_items[i]);
  if (hi - lo == 1) {
    const std::int32_t t = std::int32_t(lo) + 1;
    for (; next_born < born.size() && born[next_born] == t; ++next_born) {
      const std::size_t c = std::size_t(n) + next_born;
      if (died[c] == 0 || died[c] > upto) add(perm_a, perm_b, perm_len, place[c]);
    }
    // Each query attaches or deletes one vertex.
    const std::int64_t alive = std::int64_t(n) + 2 * std::int64_t(next_born) - t;
    io::put_line(std::int32_t(2 * alive - 2 - joined()));
  } else {
    visit(2 * k, lo, (lo + hi) / 2);
    visit(2 * k + 1, (lo + hi) / 2, hi);
  }
  end_a = a, end_b = b, end_len = len;
}

// Writes the answers of the first k queries, all of them accepted.
static void answer_upto(std::int32_t k) {
  if (k == 0) return;
  upto = k;
  const auto total = std::size_t(n) + std::size_t(std::upper_bound(born.begin(), born.end(), k) - born.begin());

  // The final tree of these queries, and its preorder from vertex 0 without recursion.
  place.assign(total, -1);
  depth_at.assign(total, 0);
  {
    std::vector<std::int32_t> first(total + 1, 0), nbr(2 * (total - 1));
    for (const auto& [a, b] : edges) ++first[a + 1], ++first[b + 1];
    for (std::size_t c = std::size_t(n); c < total; ++c) ++first[parent[c - n] + 1], ++first[c + 1];
    for (std::size_t v = 0; v < total; ++v) first[v + 1] += first[v];
    std::vector<std::int32_t> fill(first.begin(), first.end() - 1);
    for (const auto& [a, b] : edges) nbr[fill[a]++] = b, nbr[fill[b]++] = a;
    for (std::size_t c = std::size_t(n); c < total; ++c) {
      const std::int32_t p = parent[c - n];
      nbr[fill[p]++] = std::int32_t(c), nbr[fill[c]++] = p;
    }
    fill = {};
    std::vector<std::pair<std::int32_t, std::int32_t>> stack{{0, 0}};  // vertex, depth
    std::int32_t next = 0;
    while (!stack.empty()) {
      const auto [v, d] = stack.back();
      stack.pop_back();
      place[v] = next;
      depth_at[next++] = d;
      for (std::int32_t e = first[v]; e < first[v + 1]; ++e)
        if (place[nbr[e]] < 0) stack.push_back({nbr[e], d + 1});
    }
  }
  build_minima();

  // Each vertex deleted by query k or before is alive at times born .. died - 1,
  // leaves born - 1 .. died - 2 (an initial vertex is born at 1).
  leaves = 1;
  while (leaves < std::size_t(k)) leaves *= 2;
  node_first.assign(2 * leaves + 1, 0);
  auto cover = [&](auto&& put) {
    for (std::size_t v = 0; v < total; ++v) {
      if (died[v] == 0 || died[v] > k) continue;
      std::size_t l = leaves + std::size_t(v < std::size_t(n) ? 0 : born[v - n] - 1);
      std::size_t r = leaves + std::size_t(died[v] - 1);
      for (; l < r; l /= 2, r /= 2) {
        if (l & 1) put(l++, place[v]);
        if (r & 1) put(--r, place[v]);
      }
    }
  };
  cover([&](std::size_t node, std::int32_t) { ++node_first[node + 1]; });
  for (std::size_t i = 0; i < 2 * leaves; ++i) node_first[i + 1] += node_first[i];
  node_items.assign(std::size_t(node_first[2 * leaves]), 0);
  {
    std::vector<std::int32_t> fill(node_first.begin(), node_first.end() - 1);
    cover([&](std::size_t node, std::int32_t x) { node_items[fill[node]++] = x; });
  }

  end_len = perm_len = -1;
  for (std::size_t v = 0; v < std::size_t(n); ++v)
    if (died[v] == 0 || died[v] > k) add(perm_a, perm_b, perm_len, place[v]);
  next_born = 0;
  visit(1, 0, leaves);
}

// ---- The run

static std::vector<std::int32_t> nbr_count, nbr_xor;  // alive neighbours: how many, and their xor

static std::int32_t accepted;  // queries read and checked so far

// On a bad token or the end of input, the queries before it are answered first.
static void answer_accepted() { answer_upto(accepted); }

[[noreturn]] static void refuse(std::int32_t i, const char* why, std::int32_t v, std::int32_t x) {
  io::before_fail = nullptr;
  answer_upto(i - 1);
  char what[200];
  std::snprintf(what, sizeof what, why, int(v) + 1, int(x));
  io::fail("query %d (tokens %llu and %llu): %s", int(i), (unsigned long long)io::tok_count - 1,
           (unsigned long long)io::tok_count, what);
}

static int body() {
  const std::int32_t q = read_head();
  died.assign(std::size_t(n), 0);
  nbr_count.assign(std::size_t(n), 0);
  nbr_xor.assign(std::size_t(n), 0);
  for (const auto& [a, b] : edges) ++nbr_count[a], ++nbr_count[b], nbr_xor[a] ^= b, nbr_xor[b] ^= a;
  std::int32_t created = n;
  // Room for the attachments up front, as far as a count the input may not
  // back up is worth trusting.
  const std::size_t expect = std::size_t(std::min(q, std::int32_t(1) << 22));
  for (auto* list : {&parent, &born}) list->reserve(expect);
  for (auto* list : {&died, &nbr_count, &nbr_xor}) list->reserve(std::size_t(n) + expect);
  io::before_fail = answer_accepted;
  for (std::int32_t i = 1; i <= q; ++i) {
    const char op = io::read_char();
    const std::int32_t v = tree_tour::read_vertex_number(created);
    if (op == '+') {
      if (died[v]) refuse(i, "attaches to vertex %d, deleted by query %d; expected a vertex of the current tree", v,
                          died[v]);
      const std::int32_t c = created++;
      parent.push_back(v);
      born.push_back(i);
      died.push_back(0);
      nbr_count.push_back(1);
      nbr_xor.push_back(v);
      ++nbr_count[v];
      nbr_xor[v] ^= c;
    } else {
      if (died[v]) refuse(i, "deletes vertex %d, already deleted by query %d; expected a vertex of the current tree",
                          v, died[v]);
      if (nbr_count[v] == 0) refuse(i, "deletes vertex %d, the last vertex of the current tree", v, 0);
      if (nbr_count[v] > 1)
        refuse(i, "deletes vertex %d, which has %d neighbours in the current tree; expected a leaf", v,
               nbr_count[v]);
      const std::int32_t u = nbr_xor[v];
      --nbr_count[u];
      nbr_xor[u] ^= v;
      died[v] = i;
    }
    accepted = i;
  }
  io::before_fail = nullptr;
  nbr_count = {};
  nbr_xor = {};
  answer_upto(q);
  return 0;
}

int main(int argc, char** argv) {
  return io::run(argc, argv, "tree_tour_timeline",
                 "Tree tour lengths of every query in O((n + q) log(n + q)).\n"
                 "\n"
                 "Reads n, the n - 1 edges of a tree on 1..n, q, and q queries \"+ v\" (attach\n"
                 "a new leaf under v) or \"- v\" (delete v); writes one line per query: the tour\n"
                 "length 2V - 2 - D of the current tree (V vertices, diameter D).\n"
                 "\n"
                 "A companion of the three tree tour programs: it reads every query first and\n"
                 "answers only while the queries keep the current tree one tree (attachments\n"
                 "to alive vertices, deletions of leaves, never the last vertex); the first\n"
                 "query that breaks this ends the run after the answers before it.\n"
                 "\n"
                 "The README, section \"Companion: tree_tour_timeline\", says more: the input in\n"
                 "full, where the programs of the task agree and differ, and the bad-input line.\n",
                 body);
}
