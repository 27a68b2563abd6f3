// A solution too slow for any task: it reads its input, then computes forever.
#include <cstdio>

int main() {
  while (std::getchar() != EOF) {
  }
  volatile unsigned long spin = 0;
  for (;;) spin = spin + 1;
}
