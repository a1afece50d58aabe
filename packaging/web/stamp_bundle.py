#!/usr/bin/env python3
"""Stamps a built web bundle for its service worker.

Hashes every file under the bundle folder (but the worker and the list themselves), writes
bundle.json with the version and the files, and writes the version and the file list into the
worker's two marked lines. The same files give the same version, so an unchanged rebuild keeps
the players' offline copy, and any change gives a new worker and a new copy.

    stamp_bundle.py build-web/www
"""

import hashlib
import json
import pathlib
import re
import sys

WORKER = "sw.js"
LIST = "bundle.json"
VERSION_LINE = re.compile(r"^const VERSION = .*; // bundle version$", re.M)
FILES_LINE = re.compile(r"^const FILES = .*; // bundle files$", re.M)


def bundle_files(root: pathlib.Path) -> list[str]:
    files = []
    for path in sorted(root.rglob("*")):
        if not path.is_file():
            continue
        name = path.relative_to(root).as_posix()
        if name in (WORKER, LIST) or name.startswith(".") or "/." in name:
            continue
        files.append(name)
    return files


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: stamp_bundle.py <bundle folder, e.g. build-web/www>", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    worker = root / WORKER
    if not worker.is_file():
        print(f"stamp_bundle: no {worker}", file=sys.stderr)
        return 1
    source = worker.read_text(encoding="utf-8")
    if not VERSION_LINE.search(source) or not FILES_LINE.search(source):
        print(f"stamp_bundle: {worker} lacks the version or files line", file=sys.stderr)
        return 1
    files = bundle_files(root)
    if "index.html" not in files:
        print(f"stamp_bundle: no index.html in {root}", file=sys.stderr)
        return 1
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode("utf-8") + b"\0")
        digest.update((root / name).read_bytes())
        digest.update(b"\0")
    # The worker's own code is part of the version too, once its stamp lines are blanked.
    digest.update(FILES_LINE.sub("", VERSION_LINE.sub("", source)).encode("utf-8"))
    version = digest.hexdigest()[:16]
    source = VERSION_LINE.sub(lambda _: f"const VERSION = {json.dumps(version)}; // bundle version",
                              source)
    source = FILES_LINE.sub(lambda _: f"const FILES = {json.dumps(files)}; // bundle files", source)
    worker.write_text(source, encoding="utf-8")
    (root / LIST).write_text(json.dumps({"version": version, "files": files}, indent=1) + "\n",
                             encoding="utf-8")
    print(f"stamp_bundle: {root} version {version}, {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
