// The right answers, then 100 MiB on standard error: only standard output
// is judged.
#include "peel.hpp"
#include <string>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  std::fflush(stdout);
  const std::string chunk(1 << 20, 'e');
  for (int i = 0; i < 100; ++i) std::fwrite(chunk.data(), 1, chunk.size(), stderr);
}
