#!/usr/bin/env python3
"""Writes one C++ file from several sources, for a judge that compiles a single
file with no include path and no macro definitions.

    amalgamate.py --root DIR --out FILE [--define NAME=VALUE]... [--depfile FILE] SOURCE...

The file opens with one `#define NAME VALUE` per --define (what the build
defines today), then holds each SOURCE (a path under DIR) in the order given.
Every `#include "path"` of the project (a path under DIR) is replaced by that
file's own text, inlined the same way, the first time it is met and by nothing
after that; the `#pragma once` of an inlined header goes with it, since each
file is inlined once. Nothing else is changed or stripped: system includes,
comments and code stay as they are, and a line `// ---- path` marks where each
file starts. An include of the project that is not under DIR is an error.
With --depfile the build's dependency file is written too, naming every file
read. Status 0 written, 1 an error (one line on standard error), 2 usage.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"\s*(//.*)?$')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\s*$')


class Failure(Exception):
    pass


def amalgamate(root, sources):
    seen = set()
    out = []

    def inline(rel, header):
        path = os.path.join(root, rel)
        if not os.path.isfile(path):
            raise Failure(f"no file {rel} under {root}")
        key = os.path.realpath(path)
        if key in seen:
            return
        seen.add(key)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        out.append(f"// ---- {rel}")
        for line in lines:
            m = INCLUDE.match(line)
            if m:
                inline(m.group(1), True)
            elif header and PRAGMA_ONCE.match(line):
                continue
            else:
                out.append(line)

    for rel in sources:
        inline(rel, False)
    return out, sorted(seen)


def main():
    ap = argparse.ArgumentParser(description="Writes one C++ file from several sources.")
    ap.add_argument("--root", required=True, help="the folder the project's includes are relative to")
    ap.add_argument("--out", required=True, help="the file to write")
    ap.add_argument("--define", action="append", default=[], metavar="NAME=VALUE",
                    help="a macro the build defines (NAME alone: defined empty)")
    ap.add_argument("--depfile", help="also write the build's dependency file here")
    ap.add_argument("sources", nargs="+", help="the sources, paths under --root, in order")
    args = ap.parse_args()
    try:
        lines, read = amalgamate(args.root, args.sources)
        head = [f"// One file made by scripts/amalgamate.py from {', '.join(args.sources)} and the project's",
                "// headers they include; edit those, not this."]
        for d in args.define:
            name, _, value = d.partition("=")
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
                raise Failure(f"--define {d}: not a macro name")
            head.append(f"#define {name} {value}".rstrip())
        text = "\n".join(head + lines) + "\n"
        tmp = args.out + ".tmp"
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, args.out)
        if args.depfile:
            os.makedirs(os.path.dirname(os.path.abspath(args.depfile)), exist_ok=True)
            with open(args.depfile, "w", encoding="utf-8") as f:
                esc = lambda p: p.replace(" ", "\\ ")
                f.write(f"{esc(args.out)}: " + " ".join(esc(p) for p in read) + "\n")
    except (Failure, OSError) as e:
        print(f"amalgamate.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
