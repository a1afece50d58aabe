"""Building blocks for level templates: ground, borders, slots, parts and obstacles.

Levels are JSON templates (see content/Level/README.md); the scripts that write them import
these helpers so every level uses the same slot, border and ground conventions.
"""
import json
import os

ROAD = "#59606b"
GRASS = "#7cc36a"
BORDER = "#f2f2f2"
STRIPE = "#ffd54a"


def mesh(shape, color, shadows=True, **material):
    return {"type": "MeshRenderer", "mesh": shape, "cast_shadows": shadows, "material": {"color": color, **material}}


def node(name, position=(0, 0, 0), scale=None, rotation=None, components=None, children=None, active=None):
    out = {"name": name, "position": list(position)}
    if rotation is not None:
        out["rotation"] = list(rotation)
    if scale is not None:
        out["scale"] = list(scale) if isinstance(scale, (list, tuple)) else scale
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    if active is not None:
        out["active"] = active
    return out


def ground(length, width=34, start=-12):
    """One box under the whole level, so a sliding car meets no seams between parts."""
    centre = start + length / 2
    return node("Ground", (0, -0.5, centre), (width, 1, length),
                components=[{"type": "BoxCollider", "material": {"dynamic_friction": 0, "static_friction": 0,
                                                                  "friction_combine": "minimum"}},
                            {"type": "SnowGroundScript"}, mesh("box", GRASS, shadows=False)],
                children=[node("Road", (0, 0.502, 0), (0.62, 1, 1), components=[mesh("plane", ROAD, shadows=False)])])


def wall(name, position, size, color=BORDER):
    return node(name, position, size, components=[{"type": "BoxCollider"}, {"type": "BorderScript"}, mesh("box", color)])


def borders(half_width=11, front=42, back=-7, height=1.2):
    """Walls that end a missed shot: both sides, the far end and behind the start line."""
    length = front - back
    mid = (front + back) / 2
    return [
        wall("BorderLeft", (-half_width, height / 2, mid), (0.6, height, length)),
        wall("BorderRight", (half_width, height / 2, mid), (0.6, height, length)),
        wall("BorderFront", (0, height / 2, front), (2 * half_width, height, 0.6)),
        wall("BorderBack", (0, height / 2, back), (2 * half_width, height, 0.6)),
    ]


def slot(name, path, position, yaw=0, level_path=None):
    """A parking slot: a 6 x 6 trigger (the car parks within 3 of its centre), lines, marks."""
    fields = {"type": "ParkingScript", "playerParent": f"{path}/Holder", "normalEff": f"{path}/Free",
              "WinEffGo": f"{path}/Taken", "WinEffGo1": f"{path}/Glow"}
    if level_path is not None:
        fields["currentLevel"] = level_path
    lines = [node("LineLeft", (-1.45, 0.02, 0), (0.16, 0.02, 4.4), components=[mesh("box", BORDER, shadows=False, unlit=True)]),
             node("LineRight", (1.45, 0.02, 0), (0.16, 0.02, 4.4), components=[mesh("box", BORDER, shadows=False, unlit=True)]),
             node("LineBack", (0, 0.02, 2.2), (3.06, 0.02, 0.16), components=[mesh("box", BORDER, shadows=False, unlit=True)])]
    marks = [node("Holder"),
             node("Free", (0, 0.03, 0), (2.4, 1, 3.8), components=[mesh("plane", "#3ddc84aa", shadows=False, unlit=True)]),
             node("Taken", (0, 0.03, 0), (2.6, 1, 4.0), components=[mesh("plane", "#ffca28cc", shadows=False, unlit=True)], active=False),
             node("Glow", (0, 0.5, 0), components=[{"type": "ParticleEmitter", "rate": 18, "lifetime": 0.9, "speed": 2.2,
                                                     "size": 0.3, "end_size": 0.05, "start_color": "#fff59d",
                                                     "end_color": "#ffca2800", "spread": 35, "radius": 1.2}], active=False)]
    return node(name, position, rotation=(0, yaw, 0),
                components=[{"type": "BoxCollider", "size": [6, 2, 6], "center": [0, 1, 0], "is_trigger": True}, fields],
                children=lines + marks)


def part(name, z, slots, double=False, extra=None, half_width=11, front=42, back=-7):
    """A part at `z` along the road; `slots` is a list of (x, z) or (x, z, yaw) in the part."""
    children = borders(half_width, front, back)
    slot_nodes = []
    for index, s in enumerate(slots):
        x, sz = s[0], s[1]
        yaw = s[2] if len(s) > 2 else 0
        slot_nodes.append(slot(f"Slot{index}", f"{name}/Slot{index}", (x, 0, sz), yaw))
    children = slot_nodes + children + (extra or [])
    fields = {"type": "LevelPart", "parkingScripts": [f"{name}/Slot{i}" for i in range(len(slots))]}
    if double:
        fields["isDoublePlayer"] = True
    return node(name, (0, 0, z), components=[fields], children=children)


def level(name, parts, length=None, extra=None, boss=None, ground_width=34, ground_start=-12):
    last = max(p["position"][2] for p in parts)
    root = {"name": name, "components": [{"type": "LevelScript", "levelParts": [p["name"] for p in parts]}],
            "children": [ground(length or last + 70, ground_width, ground_start)] + parts + (extra or [])}
    if boss:
        root["components"][0]["bossMove"] = boss
    return root


def write(folder, level_node):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, level_node["name"] + ".json")
    with open(path, "w") as out:
        json.dump(level_node, out, indent=1)
        out.write("\n")
    return path
