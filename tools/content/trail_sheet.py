#!/usr/bin/env python3
"""Draws a contact sheet of the nine wheel trails as a player sees them, and prints what each
covers: the game itself under xvfb-run, the test fixture level as level 1, one shot, and the
frame a second into the drift, once with each trail equipped and once with an empty effect.
Pixels that differ from the empty frame are the trail's; the table gives their count and mean
colour, and the closest pair of mean colours. For review only; nothing ships.
Run from the repository root:
  python3 tools/content/trail_sheet.py build/skidlane trails.png [--quality low] [--jobs 5]
The sheet is three rows of three frames in trail order (Trail_1 top left), each with the trail's
pixels outlined in a second copy below it when --masks is given.
"""
import argparse
import itertools
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

from car_sheet import read_ppm

NAMES = ["smoke", "ice", "rainbow", "fire", "stars", "hearts", "lightning", "bubbles", "neon"]
# The shot of the trail test: start, aim straight ahead, let go at 1.5 s (60 frames a second).
SCRIPT = "0.3 press 0.5 0.55\n0.4 release\n1.0 press 0.5 0.55\n1.2 move 0.5 0.55\n1.5 release\n"
FRAMES = 112
WINDOW = "750x1334"  # the smallest phone the game is made for (an iPhone SE)
EMPTY = {"name": "Trail_1", "children": [{"name": "Particles"}, {"name": "Trail"}]}
CROP = (0.2, 0.28, 0.8, 0.86)  # the road around the car and its trail on the sheet
THRESHOLD = 25  # of 255: a pixel this much brighter or darker in some channel is the trail's


def stage(content, fixture, work, name, trail):
    """A content folder of links, the fixture as Level1_1 and `trail` as Trail_1."""
    root = os.path.join(work, name)
    os.makedirs(root)
    for entry in os.listdir(content):
        if entry not in ("Level", "trails"):
            os.symlink(os.path.abspath(os.path.join(content, entry)), os.path.join(root, entry))
    for folder in ("Level", "trails"):
        os.makedirs(os.path.join(root, folder))
        for entry in os.listdir(os.path.join(content, folder)):
            os.symlink(os.path.abspath(os.path.join(content, folder, entry)), os.path.join(root, folder, entry))
    os.remove(os.path.join(root, "Level", "Level1_1.json"))
    shutil.copyfile(fixture, os.path.join(root, "Level", "Level1_1.json"))
    os.remove(os.path.join(root, "trails", "Trail_1.json"))
    with open(os.path.join(root, "trails", "Trail_1.json"), "w") as f:
        json.dump(dict(trail, name="Trail_1"), f)
    return root


def shoot(game, root, quality, frames, out):
    with open(out + ".txt", "w") as f:
        f.write(SCRIPT)
    cmd = ["xvfb-run", "-a", game, "--seed", "7", "--data-dir", out + ".data", "--content", root, "--window", WINDOW,
           "--quality", quality, "--script", out + ".txt", "--after-frames", str(frames), "--drawn-frames", "2",
           "--screenshot", out]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f"{out}: {done.stderr.strip()}")
    return read_ppm(out)



def measure(empty, shot):
    _, _, base = empty
    _, _, pixels = shot
    count, total = 0, [0, 0, 0]
    mask = bytearray(len(pixels) // 3)
    for i in range(0, len(pixels), 3):
        if max(abs(pixels[i + c] - base[i + c]) for c in range(3)) > THRESHOLD:
            count += 1
            mask[i // 3] = 1
            for c in range(3):
                total[c] += pixels[i + c]
    mean = [t / count for t in total] if count else [0, 0, 0]
    return count, mean, mask


def write_png(width, height, pixels, out):
    raw = b"".join(b"\x00" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))


def sheet(tiles, columns, out):
    width, height = tiles[0][0], tiles[0][1]
    rows = (len(tiles) + columns - 1) // columns
    gap = 6
    sheet_width = columns * width + (columns - 1) * gap
    sheet_height = rows * height + (rows - 1) * gap
    canvas = bytearray(b"\xff" * (sheet_width * sheet_height * 3))
    for index, (w, h, pixels) in enumerate(tiles):
        x0, y0 = (index % columns) * (width + gap), (index // columns) * (height + gap)
        for y in range(h):
            at = ((y0 + y) * sheet_width + x0) * 3
            canvas[at:at + w * 3] = pixels[y * w * 3:(y + 1) * w * 3]
    write_png(sheet_width, sheet_height, bytes(canvas), out)


def cropped(shot, box):
    """The part of the frame inside `box`, fractions (x0, y0, x1, y1) from the top left."""
    w, h, pixels = shot
    x0, y0, x1, y1 = int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h)
    rows = [pixels[(y * w + x0) * 3:(y * w + x1) * 3] for y in range(y0, y1)]
    return x1 - x0, y1 - y0, b"".join(rows)


def masked(shot, mask):
    """The frame with everything that is not the trail's dimmed to a third."""
    w, h, pixels = shot
    out = bytearray(pixels)
    for i, covered in enumerate(mask):
        if not covered:
            for c in range(3):
                out[i * 3 + c] = pixels[i * 3 + c] // 3
    return w, h, bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game")
    parser.add_argument("out")
    parser.add_argument("--content", default="content")
    parser.add_argument("--fixture", default=os.path.join("tests", "fixtures", "Level", "Fixture_One.json"))
    parser.add_argument("--quality", default="low")
    parser.add_argument("--jobs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=FRAMES)
    parser.add_argument("--keep", action="store_true", help="keep the staged content and the frames")
    parser.add_argument("--full", action="store_true", help="whole frames, not the road around the car")
    parser.add_argument("--masks", help="also write the frames with only the trail's pixels lit here")
    args = parser.parse_args()
    if not shutil.which("convert"):
        sys.exit("trail_sheet: convert (ImageMagick) is needed to read the pictures")
    work = tempfile.mkdtemp(prefix="trail_sheet_")
    try:
        trails = [EMPTY]
        for number in range(1, 10):
            with open(os.path.join(args.content, "trails", f"Trail_{number}.json")) as f:
                trails.append(json.load(f))
        roots = [stage(args.content, args.fixture, work, f"content_{i}", trail) for i, trail in enumerate(trails)]
        with ThreadPoolExecutor(args.jobs) as pool:
            shots = list(pool.map(lambda i: shoot(args.game, roots[i], args.quality, args.frames,
                                                  os.path.join(work, f"shot_{i}.png")), range(len(roots))))
        empty, frames = shots[0], shots[1:]
        figures = [measure(empty, frame) for frame in frames]
        smoke = figures[0][0]
        print(f"quality {args.quality}, window {WINDOW}, frame {args.frames}")
        print("trail         pixels  of smoke  mean colour")
        for number, (name, (count, mean, _)) in enumerate(zip(NAMES, figures), 1):
            colour = " ".join(f"{round(c):3d}" for c in mean)
            print(f"Trail_{number} {name:<9} {count:6d}  {count / smoke if smoke else 0:7.2f}  {colour}")
        pairs = sorted((math.dist(figures[a][1], figures[b][1]), a, b)
                       for a, b in itertools.combinations(range(len(figures)), 2))
        print("closest pairs: " + ", ".join(f"{NAMES[a]}-{NAMES[b]} {d:.0f}" for d, a, b in pairs[:4]))
        box = (0, 0, 1, 1) if args.full else CROP
        sheet([cropped(frame, box) for frame in frames], 3, args.out)
        print("wrote", args.out)
        if args.masks:
            sheet([cropped(masked(frame, mask), box) for frame, (_, _, mask) in zip(frames, figures)], 3,
                  args.masks)
            print("wrote", args.masks)
    finally:
        if args.keep:
            print("kept", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
