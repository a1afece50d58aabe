"""The plan of all hundred levels: which layouts each level plays, in which order, how tight.

The climb is in skill: every scene narrows the windows its shots must hit (`WINDOW`, the
degrees of aim that park at the best moment), and each layout's gate is set from what
levelcheck measured of it (`MEASURED`) to give that window. Within a scene the levels tighten a
little from the first to the ninth, and the boss is the scene's hardest: more parts, and a truck
part of its own holding the level's tightest shot.

Each scene brings layouts earlier scenes did not have (`DEBUT`): an approach (what crosses the
road) or a finish (what guards the slot) seen for the first time, and the layouts built with
it. The picker prefers the scene's new layouts and the least used ones, never plays a layout
twice in a row, and never gives two levels the same set of layouts.
"""
import math
import random

import part_layouts as layouts

PART_GAP = 64


def at(index):
    return index * PART_GAP


KINDS = ["_1", "_2", "_3", "_4", "_5_2pac", "coin", "_7", "_8", "_9", "boss"]

# The scene each approach, finish and layout of its own first appears in.
APPROACH_DEBUT = {"open": 1, "lane": 1, "slide": 1, "train": 2, "walkers": 3, "lanes": 4, "round": 5, "busy": 10}
FINISH_DEBUT = {"centre": 1, "side": 1, "coins": 6, "stack": 2, "behind": 3, "circled": 9, "pocket": 5}
SPECIAL_DEBUT = {"jump-gate": 1, "pair:divider": 1, "pair:lanes": 2, "pair:gates": 3, "pair:walkers": 4,
                 "jump-guard": 5, "pair:train": 6, "jump-slide": 6, "lane-square": 7, "train-walkers": 7,
                 "train-lane-barrier": 8, "pair:slide": 8, "round-pair": 9, "lane-train": 10}
# Coin levels have coins from the first scene; ordinary levels once the idea has been met.
COIN_DEBUT = 1


def debut(layout):
    if layout in SPECIAL_DEBUT:
        return SPECIAL_DEBUT[layout]
    a, f = layout.split("+")
    return max(APPROACH_DEBUT[a], FINISH_DEBUT[f])


FIRST = "open+centre"

# The window (degrees) a scene's shots are set to, at the best moment: a casual hand (aim spread
# 4 degrees) wins a 16-degree window 95 times in 100 and a 10-degree one 79 times.
WINDOW = {1: 19.0, 2: 17.5, 3: 16.0, 4: 15.0, 5: 14.0, 6: 13.0, 7: 13.5, 8: 10.8, 9: 11.8, 10: 9.5}
KIND_STEP = 0.25   # degrees each kind of a scene narrows after the one before
TRUCK_CUT = 3.0    # degrees the truck's window lies under the scene's
TRUCK_LEAD = 2.5   # and under every other shot of its level
TRUCK_FLOOR = 6.5  # a truck step measured narrower plays narrower still with a car parked beside
NARROWEST = 5.5    # no shot is set narrower (levelcheck's floor is 4)
WIDEST_AT_LEAST = 8.0  # a layout that never opens wider than this is left out

# How many parts each kind of level has, per scene (the boss counts its truck).
PARTS = {1: [1, 2, 2, 2, 2, 2, 2, 2, 2, 3], 2: [2, 2, 2, 2, 2, 2, 2, 3, 2, 3], 3: [2, 2, 2, 3, 2, 2, 3, 2, 3, 4],
         4: [2, 2, 3, 2, 2, 3, 2, 3, 3, 4], 5: [2, 3, 2, 3, 2, 3, 3, 3, 3, 4], 6: [2, 3, 3, 3, 2, 3, 3, 3, 3, 4],
         7: [3, 2, 3, 3, 2, 3, 3, 3, 3, 4], 8: [3, 3, 2, 3, 3, 3, 3, 3, 3, 4], 9: [3, 3, 3, 3, 2, 3, 3, 3, 3, 4],
         10: [3, 3, 3, 3, 3, 3, 3, 3, 3, 5]}


# The narrowest car window (degrees at the best moment) levelcheck measured for each layout at
# the tightness steps of `STEPS` (one part on its own, by tools/content/measure_layouts.py). A
# layout whose obstacles move can narrow or widen unevenly, so levels use the measured steps,
# never the ground between them.
STEPS = (0.0, 0.33, 0.67, 1.0)
AIM_STEP = 0.75  # degrees between levelcheck's neighbouring aims (121 over 90 degrees)
TRUCK_STEPS = (0.0, 0.17, 0.33, 0.5, 0.67, 0.83, 1.0)
MEASURED = {
    "open+centre": (23.2, 20.2, 12.8, 6.8),
    "open+side": (15.8, 13.5, 10.5, 6.0),
    "open+behind": (22.5, 15.0, 13.5, 6.8),
    "open+circled": (8.2, 7.5, 7.5, 7.5),
    "open+pocket": (15.0, 15.0, 12.8, 6.0),
    "open+coins": (27.8, 16.5, 10.5, 4.5),
    "open+stack": (13.5, 10.5, 7.5, 4.5),
    "lane+centre": (23.2, 20.2, 12.8, 6.8),
    "lane+side": (13.5, 11.2, 8.2, 6.0),
    "lane+behind": (18.0, 13.5, 13.5, 6.8),
    "lane+circled": (8.2, 5.2, 4.5, 7.5),
    "lane+pocket": (15.0, 15.0, 12.8, 6.0),
    "lane+coins": (24.0, 16.5, 10.5, 4.5),
    "lane+stack": (11.2, 8.2, 9.0, 2.2),
    "lanes+centre": (18.0, 7.5, 12.8, 6.8),
    "lanes+side": (13.5, 11.2, 8.2, 6.0),
    "lanes+behind": (16.5, 6.8, 13.5, 6.8),
    "lanes+circled": (8.2, 5.2, 4.5, 5.2),
    "lanes+pocket": (15.0, 15.0, 12.8, 6.0),
    "lanes+coins": (24.0, 16.5, 10.5, 4.5),
    "lanes+stack": (21.8, 8.2, 5.2, 2.2),
    "slide+centre": (20.2, 20.2, 12.8, 6.8),
    "slide+side": (13.5, 11.2, 8.2, 6.0),
    "slide+behind": (12.8, 13.5, 5.2, 6.8),
    "slide+circled": (8.2, 5.2, 4.5, 5.2),
    "slide+pocket": (15.0, 15.0, 12.8, 6.0),
    "slide+coins": (24.0, 16.5, 9.8, 2.2),
    "slide+stack": (11.2, 8.2, 12.0, 21.8),
    "train+centre": (23.2, 20.2, 12.8, 6.8),
    "train+side": (13.5, 11.2, 8.2, 6.0),
    "train+behind": (12.8, 11.2, 8.2, 5.2),
    "train+circled": (8.2, 5.2, 4.5, 4.5),
    "train+pocket": (15.0, 15.0, 12.8, 6.0),
    "train+coins": (24.0, 16.5, 10.5, 4.5),
    "train+stack": (11.2, 8.2, 5.2, 2.2),
    "walkers+centre": (23.2, 20.2, 12.8, 6.8),
    "walkers+side": (2.2, 3.8, 4.5, 6.0),
    "walkers+behind": (22.5, 15.0, 13.5, 6.8),
    "walkers+circled": (2.2, 3.8, 4.5, 6.0),
    "walkers+pocket": (15.0, 15.0, 12.8, 6.0),
    "walkers+coins": (12.8, 11.2, 7.5, 3.8),
    "walkers+stack": (2.2, 2.2, 3.0, 2.2),
    "round+side": (13.5, 11.2, 8.2, 6.0),
    "round+circled": (8.2, 5.2, 4.5, 4.5),
    "round+pocket": (3.8, 3.8, 3.0, 0.0),
    "round+coins": (18.8, 12.8, 10.5, 4.5),
    "round+stack": (0.8, 0.8, 0.8, 0.8),
    "busy+centre": (23.2, 20.2, 12.8, 6.8),
    "busy+side": (13.5, 11.2, 8.2, 6.0),
    "busy+behind": (22.5, 13.5, 10.5, 6.8),
    "busy+circled": (8.2, 5.2, 4.5, 7.5),
    "busy+pocket": (15.0, 15.0, 12.8, 6.0),
    "busy+coins": (11.2, 9.0, 5.2, 1.5),
    "busy+stack": (21.8, 6.0, 3.8, 2.2),
    "jump-gate": (21.8, 18.8, 14.2, 9.8),
    "jump-guard": (16.5, 20.2, 22.5, 23.2),
    "jump-slide": (24.0, 24.8, 21.8, 23.2),
    "train-lane-barrier": (6.0, 21.0, 21.0, 21.0),
    "lane-square": (24.0, 16.5, 10.5, 5.2),
    "round-pair": (14.2, 14.2, 14.2, 14.2),
    "train-walkers": (9.0, 9.0, 9.0, 9.0),
    "lane-train": (22.5, 16.5, 11.2, 5.2),
    "pair:divider": (19.5, 19.5, 18.8, 18.8),
    "pair:lanes": (12.8, 12.8, 21.8, 21.8),
    "pair:walkers": (12.8, 12.0, 11.2, 9.0),
    "pair:gates": (21.8, 18.8, 12.0, 9.0),
    "pair:train": (21.8, 21.8, 21.8, 21.8),
    "pair:slide": (15.0, 15.0, 18.0, 15.0),
    "truck:block": (23.2, 23.2, 12.8, 10.5, 9.0, 6.8, 3.0),
    "truck:lane": (23.2, 23.2, 15.0, 12.8, 10.5, 9.0, 4.5),
    "truck:train": (23.2, 23.2, 15.0, 12.8, 10.5, 9.0, 4.5),
    "truck:walkers": (16.5, 16.5, 11.2, 3.0, 7.5, 7.5, 4.5),
    "truck:roundabout": (14.2, 14.2, 11.2, 8.2, 6.8, 5.2, 3.0),
    "truck:two-lanes": (16.5, 16.5, 15.0, 12.8, 10.5, 9.0, 4.5),
    "truck:block-walker": (14.2, 14.2, 12.8, 10.5, 8.2, 6.8, 4.5),
    "truck:train-lane": (23.2, 23.2, 12.8, 10.5, 9.0, 6.8, 3.0),
    "truck:block-lane": (16.5, 16.5, 12.8, 12.8, 10.5, 9.0, 4.5),
    "truck:train-walker": (23.2, 23.2, 12.8, 10.5, 9.0, 6.8, 3.0),
}


def tight_for(layout, window):
    """The measured step of `layout` whose window lies nearest `window` degrees, none under the floor."""
    widths = MEASURED.get(layout)
    if not widths:
        return 0.0
    fits = [(abs(w - window), t) for t, w in zip(STEPS, widths) if w >= NARROWEST]
    return min(fits)[1] if fits else 0.0


def window_of(layout, tight):
    steps = TRUCK_STEPS if layout.startswith("truck:") else STEPS
    widths = MEASURED.get(layout)
    return widths[steps.index(tight)] if widths and tight in steps else None


def usable(name, window, scene=None):
    """A layout with a measured step within reach of `window` and above the floor; in the scene
    it first appears in, any width (a new idea comes in gently)."""
    widths = MEASURED.get(name)
    if not widths or max(widths) < WIDEST_AT_LEAST:
        return False
    return debut(name) == scene or any(w >= NARROWEST and abs(w - window) <= 3.5 for w in widths)


def pool(scene, kind, window):
    """(the layouts a level of `kind` in `scene` must take one of, the layouts it may take)."""
    names = [n for n in layouts.all_layouts() if usable(n, window, scene) and not n.endswith("+stack")]
    coins = [n for n in names if n.endswith("+coins") and APPROACH_DEBUT[n.split("+")[0]] <= scene]
    general = [n for n in names if debut(n) <= scene and not n.startswith("pair:")]
    if kind == "_5_2pac":
        return [n for n in names if n.startswith("pair:") and debut(n) <= scene], general
    if kind == "coin":
        return coins, general
    return [], general


def plan_all():
    """Every level's parts: {(scene, kind): [(layout, mirror, tight), ...]}, the boss truck aside."""
    rng = random.Random(2027)
    used = {}
    sets = set()
    plans = {}
    for scene in range(1, 11):
        fresh = [n for n in layouts.all_layouts()
                 if debut(n) == scene and usable(n, WINDOW[scene], scene) and not n.endswith("+stack")]
        for k, kind in enumerate(KINDS):
            count = PARTS[scene][k] - (1 if kind == "boss" else 0)
            window = WINDOW[scene] + 1.0 - KIND_STEP * k
            must, may = pool(scene, kind, window)
            chosen = pick(rng, must, may, fresh, used, sets, count)
            if kind == "_5_2pac":
                # A two-car level opens on its two cars.
                chosen.sort(key=lambda n: not n.startswith("pair:"))
            sets.add(frozenset(chosen))
            for name in chosen:
                used[name] = used.get(name, 0) + 1
                if name in fresh:
                    fresh.remove(name)
            plans[(scene, kind)] = [(name, mirror(rng, name), tight_for(name, window)) for name in chosen]
        boss = plans[(scene, "boss")]
        for i, (name, m, tight) in enumerate(boss):
            # The truck's shots stay the tightest: the boss's other parts keep clear of its floor.
            wide = [(window_of(name, t), t) for t in STEPS if (window_of(name, t) or 0) >= TRUCK_FLOOR + 3.5]
            if (window_of(name, tight) or 0) < TRUCK_FLOOR + 3.5 and wide:
                boss[i] = (name, m, min(wide)[1])
        others = [window_of(name, tight) for name, _, tight in boss]
        truck = "truck:" + layouts.TRUCK_NAMES[scene]
        window = max(TRUCK_FLOOR, min([WINDOW[scene] - TRUCK_CUT] + [w - TRUCK_LEAD for w in others if w]))
        boss.append((truck, mirror(rng, truck), truck_tight(truck, window)))
        keep_under_boss(scene, plans)
    # The very first level teaches the aim alone: one slot straight ahead, nothing moving.
    plans[(1, "_1")] = [(FIRST, 1, tight_for(FIRST, WINDOW[1] + 1.0))]
    return plans


def mirror(rng, name):
    """+1 or -1 at random; +1 for a layout measured one way only."""
    m = rng.choice([1, -1])
    return m if layouts.mirrors(name) else 1


def casual_chance(window):
    """The chance a casual hand (aim spread 4 degrees about the window's middle) hits `window`."""
    return math.erf(window / 2 / (4 * math.sqrt(2)))


def cars(name):
    return 2 if name.startswith(("pair:", "truck:")) or name.endswith("+stack") or name == "train-lane-barrier" else 1


def expected_fails(entries):
    """Fails a casual hand expects before the level's shots all win in one go (the measured windows)."""
    chance = 1.0
    for name, _, tight in entries:
        w = window_of(name, tight) or 20.0
        chance *= casual_chance(w) ** cars(name)
    return 1 / chance - 1


def keep_under_boss(scene, plans):
    """Loosens a level's tightest part a step at a time while it is not clearly easier than the boss."""
    boss = expected_fails(plans[(scene, "boss")])
    for kind in KINDS[:-1]:
        entries = plans[(scene, kind)]
        for _ in range(12):
            if expected_fails(entries) < 0.85 * boss:
                break
            i = min(range(len(entries)), key=lambda j: window_of(entries[j][0], entries[j][2]) or 99)
            name, m, tight = entries[i]
            now = window_of(name, tight) or 0
            looser = [(window_of(name, t), t) for t in STEPS if (window_of(name, t) or 0) > now]
            if not looser:
                break
            entries[i] = (name, m, min(looser)[1])


def near_copy(a, b):
    """The same set, or two levels sharing at least two thirds of their layouts."""
    shared = len(a & b)
    return a == b or (shared >= 2 and shared * 3 >= 2 * len(a | b))


def pick(rng, must, may, fresh, used, sets, count):
    """`count` layouts: one of `must` (when given), else one of the scene's new ones (when any
    are left), the rest the least used of `may`; no layout twice, no near-copy of another level."""
    for attempt in range(400):
        def order(names):
            return sorted(names, key=lambda n: (used.get(n, 0) + (attempt % 9) * rng.random(), rng.random()))
        lead = [n for n in order(must)] if must else [n for n in order(may) if n in fresh]
        chosen = lead[:1]
        rest = [n for n in order(may) if n not in chosen and n not in fresh]
        rest += [n for n in order(may) if n not in chosen and n in fresh]
        chosen += rest[:count - len(chosen)]
        if len(set(chosen)) == count and not any(near_copy(set(chosen), other) for other in sets):
            rng.shuffle(chosen)
            return chosen
    raise ValueError("no set of layouts left for a level")


_PLANS = {}


def plan(scene, kind):
    if not _PLANS:
        _PLANS.update(plan_all())
    return _PLANS[(scene, kind)]


def parts_of(scene, kind, rng):
    """The part nodes of a level (the boss's truck last)."""
    parts = [layouts.layout_part(f"Part{i}", at(i), name, m, tight, rng)
             for i, (name, m, tight) in enumerate(plan(scene, kind)) if not name.startswith("truck:")]
    boss = None
    if kind == "boss":
        i = len(parts)
        _, m, tight = plan(scene, kind)[-1]
        parts.append(layouts.truck_part(f"Part{i}", at(i), scene, m, tight, rng))
        boss = f"Part{i}/Truck"
    return parts, boss


def truck_tight(truck, window):
    """The loosest measured step of the truck at or under `window` (the level's tightest shot)."""
    widths = MEASURED[truck]
    under = [t for t, w in zip(TRUCK_STEPS, widths) if TRUCK_FLOOR <= w <= window]
    if under:
        return min(under)
    return min((abs(w - window), t) for t, w in zip(TRUCK_STEPS, widths) if w >= TRUCK_FLOOR)[1]


def level_name(scene, kind):
    if kind == "coin":
        return f"Coin_Level_{scene}"
    if kind == "boss":
        return f"BossLevel_{scene}"
    return f"Level{scene}{kind}"


