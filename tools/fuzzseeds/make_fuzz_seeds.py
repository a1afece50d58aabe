#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzers under fuzz/corpus/: small, valid inputs of each kind
(a template, touch scripts, a locale file, list texts, a save, a font) for libFuzzer to mutate,
and the old-format save the store's migration test opens (tests/fixtures/store/).
Rerunning it reproduces the files byte for byte.

    python3 tools/fuzzseeds/make_fuzz_seeds.py
"""
import json
import os
import sqlite3
import struct
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def write(kind, name, data):
    folder = os.path.join(CORPUS, kind)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def templates():
    part = {
        "name": "Part", "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": 1.5,
        "components": [{"type": "BoxCollider", "size": [4, 1, 8], "is_trigger": True}],
        "children": [
            {"name": "Slot", "active": False, "position": [1, 0, 2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": "#ffcc00"}]},
            {"name": "Holder", "children": [{"name": "Deep", "children": [{"name": "Deeper"}]}]},
        ],
    }
    write("template", "part.json", json.dumps(part, indent=1) + "\n")
    widget = {
        "name": "Label",
        "components": [
            {"type": "RectTransform", "anchor": "top", "pivot": [0.5, 1], "size": [600, 120]},
            {"type": "Text", "text": "LEVEL 1", "font_size": 72, "alignment": "MiddleCenter"},
        ],
    }
    write("template", "widget.json", json.dumps(widget) + "\n")


def touch_scripts():
    write("touch_script", "aim.txt",
          "0.3 press 0.5 0.55    # the first tap starts the level\n0.4 release\n"
          "1.0 press 0.5 0.55\n1.4 move 0.7 0.55\n1.8 release\n")
    write("touch_script", "short.txt", "0 press 0 0\n0.1 move 1 1\n0.2 release 1 1\n")


def translations():
    table = {"level{0}": "Level{0}", "COOL!": "COOL!", "coins": "{0} coins, {1:>4}, {2:.1f}",
             "braces": "{{literal}} {0}", "save_failing": "Progress cannot be saved right now."}
    write("translation", "en.json", json.dumps(table, ensure_ascii=False, indent=2) + "\n")


def list_texts():
    for name, text in [("three", "[0,3,5]"), ("empty", "[]"), ("null", "null"),
                       ("extremes", "[-2147483648,2147483647]"), ("spaced", " [ 1 , 2 ] ")]:
        write("list_text", name + ".txt", text)


def fnv(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value - (1 << 64) if value >= (1 << 63) else value


def sum_of(key, value):
    key_bytes = key.encode()
    head = struct.pack("<Q", len(key_bytes)) + key_bytes
    if isinstance(value, int):
        return fnv(b"i" + head + struct.pack("<q", value))
    return fnv(b"t" + head + value.encode())


def store():
    # The first byte tells the fuzzer what follows: bit 1 clear, the save itself; set, a side file
    # beside a sound save (bit 4: its journal, else its log); bit 2, a sound good copy beside.
    save("save.bin", b"\x00", "sum")
    # The entries' checksum column gone while the meta table stays: once taken for a save from
    # before checksums, read as zero coins and copied over the good copy (a fuzzer finding).
    save("meta-without-sums.bin", b"\x02", "sux")
    # An emptied save beside a good copy: kept aside as found, the good copy restored.
    write("store_open", "empty-beside-good.bin", b"\x02")
    # A journal beside the save that is not its own.
    write("store_open", "journal.bin", b"\x07" + b"\xd9\xd5\x05\xf9\x20\xa1\x63\xd7" + bytes(20))
    write("store_open", "log.bin", b"\x01\x37\x7f\x06\x82\x00\x2d\xe2\x18")
    # A one-byte save beside a sound good copy: SQLite took it for a new database (a crash the
    # fuzzer found, now a test in the suite).
    write("store_open", "tiny-save.bin", b"\x02$")


def save(name, head, sum_column):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "settings.db")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=1024")
        db.execute("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, %s "
                   "INTEGER) WITHOUT ROWID" % sum_column)
        db.execute("CREATE TABLE store_meta(id INTEGER PRIMARY KEY CHECK(id = 1), generation "
                   "INTEGER NOT NULL, sum INTEGER NOT NULL)")
        for key, value in [("CurrentCoin", 1600), ("CurrentLevel", 12),
                           ("SkinCostGotLst", "[0,3,5]")]:
            db.execute("INSERT INTO entries VALUES(?, ?, ?)", (key, value, sum_of(key, value)))
        db.execute("INSERT INTO store_meta VALUES(1, 3, ?)",
                   (fnv(b"g" + struct.pack("<q", 3)),))
        db.execute("PRAGMA user_version=2")
        db.commit()
        db.close()
        with open(path, "rb") as saved:
            write("store_open", name, head + saved.read())


def old_save():
    """A save as the game wrote it before values carried checksums, for the migration test."""
    folder = os.path.join(ROOT, "tests", "fixtures", "store")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "before-checksums.db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=1024")
    db.execute("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
    for key, value in [("CurrentCoin", 1600), ("CurrentLevel", 12), ("SkinCostGotLst", "[0,3,5]")]:
        db.execute("INSERT INTO entries VALUES(?, ?)", (key, value))
    db.execute("PRAGMA user_version=1")
    db.commit()
    db.close()


def font():
    """A TrueType font of three glyphs: .notdef, '?' (a square) and 'A' (a triangle)."""
    units = 1000
    glyphs = [[], [[(100, 0), (100, 700), (500, 700), (500, 0)]],
              [[(50, 0), (350, 700), (650, 0)]]]

    def glyph_bytes(contours):
        if not contours:
            return b""
        points = [p for c in contours for p in c]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
        end = -1
        for c in contours:
            end += len(c)
            out += struct.pack(">H", end)
        out += struct.pack(">H", 0)  # no instructions
        out += bytes([0x01] * len(points))  # on-curve, 16-bit deltas
        last = 0
        for x in xs:
            out += struct.pack(">h", x - last)
            last = x
        last = 0
        for y in ys:
            out += struct.pack(">h", y - last)
            last = y
        return out + b"\0" * (-len(out) % 2)

    glyf = b""
    loca = []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += glyph_bytes(g)
    loca.append(len(glyf) // 2)
    count = len(glyphs)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0,
                             units, 0, 0, 0, 0, 650, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhhhhhhhhhhhhhh", 0x00010000, 800, -200, 0, 700, 50, 50, 650,
                             1, 0, 0, 0, 0, 0, 0, count),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, 4, 1, 0, 0, 2, 0, 0, 0, 0,
                             0, 0, 0, 0),
        b"hmtx": b"".join(struct.pack(">Hh", 700, 50) for _ in glyphs),
        b"loca": b"".join(struct.pack(">H", offset) for offset in loca),
        b"glyf": glyf,
    }
    # cmap format 4: '?' (63) -> 1, 'A' (65) -> 2, then the closing 0xFFFF segment.
    segments = [(63, 63, 1 - 63), (65, 65, 2 - 65), (0xFFFF, 0xFFFF, 1)]
    seg_x2 = 2 * len(segments)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * len(segments), 0, seg_x2, 4, 1, seg_x2 - 4)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">h", s[2]) for s in segments)
    sub += b"".join(struct.pack(">H", 0) for _ in segments)
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub

    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    body = b""
    for tag in tags:
        data = tables[tag]
        checksum = sum(struct.unpack(">%dI" % ((len(data) + 3) // 4),
                                     data + b"\0" * (-len(data) % 4))) & 0xFFFFFFFF
        directory += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    write("font", "tiny.ttf", directory + body)


if __name__ == "__main__":
    templates()
    touch_scripts()
    translations()
    list_texts()
    store()
    old_save()
    font()
