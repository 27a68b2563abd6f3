// A contestant's power-array solution, and the slips a contestant makes in
// it: a file defines at most one SLIP_* macro, then includes this one.
// Every element is a common root raised to one exponent `cur`: a root of x is
// allowed exactly when x divides cur, a power when the largest root raised to
// cur * x stays within 100000; sums come from prefix sums per exponent.
#include <cmath>
#include <cstdio>
#include <vector>

typedef long long ll;
#ifdef SLIP_INT_SUMS
typedef int sum_t;  // the slip: sums in 32 bits
#else
typedef ll sum_t;
#endif

const ll limit = 100000;

// b^e, or limit + 1 once it exceeds the limit.
ll capped_power(ll b, ll e) {
  ll p = 1;
  for (ll i = 0; i < e; ++i) {
    p *= b;
    if (p > limit) return limit + 1;
  }
  return p;
}

// exponent[v]: the largest e such that v is a perfect e-th power (v >= 2).
std::vector<ll> exponent(limit + 1, 1);

void find_exponents() {
  for (ll b = 2; b * b <= limit; ++b)
    for (ll p = b * b, e = 2; p <= limit; p *= b, ++e)
      if (e > exponent[p]) exponent[p] = e;
}

// The e-th root of a, which has one.
ll root_of(ll a, ll e) {
  ll r = ll(std::pow(double(a), 1.0 / double(e)) + 0.5);
  while (capped_power(r, e) > a) --r;
  while (capped_power(r + 1, e) <= a) ++r;
  return r;
}

ll gcd(ll a, ll b) { return b == 0 ? a : gcd(b, a % b); }

int main() {
  find_exponents();
  ll n;
  if (std::scanf("%lld", &n) != 1) return 0;
  std::vector<ll> a(n);
  ll g = 0;
  for (ll& v : a) {
    std::scanf("%lld", &v);
#ifdef SLIP_ONES_BLOCK_ROOTS
    g = gcd(g, exponent[v]);  // the slip: 1 counted as a first power only
#else
    if (v > 1) g = gcd(g, exponent[v]);
#endif
  }
  const bool ones = g == 0;
  if (ones) g = 1;
  // The roots, and their prefix sums for every exponent that keeps them within the limit.
  std::vector<ll> root(n);
  ll top = 1;
  for (ll i = 0; i < n; ++i) {
    root[i] = root_of(a[i], g);
    if (root[i] > top) top = root[i];
  }
  std::vector<std::vector<sum_t>> pre(1);
  for (ll e = 1; capped_power(top, e) <= limit && e <= 17; ++e) {
    std::vector<sum_t> p(n + 1, 0);
    for (ll i = 0; i < n; ++i) p[i + 1] = p[i] + sum_t(capped_power(root[i], e));
    pre.push_back(p);
    if (top == 1) break;
  }
  ll cur = g, q;
  std::scanf("%lld", &q);
  while (q--) {
    ll type, x, l, r;
    std::scanf("%lld", &type);
    if (type == 3) {
      std::scanf("%lld %lld", &l, &r);
      const std::vector<sum_t>& p = pre[ones ? 1 : cur];
      std::printf("%lld\n", (ll)(p[r] - p[l - 1]));
      continue;
    }
    std::scanf("%lld", &x);
    if (ones) continue;
    if (type == 1) {
#ifdef SLIP_EXACT_LIMIT
      const bool fits = cur * x <= 16 && capped_power(top, cur * x) < limit;  // the slip: 100000 itself refused
#else
      const bool fits = cur * x <= 16 && capped_power(top, cur * x) <= limit;
#endif
      if (fits) cur *= x;
#ifdef SLIP_ROOT_BELOW
    } else if (x <= cur) {  // the slip: any root up to the exponent taken
#else
    } else if (cur % x == 0) {
#endif
      cur /= x;
    }
  }
}
