"""Part layouts: what stands between the start line and a part's slots.

A layout is an approach (what crosses or blocks the way: lane cars, a sliding block, a train,
people on a crossing, a roundabout, a ramp over a barrier) joined to a finish (where the slots
are and what guards them: a gate of cones, a block sliding before the slot, a car circling it,
a bay between planters, coins on the risky line, a second slot the first parked car stands in
front of). Two-car parts and the boss trucks are layouts of their own.

Every layout takes `tight` from 0 (wide) to 1 (narrow): its gate closes in on the line a shot
takes into the slot, so the window of aims that parks narrows; `GATES` holds the gaps that
levelcheck measured to give each window. A part records its layout's name in its `comment`
("layout lane+side"), which the level tests read; a mirror image (`m` = -1) is the same layout.
"""
import math

import level_kit as kit

PAINTS = ["#1e88e5", "#e53935", "#fdd835", "#43a047", "#8e24aa", "#fb8c00", "#00897b", "#f5f5f5"]
STYLES = ["sedan", "van", "taxi", "pickup", "sports", "jeep", "police"]


def mx(m, x):
    return round(m * x, 3)


def lane(name, base, m, start, end, **kw):
    """A lane car; `start`/`end` are (x, z) before mirroring."""
    return kit.lane_car(name, f"{base}/{name}", (mx(m, start[0]), start[1]), (mx(m, end[0]), end[1]), **kw)


# >> aiming at a point with the shot model

def _reach(angle, point, x0):
    """The closest the model path of `angle` comes to `point` before it meets a border, and when."""
    best, when = 1e9, 0.0
    for i in range(151):
        d = i * 0.02
        x, z = kit.shot_position(angle, d, x0)
        if abs(x) > 10.5 or z > 41.5:
            break
        gap = math.hypot(x - point[0], z - point[1])
        if gap < best:
            best, when = gap, d
    return best, when


def aim_through(point, x0=0.0, lo=-45.0, hi=45.0):
    """The aim (degrees, in `lo`..`hi`) whose model path passes nearest `point`, and the time it does."""
    best = None
    steps = int((hi - lo) / 0.25)
    for i in range(steps + 1):
        a = lo + i * 0.25
        gap, when = _reach(a, point, x0)
        if best is None or gap < best[0] - 1e-6:
            best = (gap, a, when)
    return best[1], best[2]


def gate(name, aim, when, gap, x0=0.0):
    """Two cones across the path of `aim`, `when` seconds after the release, `gap` apart
    (centre to centre), square to the path there."""
    x, z = kit.shot_position(aim, when, x0)
    bx, bz = kit.shot_position(aim, when - 0.03, x0)
    fx, fz = kit.shot_position(aim, when + 0.03, x0)
    dx, dz = fx - bx, fz - bz
    n = math.hypot(dx, dz) or 1.0
    nx, nz = dz / n, -dx / n
    h = gap / 2
    return [kit.cone(f"{name}A", (round(x + nx * h, 3), 0, round(z + nz * h, 3))),
            kit.cone(f"{name}B", (round(x - nx * h, 3), 0, round(z - nz * h, 3)))]


def gated(name, slot, gap, lead=0.22, x0=0.0, lo=-45.0, hi=45.0):
    """A gate `lead` seconds before the slot on the line of the aim that drives through it."""
    aim, when = aim_through(slot, x0, lo, hi)
    return gate(name, aim, max(0.2, when - lead), gap, x0)


def gap_for(finish, tight):
    """The gate gap of `finish` at `tight`: from the widest to the narrowest of its measured range."""
    wide, narrow = GATES.get(finish, GATES["default"])
    return round(wide + (narrow - wide) * tight, 2)


# Gate gaps (centre to centre, scene units) from the widest to the narrowest a finish uses.
GATES = {
    "default": (11.0, 6.0),
    "truck": (12.0, 5.5),
}


# >> approaches: the first half of the part, z 8 to 20

def approach_open(name, m, tight, rng):
    return [kit.loose_cone("LooseA", (mx(m, -8.5), 0, 10)), kit.loose_cone("LooseB", (mx(m, 8.5), 0, 13))]


def approach_lane(name, m, tight, rng):
    return [lane("Lane", name, m, (-17, 14), (17, 14), speed=round(11 + 5 * tight, 2), style=rng.choice(STYLES),
                 paint=rng.choice(PAINTS))]


def approach_lanes(name, m, tight, rng):
    return [lane("LaneNear", name, m, (17, 11), (-17, 11), speed=round(12 + 5 * tight, 2), style="van",
                 paint="#f5f5f5", trim="#e53935"),
            lane("LaneFar", name, m, (-17, 19), (17, 19), speed=round(10 + 4 * tight, 2), start_time=1.0,
                 style=rng.choice(STYLES), paint=rng.choice(PAINTS))]


def approach_slide(name, m, tight, rng):
    return [kit.sliding_block("Slide", [(mx(m, -7.5), 0, 15), (mx(m, 7.5), 0, 15)], size=(3, 1.4, 3),
                              speed=round(5 + 3 * tight, 2), color=rng.choice(["#7e57c2", "#26a69a", "#ef6c00"]))]


def approach_train(name, m, tight, rng):
    return [kit.rails("Rails", 13), kit.train("Train", f"{name}/Train", (mx(m, -45), 13), (mx(m, 45), 13),
                                              paint=rng.choice(PAINTS), wagon_paint=rng.choice(PAINTS))]


def approach_walkers(name, m, tight, rng):
    return [kit.crosswalk("Crossing", 16),
            kit.pedestrian("WalkerA", [(mx(m, -9), 15.5), (mx(m, 9), 15.5)], speed=round(1.9 + 0.5 * tight, 2),
                           shirt=rng.choice(PAINTS)),
            kit.pedestrian("WalkerB", [(mx(m, 9), 17), (mx(m, -9), 17)], speed=round(1.6 + 0.4 * tight, 2),
                           shirt=rng.choice(PAINTS), trousers="#5d4037")]


def approach_round(name, m, tight, rng):
    """A car circling an island in the middle of the road: straight aims meet the island."""
    return [kit.circling_car("Round", f"{name}/Round", (0, 14), 5, duration=round(6 - 1.5 * tight, 2), island=1.6,
                             style=rng.choice(STYLES), paint=rng.choice(PAINTS))]


def approach_busy(name, m, tight, rng):
    """A busy street: a lane car, and people crossing just behind it."""
    return [lane("Lane", name, m, (17, 10), (-17, 10), speed=round(12 + 4 * tight, 2), style=rng.choice(STYLES),
                 paint=rng.choice(PAINTS)),
            kit.crosswalk("Crossing", 18),
            kit.pedestrian("Walker", [(mx(m, -9), 18), (mx(m, 9), 18)], speed=round(2.0 + 0.4 * tight, 2),
                           shirt=rng.choice(PAINTS))]


APPROACHES = {"open": approach_open, "lane": approach_lane, "lanes": approach_lanes, "slide": approach_slide,
              "train": approach_train, "walkers": approach_walkers, "round": approach_round,
              "busy": approach_busy}


# >> finishes: the slots and their guards, z 22 to 38

def finish_centre(name, m, tight, rng):
    s = (0, 30)
    return [s], gated("Gate", s, gap_for("centre", tight)) + [kit.cone("Back", (0, 0, 38))]


def finish_side(name, m, tight, rng):
    s = (mx(m, 6), 27)
    return [s], gated("Gate", s, gap_for("side", tight)) + [
        kit.planter("Planter", (mx(m, -5.5), 0, 30), (3, 0.5, 6), flowers=rng.choice(["#f06292", "#ffd54f", "#ba68c8"]))]


def finish_behind(name, m, tight, rng):
    """A block slides to and fro just before the slot."""
    s = (0, 33)
    return [s], gated("Gate", s, gap_for("behind", tight), lead=0.3) + [
        kit.sliding_block("Block", [(mx(m, -6), 0, 27.5), (mx(m, 6), 0, 27.5)], size=(2.6, 1.4, 2.6),
                          speed=round(5 + 2 * tight, 2), color=rng.choice(["#7e57c2", "#26a69a", "#ef6c00"]))]


def finish_circled(name, m, tight, rng):
    """A car circles the slot itself."""
    s = (mx(m, 4.5), 31)
    return [s], gated("Gate", s, gap_for("circled", tight), lead=0.3) + [
        kit.circling_car("Guard", f"{name}/Guard", s, 5, duration=round(5.5 - 1.0 * tight, 2), style="taxi",
                         paint="#ffd21f")]


def finish_pocket(name, m, tight, rng):
    """A bay between two planters, open towards the start line."""
    s = (mx(m, 3.5), 31)
    return [s], gated("Gate", s, gap_for("pocket", tight)) + [
        kit.planter("BayL", (mx(m, 3.5) - 4.6, 0, 32), (1.6, 0.5, 7)),
        kit.planter("BayR", (mx(m, 3.5) + 4.6, 0, 32), (1.6, 0.5, 7))]


def finish_coins(name, m, tight, rng):
    """A side slot with coins along the line that grazes the gate: the coins pay for the risk."""
    s = (mx(m, -6), 28)
    gap = gap_for("coins", tight)
    aim, when = aim_through(s)
    edge = aim + (1.6 if aim > 0 else -1.6) * (1 + tight)
    coins = [(round(x, 2), round(z, 2)) for x, z in kit.points_along(edge, 0.0, 0.2, 0.08, 6)]
    return [s], gate("Gate", aim, max(0.2, when - 0.22), gap) + kit.coin_line("Coin", coins)


def finish_stack(name, m, tight, rng):
    """Two slots one after another on the same side: the car parked in the near one stands in the
    far one's way, so the second car takes another line (or the first takes the far slot)."""
    near, far = (mx(m, 6.5), 22), (mx(m, 3), 34)
    return [near, far], gated("Gate", far, gap_for("stack", tight), lead=0.25) + [
        kit.cone("Back", (mx(m, -3), 0, 38))]


FINISHES = {"centre": finish_centre, "side": finish_side, "behind": finish_behind,
            "circled": finish_circled, "pocket": finish_pocket, "coins": finish_coins, "stack": finish_stack}

# Which finishes an approach can lead into: the roundabout's island takes the middle of the road.
JOINS = {a: [f for f in FINISHES if not (a == "round" and f in ("centre", "behind"))] for a in APPROACHES}


def layout_part(name, z, layout, m, tight, rng):
    """The part of layout "approach+finish" at `z`, mirrored by `m`, `tight` from 0 to 1."""
    if layout in SPECIAL:
        p = SPECIAL[layout](name, z, m, tight, rng)
    else:
        a, f = layout.split("+")
        slots, guards = FINISHES[f](name, m, tight, rng)
        p = kit.part(name, z, slots, extra=APPROACHES[a](name, m, tight, rng) + guards)
    p["comment"] = f"layout {layout}"
    return p


# >> layouts of their own

def jump_gate(name, z, m, tight, rng):
    """A ramp over a barrier across the whole road; the slot waits beyond a gate."""
    s = (0, 33)
    return kit.part(name, z, [s], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=5.5, length=5, pitch=16, color=rng.choice(["#ff9800", "#29b6f6"])),
        kit.barrier("Barrier", (0, 0, 19), 21.4)] + _landing_gate(tight))


def _landing_gate(tight):
    gap = round(10 - 3.5 * tight, 2)
    return [kit.cone("GateA", (-gap / 2, 0, 29)), kit.cone("GateB", (gap / 2, 0, 29))]


def jump_guard(name, z, m, tight, rng):
    """A jump into a slot a car circles."""
    return kit.part(name, z, [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=7, length=5, pitch=16, color="#29b6f6"),
        kit.barrier("Barrier", (0, 0, 19), 21.4),
        kit.circling_car("Guard", f"{name}/Guard", (0, 33), 5.5, duration=round(7 - 1.5 * tight, 2), style="police",
                         paint="#1d2b4f", trim="#ffffff")])


def jump_slide(name, z, m, tight, rng):
    """A jump onto the slot's road, where a block slides across the landing."""
    return kit.part(name, z, [(0, 34)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=6, length=5, pitch=16, color="#ff9800"),
        kit.barrier("Barrier", (0, 0, 19), 21.4),
        kit.sliding_block("Block", [(mx(m, -7), 0, 28), (mx(m, 7), 0, 28)], size=(2.6, 1.4, 2.6),
                          speed=round(5 + 2 * tight, 2))])


def train_and_lane(name, z, m, tight, rng):
    """A train, a lane car and a barrier: two slots, one after another."""
    return kit.part(name, z, [(mx(m, 6), 22), (mx(m, -4), 33)], extra=[
        kit.rails("Rails", 10), kit.train("Train", f"{name}/Train", (mx(m, -45), 10), (mx(m, 45), 10), start_time=0.5),
        lane("Lane", name, m, (17, 27), (-17, 27), speed=round(15 + 3 * tight, 2), style="police", paint="#1d2b4f",
             trim="#ffffff"),
        kit.barrier("Barrier", (mx(m, -1), 0, 18), 5, yaw=0)] + kit.cone_row("Cone", (mx(m, 3), 31), (mx(m, 7), 35), 3))


def lane_and_square(name, z, m, tight, rng):
    """A lane car, then a block running round a square beside the slot."""
    s = (mx(m, -6), 30)
    return kit.part(name, z, [s], extra=[
        lane("Lane", name, m, (17, 14), (-17, 14), speed=round(13 + 4 * tight, 2), style="sports", paint="#8e44ad"),
        kit.sliding_block("Block", [(mx(m, 2), 0, 24), (mx(m, 8), 0, 24), (mx(m, 8), 0, 32), (mx(m, 2), 0, 32)],
                          size=(2.6, 1.4, 2.6), speed=round(4 + 2 * tight, 2))] + gated("Gate", s, gap_for("side", tight)))


def round_pair(name, z, m, tight, rng):
    """Two circling cars, one of them round the slot itself."""
    return kit.part(name, z, [(mx(m, 5), 31)], extra=[
        kit.circling_car("Round", f"{name}/Round", (mx(m, -1), 18), 5.5, duration=round(4.5 - 0.5 * tight, 2), island=2),
        kit.circling_car("RoundFar", f"{name}/RoundFar", (mx(m, 5), 31), 5, duration=round(5 - 0.5 * tight, 2),
                         style="taxi", paint="#ffd21f"),
        kit.cone("GateL", (mx(m, 1.4), 0, 30)), kit.cone("GateR", (mx(m, 8.6), 0, 31))])


def train_walk(name, z, m, tight, rng):
    """A train, then people on a crossing, a slot to one side."""
    s = (mx(m, -6), 30)
    return kit.part(name, z, [s], extra=[
        kit.rails("Rails", 12), kit.train("Train", f"{name}/Train", (mx(m, 45), 12), (mx(m, -45), 12), start_time=1.0,
                                          paint="#43a047", wagon_paint="#fdd835"),
        kit.crosswalk("Crossing", 22),
        kit.pedestrian("WalkerA", [(mx(m, -9), 21.5), (mx(m, 3), 21.5)], speed=2.0, shirt="#ef5350"),
        kit.pedestrian("WalkerB", [(mx(m, 8), 22.5), (mx(m, -2), 22.5)], speed=1.6, shirt="#ab47bc",
                       trousers="#5d4037")])


def lane_train(name, z, m, tight, rng):
    """A lane car then a train, both crossing: two timings in one shot."""
    s = (mx(m, 5), 31)
    return kit.part(name, z, [s], extra=[
        lane("Lane", name, m, (-17, 10), (17, 10), speed=round(12 + 4 * tight, 2), style="jeep", paint="#5a8f3c"),
        kit.rails("Rails", 20), kit.train("Train", f"{name}/Train", (mx(m, 45), 20), (mx(m, -45), 20), start_time=0.3)]
        + gated("Gate", s, gap_for("side", tight)))


# >> two-car layouts

def pair_divider(name, z, m, tight, rng):
    gap = round(0.6 * tight, 2)
    return kit.part(name, z, [(-6.5, 26), (6.5, 26)], double=True, extra=[
        kit.planter("Divider", (0, 0, 21), (2.4 + gap, 0.5, 14))])


def pair_lanes(name, z, m, tight, rng):
    return kit.part(name, z, [(-6, 32), (6, 32)], double=True, extra=[
        lane("LaneNear", name, m, (-17, 13), (17, 13), speed=round(12 + 4 * tight, 2), style="pickup", paint="#2f7fd8"),
        lane("LaneFar", name, m, (17, 23), (-17, 23), speed=round(9 + 4 * tight, 2), start_time=0.8, style="van",
             paint="#ffeb3b", trim="#0d47a1"),
        kit.cone("Cone", (0, 0, 34))])


def pair_walkers(name, z, m, tight, rng):
    return kit.part(name, z, [(-5, 28), (5, 28)], double=True, extra=[
        kit.crosswalk("Crossing", 17),
        kit.pedestrian("WalkerA", [(mx(m, -9), 16.5), (mx(m, 9), 16.5)], speed=round(2.2 + 0.4 * tight, 2),
                       shirt="#26a69a"),
        kit.pedestrian("WalkerB", [(mx(m, 9), 18), (mx(m, -9), 18)], speed=round(1.7 + 0.4 * tight, 2), shirt="#ffa726"),
        kit.planter("Divider", (0, 0, 29), (2, 0.5, 6))])


def pair_gates(name, z, m, tight, rng):
    """Two cars, each through its own gate."""
    left, right = (-6, 28), (6, 28)
    g = gap_for("side", tight)
    return kit.part(name, z, [left, right], double=True, extra=gated("GateL", left, g, x0=-2.5)
                    + gated("GateR", right, g, x0=2.5) + [kit.cone("Mid", (0, 0, 30))])


def pair_train(name, z, m, tight, rng):
    """Two cars, a train to wait for."""
    return kit.part(name, z, [(-6, 30), (6, 30)], double=True, extra=[
        kit.rails("Rails", 14), kit.train("Train", f"{name}/Train", (mx(m, -45), 14), (mx(m, 45), 14), start_time=0.6),
        kit.planter("Divider", (0, 0, 30), (2, 0.5, 5))])


def pair_slide(name, z, m, tight, rng):
    """Two cars, a block sliding across both their lines."""
    return kit.part(name, z, [(-6, 30), (6, 30)], double=True, extra=[
        kit.sliding_block("Slide", [(mx(m, -8), 0, 17), (mx(m, 8), 0, 17)], size=(3, 1.4, 3),
                          speed=round(5 + 3 * tight, 2)),
        kit.cone("Mid", (0, 0, 31))])


SPECIAL = {"jump-gate": jump_gate, "jump-guard": jump_guard, "jump-slide": jump_slide,
           "train-lane-barrier": train_and_lane, "lane-square": lane_and_square, "round-pair": round_pair,
           "train-walkers": train_walk, "lane-train": lane_train,
           "pair:divider": pair_divider, "pair:lanes": pair_lanes, "pair:walkers": pair_walkers,
           "pair:gates": pair_gates, "pair:train": pair_train, "pair:slide": pair_slide}

PAIRS = [k for k in SPECIAL if k.startswith("pair:")]


# Layouts with a circling car: it turns clockwise either way, so their mirror images play
# differently from what was measured; they are built unmirrored.
CIRCLING = {"jump-guard", "round-pair"}


def mirrors(layout):
    """Whether `layout` may be played mirrored."""
    if layout in CIRCLING or layout.startswith("truck:"):
        return False
    parts = layout.split("+")
    return "round" not in parts and "circled" not in parts


def all_layouts():
    return [f"{a}+{f}" for a in APPROACHES for f in JOINS[a]] + list(SPECIAL)


# >> boss trucks: each scene's truck part is its own, and holds its level's tightest shot

def truck_part(name, z, scene, m, tight, rng):
    """The truck across the part's end; what guards it is the scene's own."""
    cab = ["#e53935", "#1e88e5", "#43a047", "#fb8c00", "#8e24aa", "#00897b", "#fdd835", "#6d4c41", "#ec407a",
           "#546e7a"][(scene - 1) % 10]
    truck, slots = kit.boss_truck("Truck", f"{name}/Truck", ".", [-3.5, 3.5], 27, cab_color=cab)
    # The gate before the deck: narrower than any other shot of the level.
    gates = truck_gates(tight)
    guards = TRUCK_GUARDS[scene](name, m, tight)
    p = kit.part(name, z, [], double=True, extra=[truck] + gates + guards, front=60)
    p["components"][0]["parkingScripts"] = slots
    p["comment"] = f"layout truck:{TRUCK_NAMES[scene]}"
    return p


def truck_gates(tight):
    """A cone outside each deck slot's line and one between them, closing in as `tight` rises."""
    g = gap_for("truck", tight)
    z = 21.5
    outer = 3.3 + g / 2
    inner = min(g / 2, 3.3) - 3.3
    cones = [kit.cone("GateL", (-outer, 0, z)), kit.cone("GateR", (outer, 0, z))]
    if inner > -0.05:
        return cones + [kit.cone("GateMid", (0, 0, z))]
    return cones + [kit.cone("GateMidL", (round(inner, 3), 0, z)), kit.cone("GateMidR", (round(-inner, 3), 0, z))]


TRUCK_GUARDS = {
    1: lambda name, m, t: [kit.sliding_block("Block", [(-8, 0, 12), (8, 0, 12)], size=(3, 1.4, 3), speed=5)],
    2: lambda name, m, t: [lane("Lane", name, m, (-17, 12), (17, 12), speed=12, style="van", paint="#f5f5f5")],
    3: lambda name, m, t: [kit.rails("Rails", 11), kit.train("Train", f"{name}/Train", (mx(m, -45), 11),
                                                             (mx(m, 45), 11))],
    4: lambda name, m, t: [kit.pedestrian("WalkerA", [(-9, 13), (9, 13)], speed=2.2, shirt="#26a69a"),
                           kit.pedestrian("WalkerB", [(9, 16), (-9, 16)], speed=1.8, shirt="#ffa726"),
                           kit.crosswalk("Crossing", 14.5)],
    5: lambda name, m, t: [kit.circling_car("Round", f"{name}/Round", (0, 13), 4.5, duration=5, island=1.2)],
    6: lambda name, m, t: [lane("LaneNear", name, m, (17, 10), (-17, 10), speed=14, style="taxi", paint="#ffd21f"),
                           lane("LaneFar", name, m, (-17, 16), (17, 16), speed=10, start_time=0.6, style="jeep",
                                paint="#5a8f3c")],
    7: lambda name, m, t: [kit.sliding_block("Block", [(mx(m, -8), 0, 11), (mx(m, 8), 0, 11)], size=(3, 1.4, 3),
                                             speed=7),
                           kit.pedestrian("Walker", [(8, 17), (-8, 17)], speed=2.0, shirt="#ab47bc")],
    8: lambda name, m, t: [kit.rails("Rails", 10), kit.train("Train", f"{name}/Train", (mx(m, 45), 10),
                                                             (mx(m, -45), 10), start_time=0.4),
                           lane("Lane", name, m, (-17, 16), (17, 16), speed=13, style="police", paint="#1d2b4f",
                                trim="#ffffff")],
    9: lambda name, m, t: [kit.sliding_block("Block", [(-8, 0, 10), (8, 0, 10)], size=(3, 1.4, 3), speed=8),
                           lane("Lane", name, m, (17, 16), (-17, 16), speed=13, style="sports", paint="#8e44ad")],
    10: lambda name, m, t: [kit.rails("Rails", 9), kit.train("Train", f"{name}/Train", (mx(m, -45), 9),
                                                             (mx(m, 45), 9), start_time=0.2),
                            kit.crosswalk("Crossing", 15.5),
                            kit.pedestrian("Walker", [(-8, 15.5), (8, 15.5)], speed=2.2, shirt="#26a69a")],
}
TRUCK_NAMES = {1: "block", 2: "lane", 3: "train", 4: "walkers", 5: "roundabout", 6: "two-lanes", 7: "block-walker",
               8: "train-lane", 9: "block-lane", 10: "train-walker"}
