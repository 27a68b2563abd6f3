// A contestant's hexagon solution, and the slips a contestant makes in it: a
// file defines at most one SLIP_* macro, then includes this one. Without a
// slip it tries every integer point of the vertices' bounding box as the
// centre: exact, but too slow for the package's largest tests.
#include <cstdio>
#include <string>

typedef long long ll;
ll X[6], Y[6];

// The longest of the squared lengths is at most 1.11 times the shortest.
bool within(ll lo, ll hi) {
#ifdef SLIP_STRICT_RATIO
  return hi * 10000 < lo * 12321;  // the slip: the bound itself refused
#else
  return hi * 10000 <= lo * 12321;
#endif
}

ll sq(ll x) { return x * x; }

bool sides() {
  ll lo = -1, hi = 0;
#ifdef SLIP_NO_CLOSING_SIDE
  for (int k = 0; k < 5; ++k) {  // the slip: the side from the last vertex to the first left out
#else
  for (int k = 0; k < 6; ++k) {
#endif
    const ll d = sq(X[k] - X[(k + 1) % 6]) + sq(Y[k] - Y[(k + 1) % 6]);
    if (lo < 0 || d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within(lo, hi);
}

bool diagonals() {
  ll lo = -1, hi = 0;
  for (int k = 0; k < 3; ++k) {
    const ll d = sq(X[k] - X[k + 3]) + sq(Y[k] - Y[k + 3]);
    if (lo < 0 || d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within(lo, hi);
}

bool centre(ll x, ll y) {
  ll lo = -1, hi = 0;
  for (int k = 0; k < 6; ++k) {
    const ll d = sq(X[k] - x) + sq(Y[k] - y);
    if (lo < 0 || d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return within(lo, hi);
}

bool some_centre() {
#if defined(SLIP_CENTROID_ONLY) || defined(SLIP_NEAR_CENTROID)
  ll sx = 0, sy = 0;
  for (int k = 0; k < 6; ++k) sx += X[k], sy += Y[k];
#ifdef SLIP_CENTROID_ONLY
  const ll reach = 0;  // the slip: only the centroid, truncated
#else
  const ll reach = 2;  // the slip: only the points within 2 of the centroid
#endif
  for (ll x = sx / 6 - reach; x <= sx / 6 + reach; ++x)
    for (ll y = sy / 6 - reach; y <= sy / 6 + reach; ++y)
      if (centre(x, y)) return true;
  return false;
#else
  ll x0 = X[0], x1 = X[0], y0 = Y[0], y1 = Y[0];
  for (int k = 1; k < 6; ++k) {
    if (X[k] < x0) x0 = X[k];
    if (X[k] > x1) x1 = X[k];
    if (Y[k] < y0) y0 = Y[k];
    if (Y[k] > y1) y1 = Y[k];
  }
#ifdef SLIP_INNER_BOX
  ++x0, --x1, ++y0, --y1;  // the slip: the box's border left out
#endif
  for (ll x = x0; x <= x1; ++x)
    for (ll y = y0; y <= y1; ++y)
      if (centre(x, y)) return true;
  return false;
#endif
}

int main() {
  ll t;
  if (std::scanf("%lld", &t) != 1) return 0;
  std::string answer;
  for (ll i = 0; i < t; ++i) {
    for (int k = 0; k < 6; ++k) std::scanf("%lld %lld", &X[k], &Y[k]);
    answer += sides() && diagonals() && some_centre() ? '1' : '0';
  }
  std::printf("%s\n", answer.c_str());
}
