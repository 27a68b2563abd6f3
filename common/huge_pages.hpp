// Tables of many megabytes read at scattered places: an allocator for them,
// and a request for a cache line ahead of its use.
//
// A table in 4 KiB pages needs a page walk on nearly every scattered read
// once it is a few hundred megabytes, and the walks themselves miss the
// caches; in 2 MiB pages the walks stay cached and there are 512 times fewer
// page faults. Where the system offers transparent huge pages on request
// (Linux madvise), the allocator maps a request of at least 4 MiB on its own
// 2 MiB-aligned range and asks for them; anything smaller, and any other
// system, goes to the ordinary allocator. A failed mapping throws
// std::bad_alloc like it. Such ranges are whole 2 MiB pages, so a block cut
// at a multiple of 2 MiB is two such ranges.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mem {

// Asks the cache for the line at p, ahead of a read at a scattered place. The
// empty asm keeps the compiler from dropping the request: GCC 12 removes
// some whose address it can trace.
inline void prefetch_line(const void* p) {
  asm volatile("" : "+r"(p));
  __builtin_prefetch(p);
}

// Blocks of big tables freed while the program runs, kept mapped for the next
// request they can hold, where a program asks for it (keep_freed_blocks()):
// on a machine that gives freed memory back to its host, a fresh page costs
// a clearing by the kernel that a page used again does not. A request that
// none holds drops every kept block before it maps its own, so that the
// memory in use never rises above what it would be without them. A block
// that holds a request is cut at 2 MiB: the rest stays kept.
class FreedBlocks {
 public:
  static FreedBlocks& get() {
    static FreedBlocks blocks;
    return blocks;
  }
  bool on = false;

  // A kept block of at least `bytes`, cut to `bytes`, or nullptr.
  void* take(std::size_t bytes) {
    Hold hold(lock_);
    std::size_t best = count_;
    for (std::size_t i = 0; i < count_; ++i)
      if (kept_[i].bytes >= bytes && (best == count_ || kept_[i].bytes < kept_[best].bytes)) best = i;
    if (best == count_) {
      drop_all();
      return nullptr;
    }
    Block& b = kept_[best];
    void* const p = b.at;
    if (b.bytes > bytes)
      b.at = static_cast<char*>(b.at) + bytes, b.bytes -= bytes;
    else
      b = kept_[--count_];
    return p;
  }

  void drop() {
    Hold hold(lock_);
    drop_all();
  }

  // Keeps the block at p of `bytes`, or gives it back when kept blocks are many.
  void give(void* p, std::size_t bytes) {
    Hold hold(lock_);
    if (count_ == capacity) {
#if defined(__linux__)
      munmap(p, bytes);
#endif
      return;
    }
    kept_[count_++] = {p, bytes};
  }

 private:
  struct Block {
    void* at;
    std::size_t bytes;
  };
  struct Hold {
    std::atomic_flag& f;
    explicit Hold(std::atomic_flag& flag) : f(flag) {
      while (f.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Hold() { f.clear(std::memory_order_release); }
  };
  void drop_all() {
#if defined(__linux__)
    for (std::size_t i = 0; i < count_; ++i) munmap(kept_[i].at, kept_[i].bytes);
#endif
    count_ = 0;
  }
  static constexpr std::size_t capacity = 16;
  Block kept_[capacity];
  std::size_t count_ = 0;
  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
};

// Big tables freed from here on are kept for the requests that follow.
inline void keep_freed_blocks() { FreedBlocks::get().on = true; }
// Gives back the blocks kept so far, once no big table is to come.
inline void drop_freed_blocks() { FreedBlocks::get().drop(); }

// Asks the kernel for the pages of [p, p + bytes) now, ready to be written
// (where the system offers that): a caller on several threads splits the
// clearing of fresh pages between them. Pages already there stay as they are.
inline void populate(void* p, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  constexpr std::size_t small = 4096;
  const auto lo = (std::uintptr_t(p) + small - 1) & ~std::uintptr_t(small - 1);
  const auto hi = (std::uintptr_t(p) + bytes) & ~std::uintptr_t(small - 1);
  if (hi > lo) madvise((void*)lo, hi - lo, MADV_POPULATE_WRITE);
#else
  (void)p, (void)bytes;
#endif
}

template <class T>
struct HugePages {
  using value_type = T;
  HugePages() = default;
  template <class U>
  HugePages(const HugePages<U>&) noexcept {}

  T* allocate(std::size_t count) {
#if defined(MADV_HUGEPAGE)
    if (count <= max_count && count * sizeof(T) >= threshold) {
      const std::size_t bytes = rounded(count);
      if (FreedBlocks::get().on)
        if (void* kept = FreedBlocks::get().take(bytes)) return static_cast<T*>(kept);
      void* got = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (got == MAP_FAILED) throw std::bad_alloc();
      const auto start = std::uintptr_t(got), aligned = (start + page - 1) & ~std::uintptr_t(page - 1);
      if (aligned > start) munmap(got, aligned - start);
      munmap((void*)(aligned + bytes), start + page - aligned);
      madvise((void*)aligned, bytes, MADV_HUGEPAGE);
      return reinterpret_cast<T*>(aligned);
    }
#endif
    return std::allocator<T>().allocate(count);
  }

  void deallocate(T* p, std::size_t count) noexcept {
#if defined(MADV_HUGEPAGE)
    if (count * sizeof(T) >= threshold) {
      if (FreedBlocks::get().on)
        FreedBlocks::get().give(p, rounded(count));
      else
        munmap(p, rounded(count));
      return;
    }
#endif
    std::allocator<T>().deallocate(p, count);
  }

  template <class U>
  bool operator==(const HugePages<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t page = std::size_t(1) << 21, threshold = std::size_t(1) << 22;
  static constexpr std::size_t max_count = (SIZE_MAX - 2 * page) / sizeof(T);
  static std::size_t rounded(std::size_t count) { return (count * sizeof(T) + page - 1) & ~(page - 1); }
};

template <class T>
using Table = std::vector<T, HugePages<T>>;

// Gives a table's memory back (clear() keeps it).
template <class T>
void release(Table<T>& t) {
  Table<T>().swap(t);
}

}  // namespace mem
