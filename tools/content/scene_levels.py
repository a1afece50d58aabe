"""The parts and levels of scenes 2 to 10.

Every part comes from a recipe: a layout whose slots sit where the shot model says a range of
aims drives through them, mirrored (`m` = +1 or -1) and tightened by the scene's pace `d`
(0 in scene 2 .. 1 in scene 10): faster obstacles, narrower gates, more of them. A level is a
list of recipes; later scenes use more parts, more slots and more kinds of obstacle together,
and `levelcheck` measures the difficulty that results.
"""
import level_kit as kit

PART_GAP = 64


def at(index):
    return index * PART_GAP


def mx(m, x):
    return round(m * x, 3)


def lane(name, base, m, start, end, **kw):
    """A lane car; `start`/`end` are (x, z) before mirroring."""
    return kit.lane_car(name, f"{base}/{name}", (mx(m, start[0]), start[1]), (mx(m, end[0]), end[1]), **kw)


PAINTS = ["#1e88e5", "#e53935", "#fdd835", "#43a047", "#8e24aa", "#fb8c00", "#00897b", "#f5f5f5"]
STYLES = ["sedan", "van", "taxi", "pickup", "sports", "jeep", "police"]


def paint(rng):
    return rng.choice(PAINTS)


def style(rng):
    return rng.choice(STYLES)


# >> one-car recipes

def straight(name, z, m, d, rng):
    """One slot ahead; cones narrow the way in as the pace rises."""
    gate = 7.5 - 2.0 * d
    extra = [kit.cone("ConeA", (-gate, 0, 30)), kit.cone("ConeB", (gate, 0, 30)),
             kit.loose_cone("LooseA", (mx(m, -8.5), 0, 12)), kit.loose_cone("LooseB", (mx(m, 8.5), 0, 14))]
    return kit.part(name, z, [(0, 24)], extra=extra)


def side(name, z, m, d, rng):
    """A slot off to one side, a planter on the other."""
    return kit.part(name, z, [(mx(m, 6), 24)], extra=[
        kit.planter("Planter", (mx(m, -5), 0, 18), (3, 0.5, 6), flowers=rng.choice(["#f06292", "#ffd54f", "#ba68c8"]))]
        + kit.cone_row("Cone", (mx(m, -1), 33), (mx(m, 3), 33), 3))


def far_side(name, z, m, d, rng):
    """A drift to the far side behind a planter, past a row of cones."""
    return kit.part(name, z, [(mx(m, -6), 28)], extra=[
        kit.planter("Planter", (mx(m, 5), 0, 20), (3, 0.5, 7), flowers="#ffd54f")]
        + kit.cone_row("Cone", (0, 12), (0, 20), 4))


def crossing(name, z, m, d, rng):
    """A lane car crossing the road: the shot waits for a gap."""
    return kit.part(name, z, [(0, 28)], extra=[
        lane("Lane", name, m, (-17, 15), (17, 15), speed=round(12 + 6 * d, 2), style=style(rng), paint=paint(rng)),
        kit.cone("ConeA", (-6, 0, 34)), kit.cone("ConeB", (6, 0, 34))])


def two_lanes(name, z, m, d, rng):
    """Two lanes crossing in opposite directions, a slot off to one side."""
    return kit.part(name, z, [(mx(m, 5.5), 30)], extra=[
        lane("LaneNear", name, m, (17, 12), (-17, 12), speed=round(14 + 5 * d, 2), style="van", paint="#f5f5f5",
             trim="#e53935"),
        lane("LaneFar", name, m, (-17, 22), (17, 22), speed=round(10 + 5 * d, 2), start_time=1.0, style=style(rng),
             paint=paint(rng)),
        kit.planter("Planter", (mx(m, -5), 0, 32), (3, 0.5, 5))])


def block(name, z, m, d, rng):
    """A block sliding across the road before a gated slot."""
    return kit.part(name, z, [(0, 31)], extra=[
        kit.sliding_block("Block", [(mx(m, -7.5), 0, 18), (mx(m, 7.5), 0, 18)], size=(3.2, 1.6, 3.2),
                          speed=round(6 + 3 * d, 2), color=rng.choice(["#7e57c2", "#26a69a", "#ef6c00"])),
        kit.cone("GateL", (-3.9 + 0.4 * d, 0, 28)), kit.cone("GateR", (3.9 - 0.4 * d, 0, 28))]
        + kit.cone_row("ConeL", (-8, 26), (-8, 36), 3) + kit.cone_row("ConeR", (8, 26), (8, 36), 3))


def jump(name, z, m, d, rng):
    """A ramp over a barrier that blocks the whole road."""
    return kit.part(name, z, [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=5.5, length=5, pitch=16, color=rng.choice(["#ff9800", "#29b6f6"])),
        kit.barrier("Barrier", (0, 0, 19), 21.4)])


def guarded_jump(name, z, m, d, rng):
    """A jump into a slot that a car circles."""
    return kit.part(name, z, [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=7, length=5, pitch=16, color="#29b6f6"),
        kit.barrier("Barrier", (0, 0, 19), 21.4),
        kit.circling_car("Guard", f"{name}/Guard", (0, 33), 5.5, duration=round(7 - 1.5 * d, 2), style="police",
                         paint="#1d2b4f", trim="#ffffff")])


def roundabout(name, z, m, d, rng):
    """A car circling an island; the slot waits past it."""
    return kit.part(name, z, [(4.5, 35)], extra=[
        kit.circling_car("Round", f"{name}/Round", (0, 19), 6, duration=round(6 - 1.5 * d, 2), island=2,
                         style=style(rng), paint=paint(rng)),
        kit.cone("Gate", (0.8, 0, 35.5))])


def train_line(name, z, m, d, rng):
    """A train and a pedestrian on a crossing."""
    return kit.part(name, z, [(0, 31)], extra=[
        kit.rails("Rails", 16), kit.train("Train", f"{name}/Train", (mx(m, -45), 16), (mx(m, 45), 16),
                                          paint=paint(rng), wagon_paint=paint(rng)),
        kit.crosswalk("Crossing", 24),
        kit.pedestrian("Walker", [(mx(m, -8), 24), (mx(m, 8), 24)], speed=round(1.8 + 0.6 * d, 2), shirt=paint(rng))])


def train_walkers(name, z, m, d, rng):
    """A train, then two pedestrians, a slot to one side."""
    return kit.part(name, z, [(mx(m, -6), 30)], extra=[
        kit.rails("Rails", 12), kit.train("Train", f"{name}/Train", (mx(m, 45), 12), (mx(m, -45), 12), start_time=1.0,
                                          paint="#43a047", wagon_paint="#fdd835"),
        kit.crosswalk("Crossing", 22),
        kit.pedestrian("WalkerA", [(mx(m, -9), 21.5), (mx(m, 3), 21.5)], speed=2.0, shirt="#ef5350"),
        kit.pedestrian("WalkerB", [(mx(m, 8), 22.5), (mx(m, -2), 22.5)], speed=1.6, shirt="#ab47bc",
                       trousers="#5d4037")])


def lane_and_square(name, z, m, d, rng):
    """A lane car, then a block running round a square beside the slot."""
    return kit.part(name, z, [(mx(m, -6), 30)], extra=[
        lane("Lane", name, m, (17, 14), (-17, 14), speed=round(13 + 4 * d, 2), style="sports", paint="#8e44ad"),
        kit.sliding_block("Block", [(mx(m, 2), 0, 24), (mx(m, 8), 0, 24), (mx(m, 8), 0, 32), (mx(m, 2), 0, 32)],
                          size=(2.6, 1.4, 2.6), speed=round(4 + 2 * d, 2))])


def two_slots(name, z, m, d, rng):
    """One car after another into two slots on opposite sides."""
    return kit.part(name, z, [(mx(m, 6), 24), (mx(m, -5.5), 31)], extra=[
        kit.cone("Cone", (0, 0, 38)), kit.planter("Planter", (0, 0, 16), (2.4, 0.5, 4))])


def train_and_lane(name, z, m, d, rng):
    """A train, a lane car and a barrier: two slots, one after another."""
    return kit.part(name, z, [(mx(m, 6), 22), (mx(m, -4), 33)], extra=[
        kit.rails("Rails", 10), kit.train("Train", f"{name}/Train", (mx(m, -45), 10), (mx(m, 45), 10), start_time=0.5),
        lane("Lane", name, m, (17, 27), (-17, 27), speed=round(15 + 3 * d, 2), style="police", paint="#1d2b4f",
             trim="#ffffff"),
        kit.barrier("Barrier", (mx(m, -1), 0, 18), 5, yaw=0)] + kit.cone_row("Cone", (mx(m, 3), 31), (mx(m, 7), 35), 3))


def round_pair(name, z, m, d, rng):
    """Two circling cars, one of them round the slot itself."""
    return kit.part(name, z, [(5, 31)], extra=[
        kit.circling_car("Round", f"{name}/Round", (-1, 18), 5.5, duration=round(4 + 0.5 * (1 - d), 2), island=2),
        kit.circling_car("RoundFar", f"{name}/RoundFar", (5, 31), 5, duration=round(5 - 0.5 * d, 2), style="taxi",
                         paint="#ffd21f"),
        kit.cone("GateL", (1.4, 0, 30)), kit.cone("GateR", (8.6, 0, 31))])


def train_gate(name, z, m, d, rng):
    """A train and a lane car before a gated slot."""
    return kit.part(name, z, [(mx(m, -5), 30)], extra=[
        kit.rails("Rails", 13), kit.train("Train", f"{name}/Train", (mx(m, 45), 13), (mx(m, -45), 13), start_time=0.3),
        lane("Lane", name, m, (-17, 22), (17, 22), speed=round(11 + 4 * d, 2), style="jeep", paint="#5a8f3c"),
        kit.cone("GateL", (mx(m, -8.6), 0, 31)), kit.cone("GateR", (mx(m, -1.4), 0, 30))])


# >> two-car recipes

def pair_divider(name, z, m, d, rng):
    return kit.part(name, z, [(-6.5, 26), (6.5, 26)], double=True, extra=[
        kit.planter("Divider", (0, 0, 21), (2.4, 0.5, 14))])


def pair_lanes(name, z, m, d, rng):
    return kit.part(name, z, [(-6, 32), (6, 32)], double=True, extra=[
        lane("LaneNear", name, m, (-17, 13), (17, 13), speed=round(12 + 4 * d, 2), style="pickup", paint="#2f7fd8"),
        lane("LaneFar", name, m, (17, 23), (-17, 23), speed=round(9 + 4 * d, 2), start_time=0.8, style="van",
             paint="#ffeb3b", trim="#0d47a1"),
        kit.cone("Cone", (0, 0, 34))])


def pair_walkers(name, z, m, d, rng):
    return kit.part(name, z, [(-5, 28), (5, 28)], double=True, extra=[
        kit.crosswalk("Crossing", 17),
        kit.pedestrian("WalkerA", [(mx(m, -9), 16.5), (mx(m, 9), 16.5)], speed=round(2.2 + 0.4 * d, 2), shirt="#26a69a"),
        kit.pedestrian("WalkerB", [(mx(m, 9), 18), (mx(m, -9), 18)], speed=round(1.7 + 0.4 * d, 2), shirt="#ffa726"),
        kit.planter("Divider", (0, 0, 29), (2, 0.5, 6))])


# >> coin recipes

def coins_on(angle, x0=0.0, start=0.22, every=0.1, count=7):
    return [(round(x, 2), round(z, 2)) for x, z in kit.points_along(angle, x0, start, every, count)]


def coin_side(name, z, m, d, rng):
    return kit.part(name, z, [(mx(m, -6), 28)], extra=kit.coin_line("CoinA", coins_on(-22 * m)) + [
        kit.planter("Planter", (mx(m, 5), 0, 22), (3, 0.5, 6))])


def coin_pair(name, z, m, d, rng):
    return kit.part(name, z, [(mx(m, 6), 24), (mx(m, -5.5), 31)],
                    extra=kit.coin_line("CoinA", coins_on(22 * m, count=6)) + kit.coin_line("CoinB", coins_on(-25 * m, count=8))
                    + [kit.cone("Cone", (0, 0, 38)), kit.planter("Planter", (0, 0, 16), (2.4, 0.5, 4))])


def coin_block(name, z, m, d, rng):
    return kit.part(name, z, [(0, 33)], extra=kit.coin_line("CoinA", coins_on(0, start=0.3, every=0.1, count=6))
                    + [kit.sliding_block("Block", [(mx(m, -7.5), 0, 20), (mx(m, 7.5), 0, 20)], size=(3, 1.4, 3),
                                         speed=round(5 + 3 * d, 2))])


def coin_lane(name, z, m, d, rng):
    part = crossing(name, z, m, d, rng)
    part["children"] += kit.coin_line("CoinA", coins_on(0, start=0.3, every=0.08, count=6))
    return part


# >> boss trucks: each scene's truck part is its own

def truck_part(name, z, m, d, rng, variant):
    """The truck's part; `variant` picks what guards it (one per scene)."""
    cab = ["#e53935", "#1e88e5", "#43a047", "#fb8c00", "#8e24aa", "#00897b", "#fdd835", "#6d4c41", "#ec407a",
           "#546e7a"][variant % 10]
    slots_x = [-3.5, 3.5]
    truck, slots = kit.boss_truck("Truck", f"{name}/Truck", ".", slots_x, 27, cab_color=cab)
    guards = {
        0: lambda: [kit.sliding_block("Block", [(-8, 0, 12), (8, 0, 12)], size=(3, 1.4, 3), speed=6),
                    kit.sliding_block("BlockFar", [(8, 0, 19), (-8, 0, 19)], size=(3, 1.4, 3), speed=5, color="#26a69a")],
        1: lambda: [lane("Lane", name, m, (-17, 14), (17, 14), speed=12, style="van", paint="#f5f5f5")],
        2: lambda: [kit.rails("Rails", 13), kit.train("Train", f"{name}/Train", (mx(m, -45), 13), (mx(m, 45), 13))],
        3: lambda: [kit.pedestrian("WalkerA", [(-9, 15), (9, 15)], speed=2.2, shirt="#26a69a"),
                    kit.pedestrian("WalkerB", [(9, 19), (-9, 19)], speed=1.8, shirt="#ffa726"),
                    kit.crosswalk("Crossing", 17)],
        4: lambda: [kit.sliding_block("Block", [(mx(m, -8), 0, 16), (mx(m, 8), 0, 16)], size=(3, 1.4, 3), speed=7)],
        5: lambda: [lane("LaneNear", name, m, (17, 12), (-17, 12), speed=14, style="taxi", paint="#ffd21f"),
                    lane("LaneFar", name, m, (-17, 19), (17, 19), speed=10, start_time=0.6, style="jeep", paint="#5a8f3c")],
        6: lambda: [kit.rails("Rails", 11), kit.train("Train", f"{name}/Train", (mx(m, 45), 11), (mx(m, -45), 11),
                                                      start_time=0.4),
                    kit.sliding_block("Block", [(-8, 0, 19), (8, 0, 19)], size=(2.6, 1.4, 2.6), speed=6)],
        7: lambda: [lane("Lane", name, m, (-17, 13), (17, 13), speed=15, style="police", paint="#1d2b4f", trim="#ffffff"),
                    kit.pedestrian("Walker", [(8, 19), (-8, 19)], speed=2.0, shirt="#ab47bc")],
        8: lambda: [kit.sliding_block("Block", [(-8, 0, 12), (8, 0, 12)], size=(3, 1.4, 3), speed=8),
                    lane("Lane", name, m, (17, 19), (-17, 19), speed=13, style="sports", paint="#8e44ad")],
    }[variant % 9]()
    p = kit.part(name, z, [], double=True, extra=[truck] + guards, front=60)
    p["components"][0]["parkingScripts"] = slots
    return p


# >> the levels of one scene

KINDS = ["_1", "_2", "_3", "_4", "_5_2pac", "coin", "_7", "_8", "_9", "boss"]


def scene_plan(w):
    """The recipes of each level of scene `w` (2..10), by kind; the boss's truck part comes last.

    Parts without moving obstacles are cheap to prove (one firing moment), so later scenes add
    parts by mixing static ones in with the moving ones."""
    i = w - 2
    return {
        "_1": [[straight, side], [side, crossing], [far_side, block], [crossing, two_slots], [block, far_side, side],
               [two_lanes, straight, far_side], [lane_and_square, side, jump], [crossing, two_slots, far_side],
               [roundabout, two_slots, side]][i],
        "_2": [[side, crossing], [crossing, jump], [block, side, far_side], [two_lanes, far_side, straight],
               [train_line, side, jump], [jump, lane_and_square, two_slots], [two_lanes, roundabout, side],
               [train_walkers, block, two_slots], [lane_and_square, two_slots, crossing, side]][i],
        "_3": [[far_side, block], [two_slots, crossing], [train_line, far_side, side], [roundabout, crossing, side],
               [two_lanes, jump, two_slots], [train_walkers, crossing, far_side], [two_slots, block, two_lanes],
               [round_pair, jump, crossing, side], [train_and_lane, guarded_jump, far_side, two_slots]][i],
        "_4": [[block, jump], [train_line, side, far_side], [two_slots, crossing, side], [lane_and_square, block, jump],
               [guarded_jump, two_lanes, far_side], [roundabout, train_walkers, two_slots],
               [train_and_lane, jump, block], [two_slots, round_pair, train_line, side],
               [guarded_jump, train_walkers, two_lanes, two_slots]][i],
        "_5_2pac": [[pair_divider, pair_lanes], [pair_lanes, pair_divider], [pair_walkers, pair_divider],
                    [pair_divider, pair_walkers, side], [pair_lanes, pair_walkers], [pair_walkers, pair_divider, two_slots],
                    [pair_lanes, pair_divider, pair_walkers], [pair_walkers, pair_lanes, pair_divider],
                    [pair_lanes, pair_walkers, pair_divider, two_slots]][i],
        "coin": [[coin_side, coin_block], [coin_block, coin_side], [coin_pair, coin_block], [coin_lane, coin_pair],
                 [coin_side, coin_lane, coin_pair], [coin_pair, coin_block, coin_side],
                 [coin_lane, coin_pair, coin_block], [coin_block, coin_lane, coin_pair],
                 [coin_pair, coin_lane, coin_block, coin_side]][i],
        "_7": [[train_line, far_side], [train_walkers, side], [train_line, two_lanes], [roundabout, train_walkers],
               [train_walkers, lane_and_square, side], [train_and_lane, jump, far_side],
               [round_pair, train_walkers, two_slots], [train_and_lane, two_lanes, side],
               [train_walkers, round_pair, train_and_lane, jump]][i],
        "_8": [[roundabout, jump], [block, roundabout], [guarded_jump, lane_and_square], [round_pair, jump, side],
               [roundabout, two_slots, crossing], [guarded_jump, train_line, two_slots],
               [lane_and_square, round_pair, jump, far_side], [two_slots, guarded_jump, train_walkers, side],
               [round_pair, lane_and_square, guarded_jump, two_slots]][i],
        "_9": [[two_lanes, pair_divider, side], [lane_and_square, pair_divider, far_side],
               [train_and_lane, pair_divider], [lane_and_square, pair_lanes, side],
               [round_pair, pair_walkers, two_slots], [train_and_lane, pair_lanes, side],
               [lane_and_square, pair_walkers, train_and_lane], [round_pair, pair_lanes, train_and_lane, side],
               [train_and_lane, pair_walkers, round_pair, two_slots]][i],
        "boss": [[round_pair, side, far_side], [train_gate, lane_and_square, side],
                 [lane_and_square, train_gate, two_slots], [round_pair, two_slots, train_gate],
                 [train_and_lane, round_pair, jump], [train_gate, two_slots, lane_and_square, side],
                 [round_pair, train_and_lane, two_lanes], [train_and_lane, round_pair, two_slots, train_gate],
                 [round_pair, train_and_lane, lane_and_square, two_slots]][i],
    }


# >> the climb
# Difficulty in bits of each recipe's cars, as levelcheck measures it (-log2 of the share of
# shots that park, summed over the part's cars); the pace hardly moves them. The boss trucks
# by variant. Levels are planned with these and levelcheck proves the figures.
RECIPE_BITS = {
    "straight": 1.7, "side": 1.9, "far_side": 1.9, "jump": 1.9, "crossing": 2.4, "two_lanes": 2.55,
    "block": 3.8, "guarded_jump": 3.1, "roundabout": 2.45, "train_line": 3.3, "train_walkers": 3.5,
    "lane_and_square": 2.3, "two_slots": 3.2, "train_and_lane": 6.1, "round_pair": 2.9, "train_gate": 2.5,
    "pair_divider": 3.5, "pair_lanes": 4.55, "pair_walkers": 6.1, "coin_side": 1.9, "coin_pair": 3.2,
    "coin_block": 2.65, "coin_lane": 2.35,
}
TRUCK_BITS = [6.2, 3.4, 4.0, 5.1, 3.1, 3.9, 3.9, 5.1, 4.2]

# Where each kind sits in its scene, in bits from the scene's middle: the boss on top.
KIND_OFFSET = {"_1": -2.0, "_2": -1.2, "_3": -0.6, "_4": -0.2, "_5_2pac": 0.4, "coin": -0.4, "_7": 0.2,
               "_8": 0.6, "_9": 1.5}
BOSS_LEAD = 1.5  # bits the boss level keeps above the scene's hardest other level


SCENE1_MEDIAN = 6.5  # scene 1's median as levelcheck measures it
MEDIAN_STEP = 0.6    # the least each scene's median (estimated) climbs above the last
# Bits a scene's plan starts above the last scene's median, where levelcheck measures the scene
# under its estimate: scene 7's parts, with every graze a fail, come out about 0.6 bits easier
# than planned, level with scene 6.
MEASURED_LIFT = {7: 0.6}


def estimate(recipes, truck_variant=None):
    bits = sum(RECIPE_BITS[r.__name__] for r in recipes)
    return bits + (TRUCK_BITS[truck_variant] if truck_variant is not None else 0)


# Static parts that pad a level up to its place in the climb: one firing moment each, so cheap
# to prove. Coin levels pad with coin parts.
PADDING = [side, far_side, jump, straight]
COIN_PADDING = [coin_side]


def padded(recipes, target, coins=False, truck_variant=None):
    """The recipes with static parts appended until the estimate is nearest `target`."""
    out = list(recipes)
    pool = COIN_PADDING if coins else PADDING
    k = 0
    while True:
        gap = target - estimate(out, truck_variant)
        if gap <= 3.2 / 2:
            if gap > 1.9 / 2:
                out.append(pool[k % len(pool)])
            return out
        out.append(two_slots if not coins else coin_pair)
        k += 1


def median(values):
    v = sorted(values)
    return (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2


def plan_around(w, middle):
    """The scene's plan padded around `middle`: kinds in place, the boss on top."""
    plan = scene_plan(w)
    out = {}
    for kind, recipes in plan.items():
        if kind != "boss":
            out[kind] = padded(recipes, middle + KIND_OFFSET[kind], coins=kind == "coin")
    hardest = max(estimate(r) for r in out.values())
    out["boss"] = padded(plan["boss"], hardest + BOSS_LEAD + 1.0, truck_variant=w - 2)
    return out


def estimates(w, plan):
    return [estimate(plan[k], w - 2 if k == "boss" else None) for k in KINDS]


def climbing_plans():
    """Every scene's plan, each scene's middle raised until its median clears the last one's."""
    plans = {}
    last = SCENE1_MEDIAN
    for w in range(2, 11):
        middle = last + MEASURED_LIFT.get(w, 0)
        while True:
            plan = plan_around(w, middle)
            if median(estimates(w, plan)) >= last + MEDIAN_STEP:
                break
            middle += 0.2
        plans[w] = plan
        last = median(estimates(w, plan))
    return plans


_PLANS = {}


def climbing_plan(w):
    if not _PLANS:
        _PLANS.update(climbing_plans())
    return _PLANS[w]
