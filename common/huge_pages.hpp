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
// std::bad_alloc like it.
#pragma once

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
