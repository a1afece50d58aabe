#!/usr/bin/env python3
"""Each scene's obstacle dressing changes meshes only, and keeps to a few of them.

A part holding one obstacle of every kind is dressed for scenes 2 to 10. Every object that
carries anything but meshes (a collider, a script, an animator, a body) must keep its path, its
transforms up to the part and its components; every moving obstacle must look different from
before; and none may draw more meshes than its budget (each mesh of a moving obstacle is a draw
call of its own: they cannot join the scenery's batches).
"""
import copy
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(here)), "tools", "content"))
import level_kit as kit  # noqa: E402
import scene_obstacles  # noqa: E402

VISUAL = {"MeshRenderer", "WheelScript", "SkinWheelRotate"}
MOVING = {"InteractMoveCar": 30, "InteractDriftCar": 30, "IntractCubeMoveScript": 8, "IntractTrainScript": 24,
          "HumanScript": 7}


def fixture():
    return kit.part("Part0", 0, [(0, 24)], extra=[
        kit.lane_car("Lane", "Part0/Lane", (-17, 15), (17, 15), speed=12),
        kit.circling_car("Round", "Part0/Round", (0, 19), 6, duration=6, island=2),
        kit.sliding_block("Block", [(-7.5, 0, 18), (7.5, 0, 18)], size=(3.2, 1.6, 3.2), speed=6),
        kit.rails("Rails", 12), kit.train("Train", "Part0/Train", (-45, 12), (45, 12)),
        kit.pedestrian("Walker", [(-8, 24), (8, 24)]),
        kit.planter("Planter", (5, 0, 20), (3, 0.5, 7)), kit.barrier("Barrier", (0, 0, 30), 8),
        kit.ramp("Ramp", (0, 0.1, 10)), kit.cone("Cone", (-6, 0, 34))])


def skeleton(tree, path="", chain=(), out=None):
    """Path -> (transforms from the part down, non-visual components) of every such object."""
    out = {} if out is None else out
    path = f"{path}/{tree['name']}"
    chain = chain + ((tree.get("position"), tree.get("rotation"), tree.get("scale")),)
    components = [c for c in tree.get("components", []) if c["type"] not in VISUAL]
    if components:
        out[path] = (chain, components)
    for child in tree.get("children", []):
        skeleton(child, path, chain, out)
    return out


def meshes(tree):
    own = sum(1 for c in tree.get("components", []) if c["type"] == "MeshRenderer")
    return own + sum(meshes(child) for child in tree.get("children", []))


def moving(tree, path="", out=None):
    """(path, kind, node) of every moving obstacle under `tree`."""
    out = [] if out is None else out
    path = f"{path}/{tree['name']}"
    for c in tree.get("components", []):
        if c["type"] in MOVING:
            out.append((path, c["type"], tree))
            return out
    for child in tree.get("children", []):
        moving(child, path, out)
    return out


def main():
    failures = []
    plain = fixture()
    before = skeleton(plain)
    plain_moving = {name: node for name, _, node in moving(plain)}
    assert len(plain_moving) == len(MOVING), sorted(plain_moving)  # one of each kind
    for scene in sorted(scene_obstacles.DRESSES):
        part = copy.deepcopy(plain)
        scene_obstacles.dress_part(part, scene)
        after = skeleton(part)
        for path in sorted(set(before) | set(after)):
            if before.get(path) != after.get(path):
                failures.append(f"scene {scene}: {path} changed more than its meshes")
        for name, kind, node in moving(part):
            if node == plain_moving[name]:
                failures.append(f"scene {scene}: {name} is not dressed")
            if meshes(node) > MOVING[kind]:
                failures.append(f"scene {scene}: {name} draws {meshes(node)} meshes, more than {MOVING[kind]}")
    for failure in failures:
        print(failure)
    print(f"{len(scene_obstacles.DRESSES)} scenes dressed, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
