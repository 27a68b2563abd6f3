// The right answers, flushed, then an exception nobody catches.
#include "peel.hpp"
#include <stdexcept>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  std::fflush(stdout);
  throw std::runtime_error("uncaught");
}
