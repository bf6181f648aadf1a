#!/usr/bin/env python3
"""Checks the include arrows between the files of src/.

A unit is a header with its source (a.h + a.cpp); unit A depends on unit B when a file of A includes
a header of B. Fails when a file of a subsystem folder includes a header of src/ui/main (the main
window, the desk, the consultation page), or when the units form a cycle through src/ui/main.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Folders above the main window: they may include it.
ABOVE_MAIN = ("app/", "ui/main/")


def units():
    deps = {}
    for folder, _, files in os.walk(ROOT):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            unit = os.path.splitext(rel)[0]
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                target = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
                if not os.path.exists(os.path.join(ROOT, target)):
                    target = os.path.normpath(inc)
                if not os.path.exists(os.path.join(ROOT, target)):
                    continue
                dep = os.path.splitext(target)[0]
                if dep != unit:
                    deps.setdefault(unit, set()).add((dep, rel))
            deps.setdefault(unit, set())
    return deps


def cycles(deps):
    """Strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w, _ in deps.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(deps):
        if v not in index:
            visit(v)
    return out


def main():
    deps = units()
    problems = []
    for unit, targets in sorted(deps.items()):
        if unit.startswith(ABOVE_MAIN):
            continue
        for dep, file in sorted(targets):
            if dep.startswith("ui/main/"):
                problems.append("src/%s includes src/%s.h" % (file, dep))
    for comp in cycles(deps):
        if any(u.startswith("ui/main/") for u in comp):
            problems.append("cycle through the main window: " + " ".join(comp))
    for p in problems:
        print(p)
    if problems:
        return 1
    print("includes: %d units, no subsystem includes the main window, no cycle through it" % len(deps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
