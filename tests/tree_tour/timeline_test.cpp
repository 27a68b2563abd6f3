// The timeline program against the three tree-tour programs, as processes,
// and against a breadth-first brute force, on the generators' shapes; its
// distance structure on its own, against running minima and breadth-first
// distances; its
// refusal of the first query that leaves the current tree something other
// than one tree; and bad input and cut input, where it must give what the
// rebuild program gives.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "tests/harness.hpp"
#include "tests/thread_counts.hpp"
#include "tests/tree_tour/brute_force.hpp"
#include "tools/gen/tree_tour.hpp"
#include "tree_tour/block_min.hpp"

namespace {

namespace tt = gen::tree_tour;

std::size_t lines(const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), '\n')); }

// The first k lines of s.
std::string first_lines(const std::string& s, std::size_t k) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = s.find('\n', at) + 1;
  return s.substr(0, at);
}

// Queries the timeline program answers: attachments to alive vertices and
// deletions of leaves, down to a single vertex (an attachment when one is
// left). Each query deletes with probability del_num/del_den.
std::vector<tt::Query> tree_queries(gen::Rng& rng, const tt::Tree& t, int q, std::int64_t del_num,
                                    std::int64_t del_den) {
  std::vector<std::set<int>> adj(std::size_t(t.n + q) + 1);
  for (const auto& e : t.edges) adj[std::size_t(e.a)].insert(e.b), adj[std::size_t(e.b)].insert(e.a);
  std::vector<int> alive;
  for (int v = 1; v <= t.n; ++v) alive.push_back(v);
  int created = t.n;
  std::vector<tt::Query> out;
  for (int i = 0; i < q && !alive.empty(); ++i) {
    std::vector<int> leaves;
    for (int v : alive)
      if (adj[std::size_t(v)].size() == 1) leaves.push_back(v);
    if (!leaves.empty() && rng.chance(del_num, del_den)) {
      const int x = leaves[std::size_t(rng.range(0, std::int64_t(leaves.size()) - 1))];
      for (int u : adj[std::size_t(x)]) adj[std::size_t(u)].erase(x);
      adj[std::size_t(x)].clear();
      alive.erase(std::find(alive.begin(), alive.end(), x));
      out.push_back({'-', x});
    } else {
      const int v = alive[std::size_t(rng.range(0, std::int64_t(alive.size()) - 1))];
      const int w = ++created;
      adj[std::size_t(v)].insert(w), adj[std::size_t(w)].insert(v);
      alive.push_back(w);
      out.push_back({'+', v});
    }
  }
  return out;
}

harness::Result timeline(const std::string& input) { return harness::run("tree_tour_timeline", input); }

// ---- The distance structure

// Every range x + 1 .. y against a running minimum, on sequences that cross
// block boundaries in every way: inside one block, from each place to each
// boundary, one, two, three and more blocks apart. Depths with many ties,
// one low valley inside each block (so a range's least can sit in any block
// it covers), and rising depths (least at the range's start).
TEST(TreeTourBlockMin, LeastOverEveryRangeMatchesARunningMinimum) {
  gen::Rng rng(11);
  for (std::size_t s : {1, 2, 63, 64, 65, 127, 128, 129, 191, 192, 193, 256, 257, 450, 700}) {
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<std::int32_t> d(s);
      for (std::size_t i = 0; i < s; ++i)
        d[i] = kind == 0   ? std::int32_t(rng.range(0, 6))
               : kind == 1 ? std::int32_t(i % 64 == 17 ? rng.range(0, 300) : rng.range(300, 1000))
                           : std::int32_t(i);
      tree_tour::BlockMin m;
      m.assign(s);
      for (std::size_t i = 0; i < s; ++i) m.set(i, d[i]);
      m.build();
      for (std::size_t x = 0; x < s; ++x) {
        ASSERT_EQ(m.depth(x), d[x]);
        std::int32_t least = INT32_MAX;
        for (std::size_t y = x + 1; y < s; ++y) {
          least = std::min(least, d[y]);
          ASSERT_EQ(m.least_after(x, y), least) << "size " << s << ", kind " << kind << ", places " << x << ".." << y;
        }
      }
    }
  }
}

// Distances by preorder places against breadth-first search from every
// vertex, on trees of several hundred vertices, shallow and deep.
TEST(TreeTourBlockMin, PreorderDistanceMatchesBreadthFirstSearch) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    gen::Rng rng(seed);
    const int n = int(rng.range(150, 600));
    const tt::Tree t = seed % 3 == 0   ? tt::random_tree(rng, n)
                       : seed % 3 == 1 ? tt::shuffled(rng, tt::caterpillar(rng, n / 3, n - n / 3))
                                       : tt::shuffled(rng, tt::path(n));
    std::vector<std::vector<int>> adj(std::size_t(n) + 1);
    for (const auto& e : t.edges) adj[std::size_t(e.a)].push_back(e.b), adj[std::size_t(e.b)].push_back(e.a);
    std::vector<int> place(adj.size(), -1);
    tree_tour::BlockMin m;
    m.assign(std::size_t(n));
    std::vector<std::pair<int, int>> stack{{1, 0}};  // vertex, depth
    for (int next = 0; !stack.empty();) {
      const auto [v, depth] = stack.back();
      stack.pop_back();
      place[std::size_t(v)] = next;
      m.set(std::size_t(next++), depth);
      for (int u : adj[std::size_t(v)])
        if (place[std::size_t(u)] < 0) stack.push_back({u, depth + 1});
    }
    m.build();
    for (int s = 1; s <= n; ++s) {
      std::vector<int> dist(adj.size(), -1), queue{s};
      dist[std::size_t(s)] = 0;
      for (std::size_t i = 0; i < queue.size(); ++i)
        for (int u : adj[std::size_t(queue[i])])
          if (dist[std::size_t(u)] < 0) dist[std::size_t(u)] = dist[std::size_t(queue[i])] + 1, queue.push_back(u);
      for (int v = 1; v <= n; ++v)
        ASSERT_EQ(tree_tour::preorder_distance(m, std::size_t(place[std::size_t(s)]), std::size_t(place[std::size_t(v)])),
                  dist[std::size_t(v)])
            << "seed " << seed << ", vertices " << s << " and " << v;
    }
  }
}

// ---- The program

// Down to one vertex, from one vertex: the brute force, rebuild and incremental.
RC_GTEST_PROP(TreeTourTimeline, MatchesBruteForceAndTheWalkingPrograms, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  tt::Instance in{tt::random_tree(rng, *rc::gen::inRange(1, 30)), {}};
  in.queries = tree_queries(rng, in.tree, *rc::gen::inRange(0, 60), *rc::gen::inRange(0, 4), 5);
  const std::string input = tt::render(in, *rc::gen::arbitrary<bool>());
  const auto r = timeline(input);
  RC_ASSERT(r.err == std::string());
  RC_ASSERT(r.status == 0);
  RC_ASSERT(r.out == brute::answers(in, 1));
  RC_ASSERT(r.out == harness::run("tree_tour_rebuild", input).out);
  RC_ASSERT(r.out == harness::run("tree_tour_incremental", input).out);
}

// Inside the common ground of the three programs, all four agree.
RC_GTEST_PROP(TreeTourTimeline, AllFourAgreeInsideCommonGround, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  tt::Instance in{tt::random_tree(rng, *rc::gen::inRange(2, 40)), {}};
  in.queries = tt::common_queries(rng, in.tree, *rc::gen::inRange(0, 80), *rc::gen::inRange(0, 5), 5);
  const std::string input = tt::render(in);
  const auto r = timeline(input);
  RC_ASSERT(r.status == 0);
  for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"})
    RC_ASSERT(r.out == harness::run(p, input).out);
}

// Trees of several hundred vertices, whose distances span many blocks of
// the distance structure: all four agree.
RC_GTEST_PROP(TreeTourTimeline, AllFourAgreeOnTreesOfSeveralHundredVertices, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  const int n = *rc::gen::inRange(130, 700);
  const int shape = *rc::gen::inRange(0, 3);
  tt::Instance in{shape == 0   ? tt::random_tree(rng, n)
                  : shape == 1 ? tt::shuffled(rng, tt::caterpillar(rng, n / 4, n - n / 4))
                               : tt::shuffled(rng, tt::path(n)),
                  {}};
  in.queries = tt::common_queries(rng, in.tree, *rc::gen::inRange(1, 150), *rc::gen::inRange(0, 5), 5);
  const std::string input = tt::render(in);
  const auto r = timeline(input);
  RC_ASSERT(r.status == 0);
  for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"})
    RC_ASSERT(r.out == harness::run(p, input).out);
}

// A distance over exactly three 64-place blocks whose least depth lies in
// the middle one, in two layouts of the final tree's preorder:
// - vertex 1 has children 65 (the path 65..192) and 2, and vertex 2 the
//   paths 3..41 and 42..64, 3..41 first in a walk by edge order; the
//   attachment to 192 and its deletion measure from the far end of 65..192
//   to the end of 42..64;
// - vertex 1 has the paths 2..101 and 102..164; when leaves are taken off by
//   number 102..164 goes last, so it comes first in the preorder, places
//   1..63, and the path 2..101 starts the next block at 64 and ends in the
//   third: the diameter runs between the two ends.
TEST(TreeTourTimeline, DistanceAcrossThreeBlocks) {
  auto paths = [](tt::Tree& t, std::vector<std::pair<int, int>> from_to) {
    for (auto [a, b] : from_to)
      for (int v = a; v < b; ++v) t.edges.push_back({v, v + 1});
  };
  std::vector<tt::Instance> cases(2);
  cases[0].tree.n = 192;
  cases[0].tree.edges.push_back({1, 65});
  paths(cases[0].tree, {{65, 192}});
  cases[0].tree.edges.push_back({2, 42});
  paths(cases[0].tree, {{42, 64}});
  cases[0].tree.edges.push_back({1, 2});
  cases[0].tree.edges.push_back({2, 3});
  paths(cases[0].tree, {{3, 41}});
  cases[0].queries = {{'+', 192}, {'-', 193}};
  cases[1].tree.n = 164;
  cases[1].tree.edges.push_back({1, 2});
  cases[1].tree.edges.push_back({1, 102});
  paths(cases[1].tree, {{2, 101}, {102, 164}});
  cases[1].queries = {{'+', 1}, {'-', 165}};
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string input = tt::render(cases[k]);
    const auto r = timeline(input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, brute::answers(cases[k], 1)) << "case " << k;
    for (const char* p : {"tree_tour_rebuild", "tree_tour_incremental", "tree_tour_offline"})
      EXPECT_EQ(r.out, harness::run(p, input).out) << p << ", case " << k;
  }
  EXPECT_EQ(timeline(tt::render(cases[0])).out, "215\n214\n");
}

// Queries of any kind: up to the first one outside the region the timeline
// program answers, it writes rebuild's answers, then refuses that query.
RC_GTEST_PROP(TreeTourTimeline, StopsAtTheFirstQueryItCannotAnswer, ()) {
  gen::Rng rng(*rc::gen::arbitrary<std::uint64_t>());
  tt::Instance in{tt::random_tree(rng, *rc::gen::inRange(1, 25)), {}};
  tt::FreeMix mix{*rc::gen::inRange(1, 6), *rc::gen::inRange(0, 3), *rc::gen::inRange(0, 3), *rc::gen::inRange(0, 2)};
  in.queries = tree_queries(rng, in.tree, *rc::gen::inRange(0, 20), 1, 3);
  const auto tail = tt::free_queries(rng, in.tree, *rc::gen::inRange(1, 30), mix);
  // The free queries name vertices of the initial tree and of their own
  // attachments: renumber those past n after the region's attachments.
  const int made = tt::vertex_count(in) - in.tree.n;
  for (auto q : tail) {
    if (q.v > in.tree.n) q.v += made;
    in.queries.push_back(q);
  }
  const std::string input = tt::render(in);
  const auto walked = harness::run("tree_tour_rebuild", input);
  RC_ASSERT(walked.status == 0);
  const auto r = timeline(input);

  // Where the timeline program must stop: the first query outside its region.
  std::vector<int> nbrs(std::size_t(tt::vertex_count(in)) + 1, 0), dead(nbrs.size(), 0);
  std::vector<std::set<int>> adj(nbrs.size());
  for (const auto& e : in.tree.edges) adj[std::size_t(e.a)].insert(e.b), adj[std::size_t(e.b)].insert(e.a);
  int created = in.tree.n, stop = 0;
  for (std::size_t i = 0; i < in.queries.size() && !stop; ++i) {
    const auto& q = in.queries[i];
    if (dead[std::size_t(q.v)] || (q.op != '+' && adj[std::size_t(q.v)].size() != 1)) {
      stop = int(i) + 1;
    } else if (q.op == '+') {
      const int w = ++created;
      adj[std::size_t(q.v)].insert(w), adj[std::size_t(w)].insert(q.v);
    } else {
      for (int u : adj[std::size_t(q.v)]) adj[std::size_t(u)].erase(q.v);
      dead[std::size_t(q.v)] = 1;
    }
  }
  RC_TAG(stop ? "refused" : "answered all");
  if (!stop) {
    RC_ASSERT(r.status == 0);
    RC_ASSERT(r.out == walked.out);
  } else {
    RC_ASSERT(r.status == 1);
    RC_ASSERT(r.out == first_lines(walked.out, std::size_t(stop) - 1));
    RC_ASSERT(r.err.rfind("tree_tour_timeline: query " + std::to_string(stop) + " (tokens ", 0) == 0u);
    RC_ASSERT(lines(r.err) == 1u);
  }
}

// Each kind of refusal, with the answers before it and the line that names
// the query and why.
TEST(TreeTourTimeline, RefusesEachKindOfQueryOutsideOneTree) {
  struct Case {
    const char* name;
    const char* input;
    const char* out;
    const char* message;
  };
  const Case cases[] = {
      {"attachment to a deleted vertex", "3\n1 2\n2 3\n3\n-3\n+1\n+3\n", "1\n2\n",
       "query 3 (tokens 11 and 12): attaches to vertex 3, deleted by query 1; expected a vertex of the current tree"},
      {"deletion of a deleted vertex", "3\n1 2\n2 3\n2\n-1\n-1\n", "1\n",
       "query 2 (tokens 9 and 10): deletes vertex 1, already deleted by query 1; expected a vertex of the current "
       "tree"},
      {"deletion of an inner vertex", "3\n1 2\n2 3\n2\n+3\n-2\n", "3\n",
       "query 2 (tokens 9 and 10): deletes vertex 2, which has 2 neighbours in the current tree; expected a leaf"},
      {"deletion of a vertex with three neighbours", "4\n1 2\n1 3\n1 4\n1\n-1\n", "",
       "query 1 (tokens 9 and 10): deletes vertex 1, which has 3 neighbours in the current tree; expected a leaf"},
      {"deletion of the last vertex", "2\n1 2\n2\n-1\n-2\n", "0\n",
       "query 2 (tokens 7 and 8): deletes vertex 2, the last vertex of the current tree"},
      {"deletion of the only vertex", "1\n1\n-1\n", "",
       "query 1 (tokens 3 and 4): deletes vertex 1, the last vertex of the current tree"},
      {"any character other than + deletes", "3\n1 2\n2 3\n2\n*1\n?1\n", "1\n",
       "query 2 (tokens 9 and 10): deletes vertex 1, already deleted by query 1; expected a vertex of the current "
       "tree"},
  };
  for (const Case& c : cases) {
    const auto r = timeline(c.input);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, std::string("tree_tour_timeline: ") + c.message + "\n") << c.name;
  }
}

// Bad tokens and counts, and tables at their smallest: what rebuild writes,
// and the same line.
TEST(TreeTourTimeline, BadInputGivesWhatRebuildGives) {
  const std::string one_vertex_twenty_attachments = [] {
    std::string s = "1\n20\n";
    for (int i = 0; i < 20; ++i) s += "+ 1\n";
    return s;
  }();
  const char* inputs[] = {
      // Every table grows from one vertex (the address-sanitizer build runs it).
      one_vertex_twenty_attachments.c_str(),
      "-1\n",
      "3\n1 2\n2 4\n0\n",
      "4\n1 2\n2 3\n3 1\n1\n+1\n",
      "2\n1 2\n-1\n",
      "2\n1 2\n2147483646\n",
      "3\n1 2\n2 3\n2\n-1\n-4\n",
      "3\n1 2\n2 3\n3\n+3\n+5\n-1\n",
      "2\n1 2\n1\n-0\n",
      "0\n1\n+1\n",
      "3\n1 2\n2 3\n3\n+1\n+2\n",
      "3\n1 2\n2 3\n3\n+1\n+2\n+",
      "3\n1 2\n2 3\n3\n+1\n+2\n+x",
      "3\n1 2\n2 3\n3\n+1\n+2\n+-",
      "3\n1 2\n2 3\n3\n+1\n+2\n+99999999999",
      "3\n1 2\n2 3\n3\n+1\n+2\n+-2147483649",
      "3\n1 2\n2 3\n3\n+1\n+2\n+0000000000000000000000000000002\n",
      // Edges that are not a tree, found after the query count is read: the
      // edge that closes the first cycle, also when the count after it is bad
      // or missing, at the first edge and at later ones.
      "3\n1 2\n2 1\n1\n+1\n",
      "4\n1 1\n2 3\n3 4\n1\n+1\n",
      "5\n1 2\n2 3\n3 4\n4 4\n1\n+1\n",
      "5\n1 2\n3 4\n4 5\n5 3\n2\n+1\n-2\n",
      "6\n2 3\n1 2\n4 5\n5 6\n6 4\n0\n",
      "5\n1 2\n2 3\n3 1\n4 5\n",
      "5\n1 2\n2 3\n3 1\n4 5\n-1\n",
      "5\n1 2\n2 3\n3 1\n4 5\n2147483647\n",
      "5\n1 2\n2 3\n3 1\n4 5\nx\n",
      "5\n1 2\n2 3\n3 1\n4 5\n3\n+9\n",
      "4\n1 2\n1 2\n3 4\n",
      "2\n1 1\n",
      "2\n2 2\n1\n-1\n",
  };
  for (const char* in : inputs) {
    const auto a = timeline(in);
    const auto b = harness::run("tree_tour_rebuild", in);
    EXPECT_EQ(a.status, b.status) << in;
    EXPECT_EQ(a.out, b.out) << in;
    if (!b.err.empty()) {
      ASSERT_EQ(b.err.rfind("tree_tour_rebuild", 0), 0u) << in << b.err;
    }
    EXPECT_EQ(a.err, b.err.empty() ? "" : "tree_tour_timeline" + b.err.substr(17)) << in;
  }
}

// Runs the incremental program and the timeline program on `input` read from
// a file, so that the reader's buffer holds exactly 64 KiB at a time, and
// expects the same output and the same error line.
void same_as_incremental(const std::string& input, const std::string& what) {
  // One file per process: test runs of other checkouts share the directory.
  const std::string path = testing::TempDir() + "timeline_input_" + std::to_string(getpid()) + ".txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);
  const auto a = harness::run_shell("exec " + harness::bin("tree_tour_timeline") + " < " + path, "");
  const auto b = harness::run_shell("exec " + harness::bin("tree_tour_incremental") + " < " + path, "");
  std::remove(path.c_str());
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(lines(a.out), lines(b.out)) << what;
  EXPECT_TRUE(a.out == b.out) << what;  // the counts above say how far they part
  EXPECT_EQ(a.err, b.err.empty() ? "" : "tree_tour_timeline" + b.err.substr(21)) << what;
}

// Tokens that straddle the reader's 64 KiB buffer, whole, out of range, cut
// short at the end of input or longer than the buffer: the timeline program
// checks each token before it reads it, so as to answer the queries before a
// bad one, and must neither refuse a good token nor lose an answer.
TEST(TreeTourTimeline, TokensAcrossTheReadBuffer) {
  gen::Rng rng(7);
  tt::Instance in{tt::shuffled(rng, tt::caterpillar(rng, 3000, 3000)), {}};
  in.queries = tt::common_queries(rng, in.tree, 30000, 1, 50);
  const std::string input = tt::render(in, true);
  const std::size_t queries_from = input.find('\n', input.find('+')) + 1;
  for (const std::size_t boundary : {std::size_t(65536), std::size_t(131072)}) {
    // The last query number of three or more digits that can start just before
    // the boundary once spaces are put in front of the input.
    std::size_t at = 0;
    for (std::size_t i = queries_from; i + 1 < boundary; ++i)
      if (input[i - 1] == '+' && input.find('\n', i) - i >= 3) at = i;
    ASSERT_GT(at, 0u);
    const std::string padded = std::string(boundary - 1 - at, ' ') + input;
    const std::size_t tok = boundary - 1, end = padded.find('\n', tok);
    same_as_incremental(padded, "whole token across " + std::to_string(boundary));
    same_as_incremental(padded.substr(0, tok + 2), "input ending in the token across " + std::to_string(boundary));
    same_as_incremental(padded.substr(0, tok) + "99999999999" + padded.substr(end),
                        "out-of-range token across " + std::to_string(boundary));
    same_as_incremental(padded.substr(0, tok) + "-x" + padded.substr(end),
                        "sign before a letter across " + std::to_string(boundary));
    same_as_incremental(padded.substr(0, tok) + std::string(70000, '0') + padded.substr(tok, end - tok) +
                            padded.substr(end),
                        "token of 70000 leading zeros before " + std::to_string(boundary));
  }
}

// Input cut short after any query: the answers so far, then the same line.
TEST(TreeTourTimeline, CutInputGivesWhatIncrementalGives) {
  gen::Rng rng(8);
  tt::Instance in{tt::random_tree(rng, 50), {}};
  in.queries = tt::common_queries(rng, in.tree, 60, 1, 3);
  const std::string input = tt::render(in);
  for (std::size_t cut = 0; cut < input.size(); ++cut) {
    if (cut > 0 && input[cut - 1] != '\n' && input[cut - 1] != ' ') continue;
    const std::string part = input.substr(0, cut);
    const auto a = timeline(part);
    const auto b = harness::run("tree_tour_incremental", part);
    EXPECT_EQ(a.status, b.status) << "cut " << cut;
    EXPECT_EQ(a.out, b.out) << "cut " << cut;
    EXPECT_EQ(a.err, b.err.empty() ? "" : "tree_tour_timeline" + b.err.substr(21)) << "cut " << cut;
  }
}

// Larger trees of every shape, deletions rare and frequent, against the
// incremental and offline programs.
TEST(TreeTourTimeline, LargerTreesAgree) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    gen::Rng rng(seed);
    const int n = int(rng.range(2000, 6000));
    tt::Instance in{seed % 2 ? tt::random_tree(rng, n) : tt::shuffled(rng, tt::caterpillar(rng, n / 2, n / 2)), {}};
    in.queries = tt::common_queries(rng, in.tree, int(rng.range(2000, 6000)), 1, seed % 3 ? 50 : 2);
    const std::string input = tt::render(in);
    const auto r = timeline(input);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* p : {"tree_tour_incremental", "tree_tour_offline"})
      EXPECT_EQ(r.out, harness::run(p, input).out) << p << ", seed " << seed;
  }
}

// Queries over several of the batches the program reads before it checks
// them: every answer, a refusal in one batch before a bad token in a later
// one, and a bad token after the queries of earlier batches, answered first.
TEST(TreeTourTimeline, QueriesOverSeveralReadBatches) {
  gen::Rng rng(9);
  tt::Instance in{tt::random_tree(rng, 3000), {}};
  in.queries = tt::common_queries(rng, in.tree, 50000, 1, 4);
  const std::string input = tt::render(in);
  const auto r = timeline(input);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == harness::run("tree_tour_incremental", input).out);

  // Vertex 2 of the path 1 - 2 - 3 is not a leaf; "+x" is not a vertex.
  auto attachments = [](int count, int refused, int bad) {
    std::string s = "3\n1 2\n2 3\n" + std::to_string(count) + "\n";
    for (int i = 1; i <= count; ++i) s += i == bad ? "+x\n" : i == refused ? "-2\n" : "+1\n";
    return s;
  };
  const auto refusal = timeline(attachments(50000, 20000, 40000));
  EXPECT_EQ(refusal.status, 1);
  EXPECT_TRUE(refusal.out == harness::run("tree_tour_incremental", attachments(19999, 0, 0)).out);
  EXPECT_EQ(refusal.err, "tree_tour_timeline: query 20000 (tokens 40005 and 40006): deletes vertex 2, which has 2 "
                         "neighbours in the current tree; expected a leaf\n");
  same_as_incremental(attachments(50000, 0, 40000), "a bad token after two batches");
}

// No recursion per tree level: a path of two million vertices from a shell
// with an 8 MiB stack limit, cut at its near end, grown at its far end.
TEST(TreeTourTimeline, LongPathUnderEightMebibyteStack) {
  const int n = 2000000;
  tt::Instance in{tt::path(n), {}};
  in.queries = {{'+', n}, {'-', 1}, {'+', n / 2}, {'-', n + 1}, {'-', 2}};
  const auto r = harness::run_shell("ulimit -s 8192 && exec " + harness::bin("tree_tour_timeline"), tt::render(in),
                                    300000);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  const long long v = n;
  EXPECT_EQ(r.out, std::to_string(2 * (v + 1) - 2 - v) + "\n" + std::to_string(2 * v - 2 - (v - 1)) + "\n" +
                       std::to_string(2 * (v + 1) - 2 - (v - 1)) + "\n" + std::to_string(2 * v - 2 - (v - 2)) + "\n" +
                       std::to_string(2 * (v - 1) - 2 - (v - 3)) + "\n");
}

// From a file the input is read on every thread the machine offers: on 1, 2
// and 4 threads the same answers, the same line and status, for trees of
// every shape in both query forms, and for each fault the reader finds at
// every kind of place (edge ends, the query count, a query's sign and its
// vertex, the last word), cut inputs, refusals before and after a bad
// token, other whitespace, and bytes after the last query.
TEST(TreeTourTimeline, SameOnOneTwoAndFourThreads) {
  gen::Rng rng(12);
  std::vector<std::pair<std::string, std::string>> inputs;  // what, input
  tt::Instance random{tt::random_tree(rng, 3000), {}}, legs{tt::shuffled(rng, tt::caterpillar(rng, 2000, 2000)), {}},
      path{tt::shuffled(rng, tt::path(5000)), {}};
  random.queries = tree_queries(rng, random.tree, 3000, 1, 4);
  legs.queries = tt::common_queries(rng, legs.tree, 2000, 1, 50);
  path.queries = tree_queries(rng, path.tree, 3000, 1, 2);
  const std::string base = tt::render(random);
  inputs.push_back({"random tree", base});
  const std::string glued = tt::render(random, true);
  inputs.push_back({"random tree, signs glued", glued});
  inputs.push_back({"signs glued but one", thread_counts::replace_word(glued, 6500, "+ 1")});
  inputs.push_back({"signs glued, a sign alone at the end", thread_counts::replace_word(glued, 8999, "+")});
  inputs.push_back({"signs glued, a bad vertex", thread_counts::replace_word(glued, 7000, "+x")});
  inputs.push_back({"signs apart but one", thread_counts::replace_word(base, 7001, "+1")});
  inputs.push_back({"caterpillar", tt::render(legs)});
  inputs.push_back({"path", tt::render(path)});
  inputs.push_back({"one vertex, attachments", [] {
                      std::string s = "1\n5000\n";
                      for (int i = 1; i <= 5000; ++i) s += "+ " + std::to_string(i) + "\n";
                      return s;
                    }()});
  std::string tabs = base, crlf;
  for (char& c : tabs) c = c == ' ' ? '\t' : c == '\n' ? '\f' : c;
  for (char c : base) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  inputs.push_back({"tabs and form feeds", tabs});
  inputs.push_back({"CR LF", crlf});
  inputs.push_back({"bytes after the last query", base + "+ x junk\n"});
  inputs.push_back({"no newline at the end", base.substr(0, base.size() - 1)});
  for (int k = 1; k < 8; ++k)
    inputs.push_back({"cut at " + std::to_string(k) + "/8", base.substr(0, base.size() * k / 8)});
  // Words: 0 is n, 1 .. 5998 the edge ends, 5999 q, then sign and vertex.
  const std::size_t q_word = 5999, words = 6000 + 2 * random.queries.size();
  for (const std::size_t k : {std::size_t(1), std::size_t(2999), std::size_t(5998), q_word, q_word + 1, q_word + 2,
                              q_word + 1001, q_word + 2000, words - 2, words - 1})
    for (const char* by : {"x", "0", "-1", "+7", "99999999999", "00000000000000000000003", "3x", "+-"})
      inputs.push_back({"word " + std::to_string(k) + " as " + by, thread_counts::replace_word(base, k, by)});
  inputs.push_back({"a query count past the bound", thread_counts::replace_word(base, q_word, "2147483647")});
  inputs.push_back({"a vertex beyond those made so far", thread_counts::replace_word(base, q_word + 2, "3001")});
  inputs.push_back({"a cycle", thread_counts::replace_word(thread_counts::replace_word(base, 1, "1"), 2, "1")});
  // Vertex 2 of the path 1 - 2 - 3 is not a leaf; "+x" is not a vertex.
  auto attachments = [](int count, int refused, int bad) {
    std::string s = "3\n1 2\n2 3\n" + std::to_string(count) + "\n";
    for (int i = 1; i <= count; ++i) s += i == bad ? "+ x\n" : i == refused ? "- 2\n" : "+ 1\n";
    return s;
  };
  inputs.push_back({"a refusal before a bad token", attachments(6000, 2000, 4000)});
  inputs.push_back({"a bad token before a refusal", attachments(6000, 4000, 2000)});
  for (const auto& [what, input] : inputs) thread_counts::same_on_every_count("tree_tour_timeline", input, what);
}

}  // namespace
