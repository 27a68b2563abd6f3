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
 *  answer joins the two. An input that is a file is parsed on every core
 *  (common/parallel.hpp), with the reader's own answers, messages and status.
 *  The degree count, the places, the block minima and the answers (in
 *  stretches of queries, joined in order) run on every core too; a length
 *  does not depend on which ends a diameter keeps, so no answer depends on
 *  the thread count.
 * Time: O((n + q) log(n + q)); the parse O((n + q) / threads).
 * Memory: O(n + q): the final tree, its preorder depths with their sparse
 *  table of block minima, and the segment tree's lists of vertices; each
 *  table asked for once at its full size where the input's counts say it,
 *  first written on every thread, in the room of tables freed before it
 *  where that holds it.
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

#include <sched.h>

#include "common/huge_pages.hpp"
#include "common/io.hpp"
#include "common/parallel.hpp"
#include "tree_tour/block_min.hpp"
#include "tree_tour/read.hpp"
#include "tree_tour/usage.hpp"

static std::int32_t n;                          // initial vertices
static par::FillTable<std::int32_t> parent, born;  // attached vertex n + j: its parent, its query

// Per vertex two fields. While the tree is rooted they hold its neighbours
// left, how many and their xor; while the queries are checked its alive
// neighbours, how many (-1 once deleted) and their xor: a query reads both of
// one scattered vertex, so they share a cache line. Then the layout uses them
// for the subtree size, later the next free place under the vertex, and its
// preorder place.
struct Vertex {
  std::int32_t count, others;
};
static par::FillTable<Vertex> vx;

// The deleted vertices with the query that deleted each, in query order
// (the answers sort them by vertex), and a bit per vertex, set for them.
static std::vector<std::pair<std::int32_t, std::int32_t>> deaths;
static std::vector<std::uint64_t> gone;
static bool is_gone(std::size_t v) { return gone[v / 64] >> (v % 64) & 1; }

// The initial tree rooted at vertex 0, as (vertex, parent), each vertex
// before its parent.
static par::FillTable<std::pair<std::int32_t, std::int32_t>> rooted;

// How far ahead the loops over scattered vertices ask for their cache lines.
constexpr std::size_t ahead = 16;

// Room for `count` entries of `bytes` each, reserved before they are read:
// reserved room is only address space until it is written, so a count the
// input may not back up costs nothing, as long as it is a count that could
// fit in memory at all.
static std::size_t room(std::int64_t count, std::size_t bytes) {
  const auto most = std::int64_t(io::physical_memory() / 4 / bytes);
  return std::size_t(std::clamp<std::int64_t>(count, 0, most));
}

// ---- Reading

// The initial edges, 0-based; filled in parts by the threads.
struct Edge {
  std::int32_t first, second;
};
static par::FillTable<Edge> edges;

// The initial tree, its alive neighbours and its rooting: a vertex other than
// 0 with one neighbour left is a leaf, its parent that neighbour; taking
// leaves off in one pass over the vertices (following each leaf's parent
// while it becomes a leaf) roots the tree without a search. When leaves run
// out before every vertex but 0 is taken off, the edges hold a cycle, and
// the check in input order names the edge that closes it.
// Runs job(lo, hi) for the threads' ranges of the vertices 0..count: a pass
// that changes only the vertices of its range, reading a whole table, splits
// its scattered writes over the threads without sharing a cache line.
template <class Job>
static void by_vertex_ranges(std::size_t count, const Job& job) {
  const std::size_t workers = std::min<std::size_t>(par::threads(), count / 1024 + 1);
  par::for_each(workers, unsigned(workers), [&](unsigned, std::size_t w) {
    job(count * w / workers / 8 * 8, w + 1 == workers ? count : count * (w + 1) / workers / 8 * 8);
  });
}

// Fills entries lo .. hi of `table` with `value`, on every thread.
template <class Table, class T>
static void fill(Table& table, std::size_t lo, std::size_t hi, const T& value) {
  par::for_slices(hi - lo, std::size_t(1) << 16, [&](std::size_t from, std::size_t to) {
    std::fill(table.begin() + std::ptrdiff_t(lo + from), table.begin() + std::ptrdiff_t(lo + to), value);
  });
}

// `vertices` is the room for every vertex; `exact` when every vertex of it
// will be made.
[[gnu::noinline]] static void take_tree(std::size_t vertices, bool exact) {
  if (exact)
    par::make_room(vx, vertices);
  else
    vx.reserve(vertices);
  vx.resize(std::size_t(n));
  fill(vx, 0, vx.size(), Vertex{0, 0});
  by_vertex_ranges(std::size_t(n), [&](std::size_t lo, std::size_t hi) {
    // An end outside the range counts into a scratch entry: no branch to guess.
    const std::size_t span = hi - lo;
    Vertex scratch{0, 0};
    auto at = [&](std::int32_t v) { return std::size_t(v) - lo < span ? &vx[std::size_t(v)] : &scratch; };
    for (std::size_t i = 0; i < edges.size(); ++i) {
      if (i + ahead < edges.size()) {
        const auto [a, b] = edges[i + ahead];
        mem::prefetch_line(at(a)), mem::prefetch_line(at(b));
      }
      const auto [a, b] = edges[i];
      Vertex *const va = at(a), *const vb = at(b);
      ++va->count, va->others ^= b;
      ++vb->count, vb->others ^= a;
    }
  });
  par::make_room(rooted, edges.size());
  // A vertex that becomes a leaf behind the scan, or just ahead of it, waits
  // in a short ring, its parent asked for as it joins: the leaves are then
  // taken off with their entries in, rather than one chain at a time.
  constexpr std::size_t ring_size = 2 * ahead;
  std::int32_t ring[ring_size];
  std::size_t ring_start = 0, ring_end = 0;
  auto take_off = [&](std::int32_t u, std::int32_t scan) {
    if (vx[u].count != 1) return;  // taken off already
    const std::int32_t p = vx[u].others;
    rooted.push_back({u, p});
    vx[u].count = 0;
    Vertex& up = vx[p];
    --up.count;
    up.others ^= u;
    if (p != 0 && up.count == 1 && p <= scan + std::int32_t(ahead)) {
      mem::prefetch_line(&vx[up.others]);
      ring[ring_end++ % ring_size] = p;
    }
  };
  for (std::int32_t v = 1; v < n; ++v) {
    // A leaf ahead: its parent is the entry the peeling will change.
    if (std::size_t(v) + ahead < vx.size() && vx[v + ahead].count == 1 && vx[v + ahead].others < n)
      mem::prefetch_line(&vx[vx[v + ahead].others]);
    if (vx[v].count == 1) take_off(v, v);
    while (ring_end - ring_start > ahead) take_off(ring[ring_start++ % ring_size], v);
  }
  while (ring_end > ring_start) take_off(ring[ring_start++ % ring_size], n);
  if (rooted.size() + 1 < std::size_t(n)) tree_tour::check_tree(n, edges);
  // Each vertex taken off kept its parent as its xor: its children and its
  // parent give it back its neighbours.
  by_vertex_ranges(vx.size(), [&](std::size_t lo, std::size_t hi) {
    const std::size_t span = hi - lo;
    for (std::size_t v = std::max<std::size_t>(lo, 1); v < hi; ++v) vx[v].count = 1;
    Vertex scratch{0, 0};
    auto at = [&](std::int32_t v) { return std::size_t(v) - lo < span ? &vx[std::size_t(v)] : &scratch; };
    for (std::size_t i = 0; i < rooted.size(); ++i) {
      if (i + ahead < rooted.size()) mem::prefetch_line(at(rooted[i + ahead].second));
      const auto [u, p] = rooted[i];
      Vertex* const vp = at(p);
      ++vp->count, vp->others ^= u;
    }
  });
}

// ---- Distances in the final tree, by preorder places

static tree_tour::BlockMin tour;
static std::int32_t place(std::size_t v) { return vx[v].others; }

static std::int32_t dist(std::int32_t x, std::int32_t y) { return tree_tour::preorder_distance(tour, x, y); }

// A preorder of the final tree from parent pointers in linear passes:
// subtree sizes children first, then, parents first, each vertex takes the
// next free place under its parent and its subtree the places after it.
static void lay_out(std::size_t total) {
  tour.assign(total);
  fill(vx, 0, vx.size(), Vertex{1, 0});
  const std::size_t m = rooted.size();
  // Subtree sizes, children first; each vertex's place past its parent's
  // (1 and the sizes of the children before it) kept as its negative.
  auto join = [&](std::size_t u, std::int32_t p) {
    Vertex& up = vx[p];
    vx[u].others = -up.count;
    up.count += vx[u].count;
  };
  for (std::size_t c = total; c-- > std::size_t(n);) {
    if (c >= std::size_t(n) + ahead) mem::prefetch_line(&vx[parent[c - ahead - n]]);
    join(c, parent[c - n]);
  }
  for (std::size_t i = 0; i < m; ++i) {
    if (i + ahead < m)
      mem::prefetch_line(&vx[rooted[i + ahead].first]), mem::prefetch_line(&vx[rooted[i + ahead].second]);
    join(std::size_t(rooted[i].first), rooted[i].second);
  }
  // Then the places, parents first: the rooting from the root down, then the
  // attached vertices in order, in slices taken in that order by the
  // threads. A vertex whose parent has no place yet (its place still
  // negative) waits for it, given by a slice taken before.
  vx[0].others = 0;
  const std::size_t steps = m + (total - std::size_t(n));
  auto place_one = [&](std::size_t u, std::int32_t p) {
    std::int32_t* const up = &vx[p].others;
    std::int32_t p_place;
    while ((p_place = __atomic_load_n(up, __ATOMIC_ACQUIRE)) < 0) sched_yield();
    std::int32_t* const own = &vx[u].others;
    const std::int32_t at = p_place - *own;
    tour.set(std::size_t(at), tour.depth(std::size_t(p_place)) + 1);
    __atomic_store_n(own, at, __ATOMIC_RELEASE);
  };
  // The parent's depth is asked for once its place is in (read as another
  // thread may be giving it).
  auto ask = [&](std::int32_t p) {
    if (const std::int32_t at = __atomic_load_n(&vx[p].others, __ATOMIC_RELAXED); at >= 0)
      tour.prefetch_place(std::size_t(at));
  };
  auto put = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from, end = std::min(to, m); i < end; ++i) {
      const std::size_t r = m - 1 - i;
      if (i + ahead < end)
        mem::prefetch_line(&vx[rooted[r - ahead].first]), mem::prefetch_line(&vx[rooted[r - ahead].second]);
      if (i + ahead / 2 < end) ask(rooted[r - ahead / 2].second);
      place_one(std::size_t(rooted[r].first), rooted[r].second);
    }
    if (to <= m) return;
    for (std::size_t c = std::size_t(n) + (std::max(from, m) - m), end = std::size_t(n) + (to - m); c < end; ++c) {
      if (c + ahead < end) mem::prefetch_line(&vx[parent[c + ahead - n]]);
      if (c + ahead / 2 < end) ask(parent[c + ahead / 2 - n]);
      place_one(c, parent[c - n]);
    }
  };
  const std::size_t slice = std::clamp<std::size_t>(steps / (8 * par::threads()) + 1, 256, std::size_t(1) << 14);
  par::for_each((steps + slice - 1) / slice, par::threads(),
                [&](unsigned, std::size_t k) { put(k * slice, std::min(steps, (k + 1) * slice)); });
  // The parents are not read again: their room goes before the block table's.
  decltype(rooted)().swap(rooted), decltype(parent)().swap(parent);
  tour.build();
}

// ---- Diameters of vertex sets, by places

// Two ends of a longest path between vertices of a set, and its length; -1
// for the empty set. Where a set has several, which one it keeps does not
// change any length below, so neither does it change an answer.
struct Ends {
  std::int32_t a = 0, b = 0, len = -1;
  bool operator==(const Ends&) const = default;
};

// Adds x; true when the ends change.
static bool add(Ends& e, std::int32_t x) {
  if (e.len < 0) {
    e = {x, x, 0};
    return true;
  }
  const std::int32_t da = dist(e.a, x), db = dist(e.b, x);
  if (da >= db && da > e.len)
    e.b = x, e.len = da;
  else if (db > e.len)
    e.a = e.b, e.b = x, e.len = db;
  else
    return false;
  return true;
}

// Asks for what adding x to the set will read.
static void prefetch_add(const Ends& e, std::int32_t x) {
  if (e.len < 0) return;
  tour.prefetch(std::size_t(e.a), std::size_t(x));
  tour.prefetch(std::size_t(e.b), std::size_t(x));
}

// The longest distance from an end of one set to an end of the other; -1
// when either is empty.
static std::int32_t across(const Ends& x, const Ends& y) {
  if (x.len < 0 || y.len < 0) return -1;
  return std::max({dist(x.a, y.a), dist(x.a, y.b), dist(x.b, y.a), dist(x.b, y.b)});
}

// The union's diameter: its ends are among theirs.
static Ends joined(const Ends& x, const Ends& y) {
  if (x.len < 0) return y;
  if (y.len < 0) return x;
  Ends best = x.len >= y.len ? x : y;
  for (const std::int32_t u : {x.a, x.b})
    for (const std::int32_t v : {y.a, y.b})
      if (const std::int32_t d = dist(u, v); d > best.len) best = {u, v, d};
  return best;
}

// ---- Answers

// The segment tree's leaves are runs of times: cut[i] .. cut[i + 1] - 1 (time
// index t - 1 for the time after query t), cut at every end of a deleted
// vertex's interval, so that no interval ends inside a run.
static std::vector<std::int32_t> cut;
static std::vector<std::int32_t> node_first, node_items;  // segment-tree node k holds node_items[node_first[k] ..]
static std::size_t runs, leaves, attached;

// The answers are made a stretch of queries at a time, stretches side by side
// on the threads, each walking the segment tree where it meets its queries.
// The vertices never deleted split in two there: those attached within the
// stretch, its own, and those before it, whose diameter is known only once
// the stretches before are walked. So a walk keeps, per query, the diameter
// of the alive set but the latter, and the ends it came from; the answers are
// told once the diameter before the stretch is known.
struct Step {
  std::int32_t base;  // 2 (alive - 1), the tour length less the diameter's
  std::int32_t len;   // the diameter of the alive vertices but those never deleted before the stretch
  std::int32_t ends;  // the index of the ends it came from
};
struct alignas(128) Stretch {  // on lines of its own: a thread writes it at every query
  std::int32_t first, last;  // its queries
  Ends own;                  // its attachments never deleted, so far
  std::int32_t own_across;   // across(node set, own) for the last ends
  Step* steps;               // one per query, in its part of a table shared by the stretches
  std::size_t told;          // steps so far, then bytes of text
  std::vector<std::pair<Ends, Ends>> ends;  // alive in the segment-tree node, own
  char* text;                // 12 bytes a query, in its part of a table
};

// Walks the part of the segment tree that meets the stretch's queries. On
// its own (`told`), a stretch whose own set starts with every vertex never
// deleted before it writes its answers as it goes.
static void walk(Stretch& s, std::size_t k, std::size_t lo, std::size_t hi, Ends node, std::size_t& next_born,
                 bool told) {
  if (lo >= runs) return;
  const std::int32_t from = cut[lo] + 1, to = cut[std::min(hi, runs)];
  if (to < s.first || from > s.last) return;
  for (std::int32_t i = node_first[k]; i < node_first[k + 1]; ++i) {
    if (std::size_t(i) + ahead < node_items.size()) prefetch_add(node, node_items[i + ahead]);
    add(node, node_items[i]);
  }
  if (hi - lo > 1) {
    walk(s, 2 * k, lo, (lo + hi) / 2, node, next_born, told);
    walk(s, 2 * k + 1, (lo + hi) / 2, hi, node, next_born, told);
    return;
  }
  // From one query to the next both pairs of ends mostly stay.
  bool changed = s.ends.empty() || s.ends.back() != std::pair(node, s.own);
  for (std::int32_t t = std::max(from, s.first); t <= std::min(to, s.last); ++t) {
    for (; next_born < attached && born[next_born] == t; ++next_born) {
      const std::size_t c = std::size_t(n) + next_born;
      if (next_born + ahead < attached) prefetch_add(s.own, place(c + ahead));
      if (!is_gone(c)) changed |= add(s.own, place(c));
    }
    if (changed) {
      changed = false;
      if (told) s.ends.clear();
      s.ends.push_back({node, s.own}), s.own_across = across(node, s.own);
    }
    // Each query attaches or deletes one vertex.
    const std::int64_t alive = std::int64_t(n) + 2 * std::int64_t(next_born) - t;
    const std::int32_t len = std::max({node.len, s.own.len, s.own_across});
    if (told)
      io::put_line(std::int32_t(2 * alive - 2 - len));
    else
      s.steps[s.told++] = {std::int32_t(2 * alive - 2), len, std::int32_t(s.ends.size() - 1)};
  }
}

// The stretch's answers as text, `before` the diameter of the vertices never
// deleted attached before it.
static void tell(Stretch& s, const Ends& before) {
  char* p = s.text;
  std::int32_t at = -1, cross = -1;
  for (std::size_t i = 0; i < s.told; ++i) {
    const Step& step = s.steps[i];
    if (step.ends != at) {
      at = step.ends;
      cross = std::max(across(before, s.ends[std::size_t(at)].first), across(before, s.ends[std::size_t(at)].second));
    }
    p = io::line_at(p, p + 12, step.base - std::max({step.len, before.len, cross}));
  }
  s.told = std::size_t(p - s.text);
}

// Writes the answers of queries 1 .. k, `kept` the diameter of the initial
// vertices never deleted.
static void answer_stretches(std::int32_t k, Ends kept) {
  const unsigned workers = par::threads();
  if (workers == 1) {
    Stretch s{1, k, kept, -1, nullptr, 0, {}, nullptr};
    std::size_t next_born = 0;
    mem::drop_freed_blocks();
    walk(s, 1, 0, leaves, Ends{}, next_born, true);
    return;
  }
  // A few stretches a thread, at most 2^18 queries each (a few megabytes).
  const std::int32_t size = std::clamp<std::int32_t>(k / std::int32_t(4 * workers) + 1, 64, 1 << 18);
  const std::size_t count = std::size_t((k + size - 1) / size);
  const std::size_t round = std::min<std::size_t>(count, 2 * std::size_t(workers));
  std::vector<Stretch> group(round);
  std::vector<Ends> before(round);
  par::FillTable<Step> steps(round * std::size_t(size));
  par::FillTable<char> text(12 * round * std::size_t(size));
  // The last big tables are made: blocks kept for them go back.
  mem::drop_freed_blocks();
  for (std::size_t first = 0; first < count; first += round) {
    const std::size_t here = std::min(round, count - first);
    par::for_each(here, workers, [&](unsigned, std::size_t i) {
      Stretch& s = group[i];
      s.first = std::int32_t(first + i) * size + 1, s.last = std::min(k, s.first - 1 + size);
      s.own = {}, s.ends.clear();
      s.steps = steps.data() + i * std::size_t(size), s.text = text.data() + 12 * i * std::size_t(size), s.told = 0;
      auto next_born = std::size_t(std::lower_bound(born.begin(), born.begin() + std::ptrdiff_t(attached), s.first) -
                                   born.begin());
      walk(s, 1, 0, leaves, Ends{}, next_born, false);
    });
    for (std::size_t i = 0; i < here; ++i) before[i] = kept, kept = joined(kept, group[i].own);
    par::for_each(here, workers, [&](unsigned, std::size_t i) { tell(group[i], before[i]); });
    for (std::size_t i = 0; i < here; ++i) io::put_str(group[i].text, group[i].told);
  }
}

// Writes the answers of the first k queries, all of them accepted.
static void answer_upto(std::int32_t k) {
  if (k == 0) return;
  attached = std::size_t(std::upper_bound(born.begin(), born.end(), k) - born.begin());
  const std::size_t total = std::size_t(n) + attached;
  lay_out(total);

  // Each vertex deleted by query k or before is alive at times born .. died - 1,
  // time indices born - 1 .. died - 2 (an initial vertex is born at 1).
  // Every deletion is by query k or before: the run stops at the first query it refuses.
  auto start = [&](std::size_t v) { return v < std::size_t(n) ? 0 : born[v - std::size_t(n)] - 1; };
  std::sort(deaths.begin(), deaths.end());
  gone.assign((total + 63) / 64, 0);
  cut = {0, k};
  for (const auto& [v, died] : deaths) {
    cut.push_back(start(std::size_t(v))), cut.push_back(died - 1);
    gone[std::size_t(v) / 64] |= std::uint64_t(1) << (v % 64);
  }
  std::sort(cut.begin(), cut.end());
  cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
  runs = cut.size() - 1;
  leaves = 1;
  while (leaves < runs) leaves *= 2;
  auto leaf = [&](std::int32_t t) { return leaves + std::size_t(std::lower_bound(cut.begin(), cut.end(), t) - cut.begin()); };
  node_first.assign(2 * leaves + 1, 0);
  auto cover = [&](auto&& put) {
    for (const auto& [v, died] : deaths) {
      for (std::size_t l = leaf(start(std::size_t(v))), r = leaf(died - 1); l < r; l /= 2, r /= 2) {
        if (l & 1) put(l++, place(v));
        if (r & 1) put(--r, place(v));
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

  // The initial vertices never deleted, in the order of their places: their
  // distances then read the tables in order.
  // Their diameter is joined from those of slices of places, on every thread.
  std::vector<std::uint64_t> kept((total + 63) / 64, 0);
  for (std::size_t v = 0; v < std::size_t(n); ++v)
    if (!is_gone(v)) kept[std::size_t(place(v)) / 64] |= std::uint64_t(1) << (place(v) % 64);
  const std::size_t slices = std::min<std::size_t>(kept.size(), par::threads() == 1 ? 1 : 4 * par::threads());
  std::vector<Ends> part(slices);
  par::for_each(slices, par::threads(), [&](unsigned, std::size_t i) {
    Ends own;
    for (std::size_t w = kept.size() * i / slices, end = kept.size() * (i + 1) / slices; w < end; ++w)
      for (std::uint64_t bits = kept[w]; bits; bits &= bits - 1)
        add(own, std::int32_t(64 * w + std::size_t(__builtin_ctzll(bits))));
    part[i] = own;
  });
  Ends all;
  for (const Ends& e : part) all = joined(all, e);
  answer_stretches(k, all);
}

// ---- The run

// The queries are read a batch at a time, then checked in order: the check
// reads the named vertex's entry, which can then be asked for ahead of time.
// A fault in the batch's tokens is reported after a refusal before it, as if
// every query were read before any is checked.
constexpr std::size_t batch = std::size_t(1) << 14;
static std::vector<std::int32_t> asked;  // per query of the batch its vertex, 0-based; ~vertex for a deletion
static std::uint64_t tokens_before;      // tokens before the first query, each query two more
static std::int32_t accepted;            // queries read and checked so far
static std::int32_t attaching;           // attachments among the queries read

// The query that deleted v, on the way to a refusal.
static std::int32_t death_of(std::int32_t v) {
  for (const auto& [u, died] : deaths)
    if (u == v) return died;
  return 0;
}

[[noreturn]] static void refuse(std::int32_t i, const char* why, std::int32_t v, std::int32_t x) {
  io::before_fail = nullptr;
  answer_upto(i - 1);
  char what[200];
  std::snprintf(what, sizeof what, why, int(v) + 1, int(x));
  const auto last = (unsigned long long)(tokens_before + 2 * std::uint64_t(i));
  io::fail("query %d (tokens %llu and %llu): %s", int(i), last - 1, last, what);
}

// Checks the batch's queries, up to the first that leaves the current tree
// something other than one tree.
static void check_asked() {
  const std::size_t count = asked.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (k + ahead < count) {
      const std::int32_t a = asked[k + ahead];
      const std::size_t u = std::size_t(a < 0 ? ~a : a);
      if (u < vx.size()) mem::prefetch_line(vx.data() + u);
    }
    const std::int32_t i = accepted + 1, a = asked[k], v = a < 0 ? ~a : a;
    Vertex& at = vx[v];
    if (a >= 0) {
      if (at.count < 0)
        refuse(i, "attaches to vertex %d, deleted by query %d; expected a vertex of the current tree", v, death_of(v));
      const auto c = std::int32_t(vx.size());
      ++at.count;
      at.others ^= c;
      parent.push_back(v);
      born.push_back(i);
      vx.push_back({1, v});
    } else {
      if (at.count < 0)
        refuse(i, "deletes vertex %d, already deleted by query %d; expected a vertex of the current tree", v,
               death_of(v));
      if (at.count == 0) refuse(i, "deletes vertex %d, the last vertex of the current tree", v, 0);
      if (at.count > 1)
        refuse(i, "deletes vertex %d, which has %d neighbours in the current tree; expected a leaf", v, at.count);
      at.count = -1;
      deaths.push_back({v, i});
      Vertex& u = vx[at.others];
      --u.count;
      u.others ^= v;
    }
    accepted = i;
  }
}

// On a bad token or the end of input, the queries before it are checked and
// answered first.
static void answer_accepted() {
  check_asked();
  answer_upto(accepted);
}

// The edges, the query count and every query at once, split over the threads
// where the input is a file and they are many; false, with nothing read,
// where the reader must take them (see common/parallel.hpp). Then `asked`
// holds every query.
[[gnu::noinline]] static bool read_at_once(std::int32_t& q) {
  par::Rest rest;
  if (n < 1 || !rest.open() || !rest.count(par::min_words)) return false;
  // Words from here: 2 (n - 1) edge ends, q, then per query its sign and
  // vertex, or one word of both where the first query glues them ("+5").
  const std::uint64_t ends = 2 * std::uint64_t(n - 1);
  std::int64_t start, end, count;
  par::Rest::Word word;
  if (!rest.count(ends + 1) || !rest.locate(ends, start, end) || !rest.word_at(start, word) ||
      !par::number(word, count) || std::int64_t(n) + count > tree_tour::max_vertices_and_queries)
    return false;
  q = std::int32_t(count);
  bool glued = false;
  if (q > 0) {
    if (!rest.count(ends + 2) || !rest.locate(ends + 1, start, end) || !rest.word_at(start, word)) return false;
    glued = !par::single(word);
  }
  const std::uint64_t words = ends + 1 + (glued ? 1 : 2) * std::uint64_t(q);
  if (!rest.count(words)) return false;
  std::vector<char> signs;
  try {
    edges.resize(std::size_t(n - 1));
    asked.resize(std::size_t(q));
    signs.resize(std::size_t(q));
  } catch (const std::bad_alloc&) {
    par::FillTable<Edge>().swap(edges), decltype(asked)().swap(asked);
    return false;
  }
  const bool read = rest.parse(words, [&](std::uint64_t k, const char* p) -> const char* {
    std::int64_t v = 0;
    if (k < ends) {
      const char* const after = par::number(p, v);
      if (!after || v < 1 || v > n) return nullptr;
      (k % 2 ? edges[k / 2].second : edges[k / 2].first) = std::int32_t(v - 1);
      return after;
    }
    if (k == ends) return par::number(p, v);
    const std::size_t i = std::size_t(k - ends - 1) / (glued ? 1 : 2);
    if (glued || (k - ends) % 2) signs[i] = *p;
    if (!glued && (k - ends) % 2) return par::single(p);
    const char* const after = par::number(glued ? p + 1 : p, v);
    if (!after || v < 1 || v > INT32_MAX) return nullptr;
    asked[i] = std::int32_t(v - 1);
    return after;
  });
  // Each vertex within the vertices so far, as the reader checks it.
  bool within = read;
  for (std::size_t i = 0; within && i < asked.size(); ++i) {
    const std::int32_t v = asked[i];
    within = v < n + attaching;
    if (signs[i] == '+')
      ++attaching;
    else
      asked[i] = ~v;
  }
  if (!within || !rest.locate(words - 1, start, end)) {
    par::FillTable<Edge>().swap(edges), decltype(asked)().swap(asked), attaching = 0;
    return false;
  }
  const std::int32_t last = asked.empty() ? std::int32_t(count - 1) : asked.back() < 0 ? ~asked.back() : asked.back();
  rest.resume(end, words, start, std::int64_t(last) + 1);
  return true;
}

static int body() {
  mem::keep_freed_blocks();
  n = tree_tour::read_vertex_count();
  std::int32_t q;
  const bool at_once = read_at_once(q);
  if (!at_once) {
    edges.reserve(room(std::int64_t(n) - 1, sizeof edges[0]));
    tree_tour::read_edges(n, edges);
    // The edges are checked once the query count says how many vertices to
    // make room for; a query count that is missing or out of range is
    // reported after a fault of the edges before it.
    io::before_fail = [] { tree_tour::check_tree(n, edges); };
    q = tree_tour::read_query_count(n);
    io::before_fail = nullptr;
  }
  // The tokens before the first query: n, the edges and q.
  tokens_before = at_once ? 2 * std::uint64_t(n) : io::tok_count;
  // Read at once, the queries say how many vertices they attach.
  if (at_once)
    take_tree(std::size_t(n) + std::size_t(attaching), true);
  else
    take_tree(room(std::int64_t(n) + q, sizeof(Vertex)), false);
  par::FillTable<Edge>().swap(edges);
  for (auto* list : {&parent, &born})
    if (at_once)
      par::make_room(*list, std::size_t(attaching));
    else
      list->reserve(room(q, sizeof(std::int32_t)));
  if (at_once) {
    io::before_fail = [] { answer_upto(accepted); };
    check_asked();
    io::before_fail = nullptr;
    decltype(asked)().swap(asked);
    answer_upto(q);
    return 0;
  }
  asked.reserve(batch);
  io::before_fail = answer_accepted;
  for (std::int32_t i = 1; i <= q; ++i) {
    const char op = io::read_char();
    const std::int32_t v = tree_tour::read_vertex_number(n + attaching);
    if (op == '+')
      asked.push_back(v), ++attaching;
    else
      asked.push_back(~v);
    if (asked.size() == batch || i == q) check_asked(), asked.clear();
  }
  io::before_fail = nullptr;
  answer_upto(q);
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "tree_tour_timeline",
      [] {
        return io::usage("Tree tour lengths of every query in O((n + q) log(n + q)).", tree_tour::task_usage(),
                         "A companion of the three tree tour programs: it reads every query first and\n"
                         "answers only while the queries keep the current tree one tree (attachments\n"
                         "to alive vertices, deletions of leaves, never the last vertex); the first\n"
                         "query that breaks this ends the run after the answers before it. An input\n"
                         "from a file is read on every core the process may use; " +
                             std::string(par::threads_variable) +
                             "=N in the\n"
                             "environment uses at most N threads.\n",
                         "Companion: tree_tour_timeline");
      },
      body);
}
