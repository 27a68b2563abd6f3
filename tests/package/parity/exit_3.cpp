// The right answers, then exit status 3.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  return 3;
}
