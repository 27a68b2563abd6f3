// Work over the cores the process may run on, and a parallel parse of the
// rest of an input that is a regular file.
//
// The parse never decides anything the shared reader (common/io.hpp) would
// decide otherwise: it takes only words (runs of bytes other than the
// reader's whitespace) that are plain decimal numbers, an optional '+' and at
// most 15 digits, or single bytes where the caller wants one. On anything
// else, or fewer words than asked for, it gives up, having consumed nothing,
// and the caller reads the same bytes with the reader, which then finds the
// fault and reports it in its own words, after the answers before it. So the
// output, the messages and the exit status are those of one thread.
//
// The file is read with pread() in blocks of at most 1 MiB into one buffer per
// thread: nothing of it stays mapped or held beyond those buffers. Two passes:
// each block's word count, then, from their sums, each block's words parsed
// straight into their places.
#pragma once

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "common/huge_pages.hpp"
#include "common/io.hpp"

namespace par {

// Lowers the thread count, for benchmarks: PP_THREADS=N runs on at most N.
inline constexpr const char* threads_variable = "PP_THREADS";
inline constexpr unsigned max_threads = 64;

// The CPUs of the process's affinity mask (one thread where there is one),
// at most PP_THREADS when it is a positive number.
inline unsigned threads() {
  static const unsigned count = [] {
    long cpus = 1;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      cpus = CPU_COUNT(&set);
    else
      cpus = sysconf(_SC_NPROCESSORS_ONLN);
    if (const char* text = std::getenv(threads_variable)) {
      char* end = nullptr;
      const long asked = std::strtol(text, &end, 10);
      if (end != text && *end == 0 && asked > 0 && asked < cpus) cpus = asked;
    }
    return unsigned(std::clamp<long>(cpus, 1, max_threads));
  }();
  return count;
}

// Runs job(worker, item) for every item in 0..count on up to `want` threads,
// the caller's among them, each with its own worker number below `want`. A
// thread that cannot be started leaves its items to the others. The job must
// not throw. The helpers' stacks are small: a job here is a loop.
inline constexpr std::size_t helper_stack = std::size_t(1) << 20;

template <class Job>
void for_each(std::size_t count, unsigned want, const Job& job) {
  if (count == 0) return;
  struct Worker {
    const Job* job;
    std::atomic<std::size_t>* next;
    std::size_t count;
    unsigned id;
    void run() const {
      for (std::size_t item; (item = next->fetch_add(1, std::memory_order_relaxed)) < count;) (*job)(id, item);
    }
  };
  std::atomic<std::size_t> next{0};
  const unsigned helpers = unsigned(std::min<std::size_t>(std::min(want, max_threads), count)) - 1;
  Worker workers[max_threads];
  pthread_t ids[max_threads];
  pthread_attr_t attr;
  const bool small = pthread_attr_init(&attr) == 0;
  if (small) pthread_attr_setstacksize(&attr, helper_stack);
  unsigned started = 0;
  for (; started < helpers; ++started) {
    workers[started] = {&job, &next, count, started + 1};
    auto start = [](void* w) -> void* {
      static_cast<Worker*>(w)->run();
      return nullptr;
    };
    // A thread that cannot be had: fewer do the work.
    if (pthread_create(&ids[started], small ? &attr : nullptr, start, &workers[started]) != 0) break;
  }
  if (small) pthread_attr_destroy(&attr);
  Worker{&job, &next, count, 0}.run();
  for (unsigned i = 0; i < started; ++i) pthread_join(ids[i], nullptr);
}

// Runs job(lo, hi) over slices of 0..count on every thread, at least `grain`
// items a slice and a few slices a thread, so that a thread slowed by others
// leaves its rest to them.
template <class Job>
void for_slices(std::size_t count, std::size_t grain, const Job& job) {
  const unsigned workers = threads();
  const std::size_t size = std::max(grain, count / (std::size_t(workers) * 4) + 1);
  const std::size_t slices = (count + size - 1) / size;
  if (slices <= 1) {
    if (count > 0) job(std::size_t(0), count);
    return;
  }
  for_each(slices, workers, [&](unsigned, std::size_t i) { job(i * size, std::min(count, (i + 1) * size)); });
}

// The pages of [p, p + bytes) asked for on every thread: the kernel's
// clearing of fresh pages then runs on every core. Only for memory that is
// to be written in full, as a first touch would.
inline void populate(void* p, std::size_t bytes) {
  constexpr std::size_t page = std::size_t(1) << 21;
  const auto start = std::uintptr_t(p), first = start & ~std::uintptr_t(page - 1);
  if (bytes == 0) return;
  const std::size_t pages = (start + bytes - first + page - 1) / page;
  for_slices(pages, 1, [&](std::size_t lo, std::size_t hi) {
    const std::uintptr_t from = std::max(start, first + lo * page), to = std::min(start + bytes, first + hi * page);
    mem::populate((void*)from, to - from);
  });
}

// Room for `count` entries in `table`, its fresh pages asked for on every
// thread; for a count the table will reach.
template <class Table>
void make_room(Table& table, std::size_t count) {
  table.reserve(count);
  if (count > table.size())
    populate(table.data() + table.size(), (count - table.size()) * sizeof(typename Table::value_type));
}

// Fewer words than this are not worth the threads: the reader takes them.
inline constexpr std::uint64_t min_words = std::uint64_t(1) << 12;

// Bytes a word may take to be parsed here; longer ones go to the reader.
inline constexpr std::size_t word_max = 16;
// Past a block, the bytes read for a word that starts in it, and the 8-byte loads.
inline constexpr std::size_t overhang = word_max + 16;

// A plain number word at p: an optional '+', 1 to 15 digits, then
// whitespace. Returns the byte after it, or nullptr for any other word.
inline const char* number(const char* p, std::int64_t& value) {
  p += *p == '+';
  const std::uint64_t c1 = io::detail::load8(p);
  const unsigned r1 = io::detail::digit_run(c1);
  if (r1 == 0) return nullptr;
  std::uint64_t v = io::detail::digits_value(c1, r1);
  unsigned run = r1;
  if (r1 == 8) {
    const std::uint64_t c2 = io::detail::load8(p + 8);
    const unsigned r2 = io::detail::digit_run(c2);
    if (r2 == 8) return nullptr;
    if (r2 > 0) v = v * io::detail::pow10[r2] + io::detail::digits_value(c2, r2);
    run += r2;
  }
  if (!io::is_space(static_cast<unsigned char>(p[run]))) return nullptr;
  value = std::int64_t(v);
  return p + run;
}

// A word of one byte at p: the byte after it, or nullptr.
inline const char* single(const char* p) { return io::is_space(static_cast<unsigned char>(p[1])) ? p + 1 : nullptr; }

// Whitespace as the reader skips it, for a whole buffer at a time.
inline unsigned char space_byte(unsigned char c) { return (c == ' ') | (static_cast<unsigned char>(c - '\t') < 5); }

// A table whose resize() leaves the new entries unwritten, for threads that
// then write each its part: a first write to fresh memory, in parallel, is
// then its only one.
template <class T>
struct FillAllocator : mem::HugePages<T> {
  FillAllocator() = default;
  template <class U>
  FillAllocator(const FillAllocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = FillAllocator<U>;
  };
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T>
using FillTable = std::vector<T, FillAllocator<T>>;

// The input from the reader's place onward, when standard input is a
// regular file and more than one thread is to be had.
class Rest {
 public:
  // False when the input is not such a file: the caller reads on as before.
  // `expected` is about how many bytes the caller will parse (all the rest
  // when negative): the blocks are sized for it.
  bool open(std::int64_t expected = -1) {
    workers_ = threads();
    struct stat st;
    if (workers_ < 2 || fstat(0, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t at = lseek(0, 0, SEEK_CUR);
    if (at < 0) return false;
    base_ = std::int64_t(at) - std::int64_t(io::in_consumed + io::in_len);
    from_ = base_ + std::int64_t(io::in_consumed + io::in_pos);
    size_ = std::int64_t(st.st_size);
    if (base_ < 0 || from_ > size_) return false;
    const std::int64_t span = expected < 0 ? size_ - from_ : std::min(expected, size_ - from_);
    // A thread for every 8 KiB at most: a thread costs about as much as
    // parsing that.
    workers_ = unsigned(std::clamp<std::int64_t>(span >> 13, 2, workers_));
    const auto per = std::uint64_t(span) / (std::uint64_t(workers_) * 4);
    block_ = std::int64_t(std::clamp<std::uint64_t>(per, 64, std::uint64_t(1) << 20));
    blocks_ = std::size_t((size_ - from_ + block_ - 1) / block_);
    try {
      buffers_.reset(new char[std::size_t(workers_) * buffer_bytes()]);
      words_before_.assign(1, 0);
      words_before_.reserve(blocks_ + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // Counts the words of the blocks, as many at a time as there are threads
  // (times four), until `need` are counted; false if the input holds fewer.
  bool count(std::uint64_t need) {
    while (words_before_.back() < need) {
      const std::size_t done = words_before_.size() - 1;
      if (done == blocks_) return false;
      const std::size_t round = std::min(blocks_ - done, std::size_t(workers_) * 4);
      words_before_.resize(done + 1 + round);  // within the room reserved
      std::uint64_t* const counts = words_before_.data() + done + 1;
      std::atomic<bool> good{true};
      for_each(round, workers_, [&](unsigned worker, std::size_t i) {
        const std::int64_t lo = from_ + std::int64_t(done + i) * block_, hi = std::min(size_, lo + block_);
        char* const buf = buffer(worker);
        // The byte before the block says whether its first byte starts a word.
        const std::int64_t start = lo > from_ ? lo - 1 : lo;
        if (!read(buf, start, hi)) return good.store(false);
        const auto* b = reinterpret_cast<const unsigned char*>(buf);
        std::uint64_t words = lo > from_ ? 0 : space_byte(b[0]) ^ 1;
        for (std::int64_t k = 1, end = hi - start; k < end; ++k) words += space_byte(b[k - 1]) & (space_byte(b[k]) ^ 1);
        counts[i] = words;
      });
      if (!good.load()) return false;
      for (std::size_t i = 0; i < round; ++i) counts[i] += counts[i - 1];
    }
    return true;
  }

  // Calls take(k, p) for the words k in 0..last - 1 (counted from the
  // reader's place, all counted already), p at the word's first byte with
  // overhang bytes readable after it; take returns the byte after the word,
  // or nullptr to give up. True when every word was taken.
  template <class Take>
  bool parse(std::uint64_t last, const Take& take) {
    if (last == 0) return true;
    const std::size_t b0 = 0, b1 = block_of(last - 1) + 1;
    std::atomic<bool> good{true};
    for_each(b1 - b0, workers_, [&](unsigned worker, std::size_t i) {
      const std::size_t b = b0 + i;
      if (!good.load(std::memory_order_relaxed)) return;
      const std::int64_t lo = from_ + std::int64_t(b) * block_, hi = std::min(size_, lo + block_);
      char* const buf = buffer(worker);
      const std::int64_t start = lo > from_ ? lo - 1 : lo;
      if (!read(buf, start, std::min(size_, hi + std::int64_t(overhang)))) return good.store(false);
      std::uint64_t k = words_before_[b];
      const std::uint64_t stop = std::min(last, words_before_[b + 1]);
      const char* p = buf;
      const char* const end = buf + (hi - start);
      // A word that goes on from the block before is that block's.
      if (lo > from_)
        for (++p; p < end && !space_byte(static_cast<unsigned char>(p[-1])) &&
                  !space_byte(static_cast<unsigned char>(*p));)
          ++p;
      for (; k < stop; ++k) {
        while (space_byte(static_cast<unsigned char>(*p))) ++p;
        if (!(p = take(k, p))) return good.store(false);
      }
    });
    return good.load();
  }

  // The file offsets where word k (counted) starts and where it ends (the
  // end only for a word that number() or single() takes).
  bool locate(std::uint64_t k, std::int64_t& start, std::int64_t& end) {
    const std::size_t b = block_of(k);
    const std::int64_t lo = from_ + std::int64_t(b) * block_, hi = std::min(size_, lo + block_);
    char* const buf = buffer(0);
    const std::int64_t first = lo > from_ ? lo - 1 : lo;
    if (!read(buf, first, std::min(size_, hi + std::int64_t(overhang)))) return false;
    std::uint64_t seen = words_before_[b];
    for (std::int64_t at = lo > from_ ? 1 : 0; at < hi - first; ++at) {
      if (io::is_space(static_cast<unsigned char>(buf[at])) ||
          (at > 0 && !io::is_space(static_cast<unsigned char>(buf[at - 1]))))
        continue;
      if (seen++ < k) continue;
      std::int64_t stop = at;
      while (stop < std::int64_t(buffer_bytes()) && !io::is_space(static_cast<unsigned char>(buf[stop]))) ++stop;
      start = first + at, end = first + stop;
      return true;
    }
    return false;
  }

  // Reads the word at file offset `at` into `word`, for number() or single().
  using Word = char[word_max + 1 + overhang];
  bool word_at(std::int64_t at, Word& word) const {
    return read(word, at, std::min(size_, at + std::int64_t(word_max) + 1));
  }

  // Hands the reader the input from file offset `at`, `words` words after
  // its place, the last of them at `last_start` with the value `last_value`.
  void resume(std::int64_t at, std::uint64_t words, std::int64_t last_start, std::int64_t last_value) {
    lseek(0, off_t(at), SEEK_SET);
    io::in_consumed = std::uint64_t(at - base_);
    io::in_pos = io::in_len = 0;
    io::in_buf[0] = 0;
    io::in_eof = false;
    io::tok_count += words;
    io::tok_start = std::uint64_t(last_start - base_);
    io::tok_value = last_value;
  }

 private:
  std::size_t buffer_bytes() const { return std::size_t(block_) + 1 + 2 * overhang; }
  char* buffer(unsigned worker) const { return buffers_.get() + std::size_t(worker) * buffer_bytes(); }
  std::size_t block_of(std::uint64_t k) const {
    return std::size_t(std::upper_bound(words_before_.begin(), words_before_.end(), k) - words_before_.begin()) - 1;
  }
  // Bytes [lo, hi) of the file into buf, then padding that ends any word: a
  // space at the end of the file, elsewhere a byte no word here may hold.
  bool read(char* buf, std::int64_t lo, std::int64_t hi) const {
    for (std::int64_t got = 0; got < hi - lo;) {
      const ssize_t r = pread(0, buf + got, std::size_t(hi - lo - got), off_t(lo + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += r;
    }
    std::memset(buf + (hi - lo), hi == size_ ? ' ' : 'x', overhang);
    return true;
  }

  unsigned workers_ = 1;
  std::int64_t base_ = 0, from_ = 0, size_ = 0, block_ = 64;
  std::size_t blocks_ = 0;
  std::unique_ptr<char[]> buffers_;
  std::vector<std::uint64_t> words_before_;  // words before block b, for the blocks counted
};

}  // namespace par
