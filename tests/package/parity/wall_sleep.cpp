// The right answers after sleeping 4 s: no CPU time, wall time only, past any
// wall bound a judge sets for a limit of 1 s.
#include "peel.hpp"
#include <unistd.h>
int main() {
  const auto answers = peel_stdin();
  sleep(4);
  for (long long a : answers) std::printf("%lld\n", a);
}
