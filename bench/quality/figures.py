#!/usr/bin/env python3
"""What each quality level costs, in one run on this machine: the game in a phone-sized window
(xvfb-run), one shot on a level (the touch script below), at auto, low, medium and high, and the
GL driver's own floor (skidlane_glfloor, the same window) between them.

Per level: the first frame (seconds after the process started, as --stats says), the peak
resident memory (/usr/bin/time), the main thread's CPU per frame (--stats: simulation, draw
lists and presenting, every frame but the first; mean and median), draw calls and triangles per
frame. Then medium's and low's share of high's main-thread CPU and low's distance to the floor.
The runs go round the levels in turn, so a busy spell on the machine touches all of them; the
table gives the median of the runs.

  taskset -c 0-12 python3 bench/quality/figures.py [--native build/skidlane]
      [--glfloor build/tools/glfloor/skidlane_glfloor] [--runs 3] [--frames 240] [--level N]
      [--window 1080x1920] [--json figures.json]
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = ['auto', 'low', 'medium', 'high']
# Level 1's winning shot (straight ahead), released at frame 90; the car parks near frame 156.
SCRIPT = ('0.3 press 0.5 0.55\n0.4 release\n1.0 press 0.4 0.55\n1.2 move 0.45 0.55\n'
          '1.4 move 0.5 0.55\n1.5 release\n')


def fail(text, code=2):
    print('figures: ' + text, file=sys.stderr)
    sys.exit(code)


def window_size(text):
    match = re.fullmatch(r'(\d+)x(\d+)', text)
    if not match or int(match.group(1)) <= 0 or int(match.group(2)) <= 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not WIDTHxHEIGHT")
    return int(match.group(1)), int(match.group(2))


def positive(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if value <= 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a whole number above 0")
    return value


def timed(command, size):
    """Runs `command` under xvfb-run and /usr/bin/time; its stderr and peak RSS in KB."""
    width, height = size
    full = ['xvfb-run', '-a', '-s', f'-screen 0 {width + 64}x{height + 64}x24',
            '/usr/bin/time', '-f', 'figures-peak %M KB'] + command
    result = subprocess.run(full, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        fail(f'{" ".join(command)} failed ({result.returncode}):\n{result.stderr}', 1)
    peak = re.search(r'figures-peak (\d+) KB', result.stderr)
    if not peak:
        fail(f'no peak memory from /usr/bin/time:\n{result.stderr}', 1)
    return result.stderr, int(peak.group(1))


def run_game(native, quality, args, script):
    data = tempfile.mkdtemp(prefix='skidlane-quality-')
    try:
        command = [native, '--stats', '--window', f'{args.window[0]}x{args.window[1]}',
                   '--data-dir', data, '--frames', str(args.frames), '--script', script,
                   '--quality', quality, '--seed', '1']
        if args.level:
            command += ['--level', str(args.level)]
        text, peak = timed(command, args.window)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    first = re.search(r'first frame \w+ ([0-9.]+) s after the process started', text)
    frame = re.search(r'main thread ([0-9.]+) ms per frame \(median ([0-9.]+)', text)
    drawn = re.search(r'quality (\w+).*?: ([0-9.]+) draw calls per frame .*?, ([0-9.]+) triangles',
                      text)
    if not first or not frame or not drawn:
        fail(f'--stats said:\n{text}', 1)
    return {'first_s': float(first.group(1)), 'peak_mb': peak / 1024,
            'cpu_mean_ms': float(frame.group(1)), 'cpu_median_ms': float(frame.group(2)),
            'ended_at': drawn.group(1), 'draw_calls': float(drawn.group(2)),
            'triangles': float(drawn.group(3))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--native', default=os.path.join(REPO, 'build', 'skidlane'))
    parser.add_argument('--glfloor',
                        default=os.path.join(REPO, 'build', 'tools', 'glfloor', 'skidlane_glfloor'))
    parser.add_argument('--runs', type=positive, default=3)
    parser.add_argument('--frames', type=positive, default=240)
    parser.add_argument('--level', type=positive, default=None, help='start at level N (--level)')
    parser.add_argument('--window', type=window_size, default=(1080, 1920))
    parser.add_argument('--json', default=None, help='also write the figures to this file')
    args = parser.parse_args()
    for what, path in (('game', args.native), ('skidlane_glfloor', args.glfloor)):
        if not os.access(path, os.X_OK):
            fail(f'no {what} at {path}')
    for tool in ('xvfb-run', '/usr/bin/time'):
        if not shutil.which(tool):
            fail(f'{tool} is missing (Debian: xvfb, time)')

    handle, script = tempfile.mkstemp(prefix='skidlane-quality-', suffix='.txt')
    with os.fdopen(handle, 'w') as out:
        out.write(SCRIPT)
    runs = {level: [] for level in LEVELS}
    floors = []
    try:
        for _ in range(args.runs):
            _, floor = timed([args.glfloor, f'{args.window[0]}x{args.window[1]}'], args.window)
            floors.append(floor / 1024)
            for level in LEVELS:
                runs[level].append(run_game(args.native, level, args, script))
    finally:
        os.remove(script)

    def med(level, key):
        return statistics.median(r[key] for r in runs[level])

    floor = statistics.median(floors)
    print(f'{args.runs} runs of {args.frames} frames at {args.window[0]}x{args.window[1]}; '
          f'medians. GL driver floor {floor:.1f} MB (runs: '
          + ', '.join(f'{f:.1f}' for f in floors) + ')')
    print(f'{"quality":10} {"first frame":>11} {"peak RSS":>9} {"over floor":>10} '
          f'{"CPU/frame":>10} {"median":>8} {"draws":>6} {"triangles":>10}')
    figures = {'window': list(args.window), 'runs': args.runs, 'frames': args.frames,
               'floor_mb': floor, 'floor_runs_mb': floors, 'levels': {}}
    for level in LEVELS:
        row = {key: med(level, key) for key in
               ('first_s', 'peak_mb', 'cpu_mean_ms', 'cpu_median_ms', 'draw_calls', 'triangles')}
        row['runs'] = runs[level]
        figures['levels'][level] = row
        name = level + (f' ({runs[level][-1]["ended_at"]})' if level == 'auto' else '')
        print(f'{name:10} {row["first_s"]:9.3f} s {row["peak_mb"]:6.1f} MB '
              f'{row["peak_mb"] - floor:7.1f} MB {row["cpu_mean_ms"]:7.2f} ms '
              f'{row["cpu_median_ms"]:5.2f} ms {row["draw_calls"]:6.0f} '
              f'{row["triangles"]:10.0f}')
    levels = figures['levels']
    for key, what in (('cpu_mean_ms', 'mean'), ('cpu_median_ms', 'median')):
        high = levels['high'][key]
        print(f'main-thread CPU per frame ({what}): medium {levels["medium"][key] / high:.2f} '
              f'of high, low {levels["low"][key] / high:.2f} of high')
        figures[f'medium_share_{what}'] = levels['medium'][key] / high
        figures[f'low_share_{what}'] = levels['low'][key] / high
    # The distance per run, the floor of the same round beside each level's run.
    distances = [runs['low'][i]['peak_mb'] - floors[i] for i in range(args.runs)]
    figures['low_over_floor_mb'] = statistics.median(distances)
    print(f'low over the GL driver floor: {figures["low_over_floor_mb"]:.1f} MB (per run: '
          + ', '.join(f'{d:.1f}' for d in distances) + ')')
    if args.json:
        with open(args.json, 'w') as out:
            json.dump(figures, out, indent=2)


if __name__ == '__main__':
    main()
