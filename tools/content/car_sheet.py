#!/usr/bin/env python3
"""Draws a contact sheet of the 36 cars, all from the same front-three-quarter angle: one row
of nine per family, top to bottom bought, progress, scene, surprise, each in id order.
`--family bought` draws one family alone, three by three in id order (the bought cars beside the
price list's entries: the starter first, the car beside 5,000 coins last).

Each car is previewed by the game itself under xvfb-run, turned on a copy of the content
folder; `convert FILE ppm:-` decodes the pictures. For review only; nothing ships.
Run from the repository root:
  python3 tools/content/car_sheet.py build/skidlane cars.png [--size 320] [--jobs 4] [--family bought]
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

# Resource numbers by family, in id order (see the catalogue in the progress model).
FAMILIES = [("bought", range(1, 10)), ("progress", range(19, 28)), ("scene", range(10, 19)),
            ("surprise", range(28, 37))]
YAW = 215  # degrees: the nose turned towards the preview camera and a little to its left


def stage(content, work):
    """A content folder of links with turned copies of the cars under Sheet/."""
    root = os.path.join(work, "content")
    os.makedirs(os.path.join(root, "Sheet"))
    for entry in os.listdir(content):
        os.symlink(os.path.abspath(os.path.join(content, entry)), os.path.join(root, entry))
    for number in range(1, 37):
        with open(os.path.join(content, "Skin", f"Skin_{number}.json")) as f:
            car = json.load(f)
        holder = {"name": f"Sheet_{number}", "rotation": [0, YAW, 0], "position": [0, 0, -1.3],
                  "children": [car]}
        with open(os.path.join(root, "Sheet", f"Skin_{number}.json"), "w") as f:
            json.dump(holder, f)
    return root


def shoot(game, root, number, size, out):
    # No save: the sheet runs several previews at once, beside any game being played.
    cmd = ["xvfb-run", "-a", game, "--memory-save", "--content", root, "--preview", f"Sheet/Skin_{number}",
           "--window", f"{size}x{size}", "--screenshot-frames", "3", "--screenshot", out]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f"Skin_{number}: {done.stderr.strip()}")
    return out


def read_ppm(path):
    data = subprocess.run(["convert", path, "ppm:-"], capture_output=True, check=True).stdout
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, separated by blanks
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError(f"{path}: not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1: at + 1 + width * height * 3]


def write_sheet(pictures, columns, out):
    width, height = pictures[0][0], pictures[0][1]
    rows = (len(pictures) + columns - 1) // columns
    gap = 4
    sheet_width = columns * width + (columns - 1) * gap
    lines = []
    for r in range(rows):
        for y in range(height):
            line = bytearray(b"\xff" * (sheet_width * 3))
            for c in range(columns):
                index = r * columns + c
                if index >= len(pictures):
                    break
                w, _, pixels = pictures[index]
                x = c * (width + gap) * 3
                line[x: x + w * 3] = pixels[y * w * 3: (y + 1) * w * 3]
            lines.append(bytes(line))
        if r + 1 < rows:
            lines += [b"\xff" * (sheet_width * 3)] * gap
    raw = b"".join(b"\x00" + line for line in lines)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", sheet_width, len(lines), 8, 2, 0, 0, 0)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game")
    parser.add_argument("out")
    parser.add_argument("--content", default="content")
    parser.add_argument("--size", type=int, default=320)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--family", choices=[name for name, _ in FAMILIES],
                        help="only this family's nine cars, three to a row")
    args = parser.parse_args()
    if not shutil.which("convert"):
        sys.exit("car_sheet: convert (ImageMagick) is needed to read the pictures")
    work = tempfile.mkdtemp(prefix="car_sheet_")
    try:
        root = stage(args.content, work)
        numbers = [n for name, family in FAMILIES for n in family if args.family in (None, name)]
        with ThreadPoolExecutor(args.jobs) as pool:
            shots = list(pool.map(lambda n: shoot(args.game, root, n, args.size,
                                                  os.path.join(work, f"car_{n}.png")), numbers))
        write_sheet([read_ppm(shot) for shot in shots], 3 if args.family else 9, args.out)
        print("wrote", args.out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
