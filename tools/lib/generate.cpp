// The generator behind `gen` and `stress`: options, shapes per task, and one
// bad point planted on request. Every number comes from one gen::Rng seeded
// with --seed, drawn in a fixed order, so the same arguments give the same
// bytes everywhere.
#include <algorithm>
#include <cstdlib>

#include "tools/gen/extra_hexagon.hpp"
#include "tools/gen/extra_power_array.hpp"
#include "tools/gen/extra_tree_tour.hpp"
#include "tools/gen/hexagon.hpp"
#include "tools/gen/peeling.hpp"
#include "tools/gen/power_array.hpp"
#include "tools/gen/tree_tour.hpp"
#include "hexagon/limits.hpp"
#include "peeling/limits.hpp"
#include "power_array/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tree_tour/limits.hpp"

namespace tk {

namespace {

using gen::Rng;

long long opt(const GenOptions& o, const std::string& name, long long otherwise) {
  for (const auto& [k, v] : o.extra)
    if (k == name) return v;
  return otherwise;
}

template <class T>
const T& pick(Rng& rng, const std::vector<T>& v) {
  return v[std::size_t(rng.range(0, std::int64_t(v.size()) - 1))];
}

// ---- Degree peeling

// k + k(k+1)/2 <= n: the most distinct stars that fit in n vertices.
std::int64_t stars_fitting(std::int64_t n) {
  std::int64_t k = 0;
  while ((k + 1) + (k + 1) * (k + 2) / 2 <= n) ++k;
  return k;
}

// `count` paths of about equal length through all n vertices.
gen::peeling::Graph paths(std::int64_t n, std::int64_t count) {
  gen::peeling::Graph g;
  const std::int64_t len = n / std::max<std::int64_t>(1, count);
  for (std::int64_t i = 0; i < count; ++i) g = gen::peeling::join(g, gen::peeling::path(i + 1 == count ? n - g.n : len));
  return g;
}

std::string gen_peeling(const GenOptions& o, Rng& rng) {
  namespace pe = gen::peeling;
  // clean: the mix without repeated edges, within peel_waves_scan's table.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long cases = opt(o, "cases", mixed ? 3 : 1);
  const long long size = std::max(1LL, clean ? std::min<long long>(o.size, peeling::scan_max_vertices) : o.size);
  static const std::vector<std::string> all_kinds = {"random", "multigraph", "loops", "stars", "paths", "waves"};
  static const std::vector<std::string> simple_kinds = {"random", "loops", "stars", "paths", "waves"};
  const std::vector<std::string>& kinds = clean ? simple_kinds : all_kinds;
  std::vector<pe::Graph> gs;
  for (long long c = 0; c < cases; ++c) {
    const std::string shape = mixed ? pick(rng, kinds) : o.shape;
    const std::int64_t n = opt(o, "n", mixed ? rng.range(1, size) : size);
    const std::int64_t m = opt(o, "m", mixed ? rng.range(0, 3 * n) : 2 * n);
    pe::Graph g;
    if (shape == "random") {
      g = pe::random_graph(rng, n, m);
    } else if (shape == "multigraph") {
      g = pe::random_multigraph(rng, n, (m + 1) / 2, 2);
    } else if (shape == "loops") {
      g = pe::random_graph(rng, n, m - m / 5);
      pe::add_self_loops(rng, g, m / 5 + 1);
      pe::scramble(rng, g);
    } else if (shape == "stars") {
      // Distinct stars on as many vertices as they fit, the rest isolated.
      g = pe::distinct_stars(stars_fitting(n));
      g.n = n;
      pe::scramble(rng, g);
    } else if (shape == "paths") {
      g = paths(n, rng.range(1, 3));
      pe::scramble(rng, g);
    } else {
      // Many waves: a staircase or distinct stars on half of the vertices,
      // long paths on the rest.
      const std::int64_t half = n / 2;
      if (rng.chance(1, 2)) {
        g = pe::distinct_stars(stars_fitting(half));
        g.n = half;
      } else {
        // Hubs 1..k hold k(k+1)/2 edges: as many hubs as keep that within
        // 2·half, so the edges grow with n, not with its square.
        std::int64_t k = 1;
        while ((k + 1) * (k + 2) / 2 <= 2 * half && k + 1 < half) ++k;
        g = half >= 2 ? pe::staircase(k, std::max<std::int64_t>(1, half - k)) : pe::Graph{half, {}};
      }
      g = pe::join(g, paths(n - g.n, 1 + (n - g.n) / 1000));
      pe::scramble(rng, g);
    }
    gs.push_back(g);
  }
  // An edge count beyond 32 bits, written instead of the case's own.
  std::int64_t raw_m = 0;
  std::size_t raw_case = gs.size();
  if (rng.chance(o.bad, 100) && !gs.empty()) {
    raw_case = std::size_t(rng.range(0, std::int64_t(gs.size()) - 1));
    pe::Graph& g = gs[raw_case];
    switch (rng.range(0, 3)) {
      case 0: {  // an endpoint outside 1..n
        if (g.edges.empty()) g.edges.push_back({1, 1});
        auto& e = g.edges[std::size_t(rng.range(0, std::int64_t(g.edges.size()) - 1))];
        const bool first = rng.chance(1, 2);
        (first ? e.first : e.second) = rng.chance(1, 2) ? 0 : g.n + 1;
        break;
      }
      case 1:  // a negative n, with or without edges
        g.n = -rng.range(1, 3);
        if (rng.chance(1, 2)) g.edges.clear();
        break;
      case 2:  // more vertices than peel_waves_scan's table holds
        g.n = peeling::scan_max_vertices + 1 + rng.range(0, 9);
        break;
      default:  // no edges and an edge count beyond 32 bits
        g.edges.clear();
        raw_m = -((std::int64_t(1) << 32) + rng.range(0, 9));
    }
  }
  model::peeling::Input in = pe::to_model(gs);
  if (raw_m != 0) in.cases[raw_case].m = raw_m;
  return model::peeling::write(in);
}

// ---- Tree tour

std::string gen_tree_tour(const GenOptions& o, Rng& rng) {
  namespace tt = gen::tree_tour;
  // clean: the mix kept to the common ground, within tree_tour_offline's
  // tables (n + q vertices at most, q up to twice the size).
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long size =
      std::max(1LL, clean ? std::min<long long>(o.size, tree_tour::offline_max_vertices / 3) : o.size);
  static const std::vector<std::string> kinds = {"random", "path", "star", "caterpillar"};
  const std::string shape = mixed ? pick(rng, kinds) : o.shape;
  const auto n = std::int32_t(opt(o, "n", mixed ? rng.range(1, size) : size));
  const auto q = std::int32_t(opt(o, "queries", mixed ? rng.range(0, 2 * size) : size));
  const std::int64_t deletes = opt(o, "deletes", 30);
  const std::int64_t outside = opt(o, "outside", mixed && !clean ? (rng.chance(1, 2) ? 0 : 8) : 0);
  tt::Instance in;
  if (shape == "random") in.tree = tt::shuffled(rng, tt::recursive_tree(rng, n));
  else if (shape == "path") in.tree = tt::path(n);
  else if (shape == "star") in.tree = tt::shuffled(rng, tt::star(n));
  else in.tree = tt::shuffled(rng, tt::caterpillar(rng, (n + 1) / 2, n / 2));
  if (n >= 1) {
    if (outside == 0) in.queries = tt::common_queries(rng, in.tree, q, deletes, 100);
    else if (outside >= 100) in.queries = tt::free_queries(rng, in.tree, q);
    else in.queries = gen::extra::stepping_out_queries(rng, in.tree, q, deletes, outside);
  }
  std::int64_t q_written = 0;  // a negative count planted instead of the queries
  if (rng.chance(o.bad, 100)) {
    auto& edges = in.tree.edges;
    auto& qs = in.queries;
    switch (rng.range(0, 3)) {
      case 0:  // a query naming a vertex that does not exist
        if (!qs.empty()) {
          const std::size_t j = std::size_t(rng.range(0, std::int64_t(qs.size()) - 1));
          std::int32_t vcnt = in.tree.n;
          for (std::size_t i = 0; i < j; ++i) vcnt += qs[i].op == '+';
          qs[j].v = pick(rng, std::vector<std::int32_t>{0, -1, vcnt + 1});
        }
        break;
      case 1:  // a cycle: one edge replaced by a copy of another or by a self-loop
        if (edges.size() >= 2) {
          const std::size_t i = std::size_t(rng.range(0, std::int64_t(edges.size()) - 1));
          std::size_t k = std::size_t(rng.range(0, std::int64_t(edges.size()) - 2));
          if (k >= i) ++k;
          edges[i] = rng.chance(1, 3) ? tt::Edge{edges[k].a, edges[k].a} : edges[k];
        }
        break;
      case 2:  // a negative query count
        qs.clear();
        q_written = -rng.range(1, 3);
        break;
      default:  // an edge end outside 1..n
        if (!edges.empty()) {
          auto& e = edges[std::size_t(rng.range(0, std::int64_t(edges.size()) - 1))];
          e.b = rng.chance(1, 2) ? 0 : in.tree.n + 1;
        }
    }
  }
  model::tree_tour::Input m = tt::to_model(in);
  if (q_written != 0) m.q = q_written;
  return model::tree_tour::write(m);
}

// ---- Power array

std::string gen_power_array(const GenOptions& o, Rng& rng) {
  namespace pa = gen::power_array;
  // clean: the mix without reversed ranges, unknown codes or refused x,
  // within power_array_direct's tables.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long size = std::max(1LL, clean ? std::min<long long>(o.size, power_array::direct_max_elements) : o.size);
  static const std::vector<std::string> kinds = {"roots", "roots", "ones", "random", "small"};
  const std::string shape = mixed ? pick(rng, kinds) : o.shape;
  const std::int64_t n = opt(o, "n", mixed ? rng.range(1, size) : size);
  const std::int64_t q = opt(o, "queries", mixed ? rng.range(0, 2 * size) : size);
  const std::int64_t outside = opt(o, "outside", mixed && !clean ? (rng.chance(1, 2) ? 0 : 8) : 0);
  pa::Instance in;
  if (shape == "roots") in.elements = pa::common_powers(rng, n);
  else if (shape == "ones") in.elements = pa::all_ones(n);
  else if (shape == "random") in.elements = pa::random_values(rng, n, 1, pa::value_limit);
  else in.elements = pa::random_values(rng, n, 1, 20);
  pa::Mix mix;
  mix.long_ranges = rng.chance(1, 3);
  mix.edge_percent = int(opt(o, "edge", mixed && !clean ? 5 : 0));
  // A root query with x = 1 costs the direct program a search up to every
  // element; on large arrays it would dominate the run.
  mix.min_root_x = n > 1000 ? 2 : 1;
  if (n >= 1) {
    in.queries = pa::queries(rng, n, q, mix);
    gen::extra::step_outside(rng, in.queries, n, outside);
  }
  std::int64_t q_written = 0;  // a negative count planted instead of the queries
  if (rng.chance(o.bad, 100)) {
    switch (rng.range(0, 3)) {
      case 0:  // an element outside 1..value_limit
        if (!in.elements.empty())
          in.elements[std::size_t(rng.range(0, std::int64_t(in.elements.size()) - 1))] =
              pick(rng, std::vector<std::int64_t>{0, -7, power_array::value_limit + 1});
        break;
      case 1: {  // a sum over a range outside 1..n
        const std::size_t j = std::size_t(rng.range(0, std::int64_t(in.queries.size())));
        pa::Query z{3, 1, n};
        const bool left = rng.chance(1, 2);
        (left ? z.a : z.b) = rng.chance(1, 2) ? 0 : n + 1;
        in.queries.insert(in.queries.begin() + std::ptrdiff_t(j), z);
        break;
      }
      case 2:  // a negative query count
        in.queries.clear();
        q_written = -rng.range(1, 3);
        break;
      default:  // no elements at all
        in.elements.clear();
        in.queries.clear();
    }
  }
  model::power_array::Input m = pa::to_model(in);
  if (q_written != 0) m.q = q_written;
  return model::power_array::write(m);
}

// ---- Hexagon

std::string gen_hexagon(const GenOptions& o, Rng& rng) {
  using namespace gen::extra;
  // clean: the mix, each case drawn again until both searches agree on it.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long cases = opt(o, "cases", std::max(0LL, o.size));
  const std::int64_t radius = std::max<std::int64_t>(1, opt(o, "radius", std::min<long long>(480, std::max(1LL, 10 * o.size))));
  static const std::vector<std::string> kinds = {"regular", "regular", "regular", "degenerate", "degenerate", "far", "random"};
  auto some_r = [&](std::int64_t most) {
    return rng.chance(1, 2) ? rng.range(1, most) : rng.range(1, std::min<std::int64_t>(most, 12));
  };
  // Draws are named one by one: the compiler chooses the order in which
  // function arguments are evaluated, and that must not decide the bytes.
  std::vector<gen::Hexagon> hs;
  for (long long c = 0; c < cases; ++c) {
    const std::string shape = mixed ? pick(rng, kinds) : o.shape;
    if (shape == "regular") {
      const std::int64_t r = some_r(std::min<std::int64_t>(radius, 480));
      const std::int64_t j = rng.range(0, r / 25);
      const std::int64_t cx = rng.range(r + j, 1000 - r - j);
      const std::int64_t cy = rng.range(r + j, 1000 - r - j);
      hs.push_back(regular_exact(rng, cx, cy, r, j));
    } else if (shape == "degenerate") {
      const std::int64_t kind = rng.range(0, 7);
      const std::int64_t r = kind == 6 ? rng.range(1, 3) : some_r(std::min<std::int64_t>(radius, 400));
      const std::int64_t cx = rng.range(r, 1000 - r);
      const std::int64_t cy = rng.range(r, 1000 - r);
      const std::int64_t small = rng.chance(1, 2) ? 3 : r;
      switch (kind) {
        case 0: hs.push_back(gen::degenerate(rng, gen::Degenerate::point, cx, cy, small)); break;
        case 1: hs.push_back(gen::degenerate(rng, gen::Degenerate::zigzag, cx, cy, small)); break;
        case 2: hs.push_back(gen::degenerate(rng, gen::Degenerate::triangle, cx, cy, small)); break;
        case 3: hs.push_back(gen::degenerate(rng, gen::Degenerate::collinear, cx, cy, small)); break;
        case 4: hs.push_back(doubled_exact(rng, cx, cy, r)); break;
        case 5: hs.push_back(swapped_exact(rng, cx, cy, r)); break;
        case 6: {  // tiny: a radius of 1 to 3, where rounding decides everything
          const std::int64_t j = rng.range(0, 1);
          hs.push_back(regular_exact(rng, cx, cy, r, j));
          break;
        }
        default: {  // no centre anywhere: the box search's whole box
          const std::int64_t q = rng.range(112, 130);
          hs.push_back(alternating_exact(rng, cx, cy, std::min<std::int64_t>(r, 380), q));
        }
      }
    } else if (shape == "far") {
      // Outside 0..1000 on one or both axes: beyond 1000, below 0, across an
      // edge, or far out towards the programs' limit of 10^7.
      const std::int64_t r = some_r(std::min<std::int64_t>(radius, 100));
      auto coord = [&]() {
        switch (rng.range(0, 4)) {
          case 0: return 1000 + r + rng.range(0, 2000);
          case 1: return -r - rng.range(0, 2000);
          case 2: return rng.chance(1, 2) ? rng.range(-r, r) : 1000 + rng.range(-r, r);
          case 3: return rng.chance(1, 8) ? (rng.chance(1, 2) ? 1 : -1) * rng.range(1000000, hexagon::coord_limit - 1000) : rng.range(r, 1000 - r);
          default: return rng.range(r, 1000 - r);
        }
      };
      std::int64_t cx = coord();
      const std::int64_t cy = coord();
      if (cx >= r && cx <= 1000 - r && cy >= r && cy <= 1000 - r) cx = 1000 + r + rng.range(0, 500);
      const std::int64_t j = rng.range(0, r / 25);
      hs.push_back(regular_exact(rng, cx, cy, r, j));
    } else {
      const std::int64_t lo = rng.chance(1, 2) ? 0 : rng.range(0, 980);
      hs.push_back(random_points(rng, lo, lo == 0 ? 1000 : lo + 20));
    }
    if (clean && !hexagon_case_agrees(gen::to_model(hs.back()))) hs.pop_back(), --c;
  }
  if (rng.chance(o.bad, 100)) {
    if (hs.empty() || rng.chance(1, 2)) return model::hexagon::write({-rng.range(1, 3), {}});
    gen::Hexagon& h = hs[std::size_t(rng.range(0, std::int64_t(hs.size()) - 1))];
    const bool on_x = rng.chance(1, 2);
    const std::int64_t k = rng.range(0, 5);
    const std::int64_t near = hexagon::coord_limit + 1 + rng.range(0, 999999);
    const std::int64_t c = pick(rng, std::vector<std::int64_t>{near, -near, -4000000000000000000LL, 3037000500LL});
    (on_x ? h.x : h.y)[k] = c;
  }
  return model::hexagon::write(gen::to_model(hs));
}

}  // namespace

std::string generate_peeling(const GenOptions& o) {
  Rng rng(o.seed);
  return gen_peeling(o, rng);
}
std::string generate_tree_tour(const GenOptions& o) {
  Rng rng(o.seed);
  return gen_tree_tour(o, rng);
}
std::string generate_power_array(const GenOptions& o) {
  Rng rng(o.seed);
  return gen_power_array(o, rng);
}
std::string generate_hexagon(const GenOptions& o) {
  Rng rng(o.seed);
  return gen_hexagon(o, rng);
}

std::string generate(const GenOptions& o) { return find_task(o.task)->generate(o); }

}  // namespace tk
