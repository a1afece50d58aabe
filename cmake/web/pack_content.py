#!/usr/bin/env python3
"""Packs content/ for the browser: a first package (everything the loading scene and the home
screen read) and the rest (the levels), each a little-endian u32 index length, a JSON index
[[path, bytes], ...] and the files; content.json names both with their sizes.

Usage: pack_content.py CONTENT_DIR OUT_DIR [--with REL=FILE ...] [LATER_FOLDER ...]
(default later folder: Level). `--with` adds a file from outside content/ to the first package
as REL: the system font, which the desktop reads from the system and a browser has no copy of.
"""

import json
import os
import struct
import sys


def files_under(root):
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(folder, name)
            yield os.path.relpath(full, root).replace(os.sep, "/"), full


def write_package(path, files):
    index = [[rel, os.path.getsize(full)] for rel, full in files]
    head = json.dumps(index, separators=(",", ":")).encode()
    with open(path + ".tmp", "wb") as out:
        out.write(struct.pack("<I", len(head)))
        out.write(head)
        for _, full in files:
            with open(full, "rb") as f:
                out.write(f.read())
    os.replace(path + ".tmp", path)
    return os.path.getsize(path)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    content, out = argv[1], argv[2]
    extra, later = [], set()
    args = iter(argv[3:])
    for arg in args:
        if arg == "--with":
            rel, sep, full = next(args, "").partition("=")
            if not sep or not rel or not os.path.isfile(full):
                sys.exit(f"pack_content: --with wants REL=FILE of an existing file, not '{rel}{sep}{full}'")
            extra.append((rel, full))
        else:
            later.add(arg)
    later = later or {"Level"}
    if not os.path.isdir(content):
        sys.exit(f"pack_content: {content} is not a folder")
    first, rest = [], []
    for rel, full in files_under(content):
        (rest if rel.split("/")[0] in later else first).append((rel, full))
    taken = {rel for rel, _ in first}
    first += [(rel, full) for rel, full in extra if rel not in taken]
    os.makedirs(out, exist_ok=True)
    packages = {}
    for key, files, name in (("first", first, "content-first.pack"), ("rest", rest, "content-rest.pack")):
        packages[key] = {"file": name, "bytes": write_package(os.path.join(out, name), files),
                         "files": len(files)}
    with open(os.path.join(out, "content.json"), "w") as f:
        json.dump(packages, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
