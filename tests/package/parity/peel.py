# The catalogue's correct peeling solution in Python, as peel.hpp: per graph,
# the waves that remove every vertex. The harness pastes this file in place of
# the line that imports it, since a judge runs a submission as one file.
import sys


def peel(tokens):
    it = iter(tokens)
    for _ in range(int(next(it))):
        n, m = int(next(it)), int(next(it))
        adj = [[] for _ in range(n + 1)]
        deg = [0] * (n + 1)
        for _ in range(m):
            a, b = int(next(it)), int(next(it))
            adj[a].append(b)
            adj[b].append(a)
            deg[a] += 1
            deg[b] += 1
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
        yield waves


def write(answers):
    sys.stdout.write("".join(f"{a}\n" for a in answers))
