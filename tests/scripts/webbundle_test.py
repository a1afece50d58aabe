#!/usr/bin/env python3
"""The web bundle's stamp and server on a small bundle of the page's own files.

The stamp: the same files give the same version, one changed byte a new one, and the worker
carries the version and every file; a worker without its marked lines or a bundle without a
page is refused. The server: the page, a .wasm as application/wasm (gzip when asked), the
manifest's type, revalidation on every answer, and nothing outside the folder.
"""

import gzip
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

here = pathlib.Path(__file__).resolve().parent
repo = here.parent.parent
stamp = repo / "packaging" / "web" / "stamp_bundle.py"
serve = repo / "tools" / "webbundle" / "serve.py"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run_stamp(folder):
    return subprocess.run([sys.executable, str(stamp), str(folder)], capture_output=True, text=True)


def fetch(url, gzip_ok=False):
    request = urllib.request.Request(url, headers={"Accept-Encoding": "gzip" if gzip_ok else ""})
    try:
        with urllib.request.urlopen(request, timeout=10) as answer:
            return answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, b""


with tempfile.TemporaryDirectory() as temp:
    www = pathlib.Path(temp) / "www"
    # As the build copies the page: its files but the stamp.
    shutil.copytree(repo / "packaging" / "web", www, ignore=shutil.ignore_patterns("*.py"))
    wasm = b"\0asm\1\0\0\0" + bytes(range(256)) * 64
    (www / "skidlane.wasm").write_bytes(wasm)
    (www / "skidlane.js").write_text("// runtime\n")

    first = run_stamp(www)
    check(first.returncode == 0, f"stamp failed: {first.stderr}")
    listed = json.loads((www / "bundle.json").read_text())
    worker = (www / "sw.js").read_text()
    check(f'const VERSION = "{listed["version"]}"; // bundle version' in worker,
          "the worker carries the version")
    for name in ["index.html", "page.js", "manifest.webmanifest", "icons/icon-192.png",
                 "icons/icon-512.png", "skidlane.js", "skidlane.wasm"]:
        check(name in listed["files"] and f'"{name}"' in worker, f"{name} is in the bundle")
    check("sw.js" not in listed["files"] and "bundle.json" not in listed["files"],
          "the worker and the list are not in their own list")

    again = run_stamp(www)
    check(json.loads((www / "bundle.json").read_text())["version"] == listed["version"],
          "stamping the same files again keeps the version")
    (www / "skidlane.wasm").write_bytes(wasm[:-1] + b"\1")
    run_stamp(www)
    changed = json.loads((www / "bundle.json").read_text())["version"]
    check(changed != listed["version"], "one changed byte gives a new version")

    broken = pathlib.Path(temp) / "broken"
    broken.mkdir()
    (broken / "index.html").write_text("<!doctype html>")
    (broken / "sw.js").write_text("self.addEventListener('fetch', () => {});\n")
    refused = run_stamp(broken)
    check(refused.returncode == 1 and "lacks" in refused.stderr, "a worker without its lines")
    (broken / "index.html").unlink()
    (broken / "sw.js").write_text((repo / "packaging" / "web" / "sw.js").read_text())
    refused = run_stamp(broken)
    check(refused.returncode == 1 and "no index.html" in refused.stderr, "a bundle without a page")

    (pathlib.Path(temp) / "secret.txt").write_text("outside")
    server = subprocess.Popen([sys.executable, str(serve), str(www), "--port", "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              env={**os.environ, "SKIDLANE_SERVE_QUIET": "1"})
    try:
        url = server.stdout.readline().strip()
        check(url.startswith("http://127.0.0.1:") and url.endswith("/"), f"address {url}")
        status, headers, body = fetch(url)
        check(status == 200 and b"<canvas" in body, "the page at /")
        check(headers.get("Cache-Control") == "no-cache", "answers are revalidated")
        status, headers, body = fetch(url + "skidlane.wasm")
        check(headers.get("Content-Type") == "application/wasm", "the .wasm type")
        check(body == (www / "skidlane.wasm").read_bytes(), "the .wasm as it is without gzip")
        status, headers, body = fetch(url + "skidlane.wasm", gzip_ok=True)
        check(headers.get("Content-Encoding") == "gzip"
              and gzip.decompress(body) == (www / "skidlane.wasm").read_bytes(),
              "the .wasm in gzip when asked")
        status, headers, _ = fetch(url + "manifest.webmanifest", gzip_ok=True)
        check(headers.get("Content-Type") == "application/manifest+json", "the manifest's type")
        status, headers, body = fetch(url + "icons/icon-192.png", gzip_ok=True)
        check(status == 200 and "Content-Encoding" not in headers and body[:4] == b"\x89PNG",
              "pictures as they are")
        for outside in ["../secret.txt", "%2e%2e/secret.txt", "..%2fsecret.txt"]:
            status, _, body = fetch(url + outside)
            check(b"outside" not in body, f"{outside} stays inside the folder")
        manifest = json.loads((www / "manifest.webmanifest").read_text())
        check(manifest["display"] == "fullscreen" and manifest["orientation"] == "portrait"
              and manifest["name"] == "Skidlane", "the manifest: name, full screen, portrait")
        for icon in manifest["icons"]:
            check((www / icon["src"]).is_file(), f"manifest icon {icon['src']}")
    finally:
        server.terminate()
        server.wait(timeout=10)

    # --slow: the named file still comes whole (its pace is for the browser tests to watch).
    server = subprocess.Popen([sys.executable, str(serve), str(www), "--port", "0",
                               "--slow", "skidlane.wasm=2000000"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              env={**os.environ, "SKIDLANE_SERVE_QUIET": "1"})
    try:
        url = server.stdout.readline().strip()
        _, _, body = fetch(url + "skidlane.wasm")
        check(body == (www / "skidlane.wasm").read_bytes(), "a slow file whole")
        _, headers, body = fetch(url + "skidlane.wasm", gzip_ok=True)
        check(headers.get("Content-Encoding") == "gzip"
              and gzip.decompress(body) == (www / "skidlane.wasm").read_bytes(),
              "a slow file whole in gzip")
    finally:
        server.terminate()
        server.wait(timeout=10)
    for bad in ["skidlane.wasm", "=100", "skidlane.wasm=0", "skidlane.wasm=fast", "a/b=100"]:
        refused = subprocess.run([sys.executable, str(serve), str(www), "--port", "0",
                                  "--slow", bad], capture_output=True, text=True, timeout=10)
        check(refused.returncode == 2 and "FILE=BYTES_PER_SECOND" in refused.stderr,
              f"--slow {bad} is refused")

    bad_root = subprocess.run([sys.executable, str(serve), temp, "--port", "0"],
                              capture_output=True, text=True, timeout=10)
    check(bad_root.returncode == 1 and "no index.html" in bad_root.stderr,
          "serving a folder without a page is refused")

for failure in failures:
    print("FAIL:", failure)
print(f"webbundle: {'ok' if not failures else f'{len(failures)} failed'}")
sys.exit(1 if failures else 0)
