/**
 * Program: peel_waves_bucket
 * Description: degree peeling in linear time. The present vertices are kept
 *  in one array sorted by current degree, cut into buckets of equal degree;
 *  the highest bucket is the next wave. Lowering a degree by 1 swaps the
 *  vertex to the front of its bucket and moves that bucket's start past it,
 *  so it lands at the back of the bucket below. The maximum only falls: the
 *  wave leaves from the top of the array, and every lowered neighbour was
 *  already below the wave degree. Degrees are counted as peel_waves_multiset
 *  counts them: every copy of an edge, a self-loop 2, and a neighbour loses
 *  one per edge to a leaving vertex. An input that is a file is parsed on
 *  every core (common/parallel.hpp), and past 2^20 vertices the degrees are
 *  counted, the lists filled and the buckets laid out on every core; there a
 *  wave of many edge ends has its members' lists read on every core before
 *  one thread lowers the neighbours found, and from a wave of a good share
 *  of the present vertices on, those are a list in vertex order, swept on
 *  every core for each wave (see sweep()). The answers, messages and status
 *  are those of one thread.
 * Time: O(n + m) per test case.
 * Memory: O(n + m): four tables of n entries and the edge ends, in 32-bit
 *  entries whenever they fit, each kept for the next test case when its room
 *  is enough and at most twice what that case needs.
 * Refuses: n < 0, an endpoint outside 1..n, a token beyond signed 64 bits; a
 *  test case beyond memory (n above the machine's memory is refused before
 *  any table is asked for).
 * Tested by: tests/peeling/bucket_test.cpp, tests/robustness/,
 *  tests/tools/validate_test.cpp, tests/programs/command_line_test.cpp.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/huge_pages.hpp"
#include "common/io.hpp"
#include "common/parallel.hpp"
#include "peeling/read.hpp"
#include "peeling/usage.hpp"

std::int64_t n, m;

// How far ahead the loops over scattered entries ask for their cache lines.
constexpr std::int64_t ahead = 16;
// log2 of the vertices whose lists fill together (see peel()).
constexpr int group_bits = 14;
// Edge ends of a wave worth reading on every thread.
constexpr std::size_t split_ends = std::size_t(1) << 16;
// A wave of at least 1 / sweep_share of the present vertices, past 2^20
// vertices, and the waves after it are swept (see sweep()).
constexpr std::size_t sweep_share = 128;
// Degrees few enough for a count of each per thread.
constexpr std::size_t spread_degrees = std::size_t(1) << 16;

// The tables of a test case, kept for the next: memory already in place costs
// no page faults. ends: the edges' ends, then the vertex order and the
// buckets' starts; the others as peel() describes them.
template <class Int>
struct Tables {
  // Every entry is written before it is read: a resize leaves the new ones
  // unwritten, so that fresh memory is written once (by the threads, where
  // they fill it).
  par::FillTable<Int> ends, first, nbr;
  par::FillTable<std::pair<Int, Int>> vx;
};
template <class Int>
Tables<Int> kept;

// Gives back a table whose room is less than `need` entries or more than
// twice that, before the test case asks for any: the tables kept from the
// one before then hold no more than this one's.
template <class Table>
void fit(Table& t, std::uint64_t need) {
  if (t.capacity() < need || t.capacity() / 2 > need) Table().swap(t);
}

template <class Int>
void give_back() {
  kept<Int> = {};
}

// The test case's edge ends into `ends`, split over the threads where the
// input is a file and they are many; false, with nothing read, where the
// reader must take them (see common/parallel.hpp).
template <class Int>
bool read_edges_at_once(par::FillTable<Int>& ends) {
  if (n <= 0 || m <= 0 || std::uint64_t(m) < par::min_words / 2) return false;
  const std::uint64_t need = 2 * std::uint64_t(m);
  par::Rest rest;
  if (!rest.open(std::int64_t(std::min<std::uint64_t>(need, INT64_MAX / 16) * 9)) || !rest.count(need)) return false;
  try {
    ends.resize(need);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  const bool read = rest.parse(need, [&](std::uint64_t k, const char* p) -> const char* {
    std::int64_t v;
    const char* const after = par::number(p, v);
    if (!after || v < 1 || v > n) return nullptr;
    ends[k] = Int(v - 1);
    return after;
  });
  std::int64_t start, end;
  if (!read || !rest.locate(need - 1, start, end)) {
    ends.clear();
    return false;
  }
  rest.resume(end, need, start, std::int64_t(ends[need - 1]) + 1);
  return true;
}


// The grouped count and fill of peel() split over `workers` threads. Each
// part of the edge ends is cut into one slice per thread; each slice counts
// its ends by group, and from those counts every slice sorts its ends into
// its own places of the part's group order (which is the one-thread order).
// The degrees are then counted, and the lists filled, a range of groups per
// thread: the vertices of different ranges share no entry.
template <class Int>
void count_and_fill(const par::FillTable<Int>& ends, par::FillTable<Int>& first, par::FillTable<Int>& nbr,
                    par::FillTable<std::pair<Int, Int>>& vx, unsigned workers) {
  const std::size_t un = std::size_t(n), size = ends.size(), groups = (un >> group_bits) + 1;
  std::vector<std::size_t> counts(std::size_t(workers) * groups), begin(groups + 1), at(std::size_t(workers) * groups);
  std::vector<std::size_t> cuts(workers + 1);
  auto slice = [&](std::size_t part, std::size_t len, unsigned t) { return part + len * t / workers; };
  // The part's ends by group, each slice's at its places.
  auto sort_part = [&](std::size_t part, std::size_t len, int shift, auto&& put) {
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      std::size_t* const at_t = &at[t * groups];
      for (std::size_t k = slice(part, len, unsigned(t)), stop = slice(part, len, unsigned(t) + 1); k < stop; ++k)
        put(at_t[std::size_t(ends[k]) >> shift]++, k);
    });
  };
  // Places of the part's ends in group order: begin[g] for group g, and
  // each slice's first place in each group (by groups of 2^shift vertices).
  auto places = [&](int shift) {
    const std::size_t step = std::size_t(1) << (shift - group_bits);
    for (std::size_t g = 0, sum = 0; g < groups; g += step) {
      for (unsigned t = 0; t < workers; ++t) {
        at[t * groups + (g >> (shift - group_bits))] = sum;
        for (std::size_t h = g; h < std::min(groups, g + step); ++h) sum += counts[t * groups + h];
      }
    }
  };
  // Cuts of the part's places into one range of groups per thread (whole
  // runs of `step` groups), about equal in ends.
  auto cut_groups = [&](std::size_t len, std::size_t step) {
    for (std::size_t t = 0, g = 0; t <= workers; ++t) {
      const std::size_t want = len * t / workers;
      while (g < groups && begin[g] < want) g += step;
      cuts[t] = t == workers || g >= groups ? len : begin[g];
    }
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t part = 0; part < size; part += un) {
      const std::size_t len = std::min(size, part + un) - part;
      par::for_each(workers, workers, [&](unsigned, std::size_t t) {
        std::size_t* const c = &counts[t * groups];
        std::fill(c, c + groups, 0);
        for (std::size_t k = slice(part, len, unsigned(t)), stop = slice(part, len, unsigned(t) + 1); k < stop; ++k)
          ++c[std::size_t(ends[k]) >> group_bits];
      });
      for (std::size_t g = 0, sum = 0; g <= groups; ++g) {
        begin[g] = sum;
        if (g < groups)
          for (unsigned t = 0; t < workers; ++t) sum += counts[t * groups + g];
      }
      cut_groups(len, pass == 0 ? 2 : 1);
      if (pass == 0) {
        // The degrees: the ends sorted by pairs of groups into nbr's room
        // (free until the fill), then counted.
        places(group_bits + 1);
        Int* const sorted = nbr.data() + part;
        sort_part(part, len, group_bits + 1, [&](std::size_t to, std::size_t k) { sorted[to] = ends[k]; });
        par::for_each(workers, workers, [&](unsigned, std::size_t t) {
          for (std::size_t k = cuts[t]; k < cuts[t + 1]; ++k) ++first[std::size_t(sorted[k]) + 2];
        });
      } else {
        // The lists: (source, neighbour) by group into vx's room (free until
        // the waves), then each written at its source's next place.
        places(group_bits);
        sort_part(part, len, group_bits, [&](std::size_t to, std::size_t k) { vx[to] = {ends[k], ends[k ^ 1]}; });
        par::for_each(workers, workers, [&](unsigned, std::size_t t) {
          for (std::size_t k = cuts[t], end = cuts[t + 1]; k < end; ++k) {
            if (k + 2 * ahead < end) mem::prefetch_line(&first[vx[k + 2 * ahead].first + 1]);
            if (k + ahead < end) mem::prefetch_line(nbr.data() + first[vx[k + ahead].first + 1]);
            nbr[first[vx[k].first + 1]++] = vx[k].second;
          }
        });
      }
    }
    if (pass == 0)
      for (std::size_t v = 0; v < un; ++v) first[v + 2] += first[v + 1];
  }
}

// Calls visit(u) for every edge end u of the `count` vertices at `list`, in
// order. Three steps ahead of the vertex being read: its list's bounds, then
// the list, then its neighbours' entries.
template <class Int, class Visit>
void for_each_neighbour(const Int* list, std::size_t count, const Int* first, const Int* nbr,
                        const std::pair<Int, Int>* vx, const Visit& visit) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 3 * ahead < count) mem::prefetch_line(&first[list[i + 3 * ahead]]);
    if (i + 2 * ahead < count) mem::prefetch_line(nbr + first[list[i + 2 * ahead]]);
    if (i + ahead < count) {
      const Int x = list[i + ahead];
      for (Int e = first[x], stop = std::min(first[x + 1], first[x] + 8); e < stop; ++e) mem::prefetch_line(&vx[nbr[e]]);
    }
    const Int v = list[i];
    for (Int e = first[v]; e < first[v + 1]; ++e) {
      if (e + 8 < first[v + 1]) mem::prefetch_line(&vx[nbr[e + 8]]);
      visit(nbr[e]);
    }
  }
}

// The waves from one of many members on, where the buckets' moves (one
// thread's, a few scattered reads each) would cost more than reading every
// present vertex: those are a list in vertex order, in one piece per
// thread, read in order for each wave. The wave of degree D is the list's
// vertices of degree D; each piece splits into those and the rest (into the
// other of two tables, `lists`), the members marked gone, then their
// neighbours not gone are lowered (atomically, on threads). The rest's
// highest degree before the lowering bounds the next wave's degree: a pass
// that finds no vertex of it has read the true highest. The wave at
// `order[from .. to)` begins it (counted already); returns the number of
// waves after that one. Vertex places are no longer needed: gone is marked
// where the place was.
template <class Int>
std::int64_t sweep(std::pair<Int, Int>* vx, const Int* first, const Int* nbr, std::size_t un, Int* const lists[2],
                   Int from, Int to, unsigned workers) {
  constexpr Int gone = std::numeric_limits<Int>::max();
  struct alignas(64) Piece {
    std::size_t at = 0, kept = 0, taken = 0;
    Int top_deg = 0;
  };
  std::vector<Piece> pieces(workers);
  // Lowers the neighbours of the `count` members at `list` that are not gone.
  auto lower = [&](const Int* list, std::size_t count) {
    for_each_neighbour(list, count, first, nbr, vx, [&](Int u) {
      auto& [at_u, deg_u] = vx[u];
      if (at_u == gone) return;
      if (workers > 1)
        __atomic_fetch_sub(&deg_u, Int(1), __ATOMIC_RELAXED);
      else
        --deg_u;
    });
  };
  // The present vertices that are not members into lists[0]; the others
  // marked gone.
  par::for_each(workers, workers, [&](unsigned, std::size_t t) {
    Piece& p = pieces[t];
    p.at = un * t / workers;
    for (std::size_t v = p.at, stop = un * (t + 1) / workers; v < stop; ++v) {
      if (vx[v].first < from)
        lists[0][p.at + p.kept++] = Int(v), p.top_deg = std::max(p.top_deg, vx[v].second);
      else
        vx[v].first = gone;
    }
  });
  par::for_each(workers, workers, [&](unsigned, std::size_t t) {
    const std::size_t a = std::size_t(from) + std::size_t(to - from) * t / workers;
    lower(lists[1] + a, std::size_t(from) + std::size_t(to - from) * (t + 1) / workers - a);
  });
  std::int64_t waves = 0;
  for (int in = 0;; in ^= 1) {
    Int wave_deg = 0;
    std::size_t left = 0;
    for (const Piece& p : pieces) wave_deg = std::max(wave_deg, p.top_deg), left += p.kept;
    if (left == 0) return waves;
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      Piece& p = pieces[t];
      const Int* const src = lists[in] + p.at;
      Int* const dst = lists[in ^ 1] + p.at;
      std::size_t kept = 0, back = p.kept;
      Int top_deg = 0;
      for (std::size_t i = 0; i < p.kept; ++i) {
        const Int v = src[i], d = vx[v].second;
        if (d == wave_deg) {
          dst[--back] = v, vx[v].first = gone;
        } else {
          dst[kept++] = v, top_deg = std::max(top_deg, d);
        }
      }
      p.taken = p.kept - kept, p.kept = kept, p.top_deg = top_deg;
    });
    std::size_t taken = 0;
    for (const Piece& p : pieces) taken += p.taken;
    if (taken == 0) continue;
    ++waves;
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      const Piece& p = pieces[t];
      lower(lists[in ^ 1] + p.at + p.kept, p.taken);
    });
  }
}

// Reads the m edges of the test case and returns its wave count. Int holds
// vertex indices, degrees and places: 32 bits whenever they fit, which halves
// the memory that the scattered accesses range over.
template <class Int>
std::int64_t peel() {
  // Plain references, not a structured binding: the lambdas below capture
  // them, which Clang 14 does not allow for a binding.
  auto& ends = kept<Int>.ends;
  auto& first = kept<Int>.first;
  auto& nbr = kept<Int>.nbr;
  auto& vx = kept<Int>.vx;
  const std::uint64_t un = std::uint64_t(std::max<std::int64_t>(n, 0)), um = std::uint64_t(std::max<std::int64_t>(m, 0));
  fit(vx, un), fit(first, un + 2), fit(ends, 2 * um);
  if (nbr.capacity() / 2 > 2 * um) par::FillTable<Int>().swap(nbr);  // fitted to its size once that is known
  // Room for the edges before they are read, as far as a count the input may
  // not back up could fit in memory: room is address space until written.
  ends.reserve(std::size_t(std::min<std::uint64_t>(2 * um, io::physical_memory() / 4 / sizeof(Int))));
  if (!read_edges_at_once(ends)) peeling::read_edges_into<std::int64_t>(n, m, ends);
  // Four tables of n entries at least: a count beyond the machine's memory
  // is refused before any of them is asked for.
  if (un > io::physical_memory() / (4 * sizeof(Int))) throw std::bad_alloc();

  // The neighbour lists (nbr[first[v]] .. nbr[first[v + 1] - 1]) hold every
  // edge end, a self-loop's twice: its vertex never lowers itself, as it is
  // in the wave that takes it off. So a list's length is the degree. The
  // lists are counted one place further on, first[v + 2], so that first[v + 1]
  // is where v's next neighbour goes while they fill, and where v + 1's list
  // begins after.
  const bool grouped = un >> group_bits >= 64;
  const unsigned workers = grouped ? par::threads() : 1;
  first.resize(un + 2);
  if (workers > 1)
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      std::fill(first.begin() + std::ptrdiff_t((un + 2) * t / workers),
                first.begin() + std::ptrdiff_t((un + 2) * (t + 1) / workers), Int(0));
    });
  else
    std::fill(first.begin(), first.end(), Int(0));
  const std::size_t size = ends.size();
  fit(nbr, size);
  nbr.resize(size);
  vx.resize(un);
  // Grouped: the edge ends in parts of n, each part's ends sorted by group
  // (a group being 2^group_bits vertices, whose counts, list bounds and lists
  // stay in cache), the sort's bucket starts kept for the fill below.
  const std::size_t groups = (un >> group_bits) + 2;
  std::vector<std::size_t> starts(grouped ? (size + un - 1) / un * groups : 0), at(groups);
  if (workers > 1) {
    count_and_fill(ends, first, nbr, vx, workers);
  } else if (grouped) {
    // The degrees: each part's ends sorted by group into nbr's room (free
    // until the fill), then counted a group at a time.
    for (std::size_t part = 0, p = 0; part < size; part += un, ++p) {
      const std::size_t stop = std::min(size, part + un);
      std::size_t* const h = &starts[p * groups];
      for (std::size_t k = part; k < stop; ++k) ++h[(std::size_t(ends[k]) >> group_bits) + 1];
      for (std::size_t g = 1; g < groups; ++g) h[g] += h[g - 1];
      // Counting needs only the counts in cache: groups of two at a time.
      for (std::size_t j = 0; 2 * j < groups; ++j) at[j] = h[2 * j];
      Int* const sorted = nbr.data() + part;
      for (std::size_t k = part; k < stop; ++k) sorted[at[std::size_t(ends[k]) >> (group_bits + 1)]++] = ends[k];
      for (std::size_t k = 0, end = stop - part; k < end; ++k) ++first[sorted[k] + 2];
    }
  } else {
    for (std::size_t k = 0; k < size; ++k) {
      if (k + 2 * ahead < size) mem::prefetch_line(&first[ends[k + 2 * ahead] + 2]);
      ++first[ends[k] + 2];
    }
  }
  if (workers == 1) for (std::int64_t v = 0; v < n; ++v) first[v + 2] += first[v + 1];
  if (workers > 1) {
    // Counted and filled above.
  } else if (grouped) {
    // The lists fill group by group. Each part's ends go through vx's room
    // (free until the waves) as pairs (source, neighbour) sorted by group:
    // one stream written for each group, then one pass over the part whose
    // writes stay within one group at a time.
    for (std::size_t part = 0, p = 0; part < size; part += un, ++p) {
      const std::size_t stop = std::min(size, part + un);
      std::copy(&starts[p * groups], &starts[p * groups] + groups, at.begin());
      for (std::size_t k = part; k < stop; ++k) vx[at[std::size_t(ends[k]) >> group_bits]++] = {ends[k], ends[k ^ 1]};
      for (std::size_t k = 0, end = stop - part; k < end; ++k) {
        if (k + 2 * ahead < end) mem::prefetch_line(&first[vx[k + 2 * ahead].first + 1]);
        if (k + ahead < end) mem::prefetch_line(nbr.data() + first[vx[k + ahead].first + 1]);
        nbr[first[vx[k].first + 1]++] = vx[k].second;
      }
    }
  } else {
    // Two steps ahead: an end's next place, then the list place it points to.
    for (std::size_t k = 0; k < size; k += 2) {
      if (k + 2 * ahead < size) mem::prefetch_line(&first[ends[k + 2 * ahead] + 1]), mem::prefetch_line(&first[ends[k + 2 * ahead + 1] + 1]);
      if (k + ahead < size)
        mem::prefetch_line(nbr.data() + first[ends[k + ahead] + 1]), mem::prefetch_line(nbr.data() + first[ends[k + ahead + 1] + 1]);
      nbr[first[ends[k] + 1]++] = ends[k + 1], nbr[first[ends[k + 1] + 1]++] = ends[k];
    }
  }
  // vx[v] = (v's place in order, its degree): a lowering reads both of a
  // scattered vertex, so they share a cache line.
  // order: vertices by ascending degree; start[d]: where the degree-d bucket
  // begins; both in the edges' room, which holds them unless m < n / 2. The
  // present vertices are order[0 .. top). Each bucket holds its vertices
  // ascending. On threads, each takes a slice of the vertices: its degrees,
  // then its count of each degree, then its vertices at the places those
  // counts give, which are the one-thread places.
  auto slice = [&](std::size_t t) { return std::size_t(un * t / workers); };
  std::vector<Int> maxes(workers);
  par::for_each(workers, workers, [&](unsigned, std::size_t t) {
    Int top_deg = 0;
    for (std::size_t v = slice(t), stop = slice(t + 1); v < stop; ++v)
      vx[v].second = first[v + 1] - first[v], top_deg = std::max(top_deg, vx[v].second);
    maxes[t] = top_deg;
  });
  const Int max_deg = n > 0 ? *std::max_element(maxes.begin(), maxes.end()) : 0;
  const std::size_t degrees = std::size_t(max_deg) + 1;
  if (ends.capacity() < un + degrees + 1) par::FillTable<Int>().swap(ends);
  ends.clear();
  ends.resize(un + degrees + 1);
  Int* const order = ends.data();
  Int* const start = ends.data() + un;
  std::fill(start, start + degrees + 1, Int(0));
  if (workers > 1 && degrees <= spread_degrees) {
    std::vector<Int> places(workers * degrees, 0);
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      Int* const count = &places[t * degrees];
      for (std::size_t v = slice(t), stop = slice(t + 1); v < stop; ++v) ++count[vx[v].second];
    });
    Int sum = 0;
    for (std::size_t d = 0; d < degrees; ++d) {
      start[d] = sum;
      for (unsigned t = 0; t < workers; ++t) sum += std::exchange(places[t * degrees + d], sum);
    }
    start[degrees] = sum;
    par::for_each(workers, workers, [&](unsigned, std::size_t t) {
      Int* const place = &places[t * degrees];
      for (std::size_t v = slice(t), stop = slice(t + 1); v < stop; ++v)
        vx[v].first = place[vx[v].second]++, order[vx[v].first] = Int(v);
    });
  } else {
    // Each bucket filled from its end, the vertices in descending order.
    for (std::int64_t v = 0; v < n; ++v) ++start[vx[v].second];
    for (Int d = 0; d <= max_deg; ++d) start[d + 1] += start[d];
    for (std::int64_t v = n; v-- > 0;) vx[v].first = --start[vx[v].second], order[vx[v].first] = Int(v);
  }

  // A wave of many edge ends is taken off in two steps: its members' lists
  // are read on every thread, each writing the neighbours still present, a
  // slice of members at a time, into the edges' room past the order (D ends
  // per member: the wave's degree times its size, when that fits); then one
  // thread lowers them in that order. Only the order of the lowerings
  // changes, and with it the places inside buckets; the degrees, and so every
  // wave, are the same.
  ends.resize(ends.capacity());
  Int* const lowered = ends.data() + un + std::size_t(max_deg) + 2;
  const std::size_t room = ends.size() - (un + std::size_t(max_deg) + 2);
  std::vector<std::size_t> found(workers + 1);
  auto lower = [&](Int u, Int top) {
    auto& [at_u, deg_u] = vx[u];
    // u goes to the front of its bucket, which then starts one later.
    const Int front = start[deg_u], w = order[front];
    order[front] = u, order[at_u] = w;
    vx[w].first = at_u, at_u = front;
    ++start[deg_u];
    // The next lowering into this bucket moves the vertex now at its front.
    if (start[deg_u] < top) mem::prefetch_line(&vx[order[start[deg_u]]]);
    --deg_u;
  };
  std::int64_t waves = 0;
  Int top = Int(n);
  while (top > 0) {
    ++waves;
    // The wave is the whole top bucket; cutting it off first leaves exactly
    // the vertices that are neither members nor gone at places below top.
    const Int wave_deg = vx[order[top - 1]].second;
    const Int from = start[wave_deg], to = top;
    top = from;
    const std::size_t members = std::size_t(to - from), wave_ends = members * std::size_t(wave_deg);
    if (grouped && room >= un && members * sweep_share >= std::size_t(to)) {
      Int* const lists[2] = {lowered, order};
      return waves + sweep(vx.data(), first.data(), nbr.data(), un, lists, from, to, workers);
    }
    if (workers > 1 && wave_ends >= split_ends && wave_ends <= room) {
      par::for_each(workers, workers, [&](unsigned, std::size_t t) {
        const Int a = Int(std::size_t(from) + members * t / workers), b = Int(std::size_t(from) + members * (t + 1) / workers);
        Int* const out = lowered + std::size_t(a - from) * std::size_t(wave_deg);
        std::size_t count = 0;
        for_each_neighbour(order + a, std::size_t(b - a), first.data(), nbr.data(), vx.data(), [&](Int u) {
          out[count] = u;
          count += vx[u].first < top;
        });
        found[t] = count;
      });
      for (unsigned t = 0; t < workers; ++t) {
        const Int* const list = lowered + members * t / workers * std::size_t(wave_deg);
        for (std::size_t k = 0, count = found[t]; k < count; ++k) {
          if (k + 2 * ahead < count) mem::prefetch_line(&vx[list[k + 2 * ahead]]);
          if (k + ahead < count) mem::prefetch_line(&order[vx[list[k + ahead]].first]);
          lower(list[k], top);
        }
      }
      continue;
    }
    for_each_neighbour(order + from, members, first.data(), nbr.data(), vx.data(), [&](Int u) {
      if (vx[u].first < top) lower(u, top);
    });
  }
  return waves;
}

std::int64_t solve() {
  n = io::read_i64_in(0, io::no_max, "a vertex count");
  m = io::read_i64();
  if (n < INT32_MAX && m < INT32_MAX / 2) {
    give_back<std::int64_t>();
    return peel<std::int32_t>();
  }
  give_back<std::int32_t>();
  return peel<std::int64_t>();
}

int body() {
  io::flush_before_wait = true;
  const std::int64_t t = io::read_i64();
  for (std::int64_t k = 1; k <= t; ++k) {
    try {
      io::put_line(solve());
    } catch (const std::bad_alloc&) {
      peeling::fail_memory(k, n, m);
    } catch (const std::length_error&) {
      peeling::fail_memory(k, n, m);
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  return io::run(
      argc, argv, "peel_waves_bucket",
      [] {
        return io::usage("Degree peeling in linear time with degree buckets.", peeling::task_usage(),
                         "A companion of the three peeling programs: it counts degrees as\n"
                         "peel_waves_multiset does and gives its answers in O(n + m) per graph, as a\n"
                         "reference at sizes the others cannot reach. An input from a file is read on\n"
                         "every core the process may use; " +
                             std::string(par::threads_variable) +
                             "=N in the environment uses at most\n"
                             "N threads.\n",
                         "Companion: peel_waves_bucket");
      },
      body);
}
