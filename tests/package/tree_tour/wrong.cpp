// A wrong tree-tour solution: a tour of length 0 after every query.
#include <cstdio>

int main() {
  long long n, q, a, b;
  char op;
  if (std::scanf("%lld", &n) != 1) return 0;
  for (long long e = 1; e < n; ++e)
    if (std::scanf("%lld %lld", &a, &b) != 2) return 0;
  if (std::scanf("%lld", &q) != 1) return 0;
  for (long long k = 0; k < q; ++k) {
    if (std::scanf(" %c %lld", &op, &a) != 2) return 0;
    std::printf("0\n");
  }
}
