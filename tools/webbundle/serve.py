#!/usr/bin/env python3
"""Serves a built web bundle (build-web/www) over HTTP for a browser on this machine or a phone.

Correct types for .wasm (streaming compilation needs application/wasm) and the manifest,
gzip for whoever asks for it, and every answer revalidated (no-cache), so a new build reaches
the page and its service worker at once. Binds 127.0.0.1 unless told otherwise; port 0 picks a
free one. The first line printed is the address.

    serve.py build-web/www [--host ADDR] [--port N] [--slow FILE=BYTES_PER_SECOND ...]

--slow sends the named file (by its name, in any folder) at about that many bytes a second, as
it goes over the wire (compressed or not): the browser tests watch a download under way.
"""

import argparse
import email.utils
import functools
import gzip
import http.server
import os
import pathlib
import socket
import sys
import threading
import time

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
# Already compressed: gzip would only cost time.
STORED = {".png", ".jpg", ".jpeg", ".ogg", ".mp3", ".woff2"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    protocol_version = "HTTP/1.1"
    gzip_cache: dict = {}
    gzip_lock = threading.Lock()
    slow: dict = {}  # file name -> bytes a second
    rate = 0

    def copyfile(self, source, outputfile):
        if not self.rate:
            return super().copyfile(source, outputfile)
        # A twentieth of a second's worth at a time, sent on time.
        chunk = max(1, self.rate // 20)
        started = time.monotonic()
        sent = 0
        while True:
            data = source.read(chunk)
            if not data:
                return None
            outputfile.write(data)
            outputfile.flush()
            sent += len(data)
            wait = started + sent / self.rate - time.monotonic()
            if wait > 0:
                time.sleep(wait)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = path / "index.html"
        self.rate = self.slow.get(path.name, 0)
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not path.is_file() or not accepts_gzip or path.suffix in STORED:
            return super().send_head()
        body = self.compressed(path)
        stat = path.stat()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return _Body(body)

    @classmethod
    def compressed(cls, path: pathlib.Path) -> bytes:
        stat = path.stat()
        key = (str(path), stat.st_mtime_ns, stat.st_size)
        with cls.gzip_lock:
            body = cls.gzip_cache.get(key)
        if body is None:
            body = gzip.compress(path.read_bytes(), compresslevel=6, mtime=0)
            with cls.gzip_lock:
                cls.gzip_cache[key] = body
        return body

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if os.environ.get("SKIDLANE_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class _Body:
    """A file-like answer body for copyfile()."""

    def __init__(self, data: bytes):
        self.data = data

    def read(self, size=-1):
        data, self.data = (self.data, b"") if size < 0 else (self.data[:size], self.data[size:])
        return data

    def close(self):
        self.data = b""


def main() -> int:
    parser = argparse.ArgumentParser(description="Serves the web bundle.")
    parser.add_argument("root", help="the bundle folder, e.g. build-web/www")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (default 127.0.0.1; 0.0.0.0 for a phone on "
                             "the same network)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0: any free)")
    parser.add_argument("--slow", action="append", default=[], metavar="FILE=BYTES_PER_SECOND",
                        help="send FILE (a file name) at about that rate; repeatable")
    options = parser.parse_args()
    for entry in options.slow:
        name, _, rate = entry.partition("=")
        if not name or "/" in name or not rate.isdigit() or int(rate) <= 0:
            print(f"serve: --slow {entry}: expected FILE=BYTES_PER_SECOND, e.g. "
                  "content-rest.pack=200000", file=sys.stderr)
            return 2
        Handler.slow[name] = int(rate)
    root = pathlib.Path(options.root)
    if not (root / "index.html").is_file():
        print(f"serve: no index.html in {root} (build it with scripts/web)", file=sys.stderr)
        return 1
    if not 0 <= options.port <= 65535:
        print(f"serve: port {options.port} is not 0..65535", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=str(root.resolve()))
    server_class = http.server.ThreadingHTTPServer
    if ":" in options.host:
        class Server6(http.server.ThreadingHTTPServer):
            address_family = socket.AF_INET6
        server_class = Server6
    try:
        server = server_class((options.host, options.port), handler)
    except OSError as error:
        print(f"serve: cannot listen on {options.host}:{options.port}: {error.strerror}",
              file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"http://{shown}:{port}/", flush=True)
    if host in ("0.0.0.0", "::"):
        print("serve: listening on every interface; on the phone, open this machine's address "
              f"with port {port}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
