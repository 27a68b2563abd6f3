// Mutated inputs for every program: each run must end with status 0, or with
// status 1 and exactly one line on standard error that names the program.
// Anything else (a signal, a sanitizer report, a hang, running out of memory)
// fails, and the input is saved under FAILURE_DIR.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness.hpp"
#include "tests/robustness/corpus.hpp"
#include "tools/gen/rng.hpp"

namespace {

struct Piece {
  std::string space, token;  // whitespace before the token, then the token
};

std::vector<Piece> split(const std::string& s) {
  std::vector<Piece> out;
  std::size_t i = 0;
  while (i < s.size()) {
    Piece p;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) p.space += s[i++];
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) p.token += s[i++];
    out.push_back(p);
  }
  return out;
}

std::string join(const std::vector<Piece>& ps) {
  std::string s;
  for (auto& p : ps) s += p.space + p.token;
  return s;
}

const char* const replacements[] = {
    "0", "-1", "1", "2", "-0", "+7", "-", "+", "abc", "x", "\xc3\xa9", "\xff\xfe",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
    "9223372036854775807", "9223372036854775808", "-9223372036854775809",
    "123456789012345678901234567890", "000000000000000000000000000001",
    "200200", "200201", "100100", "100101", "100000", "100001", "1000005", "1000006",
    "1000000", "1000001", "17", "18", "16", "1000000000000", "1000000000000000000",
};

std::string mutate(std::string input, gen::Rng& rng) {
  const int steps = int(rng.range(1, 3));
  for (int s = 0; s < steps; ++s) {
    auto ps = split(input);
    if (ps.empty()) return input;
    auto pick = [&] { return std::size_t(rng.range(0, std::int64_t(ps.size()) - 1)); };
    switch (rng.range(0, 8)) {
      case 0:
      case 1: {  // replace a token by a hostile one
        ps[pick()].token = replacements[rng.range(0, std::size(replacements) - 1)];
        break;
      }
      case 2: {  // nudge a number
        auto& t = ps[pick()].token;
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (end && *end == 0 && errno == 0 && v > LLONG_MIN + 2 && v < LLONG_MAX - 2) t = std::to_string(v + rng.range(-2, 2));
        break;
      }
      case 3:  // a NUL byte inside or instead of a token
        ps[pick()].token.insert(0, 1, '\0');
        break;
      case 4:  // delete a token
        ps.erase(ps.begin() + std::ptrdiff_t(pick()));
        break;
      case 5: {  // duplicate a token
        auto i = pick();
        ps.insert(ps.begin() + std::ptrdiff_t(i), ps[i]);
        break;
      }
      case 6:  // swap two tokens
        std::swap(ps[pick()].token, ps[pick()].token);
        break;
      case 7: {  // change or drop the whitespace before a token
        static const char ws[] = " \t\n\v\f\r";
        std::string sp;
        for (auto k = rng.range(0, 2); k > 0; --k) sp += ws[rng.range(0, 5)];
        ps[pick()].space = sp;
        break;
      }
      case 8: {  // truncate anywhere
        input = join(ps);
        input.resize(std::size_t(rng.range(0, std::int64_t(input.size()))));
        continue;
      }
    }
    input = join(ps);
  }
  return input;
}

harness::Limits limits() {
  harness::Limits l;
  l.timeout_ms = 20000;
#if defined(__SANITIZE_ADDRESS__)
  l.env = {"ASAN_OPTIONS=hard_rss_limit_mb=1536:allocator_may_return_null=0:detect_leaks=0"};
#else
  l.memory_mb = 1536 + 256;  // the thread's 256 MiB stack is reserved up front
#endif
  return l;
}

std::string save(const std::string& program, int i, const std::string& input) {
  std::filesystem::create_directories(FAILURE_DIR);
  std::string path = std::string(FAILURE_DIR) + "/" + program + "-" + std::to_string(i) + ".txt";
  std::ofstream(path, std::ios::binary) << input;
  return path;
}

class Mutation : public testing::TestWithParam<corpus::Program> {};

TEST_P(Mutation, EndsCleanlyOrWithOneErrorLine) {
  const auto& prog = GetParam();
  const auto seeds = corpus::seeds(prog.task);
  ASSERT_FALSE(seeds.empty());
  const char* env = std::getenv("ROBUSTNESS_COUNT");
  const int count = env ? std::atoi(env) : 2000;
  gen::Rng rng(0x5eed0000 + std::hash<std::string>{}(prog.name) % 1000);
  int failures = 0;
  const auto lim = limits();
  for (int i = 0; i < count && failures < 3; ++i) {
    std::string input = mutate(seeds[std::size_t(i) % seeds.size()], rng);
    auto r = harness::run_argv({harness::bin(prog.name)}, input, lim);
    const std::string prefix = std::string(prog.name) + ": ";
    const bool one_line = r.err.size() > prefix.size() && r.err.compare(0, prefix.size(), prefix) == 0 &&
                          r.err.find('\n') == r.err.size() - 1;
    const bool ok = (r.status == 0 && r.err.empty()) || (r.status == 1 && one_line);
    if (!ok) {
      ++failures;
      ADD_FAILURE() << prog.name << " on mutated input " << i << " (saved as " << save(prog.name, i, input)
                    << "): status " << r.status << ", signal " << r.signal << (r.timed_out ? ", timed out" : "")
                    << ", stderr:\n"
                    << r.err.substr(0, 2000);
    }
  }
  std::printf("%s: %d mutated inputs\n", prog.name, count);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Mutation, testing::ValuesIn(corpus::programs),
                         [](const testing::TestParamInfo<corpus::Program>& p) { return std::string(p.param.name); });

}  // namespace
