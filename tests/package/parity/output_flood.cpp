// The right answers, then 16 MiB of blank lines: an answer token for token,
// over the format's default output limit of 8 MiB.
#include "peel.hpp"
#include <string>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  const std::string chunk(1 << 20, '\n');
  for (int i = 0; i < 16; ++i) std::fwrite(chunk.data(), 1, chunk.size(), stdout);
}
