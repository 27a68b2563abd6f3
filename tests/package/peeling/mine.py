# The setter's peeling solution in Python: mine.cpp's waves, each taking off
# every vertex of the largest remaining degree.
import sys


def main():
    data = sys.stdin.buffer.read().split()
    pos = 0
    t = int(data[pos]); pos += 1
    out = []
    for _ in range(t):
        n, m = int(data[pos]), int(data[pos + 1]); pos += 2
        adj = [[] for _ in range(n + 1)]
        deg = [0] * (n + 1)
        for _ in range(m):
            a, b = int(data[pos]), int(data[pos + 1]); pos += 2
            adj[a].append(b); adj[b].append(a)
            deg[a] += 1; deg[b] += 1
        left = set(range(1, n + 1))
        waves = 0
        while left:
            waves += 1
            top = max(deg[v] for v in left)
            if top == 0:
                break
            wave = [v for v in left if deg[v] == top]
            left.difference_update(wave)
            for u in wave:
                for w in adj[u]:
                    if w in left:
                        deg[w] -= 1
        out.append(str(waves))
    print("\n".join(out))


main()
