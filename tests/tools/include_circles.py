#!/usr/bin/env python3
"""Fails when the files of a folder include each other in a circle, naming
the files of each circle.

  python3 tests/tools/include_circles.py <source root> <folder>...

A file and its header are one unit (common/FileUtil.cpp and .h); a unit
that includes a header of another unit of the folder leans on it. The
foundation's units stand one on another, never in a circle (the file
utilities and the owner of the folders below the dialogs' helpers and the
configuration that use them), so that each is understood, and tested,
from below. The check first checks itself on a small tree with a circle.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([\w/]+)\.h"', re.M)


def units(root, folder):
    """Each unit of `folder` and the units of `folder` it includes."""
    graph = {}
    base = os.path.join(root, folder)
    for current, dirs, files in os.walk(base):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            full = os.path.join(current, f)
            unit = os.path.relpath(full, root).replace(os.sep, "/").rsplit(".", 1)[0]
            with open(full, encoding="latin-1") as text:
                for included in INCLUDE.findall(text.read()):
                    if included.startswith(folder + "/") and included != unit:
                        graph.setdefault(unit, set()).add(included)
            graph.setdefault(unit, set())
    return graph


def circles(graph):
    """The strongly connected parts of more than one unit, each sorted."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(max(1000, 4 * len(graph)))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(found)


def checks_itself():
    """Whether a circle of three units through a .cpp is found, and a chain
    is not."""
    with tempfile.TemporaryDirectory() as root:
        def lay(path, includes):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write("".join(f'#include "{i}.h"\n' for i in includes))
        lay("lib/A.h", [])
        lay("lib/A.cpp", ["lib/A", "lib/B"])
        lay("lib/B.cpp", ["lib/C"])
        lay("lib/C.cpp", ["lib/A", "other/X"])
        lay("lib/D.cpp", ["lib/A"])
        return circles(units(root, "lib")) == [["lib/A", "lib/B", "lib/C"]]


def main():
    if not checks_itself():
        print("include_circles: the check does not find a circle it should")
        return 1
    root = sys.argv[1]
    failed = False
    for folder in sys.argv[2:]:
        for part in circles(units(root, folder)):
            failed = True
            print(f"{folder}: these files include each other in a circle: {', '.join(part)}")
    if failed:
        return 1
    print(f"include_circles: no circle in {', '.join(sys.argv[2:])}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
