#!/usr/bin/env python3
"""Every program's command line behaves the same way: --help and --version answer with status
0, a bad option and a missing value are one line on stderr naming what was wrong, status 2.
The program's manual page lists exactly the options its --help lists, and its exit statuses.

Usage: command_lines_test.py MANPAGE NAME=PROGRAM...
"""

import os
import re
import subprocess
import sys
import tempfile

# Per program: arguments that leave a value out, and the word the error line must name.
MISSING = {
    "skidlane": (["--headless", "--frames"], "--frames"),
    "levelcheck": (["--content"], "--content"),
    "skidlane_playreport": (["--png"], "--png"),
    "skidlane_caricons": ([], "content"),
    "skidlane_spritegen": (["--app-icons"], "--app-icons"),
    "skidlane_screenflow": (["--device"], "--device"),
    "skidlane_screenstage": (["--stage"], "--stage"),
    "skidlane_glfloor": (["--frames"], "--frames"),
}

# Usage errors a program finds after parsing, in the same one-line form.
MISUSE = {
    "skidlane": [(["--autoplay", "3"], "--headless"), (["--plans", "."], "--autoplay")],
    "levelcheck": [([], "--all"), (["--all", "--sheet", "x.png"], "--maps"),
                   (["Level1_1", "--fails-sheet", "x.png"], "--climb")],
    "skidlane_spritegen": [([], "folder")],
    "skidlane_glfloor": [(["big"], "WIDTHxHEIGHT")],
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(program, arguments, cwd):
    done = subprocess.run([program] + arguments, capture_output=True, text=True, timeout=60,
                          cwd=cwd)
    return done.returncode, done.stdout, done.stderr


def usage_error(name, program, arguments, word, cwd):
    case = f"{name} {' '.join(arguments) or '(no arguments)'}"
    code, out, err = run(program, arguments, cwd)
    lines = err.splitlines()
    check(code == 2, f"{case}: status {code}, not 2")
    check(len(lines) == 1, f"{case}: {len(lines)} lines on stderr: {err!r}")
    if lines:
        check(lines[0].startswith(name + ": "), f"{case}: the line does not open with the name")
        check(word in lines[0], f"{case}: the line does not name {word}: {lines[0]!r}")
    check(out == "", f"{case}: wrote to stdout: {out!r}")


def options_of_help(text):
    """The option names of CLI11's help: the first column of lines that open with a dash."""
    names = set()
    for line in text.splitlines():
        column = re.match(r"\s+(-\S+)", line)
        if column:
            names |= {name for name in column.group(1).split(",") if name.startswith("--")}
    return names


def main():
    manpage = sys.argv[1]
    programs = {name: os.path.abspath(path)
                for name, path in (argument.split("=", 1) for argument in sys.argv[2:])}
    # The windowed tools exist only in a build with the desktop front-end.
    headless = {"skidlane", "levelcheck", "skidlane_playreport", "skidlane_spritegen"}
    check(headless <= set(programs) <= set(MISSING), f"unexpected programs {sorted(programs)}")
    with tempfile.TemporaryDirectory() as cwd:
        for name, program in sorted(programs.items()):
            code, out, err = run(program, ["--help"], cwd)
            check(code == 0, f"{name} --help: status {code}: {err!r}")
            check(out.startswith(name + ":") or "Usage: " + name in out,
                  f"{name} --help does not open with a usage line: {out[:200]!r}")
            check("--version" in out and "--help" in out, f"{name} --help lists no --version")
            code, out, err = run(program, ["--version"], cwd)
            check(code == 0, f"{name} --version: status {code}")
            check(re.fullmatch(re.escape(name) + r" \d+\.\d+\.\d+ \(revision [A-Za-z0-9._+-]+\)\n",
                               out) is not None, f"{name} --version printed {out!r}")
            usage_error(name, program, ["--no-such-option"], "--no-such-option", cwd)
            arguments, word = MISSING[name]
            usage_error(name, program, arguments, word, cwd)
            for arguments, word in MISUSE.get(name, []):
                usage_error(name, program, arguments, word, cwd)

        # The manual page: every option of --help, no other, and the exit statuses.
        _, help_text, _ = run(programs["skidlane"], ["--help"], cwd)
        with open(manpage, encoding="utf-8") as f:
            page = f.read()
        listed = set(re.findall(r"\\-\\-([a-z][a-z0-9\\-]*)", page))
        listed = {"--" + option.replace("\\-", "-") for option in listed}
        offered = options_of_help(help_text)
        check(offered - listed == set(), f"the manual page lacks {sorted(offered - listed)}")
        check(listed - offered == set(), f"the manual page names unknown {sorted(listed - offered)}")
        check(".SH EXIT STATUS" in page, "the manual page has no EXIT STATUS section")
        for status in ("0", "1", "2", "3"):
            check(re.search(r"^\.B " + status + r"$", page, re.M) is not None,
                  f"the manual page does not explain exit status {status}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"command lines: {len(programs)} programs behave")
    return 0


if __name__ == "__main__":
    sys.exit(main())
