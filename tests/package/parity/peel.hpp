// The catalogue's correct peeling solution, which every entry wraps: per graph,
// the waves that remove every vertex, a wave being all the vertices left whose
// degree is the highest left (a self-loop counts twice). `next` yields the
// input's integers in order. The harness pastes this file in place of its
// #include line, since a judge compiles a submission as one file.
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

inline std::vector<long long> peel(const std::function<long long()>& next) {
  std::vector<long long> answers;
  for (long long t = next(); t > 0; --t) {
    const long long n = next(), m = next();
    std::vector<std::vector<long long>> adj(n + 1);
    std::vector<long long> deg(n + 1, 0);
    for (long long e = 0; e < m; ++e) {
      const long long a = next(), b = next();
      adj[a].push_back(b), adj[b].push_back(a);
      ++deg[a], ++deg[b];
    }
    std::set<std::pair<long long, long long>> left;
    for (long long v = 1; v <= n; ++v) left.insert({deg[v], v});
    std::vector<bool> gone(n + 1, false);
    long long waves = 0;
    while (!left.empty()) {
      ++waves;
      const long long top = left.rbegin()->first;
      if (top == 0) break;
      std::vector<long long> wave;
      while (!left.empty() && left.rbegin()->first == top) {
        wave.push_back(left.rbegin()->second);
        left.erase(std::prev(left.end()));
      }
      for (long long u : wave) gone[u] = true;
      for (long long u : wave)
        for (long long w : adj[u])
          if (!gone[w]) left.erase({deg[w], w}), left.insert({--deg[w], w});
    }
    answers.push_back(waves);
  }
  return answers;
}

// The answers for standard input, read with scanf (0 past the end).
#include <cstdio>
inline std::vector<long long> peel_stdin() {
  return peel([] {
    long long x = 0;
    return std::scanf("%lld", &x) == 1 ? x : 0;
  });
}
