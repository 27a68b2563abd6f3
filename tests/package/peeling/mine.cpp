// A setter's own peeling solution: the vertices in an ordered set by degree,
// each wave taken off its top.
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

// Reads each graph into adjacency lists and degrees, then counts waves until the set is empty. On
// the path 1-2-3, vertex 2 leaves first, the ends drop to degree 0, and 2 is printed.
int main() {
  int t;
  if (std::scanf("%d", &t) != 1) return 1;
  while (t--) {
    int n, m;
    if (std::scanf("%d %d", &n, &m) != 2) return 1;
    std::vector<std::vector<int>> adj(n + 1);
    std::vector<long long> deg(n + 1, 0);
    for (int e = 0; e < m; ++e) {
      int a, b;
      if (std::scanf("%d %d", &a, &b) != 2) return 1;
      adj[a].push_back(b), adj[b].push_back(a);
      deg[a]++, deg[b]++;
    }
    std::set<std::pair<long long, int>> left;
    for (int v = 1; v <= n; ++v) left.insert({deg[v], v});
    std::vector<bool> gone(n + 1, false);
    long long waves = 0;
    while (!left.empty()) {
      ++waves;
      const long long top = left.rbegin()->first;
      // Only vertices of degree 0 remain; they leave together in this wave, already counted.
      if (top == 0) break;
      std::vector<int> wave;
      while (!left.empty() && left.rbegin()->first == top) {
        wave.push_back(left.rbegin()->second);
        left.erase(std::prev(left.end()));
      }
      // The whole wave is marked before any degree is lowered, or an edge inside it would put a
      // removed vertex back in the set.
      for (int u : wave) gone[u] = true;
      for (int u : wave)
        for (int w : adj[u])
          if (!gone[w]) left.erase({deg[w], w}), left.insert({--deg[w], w});
    }
    std::printf("%lld\n", waves);
  }
}
