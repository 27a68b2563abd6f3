// The right answers after a second thread has spun 3 s of CPU (three times
// the limit): every thread's CPU time counts.
#include "peel.hpp"
#include <ctime>
#include <thread>
int main() {
  const auto answers = peel_stdin();
  std::thread([] {
    timespec t{};
    do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    while (t.tv_sec < 3);
  }).join();
  for (long long a : answers) std::printf("%lld\n", a);
}
