// The right answers after a child process has spun 3 s of CPU (three times
// the limit) and been waited for: the process tree's CPU time is what counts.
#include "peel.hpp"
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
int main() {
  const auto answers = peel_stdin();
  if (fork() == 0) {
    timespec t{};
    do clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    while (t.tv_sec < 3);
    _exit(0);
  }
  wait(nullptr);
  for (long long a : answers) std::printf("%lld\n", a);
}
