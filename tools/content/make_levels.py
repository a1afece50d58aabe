#!/usr/bin/env python3
"""Writes the hundred levels of the ten scenes under content/Level/.

Each level is one to three parts along the road; slots sit where the shot model (level_kit's
shot_position, the game's own formulas) says a range of aims drives through them, and
`levelcheck` proves it with the real game. Run from the repository root:
    python3 tools/content/make_levels.py && build/tools/levelcheck/levelcheck --all
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_kit as kit  # noqa: E402
import scene_levels  # noqa: E402
import scene_looks  # noqa: E402

OUT = os.path.join("content", "Level")
PART_GAP = 64          # parts follow each other this far apart along the road
GROUND_WIDTH = 64
GROUND_START = -16

THEMES = {
    "town": {"grass": "#7cc36a", "walls": ["#ffcc80", "#90caf9", "#f48fb1", "#ffe082", "#b0bec5", "#a5d6a7"],
             "roofs": ["#6d4c41", "#546e7a", "#8d6e63"], "leaves": ["#4caf50", "#66bb6a", "#43a047"], "houses": False},
    "suburb": {"grass": "#8bc34a", "walls": ["#fff3e0", "#ffe0b2", "#e1f5fe", "#f1f8e9", "#fce4ec"],
               "roofs": ["#d84315", "#6d4c41", "#c62828", "#455a64"], "leaves": ["#43a047", "#7cb342", "#2e7d32"],
               "houses": True},
    "autumn": {"grass": "#9ccc65", "walls": ["#ffe0b2", "#d7ccc8", "#ffccbc", "#fff9c4"],
               "roofs": ["#bf360c", "#5d4037", "#795548"], "leaves": ["#ff9800", "#ffb300", "#e65100", "#8bc34a"],
               "houses": True},
    "centre": {"grass": "#81c784", "walls": ["#d7ccc8", "#ffccbc", "#b3e5fc", "#cfd8dc", "#ffe0b2"],
               "roofs": ["#5d4037", "#455a64", "#37474f"], "leaves": ["#388e3c", "#4caf50"], "houses": False},
}


# >> scenery

def side_row(rng, theme, side, z0, z1, name):
    """Buildings or houses along one side of the road, facing it."""
    out = []
    z = z0 + rng.uniform(0, 3)
    i = 0
    face = -side  # windows towards the road
    while z < z1:
        if theme["houses"]:
            size = (rng.uniform(4.5, 5.5), rng.uniform(2.6, 3.2), rng.uniform(4.5, 5.5))
            x = side * rng.uniform(18.5, 20.0)
            out.append(kit.house(f"{name}House{i}", (x, 0, z + size[2] / 2), rng.choice(theme["walls"]),
                                 rng.choice(theme["roofs"]), face=face, size=size))
            out.append(kit.fence(f"{name}Fence{i}", side * 15.6, z - 0.5, z + size[2] + 0.5, "#fafafa"))
            z += size[2] + rng.uniform(3.5, 6)
        else:
            size = (rng.uniform(5, 7), rng.uniform(5, 11), rng.uniform(6, 9))
            x = side * (16.5 + size[0] / 2 + rng.uniform(0, 1.5))
            out.append(kit.building(f"{name}Block{i}", (x, 0, z + size[2] / 2), size, rng.choice(theme["walls"]),
                                    rng.choice(theme["roofs"]), face=face))
            z += size[2] + rng.uniform(1.5, 4)
        i += 1
    return out


def scenery(rng, theme, z0, z1, lamps=True):
    """Pavements, lamps, trees, buildings and far pines along both sides of the road."""
    out = []
    for side, label in ((-1, "L"), (1, "R")):
        out.append(kit.curb(f"Curb{label}", side * 12.1, z0, z1))
        z = z0 + 4
        k = 0
        while z < z1 - 2:
            x = side * rng.uniform(14.0, 15.2)
            pick = rng.random()
            if pick < 0.62:
                out.append(kit.tree(f"Tree{label}{k}", (x, 0, z), rng.uniform(2.6, 3.6), rng.uniform(2.0, 2.8),
                                    rng.choice(theme["leaves"])))
            elif pick < 0.8:
                out.append(kit.bush(f"Bush{label}{k}", (x, 0, z), rng.uniform(1.0, 1.6), rng.choice(theme["leaves"])))
            elif pick < 0.9:
                out.append(kit.flowerbed(f"Flowers{label}{k}", (x, 0, z)))
            else:
                out.append(kit.bench(f"Bench{label}{k}", (side * 13.5, 0, z), yaw=90 * side))
            z += rng.uniform(5.5, 8.0)
            k += 1
        if lamps:
            for j, lz in enumerate(range(int(z0) + 6, int(z1) - 2, 16)):
                out.append(kit.lamp(f"Lamp{label}{j}", (side * 12.4, 0, lz), face=-side))
        out += side_row(rng, theme, side, z0, z1, label)
        z = z0 + rng.uniform(0, 4)
        k = 0
        while z < z1:
            out.append(kit.pine(f"Pine{label}{k}", (side * rng.uniform(26.5, 30), 0, z), rng.uniform(4, 6)))
            z += rng.uniform(5, 9)
            k += 1
    return out


def make_level(name, parts, theme_name, seed, extra=None, boss=None):
    """A level: its parts and, all along the road, the theme's scenery."""
    theme = THEMES[theme_name]
    rng = random.Random(seed)
    last = max(p["position"][2] for p in parts)
    length = last + 70 - GROUND_START
    dressing = kit.scenery_group(scenery(rng, theme, GROUND_START + 2, GROUND_START + length - 2)
                                 + scene_looks.downtown_marks(GROUND_START + 2, GROUND_START + length - 2))
    out = kit.level(name, parts, length=length, extra=[dressing] + (extra or []), boss=boss,
                    ground_width=GROUND_WIDTH, ground_start=GROUND_START, color=theme["grass"],
                    road_width=kit.ROAD_WIDTH)
    out["components"].append(scene_looks.DOWNTOWN)
    return out


def at(index):
    return index * PART_GAP


# >> the levels

def level1_1():
    # One slot straight ahead: any aim within about 11 degrees of the centre parks.
    p0 = kit.part("Part0", at(0), [(0, 24)], extra=[
        kit.cone("ConeA", (-7.5, 0, 30)), kit.cone("ConeB", (7.5, 0, 30)),
        kit.loose_cone("LooseA", (-8.5, 0, 12)), kit.loose_cone("LooseB", (8.5, 0, 12))])
    return make_level("Level1_1", [p0], "town", 11)


def level1_2():
    # A slot off to the right, then one to the left behind a planter: the first drifts.
    p0 = kit.part("Part0", at(0), [(6, 24)], extra=[
        kit.planter("Planter", (-5, 0, 18), (3, 0.5, 6))] + kit.cone_row("Cone", (-1, 33), (3, 33), 3))
    p1 = kit.part("Part1", at(1), [(-6, 28)], extra=[
        kit.planter("Planter", (5, 0, 20), (3, 0.5, 7), flowers="#ffd54f")] + kit.cone_row("Cone", (0, 12), (0, 20), 4))
    return make_level("Level1_2", [p0, p1], "town", 12)


def level1_3():
    # Lane cars cross the road: the shot has to wait for a gap.
    p0 = kit.part("Part0", at(0), [(0, 28)], extra=[
        kit.lane_car("Lane", "Part0/Lane", (-17, 15), (17, 15), speed=12, paint="#1e88e5"),
        kit.cone("ConeA", (-6, 0, 34)), kit.cone("ConeB", (6, 0, 34))])
    p1 = kit.part("Part1", at(1), [(5.5, 30)], extra=[
        kit.lane_car("LaneNear", "Part1/LaneNear", (17, 12), (-17, 12), speed=14, style="van", paint="#f5f5f5", trim="#e53935"),
        kit.lane_car("LaneFar", "Part1/LaneFar", (-17, 22), (17, 22), speed=10, start_time=1.0, style="taxi",
                     paint="#ffd21f"),
        kit.planter("Planter", (-5, 0, 32), (3, 0.5, 5))])
    return make_level("Level1_3", [p0, p1], "suburb", 13)


def level1_4():
    # A block slides across the road; then a ramp jumps a barrier.
    p0 = kit.part("Part0", at(0), [(0, 31)], extra=[
        kit.sliding_block("Block", [(-7.5, 0, 18), (7.5, 0, 18)], size=(3.2, 1.6, 3.2), speed=6),
        kit.cone("GateL", (-3.9, 0, 28)), kit.cone("GateR", (3.9, 0, 28))]
        + kit.cone_row("ConeL", (-8, 26), (-8, 36), 3) + kit.cone_row("ConeR", (8, 26), (8, 36), 3))
    p1 = kit.part("Part1", at(1), [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=5.5, length=5, pitch=16),
        kit.barrier("Barrier", (0, 0, 19), 21.4)])
    return make_level("Level1_4", [p0, p1], "town", 14)


def level1_5_2pac():
    # Two cars side by side: each drifts to its own side of a long planter.
    p0 = kit.part("Part0", at(0), [(-6.5, 26), (6.5, 26)], double=True, extra=[
        kit.planter("Divider", (0, 0, 21), (2.4, 0.5, 14))])
    p1 = kit.part("Part1", at(1), [(-6, 32), (6, 32)], double=True, extra=[
        kit.lane_car("LaneNear", "Part1/LaneNear", (-17, 13), (17, 13), speed=12, style="pickup", paint="#2f7fd8"),
        kit.lane_car("LaneFar", "Part1/LaneFar", (17, 23), (-17, 23), speed=9, start_time=0.8, style="van",
                     paint="#ffeb3b", trim="#0d47a1"),
        kit.cone("Cone", (0, 0, 34))])
    return make_level("Level1_5_2pac", [p0, p1], "centre", 15)


def coins_on(angle, x0=0.0, start=0.22, every=0.1, count=7):
    return [(round(x, 2), round(z, 2)) for x, z in kit.points_along(angle, x0, start, every, count)]


def coin_level_1():
    # Coins hover along the drift lines that lead into the slots.
    p0 = kit.part("Part0", at(0), [(-6, 28)], extra=kit.coin_line("CoinA", coins_on(-22)) + [
        kit.planter("Planter", (5, 0, 22), (3, 0.5, 6))])
    p1 = kit.part("Part1", at(1), [(6, 24), (-5.5, 31)], extra=kit.coin_line("CoinA", coins_on(22, count=6))
                  + kit.coin_line("CoinB", coins_on(-25, count=8))
                  + [kit.cone("Cone", (0, 0, 38)), kit.planter("Planter", (0, 0, 16), (2.4, 0.5, 4))])
    p2 = kit.part("Part2", at(2), [(0, 33)], extra=kit.coin_line("CoinA", coins_on(0, start=0.3, every=0.1, count=6))
                  + [kit.sliding_block("Block", [(-7.5, 0, 20), (7.5, 0, 20)], size=(3, 1.4, 3), speed=5)])
    return make_level("Coin_Level_1", [p0, p1, p2], "autumn", 16)


def level1_7():
    # A train and people on a crossing.
    p0 = kit.part("Part0", at(0), [(0, 31)], extra=[
        kit.rails("Rails", 16), kit.train("Train", "Part0/Train", (-45, 16), (45, 16)),
        kit.crosswalk("Crossing", 24),
        kit.pedestrian("Walker", [(-8, 24), (8, 24)], speed=1.8)])
    p1 = kit.part("Part1", at(1), [(-6, 30)], extra=[
        kit.rails("Rails", 12), kit.train("Train", "Part1/Train", (45, 12), (-45, 12), start_time=1.0,
                                          paint="#43a047", wagon_paint="#fdd835"),
        kit.crosswalk("Crossing", 22),
        kit.pedestrian("WalkerA", [(-9, 21.5), (3, 21.5)], speed=2.0, shirt="#ef5350"),
        kit.pedestrian("WalkerB", [(8, 22.5), (-2, 22.5)], speed=1.6, shirt="#ab47bc", trousers="#5d4037")])
    return make_level("Level1_7", [p0, p1], "centre", 17)


def level1_8():
    # A car circling a roundabout; then a jump into a guarded slot.
    p0 = kit.part("Part0", at(0), [(4.5, 35)], extra=[
        kit.circling_car("Round", "Part0/Round", (0, 19), 6, duration=6, island=2),
        kit.cone("Gate", (0.8, 0, 35.5))])
    p1 = kit.part("Part1", at(1), [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=7, length=5, pitch=16, color="#29b6f6"),
        kit.barrier("Barrier", (0, 0, 19), 21.4),
        kit.circling_car("Guard", "Part1/Guard", (0, 33), 5.5, duration=7, style="police", paint="#1d2b4f",
                         trim="#ffffff")])
    return make_level("Level1_8", [p0, p1], "suburb", 18)


def level1_9():
    # Everything at once, over three parts.
    p0 = kit.part("Part0", at(0), [(-6, 30)], extra=[
        kit.lane_car("Lane", "Part0/Lane", (17, 14), (-17, 14), speed=13, style="sports", paint="#8e44ad"),
        kit.sliding_block("Block", [(2, 0, 24), (8, 0, 24), (8, 0, 32), (2, 0, 32)], size=(2.6, 1.4, 2.6), speed=4)])
    p1 = kit.part("Part1", at(1), [(-5, 28), (5, 28)], double=True, extra=[
        kit.crosswalk("Crossing", 17),
        kit.pedestrian("WalkerA", [(-9, 16.5), (9, 16.5)], speed=2.2, shirt="#26a69a"),
        kit.pedestrian("WalkerB", [(9, 18), (-9, 18)], speed=1.7, shirt="#ffa726"),
        kit.planter("Divider", (0, 0, 29), (2, 0.5, 6))])
    p2 = kit.part("Part2", at(2), [(6, 22), (-4, 33)], extra=[
        kit.rails("Rails", 10), kit.train("Train", "Part2/Train", (-45, 10), (45, 10), start_time=0.5),
        kit.lane_car("Lane", "Part2/Lane", (17, 27), (-17, 27), speed=15, style="police", paint="#1d2b4f",
                     trim="#ffffff"),
        kit.barrier("Barrier", (-1, 0, 18), 5, yaw=0)] + kit.cone_row("Cone", (3, 31), (7, 35), 3))
    return make_level("Level1_9", [p0, p1, p2], "town", 19)


def boss_level_1():
    # The last part's slots ride away on a truck once both cars are parked.
    p0 = kit.part("Part0", at(0), [(5, 31)], extra=[
        kit.circling_car("Round", "Part0/Round", (-1, 18), 5.5, duration=4, island=2),
        kit.circling_car("RoundFar", "Part0/RoundFar", (5, 31), 5, duration=5, style="taxi", paint="#ffd21f"),
        kit.cone("GateL", (1.4, 0, 30)), kit.cone("GateR", (8.6, 0, 31))])
    p1 = kit.part("Part1", at(1), [(-5, 30)], extra=[
        kit.rails("Rails", 13), kit.train("Train", "Part1/Train", (45, 13), (-45, 13), start_time=0.3),
        kit.lane_car("Lane", "Part1/Lane", (-17, 22), (17, 22), speed=11, style="jeep", paint="#5a8f3c"),
        kit.cone("GateL", (-8.6, 0, 31)), kit.cone("GateR", (-1.4, 0, 30))])
    # A lane to cross and a jump before the truck: the boss stays the scene's hardest level.
    p2 = kit.part("Part2", at(2), [(0, 28)], extra=[
        kit.lane_car("Lane", "Part2/Lane", (17, 15), (-17, 15), speed=13, style="van", paint="#f5f5f5",
                     trim="#e53935"),
        kit.cone("ConeA", (-6, 0, 34)), kit.cone("ConeB", (6, 0, 34))])
    p3 = kit.part("Part3", at(3), [(0, 33)], extra=[
        kit.ramp("Ramp", (0, 0.1, 10), width=5.5, length=5, pitch=16),
        kit.barrier("Barrier", (0, 0, 19), 21.4)])
    truck, slots = kit.boss_truck("Truck", "Part4/Truck", ".", [-3.5, 3.5], 27)
    p4 = kit.part("Part4", at(4), [], double=True, extra=[
        truck, kit.sliding_block("Block", [(-8, 0, 12), (8, 0, 12)], size=(3, 1.4, 3), speed=6),
        kit.sliding_block("BlockFar", [(8, 0, 19), (-8, 0, 19)], size=(3, 1.4, 3), speed=5, color="#26a69a",
                          face="#80cbc4")], front=60)
    p4["components"][0]["parkingScripts"] = slots
    return make_level("BossLevel_1", [p0, p1, p2, p3, p4], "autumn", 20, boss="Part4/Truck")


# >> scenes 2 to 10

def paint_borders(node, color):
    """Gives the walls of every part the scene's border colour."""
    if node["name"].startswith("Border"):
        for c in node.get("components", []):
            if c["type"] == "MeshRenderer":
                c["material"]["color"] = color
    for child in node.get("children", []):
        paint_borders(child, color)


def scene_level(w, kind):
    """Level `kind` of scene `w`: the plan's recipes one after another, the scene's look all along."""
    look = scene_looks.SCENES[w]
    index = scene_levels.KINDS.index(kind)
    name = {"coin": f"Coin_Level_{w}", "boss": f"BossLevel_{w}"}.get(kind, f"Level{w}{kind}")
    rng = random.Random(w * 100 + index)
    pace = (w - 2) / 8
    parts = []
    for i, recipe in enumerate(scene_levels.climbing_plan(w)[kind]):
        parts.append(recipe(f"Part{i}", at(i), rng.choice([1, -1]), pace, rng))
    boss = None
    if kind == "boss":
        i = len(parts)
        parts.append(scene_levels.truck_part(f"Part{i}", at(i), rng.choice([1, -1]), pace, rng, w - 2))
        boss = f"Part{i}/Truck"
    for p in parts:
        paint_borders(p, look.border)
        look.dress_part(p, w)
    last = max(p["position"][2] for p in parts)
    length = last + 70 - GROUND_START
    dressing = kit.scenery_group(look.dress(rng, GROUND_START + 2, GROUND_START + length - 2))
    out = kit.level(name, parts, length=length, extra=[dressing], boss=boss, ground_width=GROUND_WIDTH,
                    ground_start=GROUND_START, color=look.ground, road=look.road, road_width=kit.ROAD_WIDTH)
    out["components"].append(look.component)
    return out


def scene_maker(w, kind):
    return lambda: scene_level(w, kind)


LEVELS = [level1_1, level1_2, level1_3, level1_4, level1_5_2pac, coin_level_1, level1_7, level1_8, level1_9,
          boss_level_1] + [scene_maker(w, kind) for w in range(2, 11) for kind in scene_levels.KINDS]


def main():
    for make in LEVELS:
        path = kit.write(OUT, make(), compact=True)
        print("wrote", path)


if __name__ == "__main__":
    main()
