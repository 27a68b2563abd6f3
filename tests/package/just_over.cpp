// A too-slow solution that is too slow only within the judge's margin: it
// burns 1.25 s of its own CPU time (over a 1 s limit, under 1 s x 1.5), then
// ends without an answer.
#include <cstdio>
#include <ctime>

int main() {
  while (std::getchar() != EOF) {
  }
  volatile unsigned long spin = 0;
  while (std::clock() < CLOCKS_PER_SEC * 5 / 4) spin = spin + 1;
}
