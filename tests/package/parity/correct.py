#!/usr/bin/env python3
# The answers one per line, in Python.
import sys

from peel import peel, write

write(peel(sys.stdin.read().split()))
