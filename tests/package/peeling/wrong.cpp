// A wrong peeling solution: one wave for every graph.
#include <cstdio>

int main() {
  long long t, n, m, a, b;
  if (std::scanf("%lld", &t) != 1) return 0;
  for (long long c = 0; c < t; ++c) {
    if (std::scanf("%lld %lld", &n, &m) != 2) return 0;
    for (long long e = 0; e < m; ++e)
      if (std::scanf("%lld %lld", &a, &b) != 2) return 0;
    std::printf("1\n");
  }
}
