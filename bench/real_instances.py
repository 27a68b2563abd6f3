#!/usr/bin/env python3
"""Benchmark inputs that no generator made, built from what a Debian machine holds.

  real_instances.py packages <status | lists>
      One degree-peeling test case: the package dependency graph, from
      /var/lib/dpkg/status (the packages installed) or from the apt package
      lists in /var/lib/apt/lists (every package the machine's sources offer;
      compressed lists are read through apt-helper). One vertex per package
      name, numbered in byte order of the names; one edge per dependency of
      its Depends and Pre-Depends fields, each alternative of "a | b" an edge
      of its own, repeats kept. A dependency on a name no package carries (a
      virtual package) has no vertex and no edge. Where a name has several
      stanzas (versions, architectures, lists), the first one read counts,
      the lists read in byte order of their file names.

  real_instances.py tree <root> <attached>
      A tree-tour input: the directory tree under <root> (every entry a
      vertex, joined to its directory; symbolic links are leaves, never
      followed), then the queries: the tree under <attached> attached below
      the root, one leaf at a time, then that copy removed as `rm -r` removes
      it. Children are taken in byte order of their names, the order `ls`
      gives under LC_ALL=C: readdir's own order depends on the file system,
      so it is replaced by this one. Vertices are numbered in preorder
      (a directory before its entries); the attachments follow the attached
      tree's preorder, so each parent exists before its entries; the deletions
      follow rm -r: depth first, each entry of a directory in name order, a
      directory removed right after its last entry, so every deletion is of a
      leaf. The root's tree remains at the end.

A summary goes to standard error: the source and n, m or q.
"""
import os
import re
import subprocess
import sys


def stanzas(text):
    """Yields (name, depends text) per stanza of a Debian control file."""
    name, fields, key = None, {}, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if name is not None:
                yield name, fields
            name, fields, key = None, {}, None
            continue
        if line[0] in " \t":
            if key is not None:
                fields[key] += " " + line.strip()
            continue
        key, _, value = line.partition(":")
        fields[key] = value.strip()
        if key == "Package":
            name = fields[key]


def dependencies(fields):
    """The names a stanza depends on, alternatives each their own, in order."""
    out = []
    for field in ("Pre-Depends", "Depends"):
        for clause in fields.get(field, "").split(","):
            for alt in clause.split("|"):
                alt = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", " ", alt).split()
                if alt:
                    out.append(alt[0].split(":")[0])
    return out


def packages(source):
    if source == "status":
        texts = [open("/var/lib/dpkg/status", encoding="utf-8", errors="replace").read()]
        where = "/var/lib/dpkg/status"
    else:
        d = "/var/lib/apt/lists"
        files = sorted(f for f in os.listdir(d) if "_Packages" in f) if os.path.isdir(d) else []
        if not files:
            sys.exit("real_instances.py: no package lists in /var/lib/apt/lists")
        texts = []
        for f in files:
            path = os.path.join(d, f)
            if f.endswith("_Packages"):
                texts.append(open(path, encoding="utf-8", errors="replace").read())
            else:
                texts.append(subprocess.run(["/usr/lib/apt/apt-helper", "cat-file", path], check=True,
                                            capture_output=True).stdout.decode("utf-8", "replace"))
        where = f"{len(files)} lists in {d}"
    deps = {}
    for text in texts:
        for name, fields in stanzas(text):
            # The status file also keeps removed packages' stanzas.
            if source == "status" and not fields.get("Status", "").endswith(" installed"):
                continue
            deps.setdefault(name, dependencies(fields))
    names = sorted(deps, key=lambda s: s.encode())
    number = {s: i + 1 for i, s in enumerate(names)}
    edges = [(number[a], number[b]) for a in names for b in deps[a] if b in number]
    out = [f"1\n{len(names)} {len(edges)}\n"] + [f"{a} {b}\n" for a, b in edges]
    sys.stdout.write("".join(out))
    print(f"{where}: n={len(names)} m={len(edges)}", file=sys.stderr)


def walk(top):
    """The entries under top in preorder, children in byte order: (path, parent index)."""
    order = []
    stack = [(top, -1, True)]
    while stack:
        path, parent, is_dir = stack.pop()
        me = len(order)
        order.append((path, parent))
        if not is_dir:
            continue
        try:
            with os.scandir(path) as it:
                kids = sorted(it, key=lambda e: os.fsencode(e.name))
        except OSError:
            continue
        for e in reversed(kids):
            stack.append((e.path, me, e.is_dir(follow_symlinks=False)))
    return order


def tree(root, attached):
    base = walk(root)
    extra = walk(attached)
    n = len(base)
    out = [f"{n}\n"] + [f"{parent + 1} {i + 1}\n" for i, (_, parent) in enumerate(base) if parent >= 0]
    queries = []
    vertex = []  # the vertex each attached entry becomes
    for i, (_, parent) in enumerate(extra):
        queries.append(f"+ {1 if parent < 0 else vertex[parent]}\n")
        vertex.append(n + i + 1)
    # rm -r: postorder with the children in name order.
    children = [[] for _ in extra]
    for i, (_, parent) in enumerate(extra):
        if parent >= 0:
            children[parent].append(i)
    stack = [(0, 0)]
    while stack:
        i, k = stack.pop()
        if k < len(children[i]):
            stack.append((i, k + 1))
            stack.append((children[i][k], 0))
        else:
            queries.append(f"- {vertex[i]}\n")
    out.append(f"{len(queries)}\n")
    sys.stdout.write("".join(out + queries))
    print(f"{root} with {attached} attached and removed: n={n} q={len(queries)}", file=sys.stderr)


def main():
    a = sys.argv[1:]
    if len(a) == 2 and a[0] == "packages" and a[1] in ("status", "lists"):
        packages(a[1])
    elif len(a) == 3 and a[0] == "tree":
        tree(a[1], a[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
