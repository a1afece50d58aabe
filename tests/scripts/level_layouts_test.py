#!/usr/bin/env python3
"""The puzzles of the shipped levels do not repeat: a table of rules over content/Level.

Every part names its layout in its `comment` ("layout lane+side"; a mirror image is the same
layout). Over the catalogue: enough distinct layouts, no two levels with the same set of them,
no layout twice in a row, few near-copies, new ideas in every scene, coins in ordinary levels,
and every boss on a truck part of its own.

    level_layouts_test.py CONTENT_LEVEL_FOLDER
"""
import itertools
import json
import os
import sys
import unittest

FOLDER = None
KINDS = ["_1", "_2", "_3", "_4", "_5_2pac", "coin", "_7", "_8", "_9", "boss"]

MIN_LAYOUTS = 60
MAX_NEAR_COPIES = 6       # level pairs sharing at least two thirds of their layouts
MIN_NEW_IDEAS = 2         # per scene, besides its boss truck
MIN_ORDINARY_COIN_LEVELS = 10


def level_name(scene, kind):
    return {"coin": f"Coin_Level_{scene}", "boss": f"BossLevel_{scene}"}.get(kind, f"Level{scene}{kind}")


def child(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    return None


def kinds_of(node):
    """The part's make-up, mirror-blind: each child's name and component types, sorted."""
    return sorted((c["name"], tuple(sorted(comp["type"] for comp in c.get("components", []))))
                  for c in node.get("children", []))


def load():
    """{level: [(layout, part node), ...] in play order}."""
    out = {}
    for scene in range(1, 11):
        for kind in KINDS:
            name = level_name(scene, kind)
            with open(os.path.join(FOLDER, name + ".json")) as f:
                root = json.load(f)
            script = next(c for c in root["components"] if c["type"] == "LevelScript")
            parts = []
            for ref in script["levelParts"]:
                node = child(root, ref)
                if node is None:
                    raise AssertionError(f"{name}: part {ref} not found")
                comment = node.get("comment", "")
                parts.append((comment[len("layout "):] if comment.startswith("layout ") else None, node))
            out[name] = parts
    return out


def ideas(layout):
    """What a layout is made of: its approach and finish ("lane+side"), or the layout itself."""
    return set(layout.split("+")) if "+" in layout else {layout}


def has_coins(node):
    return any(comp["type"] == "PickUpObjectScript" for c in node.get("children", []) for comp in c.get("components", []))


class LevelLayouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.levels = load()
        cls.sets = {name: [layout for layout, _ in parts] for name, parts in cls.levels.items()}

    def test_every_part_names_its_layout(self):
        for name, parts in self.levels.items():
            for i, (layout, _) in enumerate(parts):
                self.assertTrue(layout, f"{name} part {i} has no layout comment")

    def test_parts_of_one_layout_are_made_alike(self):
        made = {}
        for name, parts in self.levels.items():
            for layout, node in parts:
                shape = kinds_of(node)
                if layout in made:
                    self.assertEqual(made[layout][1], shape,
                                     f"{name}'s {layout} is not made like {made[layout][0]}'s")
                else:
                    made[layout] = (name, shape)

    def test_enough_distinct_layouts(self):
        distinct = {layout for layouts in self.sets.values() for layout in layouts}
        self.assertGreaterEqual(len(distinct), MIN_LAYOUTS, sorted(distinct))

    def test_no_two_levels_share_their_set_of_layouts(self):
        seen = {}
        for name, layouts in self.sets.items():
            key = frozenset(layouts)
            self.assertNotIn(key, seen, f"{name} plays the layouts of {seen.get(key)}")
            seen[key] = name

    def test_no_layout_follows_itself(self):
        for name, layouts in self.sets.items():
            for a, b in zip(layouts, layouts[1:]):
                self.assertNotEqual(a, b, f"{name} plays {a} twice in a row")

    def test_near_copies_are_rare(self):
        near = []
        for (a, la), (b, lb) in itertools.combinations(self.sets.items(), 2):
            sa, sb = set(la), set(lb)
            shared = len(sa & sb)
            if shared >= 2 and shared * 3 >= 2 * len(sa | sb):
                near.append((a, b))
        self.assertLessEqual(len(near), MAX_NEAR_COPIES, near)

    def test_every_scene_brings_new_ideas(self):
        met = set()
        for scene in range(1, 11):
            found = set()
            for kind in KINDS:
                for layout in self.sets[level_name(scene, kind)]:
                    if not layout.startswith("truck:"):
                        found |= ideas(layout)
            new = found - met
            self.assertGreaterEqual(len(new), MIN_NEW_IDEAS, f"scene {scene} brings only {sorted(new)}")
            met |= found

    def test_coins_on_ordinary_levels(self):
        ordinary = [name for name, parts in self.levels.items()
                    if not name.startswith("Coin_") and any(has_coins(node) for _, node in parts)]
        self.assertGreaterEqual(len(ordinary), MIN_ORDINARY_COIN_LEVELS, ordinary)

    def test_every_boss_ends_on_a_truck_of_its_own(self):
        trucks = {}
        for scene in range(1, 11):
            name = level_name(scene, "boss")
            layouts = self.sets[name]
            self.assertTrue(layouts[-1].startswith("truck:"), f"{name} ends on {layouts[-1]}")
            self.assertNotIn(layouts[-1], trucks, f"{name} shares its truck part with {trucks.get(layouts[-1])}")
            trucks[layouts[-1]] = name
            others = [n for n, ls in self.sets.items() if n != name and layouts[-1] in ls]
            self.assertEqual(others, [], f"{name}'s truck part is played elsewhere")


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isdir(sys.argv[1]):
        print("usage: level_layouts_test.py CONTENT_LEVEL_FOLDER", file=sys.stderr)
        sys.exit(2)
    FOLDER = sys.argv.pop(1)
    unittest.main()
