// The right answers after a second thread (on a stack of its own size, 1 MiB)
// has spun 3 s of CPU, three times the limit: every thread's CPU time counts.
#include "peel.hpp"
#include <ctime>
#include <pthread.h>
int main() {
  const auto answers = peel_stdin();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t spinner;
  pthread_create(&spinner, &attr, [](void*) -> void* {
    timespec t{};
    do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    while (t.tv_sec < 3);
    return nullptr;
  }, nullptr);
  pthread_join(spinner, nullptr);
  for (long long a : answers) std::printf("%lld\n", a);
}
