#!/usr/bin/env python3
"""Checks every #include "folder/..." line of the tree against the allowed
folder graph of docs/architecture.md (the block after the line
"Allowed includes"), and a section's includes of another section's files
against the headers a section shares. Prints one line a breach; exit 1 on any.

usage: include_rules.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/([^"]+)"')


def read_rules(doc):
    """The graph: folder -> the folders it may include; and the shared headers."""
    lines = doc.read_text().splitlines()
    try:
        start = next(i for i, l in enumerate(lines) if l.startswith("Allowed includes"))
    except StopIteration:
        sys.exit(f"{doc}: no line starting 'Allowed includes'")
    graph, shared, sections = {}, [], []
    body = lines[start + 1:]
    fence = [i for i, l in enumerate(body) if l.startswith("```")]
    if len(fence) < 2:
        sys.exit(f"{doc}: the allowed includes are not in a ``` block")
    for line in body[fence[0] + 1:fence[1]]:
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        left, _, right = line.partition(":")
        left, words = left.strip(), right.split()
        if left == "sections":
            sections = words
        elif left == "shared":
            shared = words
        else:
            graph[left] = set(words)
    return graph, sections, shared


def shared_header(name, shared):
    return any(re.fullmatch(p.replace(".", r"\.").replace("*", r"[A-Za-z0-9_]*"), name) for p in shared)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    graph, sections, shared = read_rules(root / "docs" / "architecture.md")
    breaches = []
    for folder in graph:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".c"):
                continue
            for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or not (root / m.group(1)).is_dir():
                    continue
                to, header = m.group(1), m.group(2)
                where = f"{path.relative_to(root)}:{n}"
                if to != folder and to not in graph[folder]:
                    breaches.append(f"{where}: {folder}/ may not include {to}/ ({to}/{header})")
                elif (folder in sections and to in sections and to != folder
                      and not shared_header(header, shared)):
                    breaches.append(f"{where}: {to}/{header} is not a header that a section shares")
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
