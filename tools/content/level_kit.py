"""Building blocks for level templates: ground, borders, slots, parts, obstacles and props.

Levels are JSON templates (see content/Level/README.md); the scripts that write them import
these helpers so every level uses the same slot, border, ground and obstacle conventions.
Positions are (x, y, z) in the parent's space: x to the right, y up, z along the road.

Helpers that need references take `path`, the node's own path from the level root
("Part1/LaneCar0"); references inside the node are made from it.
"""
import json
import math
import os

import make_cars

# >> palette
ROAD = "#59606b"
GRASS = "#7cc36a"
BORDER = "#f2f2f2"
STRIPE = "#ffd54a"
CURB = "#c9ccd1"
TRUNK = "#8d5b3a"
LEAF = "#4caf50"
LEAF_DARK = "#2e7d32"
GOLD = "#ffc928"
GLASS = "#9fd3f2"

ROAD_WIDTH = 21.08  # the drivable road between the borders at x = +-11 (walls 0.6 thick)


# >> basics

def mesh(shape, color, shadows=True, **material):
    return {"type": "MeshRenderer", "mesh": shape, "cast_shadows": shadows, "material": {"color": color, **material}}


def node(name, position=(0, 0, 0), scale=None, rotation=None, components=None, children=None, active=None):
    out = {"name": name, "position": [round(v, 4) for v in position]}
    if rotation is not None:
        out["rotation"] = [round(v, 4) for v in rotation]
    if scale is not None:
        out["scale"] = [round(v, 4) for v in scale] if isinstance(scale, (list, tuple)) else scale
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    if active is not None:
        out["active"] = active
    return out


def box(name, position, size, color, rotation=None, shadows=True, **material):
    """A plain box mesh, no collider."""
    return node(name, position, size, rotation=rotation, components=[mesh("box", color, shadows, **material)])


def group(name, children, position=(0, 0, 0), rotation=None, components=None):
    return node(name, position, rotation=rotation, components=components, children=children)


def scenery_group(children):
    """The still dressing along the road: drawn in a few instanced batches (its meshes never
    move against the level, which slides as a whole)."""
    return group("Scenery", children, components=[{"type": "StaticBatch"}])


def ground(length, width=34, start=-12, color=GRASS, road=ROAD, road_width=None):
    """One box under the whole level, so a sliding car meets no seams between parts.

    The road plane is `road_width` wide (62 % of the ground when not given)."""
    centre = start + length / 2
    road_width = road_width or width * 0.62
    return node("Ground", (0, -0.5, centre), (width, 1, length),
                components=[{"type": "BoxCollider", "material": {"dynamic_friction": 0, "static_friction": 0,
                                                                  "friction_combine": "minimum"}},
                            {"type": "SnowGroundScript"}, mesh("box", color, shadows=False)],
                children=[node("Road", (0, 0.502, 0), (road_width / width, 1, 1),
                               components=[mesh("plane", road, shadows=False)])])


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
        back_kerb("BorderBack", (0, height / 2, back), (2 * half_width, height, 0.6)),
    ]


def back_kerb(name, position, size):
    """The wall behind the start line: as solid as the others, but drawn as a low kerb.

    It lies at the bottom of the screen, where a pale wall's top and its shadow would read as
    the edge of the world on tall phones and while the camera pulls back: the kerb is a shade
    darker than the road and casts no shadow."""
    kerb_height = 0.1
    return node(name, position, size, components=[{"type": "BoxCollider"}, {"type": "BorderScript"}],
                children=[node("Kerb", (0, -0.5 + kerb_height / size[1] / 2, 0), (1, kerb_height / size[1], 1),
                               components=[mesh("box", "#4a4f57", shadows=False)])])


# >> slots, parts, levels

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


def start_for(x, double):
    """Where the car that parks in a slot at `x` waits: the nearer of a pair, else the middle."""
    return (-2.5 if x < 0 else 2.5) if double else 0.0


def part(name, z, slots, double=False, extra=None, half_width=11, front=42, back=-7):
    """A part at `z` along the road; `slots` is a list of (x, z) or (x, z, yaw) in the part.

    Without a yaw a slot is turned to the heading its cars come to rest at (rest_heading)."""
    children = borders(half_width, front, back)
    slot_nodes = []
    for index, s in enumerate(slots):
        x, sz = s[0], s[1]
        yaw = s[2] if len(s) > 2 else rest_heading((x, sz), start_for(x, double))
        slot_nodes.append(slot(f"Slot{index}", f"{name}/Slot{index}", (x, 0, sz), yaw))
    children = slot_nodes + children + (extra or [])
    fields = {"type": "LevelPart", "parkingScripts": [f"{name}/Slot{i}" for i in range(len(slots))]}
    if double:
        fields["isDoublePlayer"] = True
    return node(name, (0, 0, z), components=[fields], children=children)


def level(name, parts, length=None, extra=None, boss=None, ground_width=34, ground_start=-12, **ground_style):
    last = max(p["position"][2] for p in parts)
    root = {"name": name, "components": [{"type": "LevelScript", "levelParts": [p["name"] for p in parts]}],
            "children": [ground(length or last + 70, ground_width, ground_start, **ground_style)] + parts + (extra or [])}
    if boss:
        root["components"][0]["bossMove"] = boss
    return root


def _dump(value, indent=0):
    """JSON a person can read: a node with children opens a block, a leaf node is one line."""
    pad = " " * indent
    if isinstance(value, dict) and "children" in value:
        lines = []
        for key, item in value.items():
            if key == "children":
                inner = ",\n".join(_dump(child, indent + 2) for child in item)
                lines.append(f'{pad} "children": [\n{inner}\n{pad} ]')
            elif key == "components":
                inner = ",\n".join(pad + "   " + json.dumps(c, separators=(", ", ": ")) for c in item)
                lines.append(f'{pad} "components": [\n{inner}\n{pad} ]')
            else:
                lines.append(f"{pad} {json.dumps(key)}: {json.dumps(item, separators=(', ', ': '))}")
        return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"
    return pad + json.dumps(value, separators=(", ", ": "))


def write(folder, level_node, compact=False):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, level_node["name"] + ".json")
    with open(path, "w") as out:
        if compact:
            out.write(_dump(level_node))
        else:
            json.dump(level_node, out, indent=1)
        out.write("\n")
    return path


# >> static obstacles (touching them fails the shot)

def obstacle(name, position, size, color, rotation=None, children=None):
    """A solid box marked as an obstacle."""
    return node(name, position, size, rotation=rotation,
                components=[{"type": "BoxCollider"}, {"type": "IntractObjectScript"}, mesh("box", color)],
                children=children)


def cone(name, position):
    """A traffic cone: a 0.7 x 0.9 x 0.7 obstacle that is knocked over when the car hits it."""
    x, y, z = position
    return node(name, (x, y, z), components=[
        {"type": "BoxCollider", "size": [0.7, 0.9, 0.7], "center": [0, 0.45, 0]}, {"type": "ConeScript"}],
        children=[box("Base", (0, 0.04, 0), (0.75, 0.08, 0.75), "#ff6d00"),
                  node("Body", (0, 0.45, 0), (0.45, 0.8, 0.45), components=[mesh("cylinder", "#ff7a1a")]),
                  node("Band", (0, 0.5, 0), (0.48, 0.14, 0.48), components=[mesh("cylinder", "#ffffff")]),
                  node("Tip", (0, 0.88, 0), (0.22, 0.1, 0.22), components=[mesh("cylinder", "#ff7a1a")])])


def cone_row(name, start, end, count):
    """Cones evenly spaced from `start` to `end` (x, z)."""
    out = []
    for i in range(count):
        t = i / (count - 1) if count > 1 else 0.5
        out.append(cone(f"{name}{i}", (start[0] + (end[0] - start[0]) * t, 0, start[1] + (end[1] - start[1]) * t)))
    return out


def barrier(name, position, length, yaw=0):
    """A red and white striped road barrier across `length` units."""
    stripes = []
    count = max(2, int(length / 0.8))
    for i in range(count):
        x = -length / 2 + (i + 0.5) * length / count
        stripes.append(box(f"Stripe{i}", (x, 0.7, 0), (length / count * 0.98, 0.35, 0.32),
                           "#e53935" if i % 2 == 0 else "#ffffff"))
    legs = [box("LegL", (-length / 2 + 0.25, 0.35, 0), (0.12, 0.7, 0.5), "#444444"),
            box("LegR", (length / 2 - 0.25, 0.35, 0), (0.12, 0.7, 0.5), "#444444")]
    return node(name, position, rotation=(0, yaw, 0),
                components=[{"type": "BoxCollider", "size": [length, 1.0, 0.5], "center": [0, 0.5, 0]},
                            {"type": "IntractObjectScript"}], children=stripes + legs)


def planter(name, position, size, flowers="#f06292"):
    """A raised flower bed (obstacle) with a hedge."""
    sx, sy, sz = size
    return node(name, position, components=[
        {"type": "BoxCollider", "size": [sx, sy, sz], "center": [0, sy / 2, 0]}, {"type": "IntractObjectScript"}],
        children=[box("Rim", (0, sy / 2, 0), (sx, sy, sz), "#b0a89c"),
                  box("Hedge", (0, sy + 0.25, 0), (sx - 0.3, 0.5, sz - 0.3), LEAF_DARK),
                  box("Flowers", (0, sy + 0.52, 0), (sx - 0.8, 0.06, sz - 0.8), flowers, shadows=False)])


def ramp(name, position, width=8, length=5, pitch=10, color="#ff9800"):
    """A ramp rising towards +z; the car's first touch boosts it into a jump."""
    chevrons = [node(f"Chevron{i}", (0, 0.52, -0.5 + (i + 0.5) / 4), (0.7, 0.03, 0.35 / length),
                     components=[mesh("box", "#ffffff", shadows=False)]) for i in range(4)]
    return node(name, position, (width, 0.6, length), rotation=(-pitch, 0, 0),
                components=[{"type": "BoxCollider", "material": {"dynamic_friction": 0, "static_friction": 0,
                                                                  "friction_combine": "minimum"}},
                            {"type": "RampScript"}, mesh("box", color)],
                children=chevrons)


# >> moving obstacles

def car_model(style="sedan", paint="#2f7fd8", trim="#222222"):
    return make_cars.other_car(getattr(make_cars, style)(paint, trim))


def lane_car(name, path, start, end, speed=0, start_time=0, style="sedan", paint="#2f7fd8", trim="#222222"):
    """A car driving from `start` to `end` (x, z) over and over. `path` is this group's path.

    The lane's ends are marker objects beside the car, so their local positions share its space.
    """
    yaw = math.degrees(math.atan2(end[0] - start[0], end[1] - start[1]))
    fields = {"type": "InteractMoveCar", "startPos": f"{path}/Start", "endPos": f"{path}/End",
              "defaultRotate": [0, round(yaw, 3), 0], "startTime": start_time, "speed": speed}
    car = node("Car", (start[0], 0, start[1]), rotation=(0, yaw, 0),
               components=[{"type": "BoxCollider", "size": [1.8, 1.0, 3.6], "center": [0, 0.55, 0]}, fields],
               children=car_model(style, paint, trim))
    return group(name, [node("Start", (start[0], 0, start[1])), node("End", (end[0], 0, end[1])), car])


def circling_car(name, path, pivot, radius, duration=0, style="sports", paint="#e53935", trim="#222222", island=None):
    """A car circling `pivot` (x, z) at `radius`, one turn per `duration` seconds.

    The pivot turns clockwise seen from above, so the car starts at +x heading towards -z.
    `island` adds a round obstacle of that radius at the centre.
    """
    car = node("Car", (radius, 0, 0), rotation=(0, 180, 0),
               components=[{"type": "BoxCollider", "size": [1.8, 1.0, 3.6], "center": [0, 0.55, 0]},
                           {"type": "InteractDriftCar", "driftPoint": f"{path}/Pivot", "duration": duration}],
               children=car_model(style, paint, trim))
    children = [node("Pivot", children=[car])]
    if island:
        children.append(node("Island", components=[
            {"type": "BoxCollider", "size": [island * 1.5, 0.5, island * 1.5], "center": [0, 0.25, 0]},
            {"type": "IntractObjectScript"}],
            children=[node("Curb", (0, 0.2, 0), (island * 2, 0.4, island * 2), components=[mesh("cylinder", CURB)]),
                      node("Lawn", (0, 0.42, 0), (island * 1.8, 0.06, island * 1.8), components=[mesh("cylinder", GRASS)]),
                      tree("Tree", (0, 0.4, 0), height=2.2, crown=1.6)]))
    return group(name, children, (pivot[0], 0, pivot[1]))


def leg_headings(points):
    """The heading of each leg of a closed route: entry i is from points[i] to the next."""
    out = []
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        out.append([0, round(math.degrees(math.atan2(q[0] - p[0], q[2] - p[2])), 3), 0])
    return out


def sliding_block(name, points, size=(3, 1.6, 3), speed=0, color="#7e57c2", face="#b39ddb"):
    """A block sliding round the closed route `points` ((x, y, z) in its parent's space).

    It starts at the last point; reaching points[i] turns it to the heading of the leg from there.
    """
    sx, sy, sz = size
    return node(name, points[-1], rotation=leg_headings(points)[-1],
                components=[{"type": "BoxCollider", "size": [sx, sy, sz], "center": [0, sy / 2, 0]},
                            {"type": "IntractCubeMoveScript", "path": [list(p) for p in points],
                             "defaultRotate": leg_headings(points), "speed": speed}],
                children=[box("Body", (0, sy / 2, 0), size, color),
                          box("Top", (0, sy + 0.04, 0), (sx - 0.3, 0.08, sz - 0.3), face),
                          box("Arrow", (0, sy + 0.09, sz * 0.25), (0.5, 0.04, sz * 0.35), "#ffffff", shadows=False)])


def train(name, path, start, end, start_time=0, wagons=3, paint="#e53935", wagon_paint="#1e88e5"):
    """A train running from `start` to `end` (x, z) at 20 units per second, over and over."""
    yaw = math.degrees(math.atan2(end[0] - start[0], end[1] - start[1]))
    length = 5.0 * (wagons + 1) + 0.6 * wagons
    cars = []
    for i in range(wagons + 1):
        z = length / 2 - 2.5 - i * 5.6
        color = paint if i == 0 else wagon_paint
        parts = [box("Body", (0, 1.45, 0), (2.5, 2.3, 5.0), color),
                 box("Roof", (0, 2.68, 0), (2.3, 0.16, 4.8), "#eeeeee"),
                 box("Windows", (0, 1.9, 0), (2.56, 0.6, 4.2), GLASS),
                 box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#37474f")]
        if i == 0:
            parts.append(box("Nose", (0, 1.1, 2.6), (2.3, 1.3, 0.3), "#ffd54a"))
            parts.append(box("Lamp", (0, 1.5, 2.78), (0.6, 0.3, 0.06), "#fff6c8", emission="#fff0a0"))
        cars.append(node(f"Wagon{i}", (0, 0, z), children=parts))
    body = node("Train", (start[0], 0, start[1]), rotation=(0, yaw, 0),
                components=[{"type": "BoxCollider", "size": [2.5, 2.6, length], "center": [0, 1.3, 0]},
                            {"type": "IntractTrainScript", "startPos": f"{path}/Start", "endPos": f"{path}/End",
                             "roateTrain": [0, round(yaw, 3), 0], "startTime": start_time}],
                children=cars)
    return group(name, [node("Start", (start[0], 0, start[1])), node("End", (end[0], 0, end[1])), body])


def rails(name, z, half_length=40, crossing=ROAD_WIDTH):
    """Track across the road at `z`: sleepers, two rails and a level crossing on the road."""
    children = [box("RailA", (0, 0.07, -0.75), (half_length * 2, 0.12, 0.14), "#9e9e9e", shadows=False),
                box("RailB", (0, 0.07, 0.75), (half_length * 2, 0.12, 0.14), "#9e9e9e", shadows=False),
                box("Crossing", (0, 0.01, 0), (crossing, 0.02, 3.2), "#3e4147", shadows=False)]
    x = -half_length
    i = 0
    while x <= half_length:
        if abs(x) > crossing / 2:
            children.append(box(f"Sleeper{i}", (x, 0.03, 0), (0.35, 0.06, 2.4), "#6d4c41", shadows=False))
        x += 1.2
        i += 1
    for side in (-1, 1):
        for j in range(5):
            children.append(box(f"Warn{side}{j}", (side * (crossing / 2 - 0.7), 0.012, -1.9 + j * 0.95),
                                (1.2, 0.02, 0.5), STRIPE if j % 2 == 0 else "#222222", shadows=False))
    return group(name, children, (0, 0, z))


def coin(name, position):
    """A coin over the road: collected once per attempt by the drifting car. It hovers at y 1.2."""
    x, _, z = position
    return node(name, (x, 0.6, z), components=[
        {"type": "BoxCollider", "size": [1.6, 1.8, 1.6], "center": [0, 0, 0], "is_trigger": True},
        {"type": "PickUpObjectScript"}],
        # A darker milled edge, a raised face inside it and a bright emblem on top: three
        # thicknesses, so the coin reads as a solid piece of metal, not a flat disc.
        children=[node("Edge", (0, 0, 0), (0.92, 0.16, 0.92), rotation=(0, 0, 90),
                       components=[mesh("cylinder", "#c98a0b", emission="#2a1c00")]),
                  node("Face", (0, 0, 0), (0.76, 0.2, 0.76), rotation=(0, 0, 90),
                       components=[mesh("cylinder", GOLD, emission="#4a3400")]),
                  node("Rim", (0, 0, 0), (0.44, 0.23, 0.44), rotation=(0, 0, 90),
                       components=[mesh("cylinder", "#ffe9a8", emission="#3a2a00")])])


def coin_line(name, points):
    return [coin(f"{name}{i}", (x, 0, z)) for i, (x, z) in enumerate(points)]


def pedestrian(name, route, speed=2.0, shirt="#42a5f5", trousers="#37474f", skin="#f1c27d", pause=0.6):
    """A pedestrian walking to and fro along `route` ((x, z) points in the parent's space).

    The walk is an Animator state that moves and turns the pedestrian and swings its legs.
    """
    there = list(route) + list(reversed(route))[1:]
    keys_pos, keys_rot = [], []
    t = 0.0
    for i, (x, z) in enumerate(there):
        if i > 0:
            px, pz = there[i - 1]
            t += math.hypot(x - px, z - pz) / speed
        nx, nz = there[i + 1] if i + 1 < len(there) else there[i - 1]
        heading = math.degrees(math.atan2(nx - x, nz - z))
        keys_pos.append([round(t, 3), [x, 0, z]])
        keys_rot.append([round(t, 3), [0, round(heading, 2), 0]])
        if i in (0, len(route) - 1) and i + 1 < len(there):
            t += pause
            keys_pos.append([round(t, 3), [x, 0, z]])
            keys_rot.append([round(t, 3), [0, round(heading, 2), 0]])
    length = round(t, 3)
    swing = []
    step = 0.3
    s = 0.0
    sign = 1
    while s <= length:
        swing.append([round(s, 3), [25 * sign, 0, 0]])
        s += step
        sign = -sign
    swing_back = [[k[0], [-k[1][0], 0, 0]] for k in swing]
    state = {"name": "Walk", "loop": True, "length": length, "tracks": [
        {"target": "", "property": "position", "keys": keys_pos},
        {"target": "", "property": "euler", "keys": keys_rot},
        {"target": "LegL", "property": "euler", "ease": "InOutQuad", "keys": swing},
        {"target": "LegR", "property": "euler", "ease": "InOutQuad", "keys": swing_back},
        {"target": "ArmL", "property": "euler", "ease": "InOutQuad", "keys": swing_back},
        {"target": "ArmR", "property": "euler", "ease": "InOutQuad", "keys": swing}]}
    body = [node("LegL", (-0.16, 0.8, 0), children=[box("Leg", (0, -0.4, 0), (0.22, 0.8, 0.26), trousers)]),
            node("LegR", (0.16, 0.8, 0), children=[box("Leg", (0, -0.4, 0), (0.22, 0.8, 0.26), trousers)]),
            box("Torso", (0, 1.15, 0), (0.6, 0.72, 0.34), shirt),
            node("ArmL", (-0.4, 1.45, 0), children=[box("Arm", (0, -0.32, 0), (0.16, 0.62, 0.18), shirt)]),
            node("ArmR", (0.4, 1.45, 0), children=[box("Arm", (0, -0.32, 0), (0.16, 0.62, 0.18), shirt)]),
            node("Head", (0, 1.72, 0), (0.42, 0.42, 0.42), components=[mesh("sphere", skin)]),
            node("Hair", (0, 1.86, -0.03), (0.44, 0.2, 0.44), components=[mesh("sphere", "#5d4037")])]
    x0, z0 = route[0]
    return node(name, (x0, 0, z0), components=[
        {"type": "BoxCollider", "size": [0.8, 1.9, 0.6], "center": [0, 0.95, 0]},
        {"type": "Animator", "default_state": "Walk", "states": [state]},
        {"type": "HumanScript"}], children=body)


def crosswalk(name, z, width=ROAD_WIDTH, depth=3.0):
    stripes = []
    count = int(width / 1.4)
    for i in range(count):
        x = -width / 2 + (i + 0.5) * width / count
        stripes.append(box(f"Stripe{i}", (x, 0.012, 0), (0.8, 0.02, depth), "#f5f5f5", shadows=False))
    return group(name, stripes, (0, 0, z))


def boss_truck(name, path, level_path, slots, z, cab_color="#e53935", deck_color="#455a64", length=14):
    """A flatbed truck across the part's end: its slots ride with it when the level is won.

    `slots` are x offsets on the deck. The "WinMove" state drives the deck off along +z.
    Returns the truck node and the slot paths for the part's parkingScripts.
    """
    slot_nodes = [slot(f"Slot{i}", f"{path}/Deck/Slot{i}", (x, 0, 0), level_path=level_path,
                       yaw=rest_heading((x, z), start_for(x, len(slots) > 1)))
                  for i, x in enumerate(slots)]
    width = max(abs(x) for x in slots) * 2 + 6
    deck = [box("Bed", (0, 0.02, 0), (width, 0.04, 7), deck_color, shadows=False),
            box("EdgeL", (-width / 2, 0.1, 0), (0.25, 0.2, 7), "#ffca28"),
            box("EdgeR", (width / 2, 0.1, 0), (0.25, 0.2, 7), "#ffca28"),
            obstacle("Cab", (0, 1.5, 5.2), (3.2, 3.0, 3.0), cab_color, children=[
                box("Windshield", (0, 0.15, -0.51), (0.85, 0.35, 0.02), GLASS),
                box("Grille", (0, -0.3, 0.51), (0.8, 0.2, 0.02), "#cfd8dc")]),
            obstacle("Headboard", (0, 1.0, 3.7), (width, 2.0, 0.4), "#90a4ae")]
    for side in (-1, 1):
        for i, wz in enumerate((-2.6, 2.6)):
            deck.append(node(f"Wheel{side}{i}", (side * (width / 2 + 0.1), 0.55, wz), (1.1, 0.5, 1.1),
                             rotation=(0, 0, 90), components=[mesh("cylinder", "#212121")]))
    animator = {"type": "Animator", "states": [{"name": "WinMove", "tracks": [
        {"target": "Deck", "property": "position", "ease": "InQuad",
         "keys": [[0, [0, 0, 0]], [0.6, [0, 0, 0]], [3.0, [0, 0, 90]]]}]}]}
    truck = node(name, (0, 0, z), components=[animator], children=[node("Deck", children=slot_nodes + deck)])
    return truck, [f"{path}/Deck/Slot{i}" for i in range(len(slots))]


# >> props (scenery, no collider)

def tree(name, position, height=3.0, crown=2.2, leaf=LEAF):
    x, y, z = position
    return node(name, (x, y, z), children=[
        node("Trunk", (0, height * 0.3, 0), (0.35, height * 0.6, 0.35), components=[mesh("cylinder", TRUNK)]),
        node("Crown", (0, height * 0.62 + crown * 0.3, 0), (crown, crown * 0.95, crown), components=[mesh("sphere", leaf)]),
        node("CrownTop", (crown * 0.15, height * 0.62 + crown * 0.75, -crown * 0.1), (crown * 0.65, crown * 0.6, crown * 0.65),
             components=[mesh("sphere", leaf)])])


def pine(name, position, height=4.0, leaf=LEAF_DARK):
    x, y, z = position
    layers = [node("Trunk", (0, 0.5, 0), (0.3, 1.0, 0.3), components=[mesh("cylinder", TRUNK)])]
    for i in range(3):
        w = 2.2 - i * 0.6
        layers.append(node(f"Layer{i}", (0, 1.1 + i * (height - 1.2) / 3, 0), (w, (height - 1.2) / 2.2, w),
                           components=[mesh("sphere", leaf)]))
    return node(name, (x, y, z), children=layers)


def bush(name, position, size=1.2, leaf=LEAF):
    x, y, z = position
    return node(name, (x, y + size * 0.35, z), (size * 1.3, size * 0.8, size), components=[mesh("sphere", leaf)])


def building(name, position, size, wall_color, roof_color="#6d4c41", face=-1, windows=True, yaw=0):
    """A block of flats: walls, a roof slab and rows of windows on the side facing the road (`face` -1 or +1 in x)."""
    sx, sy, sz = size
    children = [box("Walls", (0, sy / 2, 0), (sx, sy, sz), wall_color),
                box("Roof", (0, sy + 0.15, 0), (sx + 0.3, 0.3, sz + 0.3), roof_color)]
    if windows:
        floors = max(1, int((sy - 1.0) / 1.6))
        columns = max(1, int(sz / 2.2))
        for f in range(floors):
            for c in range(columns):
                wz = -sz / 2 + (c + 0.5) * sz / columns
                children.append(box(f"Window{f}_{c}", (face * (sx / 2 + 0.02), 1.4 + f * 1.6, wz), (0.05, 0.8, 1.1),
                                    GLASS, shadows=False))
        children.append(box("Door", (face * (sx / 2 + 0.02), 0.6, 0), (0.06, 1.2, 1.0), "#5d4037", shadows=False))
    return node(name, position, rotation=(0, yaw, 0), children=children)


def house(name, position, color="#ffe0b2", roof="#d84315", face=-1, size=(4.0, 2.6, 4.0)):
    sx, sy, sz = size
    children = [box("Walls", (0, sy / 2, 0), size, color),
                node("RoofL", (-sx / 4, sy + 0.55, 0), (sx / 2 + 0.5, 0.25, sz + 0.4), rotation=(0, 0, 28),
                     components=[mesh("box", roof)]),
                node("RoofR", (sx / 4, sy + 0.55, 0), (sx / 2 + 0.5, 0.25, sz + 0.4), rotation=(0, 0, -28),
                     components=[mesh("box", roof)]),
                box("Door", (face * (sx / 2 + 0.02), 0.6, 0.6), (0.06, 1.2, 0.9), "#6d4c41", shadows=False),
                box("Window", (face * (sx / 2 + 0.02), 1.5, -0.9), (0.06, 0.8, 1.0), GLASS, shadows=False)]
    return node(name, position, children=children)


def lamp(name, position, face=1):
    x, y, z = position
    return node(name, (x, y, z), children=[
        node("Post", (0, 1.6, 0), (0.14, 3.2, 0.14), components=[mesh("cylinder", "#455a64")]),
        box("Arm", (face * 0.45, 3.15, 0), (0.9, 0.1, 0.12), "#455a64"),
        box("Light", (face * 0.85, 3.05, 0), (0.4, 0.12, 0.3), "#fff6c8", emission="#fff0a0")])


def bench(name, position, yaw=0):
    return node(name, position, rotation=(0, yaw, 0), children=[
        box("Seat", (0, 0.45, 0), (1.6, 0.1, 0.5), "#a1887f"),
        box("Back", (0, 0.75, -0.22), (1.6, 0.45, 0.08), "#a1887f"),
        box("LegL", (-0.65, 0.22, 0), (0.1, 0.45, 0.45), "#424242"),
        box("LegR", (0.65, 0.22, 0), (0.1, 0.45, 0.45), "#424242")])


def curb(name, x, z0, z1, width=1.6):
    """A pavement strip outside a side border; marked as an outline."""
    return node(name, (x, 0.06, (z0 + z1) / 2), (width, 0.12, z1 - z0),
                components=[{"type": "OutLineScript"}, mesh("box", CURB, shadows=False)])


def fence(name, x, z0, z1, color="#ffffff"):
    posts = []
    n = max(2, int((z1 - z0) / 2) + 1)
    for i in range(n):
        posts.append(box(f"Post{i}", (0, 0.45, -(z1 - z0) / 2 + i * (z1 - z0) / (n - 1)), (0.14, 0.9, 0.14), color))
    posts.append(box("RailHigh", (0, 0.72, 0), (0.08, 0.1, z1 - z0), color))
    posts.append(box("RailLow", (0, 0.38, 0), (0.08, 0.1, z1 - z0), color))
    return node(name, (x, 0, (z0 + z1) / 2), components=[{"type": "OutLineScript"}], children=posts)


def loose_cone(name, position):
    """A light foam bollard off the racing line: not an obstacle; the drifting car's gust tosses
    it up. Yellow and round-topped, so it never reads as one of the orange traffic cones that
    fail a shot."""
    x, _, z = position
    return node(name, (x, 0.45, z), components=[
        {"type": "Rigidbody", "mass": 0.3, "drag": 1.5, "angular_drag": 1.5},
        {"type": "BoxCollider", "size": [0.6, 0.9, 0.6]}],
        children=[box("Base", (0, -0.41, 0), (0.6, 0.08, 0.6), "#455a64"),
                  node("Body", (0, -0.02, 0), (0.42, 0.72, 0.42), components=[mesh("cylinder", "#ffd54f")]),
                  node("Top", (0, 0.34, 0), (0.42, 0.3, 0.42), components=[mesh("sphere", "#ffd54f")]),
                  node("Band", (0, 0.1, 0), (0.45, 0.1, 0.45), components=[mesh("cylinder", "#263238")])])


def parked_car(name, position, yaw=0, style="sedan", paint="#90a4ae", trim="#333333"):
    """Scenery car (no collider) for car parks beside the road."""
    return node(name, position, rotation=(0, yaw, 0), children=car_model(style, paint, trim))


def flowerbed(name, position, size=(2.5, 2.5), colors=("#f06292", "#ffd54f", "#ba68c8")):
    sx, sz = size
    children = [box("Soil", (0, 0.1, 0), (sx, 0.2, sz), "#795548", shadows=False)]
    k = 0
    for i in range(3):
        for j in range(3):
            children.append(node(f"Flower{k}", (-sx / 3 + i * sx / 3, 0.32, -sz / 3 + j * sz / 3), (0.45, 0.35, 0.45),
                                 components=[mesh("sphere", colors[k % len(colors)])]))
            k += 1
    return node(name, position, children=children)


# >> the shot model, for placing slots and coins (the game's ShotModelFor computes the same)

def shot_position(angle, d, x0=0.0):
    """(x, z) of the car `d` seconds after the release of a shot aimed at `angle` degrees."""
    t = math.tan(math.radians(angle))
    vx = t * 40
    if abs(angle) > 30:
        ax = t * vx * 2.725
        slow = (abs(vx) + 32) / ax
    else:
        ax = abs(vx) * 2.725 * 0.57735026
        slow = 2.0
    az = -(ax * 0.3152988)
    side = -1 if angle >= 0 else 1
    if d <= 0.1:
        return (x0 + vx * 5 * d * d, 200 * d * d)
    sx, sz = vx * 0.05, 2.0
    if d <= 0.1 + slow:
        u = d - 0.1
        return (x0 + sx + vx * u + side * ax * 0.5 * u * u, sz + 40 * u + az * 0.5 * u * u)
    mx = vx * slow + side * ax * 0.5 * slow * slow
    mz = 40 * slow + az * 0.5 * slow * slow
    wx = vx + side * ax * slow
    wz = 40 + az * slow
    w = d - slow - 0.1
    return (x0 + sx + mx + wx * w, sz + mz + wz * w + az * 0.5 * w * w)


def shot_path(angle, x0=0.0, until=3.0, step=0.02):
    return [shot_position(angle, i * step, x0) for i in range(int(until / step) + 1)]


# How far a drifting car reaches beyond its centre: half the diagonal of its 1.8 x 3.6 box.
CAR_REACH = 2.0


def aims_reaching(point, x0=0.0, radius=3.0, positions=121, half_width=11, front=42):
    """Sweep angles whose model path comes within `radius` of `point` (x, z) before a border."""
    out = []
    for i in range(positions):
        a = -45 + 90 * i / (positions - 1)
        for x, z in shot_path(a, x0):
            if abs(x) > half_width - 0.3 - CAR_REACH or z > front - 0.3 - CAR_REACH or z < -6:
                break
            if math.hypot(x - point[0], z - point[1]) < radius:
                out.append(round(a, 2))
                break
    return out


def points_along(angle, x0=0.0, start=0.25, every=0.12, count=6):
    """Points on the model path of `angle`, for coin trails."""
    return [shot_position(angle, start + i * every, x0) for i in range(count)]


def drift_spin(a):
    """The turn the car adds to its aim while it drifts (PlayerManager::DriftSpin)."""
    if a > 40:
        return -90 - a * a / 40 * 2.5
    if a > 36:
        return -90 - a * a / 36 * 2.1
    if a > 33:
        return -90 - 1.8 * a
    if a > 0:
        return -90 - 1.2 * a
    if a >= -33:
        return 90 - 1.2 * a
    if a >= -36:
        return 90 - 1.8 * a
    if a >= -40:
        return 90 + a * a / 36 * 2.1
    return 90 + a * a / 40 * 2.5


def heading_at(angle, d):
    """The car's yaw `d` seconds after the release: the aim plus the part of the spin done by then.

    The spin starts 0.17 s after the release and eases out over 0.46 s + 0.012 s per degree."""
    length = abs(angle) * 0.012 + 0.46
    u = min(1.0, max(0.0, (d - 0.17) / length))
    return angle + drift_spin(angle) * (1 - (1 - u) * (1 - u))


def fold(yaw):
    """A slot reads the same both ways: a heading folded into (-90, 90]."""
    yaw = (yaw + 90) % 180 - 90
    return 90.0 if yaw == -90 else yaw


def rest_heading(point, x0=0.0):
    """The heading (folded) at which the middle aim reaching `point` comes to rest there.

    The car parks on coming within 3 of the slot's centre and its spin stops 0.08 s later."""
    aims = aims_reaching(point, x0)
    if not aims:
        return 90.0
    a = aims[len(aims) // 2]
    d = 0.0
    while d < 3.0:
        x, z = shot_position(a, d, x0)
        if math.hypot(x - point[0], z - point[1]) < 3.0:
            break
        d += 0.01
    return round(fold(heading_at(a, d + 0.08)), 1)
