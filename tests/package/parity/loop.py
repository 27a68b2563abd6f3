#!/usr/bin/env python3
# The right answers after a plain loop of 60 million steps: seconds of CPU
# under CPython, a small part of the 1 s limit under PyPy, where both judges
# run a .py source.
import sys

from peel import peel, write

odd = 0
for i in range(60_000_000):
    odd += i & 1
write(a + odd - 30_000_000 for a in peel(sys.stdin.read().split()))
