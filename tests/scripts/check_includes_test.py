#!/usr/bin/env python3
"""scripts/check-includes names every kind of wrong include in a fixture tree, and passes the real one."""

import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
script = os.path.join(repo, "scripts", "check-includes")

expected = [
    "src/platform/core/clock.h:4: platform/core (core) may not include game/gameplay/car.h",
    "src/platform/core/clock.h:5: platform/core (core) may not include platform/backends/sdl/window.h",
    "src/platform/physics/world.h:6: platform/physics may not include <nlohmann/json.hpp> in a header",
    "src/game/gameplay/car.h:5: game/gameplay may not include OpenGL header <GL/gl.h>",
    "src/game/gameplay/car.h:6: game/gameplay may not include SQLite header <sqlite3.h>",
    "src/game/gameplay/car.h:8: game/gameplay (game) may not include game/devtools/solver.h",
    "src/game/gameplay/car.h:10: game/gameplay (game) may not include platform/backends/sdl/window.h",
    "src/game/levels/slot.h:3: game/levels may not include game/gameplay/car.h: a game folder includes only the folders below it",
    "include cycle between folders: game/devtools -> game/gameplay -> game/devtools",
    "include cycle between folders: game/levels -> game/gameplay -> game/levels",
    "src/game/levels/slot.h:3: game/levels includes game/gameplay/car.h",
]
allowed = ["world.h:4", "window.h:4", "solver.h:4:"]

bad = subprocess.run([script, os.path.join(repo, "tests", "fixtures", "includes")],
                     capture_output=True, text=True)
failures = []
if bad.returncode != 1:
    failures.append(f"fixture tree: exit code {bad.returncode}, expected 1")
for line in expected:
    if line not in bad.stderr:
        failures.append(f"fixture tree: missing {line!r}")
for ok in allowed:
    if any(ok in line and "may not" in line for line in bad.stderr.splitlines()):
        failures.append(f"fixture tree: an allowed include was reported ({ok})")
good = subprocess.run([script, repo], capture_output=True, text=True)
if good.returncode != 0:
    failures.append("the tree itself: " + good.stderr)
if failures:
    print("\n".join(failures) + "\n--- output on the fixture tree:\n" + bad.stderr, file=sys.stderr)
    sys.exit(1)
