#!/usr/bin/env python3
# Power-array tests with every power and root query's x at least 2, for the
# package's test script: gen.py N Q SEED. Elements are small powers, so that
# roots and powers change the array often; the same arguments give the same bytes.
import random
import sys

n, q, seed = (int(a) for a in sys.argv[1:4])
rng = random.Random(seed)
elements = []
for _ in range(n):
    base, exp = rng.randint(1, 12), rng.choice([1, 2, 2, 3, 4, 6])
    elements.append(base ** exp if base ** exp <= 100000 else base)
lines = [str(n), " ".join(map(str, elements)), str(q)]
for _ in range(q):
    kind = rng.randint(1, 3)
    if kind == 3:
        l = rng.randint(1, n)
        lines.append(f"3 {l} {rng.randint(l, n)}")
    else:
        lines.append(f"{kind} {rng.choice([2, 2, 3, 4, 5, 1000000000])}")
sys.stdout.write("\n".join(lines) + "\n")
