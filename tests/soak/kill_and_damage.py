#!/usr/bin/env python3
"""Kill-and-damage soak of the save: rounds of start, play, SIGKILL at a random moment, now and
then damage one of the save files, restart. Every restart must open the save; progress never goes
back past the last good copy; a restore is told; progress that goes back at all without a word is
a failure; a round without damage loses nothing and is never reported as damage. Prints one line per round and a tally.

    tests/soak/kill_and_damage.py --program build/skidlane --seconds 60
"""
import argparse
import collections
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def read_save(folder, name):
    """CurrentLevel and CurrentCoin as SQLite recovers them, read from a copy of the files."""
    source = os.path.join(folder, name)
    if not os.path.exists(source):
        return None
    with tempfile.TemporaryDirectory() as scratch:
        for suffix in ("", "-journal", "-wal"):
            if os.path.exists(source + suffix):
                shutil.copyfile(source + suffix, os.path.join(scratch, "copy.db" + suffix))
        try:
            db = sqlite3.connect(os.path.join(scratch, "copy.db"))
            rows = dict(db.execute(
                "SELECT key, value FROM entries WHERE key IN ('CurrentLevel', 'CurrentCoin')"))
            db.close()
        except sqlite3.DatabaseError:
            return None
    return (rows.get("CurrentLevel", 0), rows.get("CurrentCoin", 0))


def damage(rng, path):
    """Flips a few bytes past the file's header, or cuts the file short."""
    data = bytearray(open(path, "rb").read())
    if len(data) < 200:
        return None
    if rng.random() < 0.2:
        cut = rng.randrange(100, len(data))
        open(path, "wb").write(bytes(data[:cut]))
        return "cut at %d" % cut
    spots = []
    for _ in range(rng.randint(1, 8)):
        at = rng.randrange(100, len(data))
        data[at] ^= rng.randrange(1, 256)
        spots.append(at)
    open(path, "wb").write(bytes(data))
    return "bytes %s" % ",".join(map(str, spots))


def probe(program, folder, extra=()):
    """Starts the game on the save and lets it exit: what a player's next start does."""
    run = subprocess.run([program, "--headless", "--frames", "2", "--data-dir", folder, *extra],
                         capture_output=True, text=True, errors="replace", timeout=120)
    return run.returncode, run.stderr


def check_lock(program, folder):
    game = subprocess.Popen([program, "--headless", "--autoplay", "1000", "--data-dir", folder],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        code, err = probe(program, folder)
        if code != 3 or "in use by another running game" not in err:
            return "a second game got status %d: %s" % (code, err.strip())
        code, err = probe(program, folder, ["--memory-save"])
        if code != 0:
            return "--memory-save got status %d: %s" % (code, err.strip())
    finally:
        game.kill()
        game.wait()
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    print("seed %d" % args.seed)
    folder = tempfile.mkdtemp(prefix="skidlane-soak-")
    failures = []
    tally = collections.Counter()
    try:
        problem = check_lock(args.program, folder)
        if problem:
            failures.append("lock: " + problem)
        # Some progress first, so a restore or a rollback has something to lose.
        subprocess.run([args.program, "--headless", "--autoplay", "3", "--data-dir", folder],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        deadline = time.monotonic() + args.seconds
        round_number = 0
        while time.monotonic() < deadline and len(failures) < 5:
            round_number += 1
            game = subprocess.Popen(
                [args.program, "--headless", "--autoplay", "1000", "--data-dir", folder],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                errors="replace")
            time.sleep(rng.uniform(0.2, 5.0))
            game.send_signal(signal.SIGKILL)
            err = game.communicate()[1]
            # The start before this one already dealt with any damage.
            if "damaged" in err:
                failures.append("round %d: a crash was reported as damage: %s" % (round_number, err))
            saved = read_save(folder, "settings.db")
            good = read_save(folder, "settings.db.good")

            what = None
            target = None
            if saved is not None and rng.random() < 0.5:
                target = rng.choice(["settings.db", "settings.db-journal", "settings.db-wal",
                                     "settings.db.good"])
                path = os.path.join(folder, target)
                if os.path.exists(path):
                    what = damage(rng, path)

            code, err = probe(args.program, folder)
            now = read_save(folder, "settings.db")
            told = "restored the last good copy" in err or "fresh save" in err
            line = "round %3d: killed at level %s, good copy %s" % (
                round_number, saved and saved[0], good and good[0])
            if what:
                line += "; damaged %s (%s)" % (target, what)
            if code != 0 or "in memory" in err or now is None:
                failures.append("round %d: the save did not open (status %d): %s" %
                                (round_number, code, err.strip()))
                outcome = "did not open"
            elif not what:
                outcome = "clean"
                if told or "damaged" in err:
                    failures.append("round %d: a crash was reported as damage: %s" %
                                    (round_number, err.strip()))
                if saved is not None and now != saved:
                    failures.append("round %d: progress %s became %s after a crash" %
                                    (round_number, saved, now))
            else:
                if good is not None and now[0] < good[0]:
                    failures.append("round %d: level %d is older than the good copy's %d" %
                                    (round_number, now[0], good[0]))
                if told:
                    outcome = "restored" if "restored" in err else "started over"
                    if "restored" in err and good is not None and now != good and target != "settings.db.good":
                        failures.append("round %d: restored %s, the good copy held %s" %
                                        (round_number, now, good))
                elif now == saved:
                    outcome = "damage without loss"
                elif saved is not None and now[0] >= (good or (0, 0))[0]:
                    # Older than what was saved, and nobody was told: a loss all the same.
                    outcome = "silent rollback"
                    failures.append("round %d: progress %s rolled back to %s untold" %
                                    (round_number, saved, now))
                else:
                    outcome = "untold loss"
                    failures.append("round %d: progress %s became %s untold" %
                                    (round_number, saved, now))
            tally[outcome] += 1
            print("%s -> %s, level %s" % (line, outcome, now and now[0]))
            sys.stdout.flush()
        print("rounds %d: %s" % (round_number, ", ".join(
            "%s %d" % (name, count) for name, count in sorted(tally.items()))))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
