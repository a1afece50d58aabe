#!/usr/bin/env python3
"""Writes the hundred levels of the ten scenes under content/Level/.

Each level is one to five parts along the road (scene_levels plans them, part_layouts builds them); slots sit where the shot model (level_kit's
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


# >> the levels

# Scene 1's levels: each its own neighbourhood of the town (theme, scenery seed).
SCENE1_DRESS = {"_1": ("town", 11), "_2": ("town", 12), "_3": ("suburb", 13), "_4": ("town", 14),
                "_5_2pac": ("centre", 15), "coin": ("autumn", 16), "_7": ("centre", 17), "_8": ("suburb", 18),
                "_9": ("town", 19), "boss": ("autumn", 20)}


def scene1_level(kind):
    """Level `kind` of scene 1: the plan's parts, the town's dressing."""
    theme, seed = SCENE1_DRESS[kind]
    rng = random.Random(100 + scene_levels.KINDS.index(kind))
    parts, boss = scene_levels.parts_of(1, kind, rng)
    return make_level(scene_levels.level_name(1, kind), parts, theme, seed, boss=boss)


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
    """Level `kind` of scene `w`: the plan's parts one after another, the scene's look all along."""
    look = scene_looks.SCENES[w]
    index = scene_levels.KINDS.index(kind)
    rng = random.Random(w * 100 + index)
    parts, boss = scene_levels.parts_of(w, kind, rng)
    for p in parts:
        paint_borders(p, look.border)
        look.dress_part(p, w)
    last = max(p["position"][2] for p in parts)
    length = last + 70 - GROUND_START
    dressing = kit.scenery_group(look.dress(rng, GROUND_START + 2, GROUND_START + length - 2))
    out = kit.level(scene_levels.level_name(w, kind), parts, length=length, extra=[dressing], boss=boss,
                    ground_width=GROUND_WIDTH, ground_start=GROUND_START, color=look.ground, road=look.road,
                    road_width=kit.ROAD_WIDTH)
    out["components"].append(look.component)
    return out


def scene_maker(w, kind):
    return lambda: scene_level(w, kind)


LEVELS = [(lambda kind=kind: scene1_level(kind)) for kind in scene_levels.KINDS] + [
    scene_maker(w, kind) for w in range(2, 11) for kind in scene_levels.KINDS]


def main():
    for make in LEVELS:
        path = kit.write(OUT, make(), compact=True)
        print("wrote", path)


if __name__ == "__main__":
    main()
