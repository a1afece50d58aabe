#!/usr/bin/env python3
"""Measures each part layout's narrowest window at every tightness step, for scene_levels.MEASURED.

Every layout is built alone as a one-part level at each step and played by `levelcheck --file`;
the widest window of each car (degrees at its best firing moment) is read from its table, and
the narrowest car's is the layout's figure. Prints the table to paste into scene_levels.py.
Run from the repository root:

    python3 tools/content/measure_layouts.py build/tools/levelcheck/levelcheck [--jobs 10] [LAYOUT ...]
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_kit as kit  # noqa: E402
import part_layouts as layouts  # noqa: E402
import scene_levels  # noqa: E402

WINDOW = re.compile(r"    window: slot \d+ at [-+\d.]+\.\.[-+\d.]+ deg, (\d+) aims")


def build(name, tight):
    rng = random.Random(1)
    if name.startswith("truck:"):
        scene = next(s for s, n in layouts.TRUCK_NAMES.items() if "truck:" + n == name)
        part = layouts.truck_part("Part0", 0, scene, 1, tight, rng)
    else:
        part = layouts.layout_part("Part0", 0, name, 1, tight, rng)
    return kit.level("Level1_1", [part], length=64 + 70, ground_width=64, ground_start=-16, road_width=kit.ROAD_WIDTH)


def measure(levelcheck, folder, name, tight):
    """The narrowest of the part's cars' widest windows, in degrees (0 when a car never parks)."""
    path = os.path.join(folder, f"{re.sub(r'[^a-z0-9]+', '_', name)}_{tight}.json")
    with open(path, "w") as out:
        json.dump(build(name, tight), out)
    run = subprocess.run([levelcheck, "--file", path, "--threads", "1"], capture_output=True, text=True)
    cars = []
    for line in run.stdout.splitlines():
        if re.match(r"  part \d+", line):
            cars.append(None)
        found = WINDOW.match(line)
        if found and cars and cars[-1] is None:
            cars[-1] = int(found.group(1)) * scene_levels.AIM_STEP
    if not cars:
        raise RuntimeError(f"levelcheck played no part of {name} at {tight}: {run.stderr.strip()}")
    return min(c or 0.0 for c in cars)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levelcheck", help="the levelcheck program")
    parser.add_argument("layouts", nargs="*", help="layouts to measure (default: all, trucks too)")
    parser.add_argument("--jobs", type=int, default=10, help="levelchecks run at once")
    args = parser.parse_args()
    if not os.access(args.levelcheck, os.X_OK):
        parser.error(f"{args.levelcheck} is not a program")
    names = args.layouts or layouts.all_layouts() + ["truck:" + n for n in layouts.TRUCK_NAMES.values()]
    unknown = [n for n in names if n not in layouts.all_layouts() and n[len("truck:"):] not in layouts.TRUCK_NAMES.values()]
    if unknown:
        parser.error("unknown layouts: " + ", ".join(unknown))
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {n: [pool.submit(measure, args.levelcheck, folder, n, t)
                    for t in (scene_levels.TRUCK_STEPS if n.startswith("truck:") else scene_levels.STEPS)]
                for n in names}
        for n, futures in jobs.items():
            print(f'    "{n}": (' + ", ".join(f"{f.result():.1f}" for f in futures) + "),")


if __name__ == "__main__":
    main()
