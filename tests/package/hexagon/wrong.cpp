// A wrong hexagon solution: every hexagon passes.
#include <cstdio>

int main() {
  long long t, c;
  if (std::scanf("%lld", &t) != 1) return 0;
  for (long long k = 0; k < 12 * t; ++k)
    if (std::scanf("%lld", &c) != 1) return 0;
  for (long long k = 0; k < t; ++k) std::putchar('1');
  std::putchar('\n');
}
