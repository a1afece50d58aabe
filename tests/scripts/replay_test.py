#!/usr/bin/env python3
"""Two headless runs with the same seed and the same autoplay leave the same saved state and the
same analytics lines (time stamps aside).

Usage: replay_test.py PROGRAM [SEED LEVELS]
"""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile


# Each save mixes an id of its own into its checksums (so one save's journal cannot pass for
# another's): those columns differ between any two saves, however alike their values.
PER_SAVE_COLUMNS = {"sum", "save_id"}


def saved_state(data_dir):
    """Every table of every store file in the data folder, rows sorted, checksums aside."""
    state = {}
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        if not name.endswith((".db", ".sqlite", ".sqlite3")) or not os.path.isfile(path):
            continue
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")]
        for table in tables:
            columns = [r[1] for r in db.execute(f'PRAGMA table_info("{table}")')
                       if r[1] not in PER_SAVE_COLUMNS]
            listed = ", ".join(f'"{c}"' for c in columns)
            state[f"{name}:{table}"] = sorted(db.execute(f'SELECT {listed} FROM "{table}"').fetchall(),
                                              key=repr)
        db.close()
    return state


def analytics(data_dir):
    lines = []
    with open(os.path.join(data_dir, "analytics.jsonl"), encoding="utf-8") as f:
        for line in f:
            event = json.loads(line)
            event.pop("time", None)
            lines.append(event)
    return lines


def run(program, seed, levels, data_dir):
    done = subprocess.run([program, "--headless", "--seed", str(seed), "--autoplay", str(levels),
                           "--data-dir", data_dir], capture_output=True, text=True, timeout=900)
    if done.returncode != 0:
        sys.exit(f"{program} exited with {done.returncode}\n{done.stdout}\n{done.stderr}")
    return done


def main():
    program = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory(prefix="skidlane_replay_") as tmp:
        first, second = os.path.join(tmp, "first"), os.path.join(tmp, "second")
        run(program, seed, levels, first)
        run(program, seed, levels, second)
        state_a, state_b = saved_state(first), saved_state(second)
        events_a, events_b = analytics(first), analytics(second)
        failures = []
        if not state_a:
            failures.append("the runs saved no store in their data folder")
        if state_a != state_b:
            for key in sorted(set(state_a) | set(state_b)):
                a, b = set(state_a.get(key, [])), set(state_b.get(key, []))
                for row in sorted(a - b, key=repr):
                    failures.append(f"{key}: only the first run saved {row}")
                for row in sorted(b - a, key=repr):
                    failures.append(f"{key}: only the second run saved {row}")
        if not events_a:
            failures.append("the runs logged no analytics")
        if events_a != events_b:
            for i, (a, b) in enumerate(zip(events_a, events_b)):
                if a != b:
                    failures.append(f"analytics line {i + 1} differs:\n  {a}\n  {b}")
                    break
            if len(events_a) != len(events_b):
                failures.append(f"analytics: {len(events_a)} lines against {len(events_b)}")
        if failures:
            sys.exit(f"--seed {seed} --autoplay {levels} did not replay:\n" + "\n".join(failures))
        print(f"--seed {seed} --autoplay {levels}: {sum(len(v) for v in state_a.values())} saved rows "
              f"and {len(events_a)} analytics lines, the same in both runs")


if __name__ == "__main__":
    main()
