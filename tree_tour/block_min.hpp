// The least value over ranges of a sequence of depths, and from it the
// distance between two vertices of a tree laid out in preorder.
//
// Places are cut into blocks of 64. Each place keeps one 12-byte record: its
// depth, the least depth from its block's start up to it, and the least depth
// after it up to its block's end. A range over two or more blocks is then the
// two end records and, when whole blocks lie between them, a sparse table over
// the blocks' least depths (two entries of one level). A range inside one block
// is scanned, at most 63 places. Building takes O(s) time and 12 s +
// 4 (s / 64) log2(s / 64) bytes for s places, split over the threads; a
// query takes O(1), and a distance reads the two vertices' records and at
// most two table entries.
//
// Depths are any int32_t values except INT32_MAX, which marks "no place after
// this one in the block".
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/huge_pages.hpp"
#include "common/parallel.hpp"

namespace tree_tour {

class BlockMin {
 public:
  // s places, every depth 0 until set.
  // The records are written once, split over the threads.
  void assign(std::size_t s) {
    table_ = {};
    blocks_ = 0;
    at_.clear();
    at_.resize(s);
    par::for_slices(s, std::size_t(1) << 16, [&](std::size_t lo, std::size_t hi) {
      std::fill(at_.begin() + std::ptrdiff_t(lo), at_.begin() + std::ptrdiff_t(hi), Place{0, 0, 0});
    });
  }
  void set(std::size_t p, std::int32_t depth) { at_[p].depth = depth; }
  std::int32_t depth(std::size_t p) const { return at_[p].depth; }
  std::size_t size() const { return at_.size(); }

  // After every set, before any query.
  void build() {
    const std::size_t s = at_.size();
    blocks_ = (s + 63) / 64;
    std::size_t levels = 1;
    while ((std::size_t(1) << levels) <= blocks_) ++levels;
    // Every entry is written below, level by level, each split over the threads.
    table_.clear();
    table_.resize(levels * blocks_);
    par::for_slices(blocks_, 1024, [&](std::size_t from, std::size_t to) {
      for (std::size_t b = from; b < to; ++b) {
        const std::size_t lo = 64 * b, hi = std::min(s, lo + 64);
        std::int32_t m = INT32_MAX;
        for (std::size_t p = lo; p < hi; ++p) at_[p].upto = m = std::min(m, at_[p].depth);
        table_[b] = m;
        m = INT32_MAX;
        for (std::size_t p = hi; p-- > lo;) at_[p].after = m, m = std::min(m, at_[p].depth);
      }
    });
    for (std::size_t j = 1; j < levels; ++j) {
      const std::size_t half = std::size_t(1) << (j - 1), whole = blocks_ + 1 - 2 * half;
      par::for_slices(blocks_, std::size_t(1) << 14, [&](std::size_t from, std::size_t to) {
        for (std::size_t b = from; b < to; ++b)
          table_[j * blocks_ + b] =
              b < whole ? std::min(table_[(j - 1) * blocks_ + b], table_[(j - 1) * blocks_ + b + half]) : 0;
      });
    }
  }

  // The least depth at places x + 1 .. y, for x < y.
  std::int32_t least_after(std::size_t x, std::size_t y) const {
    const std::size_t bx = x / 64, by = y / 64;
    if (bx == by) {
      std::int32_t m = at_[y].depth;
      for (std::size_t p = x + 1; p < y; ++p) m = std::min(m, at_[p].depth);
      return m;
    }
    std::int32_t m = std::min(at_[x].after, at_[y].upto);
    if (bx + 1 < by) {
      const std::size_t j = level(by - bx - 1);
      m = std::min({m, table_[j * blocks_ + bx + 1], table_[j * blocks_ + by - (std::size_t(1) << j)]});
    }
    return m;
  }

  void prefetch_place(std::size_t p) const { mem::prefetch_line(at_.data() + p); }

  // Asks the cache for what least_after(min(x, y), max(x, y)) will read.
  void prefetch(std::size_t x, std::size_t y) const {
    if (x > y) std::swap(x, y);
    mem::prefetch_line(at_.data() + x);
    mem::prefetch_line(at_.data() + y);
    const std::size_t bx = x / 64, by = y / 64;
    if (bx + 1 < by) {
      const std::size_t j = level(by - bx - 1);
      mem::prefetch_line(table_.data() + j * blocks_ + bx + 1);
      mem::prefetch_line(table_.data() + j * blocks_ + by - (std::size_t(1) << j));
    }
  }

 private:
  struct Place {
    std::int32_t depth, upto, after;
  };
  static std::size_t level(std::size_t count) { return std::size_t(63 - __builtin_clzll(count)); }

  par::FillTable<Place> at_;
  par::FillTable<std::int32_t> table_;  // level j, block b: the least depth of blocks b .. b + 2^j - 1
  std::size_t blocks_ = 0;
};

// The distance between the vertices at places x and y of a tree's preorder
// whose depths `m` holds. For x < y, the places after x up to y lie below
// their lowest common ancestor, and a child of it on the way to y is among
// them.
inline std::int32_t preorder_distance(const BlockMin& m, std::size_t x, std::size_t y) {
  if (x == y) return 0;
  if (x > y) std::swap(x, y);
  return m.depth(x) + m.depth(y) - 2 * (m.least_after(x, y) - 1);
}

}  // namespace tree_tour
