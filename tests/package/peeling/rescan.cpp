// Right but too slow: the peeling a contestant writes first. Each wave finds
// the largest degree by a scan over the vertices, then, for each vertex it
// removes, scans every edge for its remaining neighbours: O(n m).
#include <cstdio>
#include <vector>

int main() {
  int t;
  if (std::scanf("%d", &t) != 1) return 0;
  while (t--) {
    int n, m;
    std::scanf("%d %d", &n, &m);
    std::vector<int> a(m), b(m);
    std::vector<long long> deg(n + 1, 0);
    for (int e = 0; e < m; ++e) {
      std::scanf("%d %d", &a[e], &b[e]);
      deg[a[e]]++, deg[b[e]]++;
    }
    std::vector<char> gone(n + 1, 0);
    int left = n;
    long long waves = 0;
    while (left > 0) {
      long long top = -1;
      for (int v = 1; v <= n; ++v)
        if (!gone[v] && deg[v] > top) top = deg[v];
      std::vector<int> wave;
      for (int v = 1; v <= n; ++v)
        if (!gone[v] && deg[v] == top) wave.push_back(v);
      for (int v : wave) gone[v] = 1;
      for (int v : wave)
        for (int e = 0; e < m; ++e) {
          if (a[e] == v && !gone[b[e]]) deg[b[e]]--;
          if (b[e] == v && !gone[a[e]]) deg[a[e]]--;
        }
      left -= int(wave.size());
      ++waves;
    }
    std::printf("%lld\n", waves);
  }
}
