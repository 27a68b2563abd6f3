// The right answers, then the process ends while a child it started lives on
// for 4 s, holding standard error open (standard output closed). The run ends
// when the submission's process does.
#include "peel.hpp"
#include <unistd.h>
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  std::fflush(stdout);
  if (fork() == 0) {
    close(1);
    sleep(4);
    _exit(0);
  }
}
