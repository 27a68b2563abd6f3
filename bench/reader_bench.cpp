// The shared reader against std::cin >> (synchronisation off) on the same bytes:
// 2^21 integer tokens of mixed widths and signs in a file on standard input.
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

// Puts the token text on descriptor 0, since both readers take standard input, and records its
// size for the throughput figures. It goes through a temporary file because each iteration seeks
// back to the start, which a pipe cannot do.
void prepare() {
  gen::Rng rng(7);
  std::string s;
  for (int i = 0; i < tokens; ++i) {
    std::int64_t digits = rng.range(1, 9), v = rng.range(0, 999999999);
    while (digits-- > 0 && v >= 10 && rng.chance(1, 3)) v /= 10;
    if (rng.chance(1, 8)) v = -v;
    s += std::to_string(v);
    s += i % 10 == 9 ? '\n' : ' ';
  }
  bytes = s.size();
  FILE* f = std::tmpfile();
  std::fwrite(s.data(), 1, s.size(), f);
  // Without this flush the tail of the text could still sit in stdio's buffer, and descriptor 0
  // would end early.
  std::fflush(f);
  dup2(fileno(f), 0);
}

// Moving the file offset is not enough: unread bytes or an end-of-input mark left in io's buffer
// would carry over into the next pass.
void rewind_input() {
  lseek(0, 0, SEEK_SET);
  io::reset_input();
}

void BM_shared_reader(benchmark::State& st) {
  for (auto _ : st) {
    rewind_input();
    std::int64_t sum = 0;
    for (int i = 0; i < tokens; ++i) sum += io::read_i32();
    benchmark::DoNotOptimize(sum);
  }
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes));
}

void BM_cin(benchmark::State& st) {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  for (auto _ : st) {
    lseek(0, 0, SEEK_SET);
    // A leftover eof or fail bit would make every later extraction fail at once.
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

}  // namespace

BENCHMARK(BM_shared_reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cin)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
