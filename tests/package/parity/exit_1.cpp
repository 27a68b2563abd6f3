// The right answers, then exit status 1.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  return 1;
}
