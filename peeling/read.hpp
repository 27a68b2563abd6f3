// Reading a test case's edges, the same in every peeling program; Int is the
// width the program reads its numbers at (32 or 64 bits).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/io.hpp"

namespace peeling {

template <class Int>
Int read_number() {
  if constexpr (sizeof(Int) == 4)
    return io::read_i32();
  else
    return io::read_i64();
}

// An endpoint number, checked against 1..n, as a 0-based vertex index.
template <class Int>
Int read_endpoint(Int n) {
  if (n <= 0) {
    read_number<Int>();
    io::fail_value("no edge: the test case has no vertices");
  }
  const Int x = read_number<Int>();
  if (x < 1 || x > n) io::fail_range("a vertex number", 1, n);
  return x - 1;
}

// The m edges of a test case with n vertices: a and b of every edge, 0-based,
// in input order, into `ends` (emptied first, its room kept), as its entry
// type (narrower than Int where n fits it). A program reads them before it
// sizes anything from n, so that an input that breaks off or goes wrong after
// a huge n ends at once.
template <class Int, class List>
void read_edges_into(Int n, Int m, List& ends) {
  using Index = typename List::value_type;
  ends.clear();
  for (Int e = 0; e < m; ++e) {
    const Index a = Index(read_endpoint(n));
    ends.push_back(a);
    ends.push_back(Index(read_endpoint(n)));
  }
}

// The same as a new list, its room growing with the edges actually read.
template <class Int, class Index = Int>
std::vector<Index> read_edges(Int n, Int m) {
  std::vector<Index> ends;
  ends.reserve(2 * std::size_t(m > 0 ? std::min<Int>(m, Int(1) << 22) : 0));
  read_edges_into(n, m, ends);
  return ends;
}

// Test case k (1-based) of n vertices and m edges did not fit in memory.
[[noreturn]] inline void fail_memory(std::int64_t k, std::int64_t n, std::int64_t m) {
  io::fail("test case %lld: %lld vertices and %lld edges do not fit in memory", (long long)k, (long long)n,
           (long long)m);
}

}  // namespace peeling
