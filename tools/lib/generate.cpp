// The generator behind `gen` and `stress`: per task its shapes, its options,
// the requests it refuses, and one bad point planted on request. Every number comes from one gen::Rng seeded
// with --seed, drawn in a fixed order, so the same arguments give the same
// bytes everywhere.
#include <algorithm>
#include <cstdint>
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
#include "tools/lib/validate_hexagon.hpp"
#include "tree_tour/limits.hpp"

namespace tk {

namespace {

using gen::Rng;

long long opt(const GenOptions& o, const std::string& name, long long otherwise) {
  for (const auto& [k, v] : o.extra)
    if (k == name) return v;
  return otherwise;
}

bool given(const GenOptions& o, const std::string& name) { return opt(o, name, -1) >= 0; }

// The shapes are functions, not globals: the registry may be built during
// static initialisation, before this file's globals.

// The shapes a mixed input draws from: the task's shapes before "mixed".
std::vector<std::string> drawn_shapes(const std::vector<std::string>& shapes) {
  return {shapes.begin(), std::find(shapes.begin(), shapes.end(), "mixed")};
}

constexpr long double max_tokens = max_gen_tokens;

// What --size means to a shape: a clean input keeps it within the smallest
// table of the task's programs, so that every program accepts the input. The
// generators and their request checks both read it here.
long long drawn_size(const GenOptions& o, long long clean_cap) {
  return o.shape == "clean" ? std::min(o.size, clean_cap) : o.size;
}
constexpr long long peeling_clean_cap = peeling::scan_max_vertices;
constexpr long long tree_tour_clean_cap = tree_tour::offline_max_vertices / 3;  // n, then up to 2n queries
constexpr long long power_array_clean_cap = power_array::direct_max_elements;

std::string too_large(long double tokens) {
  if (tokens <= max_tokens) return "";
  return fmt("the request would write about %.0Lf tokens, more than the %.0Lf that pp-gen writes at most; "
             "ask for fewer or smaller cases",
             tokens, max_tokens);
}

// Says that an option given on the command line was lowered, once per option.
struct Lowered {
  std::vector<std::string>* lines = nullptr;
  long long more = 0;
  void add(const std::string& line) {
    if (!lines) return;
    if (lines->empty()) lines->push_back(line);
    else ++more;
  }
  ~Lowered() {
    if (lines && more > 0) lines->back() += fmt(" (and %lld more)", more);
  }
};

// With --strict: "" or why the request cannot keep inside the package (a
// shape that leaves it, an option past its bounds).
std::string strict_refusal(const GenOptions& o, std::initializer_list<const char*> leaving,
                           std::initializer_list<std::pair<const char*, long long>> caps) {
  if (!o.strict) return "";
  for (const char* s : leaving)
    if (o.shape == s) return fmt("--shape %s with --strict: that shape leaves the package's rules", s);
  for (const auto& [name, cap] : caps)
    if (opt(o, name, -1) > cap)
      return fmt("--%s %lld with --strict: the package's bound is %lld", name, opt(o, name, -1), cap);
  return "";
}

// Within lo..hi.
long long clamped(long long v, long long lo, long long hi) { return std::max(lo, std::min(v, hi)); }

template <class T>
const T& pick(Rng& rng, const std::vector<T>& v) {
  return v[std::size_t(rng.range(0, std::int64_t(v.size()) - 1))];
}

// ---- Degree peeling


// `count` paths of about equal length through all n vertices.
gen::peeling::Graph paths(std::int64_t n, std::int64_t count) {
  gen::peeling::Graph g;
  const std::int64_t len = n / std::max<std::int64_t>(1, count);
  for (std::int64_t i = 0; i < count; ++i) g = gen::peeling::join(g, gen::peeling::path(i + 1 == count ? n - g.n : len));
  return g;
}

// No edge limit: a shape's own count of edges.
constexpr std::int64_t no_limit = INT64_MAX;

// The paths above with at most `most` edges: they run through as many of the
// n vertices as that allows, the others stay isolated.
gen::peeling::Graph paths(std::int64_t n, std::int64_t count, std::int64_t most) {
  if (most == no_limit) return paths(n, count);
  count = std::min(count, n);
  gen::peeling::Graph g = paths(std::min(n, most + count), count);
  g.n = n;
  return g;
}

// k + k(k+1)/2 <= n and k(k+1)/2 <= most: the most distinct stars that fit
// in n vertices and `most` edges.
std::int64_t stars_fitting(std::int64_t n, std::int64_t most = no_limit) {
  std::int64_t k = 0;
  while ((k + 1) + (k + 1) * (k + 2) / 2 <= n && (k + 1) * (k + 2) / 2 <= most) ++k;
  return k;
}

const std::vector<std::string>& peeling_shapes() {
  static const std::vector<std::string> shapes = {"random", "multigraph", "loops", "stars", "paths", "waves", "mixed", "clean"};
  return shapes;
}

// One test case of `shape` on n vertices and about m edges; `most` bounds
// the edges of the shapes whose structure decides them, `exact_m` asks a
// multigraph for exactly m.
gen::peeling::Graph peeling_case(Rng& rng, const std::string& shape, std::int64_t n, std::int64_t m, std::int64_t most,
                                 bool exact_m) {
  namespace pe = gen::peeling;
  pe::Graph g;
  if (shape == "random") {
    g = pe::random_graph(rng, n, m);
  } else if (shape == "multigraph") {
    if (exact_m) {
      // Exactly m: as many pairs as it takes, their copies cut at m.
      g = pe::random_multigraph(rng, n, m, 2);
      g.edges.resize(std::min(g.edges.size(), std::size_t(m)));
    } else {
      g = pe::random_multigraph(rng, n, (m + 1) / 2, 2);
    }
  } else if (shape == "loops") {
    // A fifth of the edges self-loops (at least one), the rest a simple
    // graph; what the simple graph cannot hold is made up with more loops.
    const std::int64_t loops = std::min<std::int64_t>(m, m / 5 + 1);
    g = pe::random_graph(rng, n, m - loops);
    pe::add_self_loops(rng, g, m - std::int64_t(g.edges.size()));
    pe::scramble(rng, g);
  } else if (shape == "stars") {
    // Distinct stars on as many vertices as they fit, the rest isolated.
    g = pe::distinct_stars(stars_fitting(n, most));
    g.n = n;
    pe::scramble(rng, g);
  } else if (shape == "paths") {
    g = paths(n, rng.range(1, 3), most);
    pe::scramble(rng, g);
  } else {
    // Many waves: a staircase or distinct stars on half of the vertices,
    // long paths on the rest.
    const std::int64_t half = n / 2;
    if (rng.chance(1, 2)) {
      g = pe::distinct_stars(stars_fitting(half, most));
      g.n = half;
    } else {
      // Hubs 1..k hold k(k+1)/2 edges: as many hubs as keep that within
      // 2·half, so the edges grow with n, not with its square, and no more
      // than the half - k leaves, so that no hub meets a leaf twice.
      std::int64_t k = 1;
      while ((k + 1) * (k + 2) / 2 <= std::min(2 * half, most) && 2 * (k + 1) <= half) ++k;
      g = half >= 2 && most >= 1 ? pe::staircase(k, std::max<std::int64_t>(1, half - k)) : pe::Graph{half, {}};
    }
    const std::int64_t rest = n - g.n;
    g = pe::join(g, paths(rest, 1 + rest / 1000, most == no_limit ? no_limit : most - std::int64_t(g.edges.size())));
    pe::scramble(rng, g);
  }
  return g;
}

// With --bad percent chance, one planted point the programs reject, in a
// test case drawn from gs: an endpoint outside 1..n, a negative n, more
// vertices than peel_waves_scan's table holds, or (returned, with its case)
// an edge count beyond 32 bits to write instead of the case's own.
std::pair<std::size_t, std::int64_t> plant_peeling_bad(Rng& rng, int bad, std::vector<gen::peeling::Graph>& gs) {
  namespace pe = gen::peeling;
  std::int64_t raw_m = 0;
  std::size_t raw_case = gs.size();
  if (rng.chance(bad, 100) && !gs.empty()) {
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
  return {raw_case, raw_m};
}

std::string gen_peeling(const GenOptions& o, Rng& rng, std::vector<std::string>* lowered) {
  namespace pe = gen::peeling;
  // clean: the mix without repeated edges, within peel_waves_scan's table.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long cases_asked = opt(o, "cases", mixed ? 3 : 1);
  const long long size = std::max(1LL, drawn_size(o, peeling_clean_cap));
  static const std::vector<std::string> all_kinds = drawn_shapes(peeling_shapes());
  static const std::vector<std::string> simple_kinds = [] {
    std::vector<std::string> k = all_kinds;
    k.erase(std::find(k.begin(), k.end(), "multigraph"));
    return k;
  }();
  const std::vector<std::string>& kinds = clean ? simple_kinds : all_kinds;
  namespace pk = peeling::package;
  // With --strict the counts keep within the package's bounds, the sums too:
  // each test case leaves room for the least of those after it.
  const long long cases = o.strict ? clamped(cases_asked, pk::t_min, pk::t_max) : cases_asked;
  long long n_room = pk::sum_n_max, m_room = pk::sum_m_max;
  Lowered low{lowered};
  std::vector<pe::Graph> gs;
  for (long long c = 0; c < cases; ++c) {
    const std::string shape = mixed ? pick(rng, kinds) : o.shape;
    std::int64_t n = opt(o, "n", mixed ? rng.range(1, size) : size);
    if (o.strict) n = clamped(n, pk::n_min, std::min<long long>(pk::n_max, n_room - (cases - c - 1) * pk::n_min));
    std::int64_t m = opt(o, "m", mixed ? rng.range(0, 3 * n) : 2 * n);
    if (o.strict) m = clamped(m, pk::m_min, std::min<long long>(pk::m_max, m_room));
    // The shapes whose structure decides their edges keep within --m when it
    // is given (and within the package's bounds with --strict); without it
    // they give what the structure gives.
    const std::int64_t most = given(o, "m") || o.strict ? m : no_limit;
    const pe::Graph g = peeling_case(rng, shape, n, m, most, given(o, "m"));
    if (given(o, "m") && std::int64_t(g.edges.size()) != m)
      low.add(fmt("--m %lld lowered: test case %lld (%s, %lld vertices) has %zu edges", (long long)m, c + 1, shape.c_str(),
                  (long long)n, g.edges.size()) +
              (shape == "random" ? ", as many as a simple graph on its vertices holds"
               : shape == "multigraph" || shape == "loops" ? ", as many as its vertices hold"
                                                             : ", as many as the shape gives"));
    n_room -= g.n, m_room -= std::int64_t(g.edges.size());
    gs.push_back(g);
  }
  // A planted edge count is written instead of its case's own.
  const auto [raw_case, raw_m] = plant_peeling_bad(rng, o.bad, gs);
  model::peeling::Input in = pe::to_model(gs);
  if (raw_m != 0) in.cases[raw_case].m = raw_m;
  return model::peeling::write(in);
}

// ---- Tree tour

const std::vector<std::string>& tree_tour_shapes() {
  static const std::vector<std::string> shapes = {"random", "path", "star", "caterpillar", "mixed", "clean"};
  return shapes;
}

std::string gen_tree_tour(const GenOptions& o, Rng& rng, std::vector<std::string>* lowered) {
  namespace tt = gen::tree_tour;
  // clean: the mix kept to the common ground, within tree_tour_offline's
  // tables (n + q vertices at most, q up to twice the size).
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long size = std::max(1LL, drawn_size(o, tree_tour_clean_cap));
  static const std::vector<std::string> kinds = drawn_shapes(tree_tour_shapes());
  const std::string shape = mixed ? pick(rng, kinds) : o.shape;
  namespace pk = tree_tour::package;
  auto n = std::int32_t(opt(o, "n", mixed ? rng.range(1, size) : size));
  auto q = std::int32_t(opt(o, "queries", mixed ? rng.range(0, 2 * size) : size));
  if (o.strict) n = std::int32_t(clamped(n, pk::n_min, pk::n_max)), q = std::int32_t(clamped(q, pk::q_min, pk::q_max));
  const std::int64_t deletes = opt(o, "deletes", 30);
  const std::int64_t outside = o.strict ? 0 : opt(o, "outside", mixed && !clean ? (rng.chance(1, 2) ? 0 : 8) : 0);
  tt::Instance in;
  if (shape == "random") in.tree = tt::shuffled(rng, tt::recursive_tree(rng, n));
  else if (shape == "path") in.tree = tt::path(n);
  else if (shape == "star") in.tree = tt::shuffled(rng, tt::star(n));
  else in.tree = tt::shuffled(rng, tt::caterpillar(rng, (n + 1) / 2, n / 2));
  if (n >= 1) {
    if (outside == 0) in.queries = tt::common_queries(rng, in.tree, q, deletes, 100);
    else if (outside >= 100) in.queries = tt::free_queries(rng, in.tree, q);
    else in.queries = gen::extra::stepping_out_queries(rng, in.tree, q, deletes, outside);
  } else if (given(o, "queries") && q > 0) {
    Lowered{lowered}.add(fmt("--queries %lld lowered to 0: a tree of no vertices has none for a query to name", (long long)q));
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

const std::vector<std::string>& power_array_shapes() {
  static const std::vector<std::string> shapes = {"roots", "ones", "random", "limits", "mixed", "clean"};
  return shapes;
}

std::string gen_power_array(const GenOptions& o, Rng& rng, std::vector<std::string>* lowered) {
  namespace pa = gen::power_array;
  // clean: the mix without reversed ranges, unknown codes or refused x,
  // within power_array_direct's tables.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  const long long size = std::max(1LL, drawn_size(o, power_array_clean_cap));
  static const std::vector<std::string> kinds = {"roots", "roots", "ones", "random", "small", "limits", "limits"};
  const std::string shape = mixed ? pick(rng, kinds) : o.shape;
  namespace pk = power_array::package;
  std::int64_t n = opt(o, "n", mixed ? rng.range(1, size) : size);
  std::int64_t q = opt(o, "queries", mixed ? rng.range(0, 2 * size) : size);
  if (o.strict) n = clamped(n, pk::n_min, pk::n_max), q = clamped(q, pk::q_min, pk::q_max);
  const std::int64_t outside = o.strict ? 0 : opt(o, "outside", mixed && !clean ? (rng.chance(1, 2) ? 0 : 8) : 0);
  pa::Instance in;
  if (shape == "limits" && n >= 1) {
    in = gen::extra::at_limits(rng, n, q);
  } else {
    if (shape == "roots") in.elements = pa::common_powers(rng, n);
    else if (shape == "ones") in.elements = pa::all_ones(n);
    else if (shape == "random" || shape == "limits") in.elements = pa::random_values(rng, n, 1, pa::value_limit);
    else in.elements = pa::random_values(rng, n, 1, 20);
    pa::Mix mix;
    mix.long_ranges = rng.chance(1, 3);
    mix.edge_percent = o.strict ? 0 : int(opt(o, "edge", mixed && !clean ? 5 : 0));
    // A root query with x = 1 costs the direct program a search up to every
    // element; on large arrays it would dominate the run.
    mix.min_root_x = n > 1000 ? 2 : 1;
    if (n >= 1) in.queries = pa::queries(rng, n, q, mix);
  }
  if (n >= 1) {
    gen::extra::step_outside(rng, in.queries, n, outside);
  } else if (given(o, "queries") && q > 0) {
    Lowered{lowered}.add(fmt("--queries %lld lowered to 0: an array of no elements has none for a query to name", (long long)q));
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

// Cases are drawn inside hexagon_box_scan's starting box, x and y in
// box_lo..box_hi, unless a shape steps outside it on purpose.
constexpr std::int64_t box_lo = hexagon::box_start_lo, box_hi = hexagon::box_start_hi;
// A regular case of radius r is moved off its centre by up to r / jitter_share
// and must keep inside the box: r + r / jitter_share <= half the box's edge.
constexpr std::int64_t jitter_share = 25;
constexpr std::int64_t radius_cap = (box_hi - box_lo) / 2 * jitter_share / (jitter_share + 1);
static_assert(radius_cap + radius_cap / jitter_share <= (box_hi - box_lo) / 2);

const std::vector<std::string>& hexagon_shapes() {
  static const std::vector<std::string> shapes = {"regular", "degenerate", "offcentre", "threshold", "hollow",
                                                  "far",     "random",     "mixed",     "clean"};
  return shapes;
}

std::int64_t some_r(Rng& rng, std::int64_t most) {
  return rng.chance(1, 2) ? rng.range(1, most) : rng.range(1, std::min<std::int64_t>(most, 12));
}

// The radius asked (--radius, or drawn from --size); a shape whose radii stop
// below it says so.
struct Radius {
  std::int64_t value;
  bool given;
  Lowered& low;
};

std::int64_t radius_capped(const Radius& radius, std::int64_t cap, long long c, const char* shape) {
  if (radius.given && radius.value > cap)
    radius.low.add(fmt("--radius %lld lowered to %lld in case %lld (%s)", (long long)radius.value, (long long)cap, c + 1, shape));
  return std::min<std::int64_t>(radius.value, cap);
}

// Draws are named one by one in the shapes below: the compiler chooses the
// order in which function arguments are evaluated, and that must not decide
// the bytes.

gen::Hexagon regular_case(Rng& rng, std::int64_t radius) {
  const std::int64_t r = some_r(rng, std::min<std::int64_t>(radius, radius_cap));
  const std::int64_t j = rng.range(0, r / jitter_share);
  const std::int64_t cx = rng.range(box_lo + r + j, box_hi - r - j);
  const std::int64_t cy = rng.range(box_lo + r + j, box_hi - r - j);
  return gen::extra::regular_exact(rng, cx, cy, r, j);
}

gen::Hexagon degenerate_case(Rng& rng, const Radius& radius, long long c) {
  using namespace gen::extra;
  const std::int64_t kind = rng.range(0, 7);
  const std::int64_t r = kind == 6 ? rng.range(1, 3) : some_r(rng, radius_capped(radius, 400, c, "degenerate"));
  const std::int64_t cx = rng.range(box_lo + r, box_hi - r);
  const std::int64_t cy = rng.range(box_lo + r, box_hi - r);
  const std::int64_t small = rng.chance(1, 2) ? 3 : r;
  switch (kind) {
    case 0: return gen::degenerate(rng, gen::Degenerate::point, cx, cy, small);
    case 1: return gen::degenerate(rng, gen::Degenerate::zigzag, cx, cy, small);
    case 2: return gen::degenerate(rng, gen::Degenerate::triangle, cx, cy, small);
    case 3: return gen::degenerate(rng, gen::Degenerate::collinear, cx, cy, small);
    case 4: return doubled_exact(rng, cx, cy, r);
    case 5: return swapped_exact(rng, cx, cy, r);
    case 6: {  // tiny: a radius of 1 to 3, where rounding decides everything
      const std::int64_t j = rng.range(0, 1);
      return regular_exact(rng, cx, cy, r, j);
    }
    default: {  // no centre anywhere: the box search's whole box
      const std::int64_t q = rng.range(112, 130);
      return alternating_exact(rng, cx, cy, std::min<std::int64_t>(r, 380), q);
    }
  }
}

gen::Hexagon offcentre_case(Rng& rng, std::int64_t radius) {
  // Small ones most of the time; up to a radius of 170 the centre is
  // within reach of both searches (at most about 40 off the centroid).
  const std::int64_t r = rng.chance(2, 3) ? rng.range(4, 60) : rng.range(4, std::max<std::int64_t>(4, std::min<std::int64_t>(radius, 170)));
  const std::int64_t j = rng.chance(1, 2) ? 0 : rng.range(0, 1 + r / 60);
  const std::int64_t cx = rng.range(box_lo + r + j, box_hi - r - j);
  const std::int64_t cy = rng.range(box_lo + r + j, box_hi - r - j);
  return gen::extra::off_centre(rng, cx, cy, r, j);
}

gen::Hexagon hollow_case(Rng& rng, std::int64_t radius) {
  // Equal sides, equal long diagonals and no centre: the whole box is
  // searched. At the largest radius the box is about 880 by 880.
  const std::int64_t q = rng.range(112, 116);
  const std::int64_t top = std::min<std::int64_t>(std::min(radius, radius_cap), (box_hi - box_lo) / 2 * 100 / q - 2);
  const std::int64_t r = rng.range(std::max<std::int64_t>(1, top * 3 / 4), top);
  const std::int64_t reach = r * q / 100 + 1;
  const std::int64_t cx = rng.range(box_lo + reach, box_hi - reach);
  const std::int64_t cy = rng.range(box_lo + reach, box_hi - reach);
  return gen::extra::alternating_exact(rng, cx, cy, r, q);
}

gen::Hexagon far_case(Rng& rng, const Radius& radius, long long c) {
  // Outside the box on one or both axes: beyond its high edge, below its low one, across an
  // edge, or far out towards the programs' limit of 10^7.
  const std::int64_t r = some_r(rng, radius_capped(radius, 100, c, "far"));
  auto coord = [&]() {
    switch (rng.range(0, 4)) {
      case 0: return box_hi + r + rng.range(0, 2000);
      case 1: return box_lo - r - rng.range(0, 2000);
      case 2: return rng.chance(1, 2) ? box_lo + rng.range(-r, r) : box_hi + rng.range(-r, r);
      case 3: return rng.chance(1, 8) ? (rng.chance(1, 2) ? 1 : -1) * rng.range(1000000, hexagon::coord_limit - 1000) : rng.range(box_lo + r, box_hi - r);
      default: return rng.range(box_lo + r, box_hi - r);
    }
  };
  std::int64_t cx = coord();
  const std::int64_t cy = coord();
  if (cx >= box_lo + r && cx <= box_hi - r && cy >= box_lo + r && cy <= box_hi - r) cx = box_hi + r + rng.range(0, 500);
  const std::int64_t j = rng.range(0, r / jitter_share);
  return gen::extra::regular_exact(rng, cx, cy, r, j);
}

// Case c (0-based) of `shape`.
gen::Hexagon hexagon_case(Rng& rng, const std::string& shape, const Radius& radius, long long c) {
  if (shape == "regular") return regular_case(rng, radius.value);
  if (shape == "degenerate") return degenerate_case(rng, radius, c);
  if (shape == "offcentre") return offcentre_case(rng, radius.value);
  if (shape == "threshold") {
    const bool over = rng.chance(1, 2);
    return gen::extra::at_threshold(rng, box_lo, box_hi, over);
  }
  if (shape == "hollow") return hollow_case(rng, radius.value);
  if (shape == "far") return far_case(rng, radius, c);
  // The whole box, or a strip of 20 inside it.
  const std::int64_t lo = rng.chance(1, 2) ? box_lo : rng.range(box_lo, box_hi - 20);
  return gen::extra::random_points(rng, lo, lo == box_lo ? box_hi : lo + 20);
}

// With --bad percent chance, one planted point the programs reject: a
// coordinate beyond their limit in one case, or (returned) a negative case
// count to write instead of the cases.
std::int64_t plant_hexagon_bad(Rng& rng, long long bad, std::vector<gen::Hexagon>& hs) {
  if (!rng.chance(bad, 100)) return 0;
  if (hs.empty() || rng.chance(1, 2)) return -rng.range(1, 3);
  gen::Hexagon& h = hs[std::size_t(rng.range(0, std::int64_t(hs.size()) - 1))];
  const bool on_x = rng.chance(1, 2);
  const std::int64_t k = rng.range(0, 5);
  const std::int64_t near = hexagon::coord_limit + 1 + rng.range(0, 999999);
  const std::int64_t c = pick(rng, std::vector<std::int64_t>{near, -near, -4000000000000000000LL, 3037000500LL});
  (on_x ? h.x : h.y)[k] = c;
  return 0;
}

std::string gen_hexagon(const GenOptions& o, Rng& rng, std::vector<std::string>* lowered) {
  // clean: the mix, each case drawn again until both searches agree on it.
  const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
  namespace pk = hexagon::package;
  const long long cases_asked = opt(o, "cases", std::max(0LL, o.size));
  const long long cases = o.strict ? clamped(cases_asked, pk::t_min, pk::t_max) : cases_asked;
  Lowered low{lowered};
  const Radius radius = {std::max<std::int64_t>(1, opt(o, "radius", std::min<long long>(radius_cap, std::max(1LL, 10 * o.size)))),
                         given(o, "radius"), low};
  // hollow is left out: a whole box per case is for the largest tests.
  static const std::vector<std::string> kinds = {"regular",   "regular",   "regular",   "degenerate", "degenerate",
                                                 "offcentre", "offcentre", "threshold", "far",        "random"};
  std::vector<gen::Hexagon> hs;
  for (long long c = 0; c < cases; ++c) {
    std::string shape = mixed ? pick(rng, kinds) : o.shape;
    if (o.strict && shape == "far") shape = "regular";  // the package's coordinates are the box's
    hs.push_back(hexagon_case(rng, shape, radius, c));
    // Drawn again: a case the searches answer otherwise, or, with --strict,
    // one with a vertex outside the package's coordinates.
    const gen::Hexagon& h = hs.back();
    bool inside = true;
    for (int k = 0; k < 6; ++k)
      inside = inside && std::min(h.x[k], h.y[k]) >= pk::coord_min && std::max(h.x[k], h.y[k]) <= pk::coord_max;
    if (((clean || o.strict) && !hexagon_case_agrees(gen::to_model(h))) || (o.strict && !inside)) hs.pop_back(), --c;
  }
  if (const std::int64_t count = plant_hexagon_bad(rng, o.bad, hs); count < 0) return model::hexagon::write({count, {}});
  return model::hexagon::write(gen::to_model(hs));
}

}  // namespace

const Generator& peeling_generator() {
  static const Generator g = {
      peeling_shapes(),
      {{"cases", 0, 1000000, "test cases"}, {"n", 0, 100000000, "vertices per test case"},
       {"m", 0, 100000000, "edges per test case"}},
      "    peeling --cases C (test cases), --n N, --m M (per test case)\n",
      [](const GenOptions& o) {
        // The most that gen_peeling draws for each default.
        const bool clean = o.shape == "clean", mixed = clean || o.shape == "mixed";
        const long double n = opt(o, "n", drawn_size(o, peeling_clean_cap));
        const long double m = opt(o, "m", (mixed ? 3 : 2) * n);
        if (const std::string why = strict_refusal(o, {"mixed", "multigraph"},
                                                   {{"cases", peeling::package::t_max},
                                                    {"n", peeling::package::n_max},
                                                    {"m", peeling::package::m_max}});
            !why.empty())
          return why;
        if (clean && n > peeling::scan_max_vertices)
          return fmt("--n %.0Lf: a clean input keeps to peel_waves_scan's table of %lld vertices per test case "
                     "(give a smaller --n, or another --shape)",
                     n, (long long)peeling::scan_max_vertices);
        return too_large(1 + opt(o, "cases", mixed ? 3 : 1) * (2 + 2 * m));
      },
      [](const GenOptions& o, std::vector<std::string>* lowered) {
        Rng rng(o.seed);
        return gen_peeling(o, rng, lowered);
      }};
  return g;
}

const Generator& tree_tour_generator() {
  static const Generator g = {
      tree_tour_shapes(),
      {{"n", 0, 100000000, "initial vertices"},
       {"queries", 0, 10000000, "queries"},
       {"deletes", 0, 100, "percent of deletions among common-ground queries"},
       {"outside", 0, 100, "percent chance per query of stepping outside the common ground"}},
      "    tree_tour --n N, --queries Q, --deletes PCT (deletions among common-ground queries, default 30),\n"
      "      --outside PCT (chance per query of stepping out of the common ground; 0 keeps to it,\n"
      "      100 gives queries of any kind from the start)\n",
      [](const GenOptions& o) {
        const bool mixed = o.shape == "clean" || o.shape == "mixed";
        const long long size = drawn_size(o, tree_tour_clean_cap);
        const long double n = opt(o, "n", size), q = opt(o, "queries", (mixed ? 2 : 1) * size);
        if (const std::string why = strict_refusal(o, {"mixed"},
                                                   {{"n", tree_tour::package::n_max},
                                                    {"queries", tree_tour::package::q_max},
                                                    {"outside", 0}});
            !why.empty())
          return why;
        if (o.shape == "clean" && n + q > tree_tour::offline_max_vertices)
          return fmt("--n %.0Lf with --queries %.0Lf: a clean input keeps to tree_tour_offline's tables of %lld "
                     "vertices, initial and attached (give a smaller --n or --queries, or another --shape)",
                     n, q, (long long)tree_tour::offline_max_vertices);
        return too_large(2 + 2 * n + 2 * q);
      },
      [](const GenOptions& o, std::vector<std::string>* lowered) {
        Rng rng(o.seed);
        return gen_tree_tour(o, rng, lowered);
      }};
  return g;
}

const Generator& power_array_generator() {
  static const Generator g = {
      power_array_shapes(),
      {{"n", 0, 100000000, "elements"},
       {"queries", 0, 10000000, "queries"},
       {"outside", 0, 100, "percent chance per query of stepping outside the common ground"},
       {"edge", 0, 100, "percent of power and root queries with x <= 0 or a huge x"}},
      "    power_array --n N, --queries Q, --outside PCT (reversed ranges and unknown type codes),\n"
      "      --edge PCT (power and root queries with x <= 0 or a huge x, which both refuse)\n",
      [](const GenOptions& o) {
        const bool mixed = o.shape == "clean" || o.shape == "mixed";
        const long long size = drawn_size(o, power_array_clean_cap);
        const long double n = opt(o, "n", size), q = opt(o, "queries", (mixed ? 2 : 1) * size);
        if (const std::string why = strict_refusal(o, {"mixed"},
                                                   {{"n", power_array::package::n_max},
                                                    {"queries", power_array::package::q_max},
                                                    {"outside", 0},
                                                    {"edge", 0}});
            !why.empty())
          return why;
        if (o.shape == "clean" && n > power_array::direct_max_elements)
          return fmt("--n %.0Lf: a clean input keeps to power_array_direct's tables of %lld elements "
                     "(give a smaller --n, or another --shape)",
                     n, (long long)power_array::direct_max_elements);
        return too_large(2 + n + 3 * q);
      },
      [](const GenOptions& o, std::vector<std::string>* lowered) {
        Rng rng(o.seed);
        return gen_power_array(o, rng, lowered);
      }};
  return g;
}

const Generator& hexagon_generator() {
  static const Generator g = {
      hexagon_shapes(),
      {{"cases", 0, 1000000, "cases"}, {"radius", 1, radius_cap, "largest circumradius"}},
      "    hexagon --cases C, --radius R (largest circumradius)\n",
      [](const GenOptions& o) {
        if (const std::string why = strict_refusal(o, {"mixed", "far"}, {{"cases", hexagon::package::t_max}}); !why.empty())
          return why;
        return too_large(1 + 12 * (long double)opt(o, "cases", o.size));
      },
      [](const GenOptions& o, std::vector<std::string>* lowered) {
        Rng rng(o.seed);
        return gen_hexagon(o, rng, lowered);
      }};
  return g;
}

}  // namespace tk
