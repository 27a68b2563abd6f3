// The shared reader against std::cin >> (synchronisation off) on the same bytes:
// 2^21 integer tokens of mixed widths and signs in a file on standard input.
// Then the shared reader alone on numbers of one width and of two widths mixed
// at random, which shows whether its digit counting depends on the mix (vertex
// numbers around 10^7 mix 7 and 8 digits).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "common/io.hpp"
#include "tools/gen/rng.hpp"

namespace {

constexpr int tokens = 1 << 21;
std::size_t bytes = 0;

// Puts `s` on standard input, as a file.
void feed(const std::string& s) {
  bytes = s.size();
  FILE* f = std::tmpfile();
  std::fwrite(s.data(), 1, s.size(), f);
  std::fflush(f);
  dup2(fileno(f), 0);
}

std::string mixed() {
  gen::Rng rng(7);
  std::string s;
  for (int i = 0; i < tokens; ++i) {
    std::int64_t digits = rng.range(1, 9), v = rng.range(0, 999999999);
    while (digits-- > 0 && v >= 10 && rng.chance(1, 3)) v /= 10;
    if (rng.chance(1, 8)) v = -v;
    s += std::to_string(v);
    s += i % 10 == 9 ? '\n' : ' ';
  }
  return s;
}

// Positive numbers of lo..hi digits, the width uniform at random.
std::string widths(int lo, int hi) {
  gen::Rng rng(8);
  std::string s;
  for (int i = 0; i < tokens; ++i) {
    const int w = int(rng.range(lo, hi));
    std::int64_t least = 1;
    for (int d = 1; d < w; ++d) least *= 10;
    s += std::to_string(rng.range(w == 1 ? 0 : least, 10 * least - 1));
    s += i % 2 ? '\n' : ' ';
  }
  return s;
}

// Moving the file offset is not enough: unread bytes or an end-of-input mark left in io's buffer
// would carry over into the next pass.
void rewind_input() {
  lseek(0, 0, SEEK_SET);
  io::reset_input();
}

void read_all(benchmark::State& st) {
  for (auto _ : st) {
    rewind_input();
    std::int64_t sum = 0;
    for (int i = 0; i < tokens; ++i) sum += io::read_i32();
    benchmark::DoNotOptimize(sum);
  }
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes));
}

void BM_shared_reader(benchmark::State& st) {
  feed(mixed());
  read_all(st);
}

void BM_cin(benchmark::State& st) {
  feed(mixed());
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  for (auto _ : st) {
    lseek(0, 0, SEEK_SET);
    std::cin.clear();
    std::cin.rdbuf()->pubseekpos(0);
    std::int64_t sum = 0;
    for (int i = 0; i < tokens; ++i) {
      int v;
      std::cin >> v;
      sum += v;
    }
    if (!std::cin) st.SkipWithError("std::cin failed");
    benchmark::DoNotOptimize(sum);
  }
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes));
}

void BM_shared_reader_digits(benchmark::State& st, int lo, int hi) {
  feed(widths(lo, hi));
  read_all(st);
}

}  // namespace

BENCHMARK(BM_shared_reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 7, 7, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 8, 8, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 7_or_8, 7, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 1_to_8, 1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 9, 9, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_shared_reader_digits, 8_or_9, 8, 9)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
