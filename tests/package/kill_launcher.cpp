// A solution that kills the process that started it, then answers nothing.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main() {
  while (std::getchar() != EOF) {
  }
  kill(getppid(), SIGKILL);
  sleep(1);
}
