// The right answers, flushed, then abort().
#include "peel.hpp"
#include <cstdlib>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  std::fflush(stdout);
  std::abort();
}
