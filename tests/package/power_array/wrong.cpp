// A wrong power-array solution: every sum is 0.
#include <cstdio>

// Consumes the array and the queries without keeping them, ending with status 0 even when the
// input runs short.
int main() {
  long long n, q, v, type, l, r;
  if (std::scanf("%lld", &n) != 1) return 0;
  for (long long i = 0; i < n; ++i)
    if (std::scanf("%lld", &v) != 1) return 0;
  if (std::scanf("%lld", &q) != 1) return 0;
  for (long long k = 0; k < q; ++k) {
    if (std::scanf("%lld", &type) != 1) return 0;
    // Type 3 carries two numbers and gets an output line; other types carry one.
    if (type == 3) {
      if (std::scanf("%lld %lld", &l, &r) != 2) return 0;
      std::printf("0\n");
    } else if (std::scanf("%lld", &v) != 1) {
      return 0;
    }
  }
}
