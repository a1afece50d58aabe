#!/usr/bin/env python3
"""A long autoplay holds nothing per level: over five rounds of the catalogue (the names start
again after the last level), the last round's levels end on the same live objects, components,
bodies and cached templates as the round before's, and the heap the program holds after each
level is, on average, where it was a round before. The first rounds still fill the collection
(cars bought and won, prizes): the garage and the reward screens grow with it until it is full.

Usage: flat_memory_test.py PROGRAM PLANS_DIR [LEVELS_PER_ROUND]
"""

import re
import subprocess
import sys
import tempfile

FIGURES = re.compile(r"^(\S+): .*\[rss ([\d.]+) MB, peak ([\d.]+) MB, heap (\d+) kB; (\d+) objects, "
                     r"(\d+) components, (\d+) bodies, (\d+) templates\]$")
# Kept per level on average, in kB: a round of 100 levels may end 20 kB up or down as the
# allocator reuses its chunks; a recorder keeping every sound was 3 kB a level.
MEAN_HEAP_SLACK_KB = 0.5
ROUNDS = 5


def main():
    program, plans = sys.argv[1], sys.argv[2]
    per_round = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    with tempfile.TemporaryDirectory(prefix="skidlane_flat_") as data:
        done = subprocess.run([program, "--headless", "--seed", "5", "--autoplay", str(ROUNDS * per_round),
                               "--plans", plans, "--data-dir", data],
                              capture_output=True, text=True, timeout=1200)
    if done.returncode != 0:
        sys.exit(f"{program} exited with {done.returncode}\n{done.stdout[-4000:]}\n{done.stderr[-4000:]}")
    levels = []
    for line in done.stdout.splitlines():
        m = FIGURES.match(line)
        if m:
            name, rss, peak, heap, *counts = m.groups()
            levels.append((name, float(rss), float(peak), int(heap), tuple(int(c) for c in counts)))
    if len(levels) != ROUNDS * per_round:
        sys.exit(f"expected {ROUNDS * per_round} levels with figures, read {len(levels)}:\n{done.stdout[-4000:]}")
    failures = []
    second, third = levels[-2 * per_round:-per_round], levels[-per_round:]
    mismatched = [(a, b) for a, b in zip(second, third) if a[4] != b[4]]
    # A level's screens may differ a little between rounds (a prize drawn, a car bought).
    if len(mismatched) > per_round // 10:
        failures.append(f"{len(mismatched)} of {per_round} levels hold other counts a round later, e.g. "
                        f"{mismatched[0][0][0]}: {mismatched[0][0][4]} then {mismatched[0][1][4]} "
                        "(objects, components, bodies, templates)")
    kept = sum(b[3] - a[3] for a, b in zip(second, third)) / per_round / per_round
    if kept > MEAN_HEAP_SLACK_KB:
        failures.append(f"the heap grows by {kept:.2f} kB a level (at most {MEAN_HEAP_SLACK_KB})")
    if failures:
        sys.exit("memory grows over a long game:\n" + "\n".join(failures))
    print(f"{ROUNDS * per_round} levels: heap {kept * 1000:+.0f} bytes a level; peak RSS after level "
          f"{per_round} {levels[per_round - 1][2]:.1f} MB, after {ROUNDS * per_round} {levels[-1][2]:.1f} MB")


if __name__ == "__main__":
    main()
