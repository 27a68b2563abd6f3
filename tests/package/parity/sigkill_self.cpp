// The right answers, flushed, then SIGKILL sent to itself: killed by a signal,
// a run-time error whatever it wrote.
#include "peel.hpp"
#include <csignal>
#include <unistd.h>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  std::fflush(stdout);
  kill(getpid(), SIGKILL);
}
