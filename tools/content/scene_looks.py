"""The ten scenes' looks: ground, road, roadside, props, palette, sunlight and sky.

Each scene is a `Look`: the colours of its ground, road and borders, the `SceneLook` component
that repaints the game scene's sky, sun and backdrop, and a `dress(rng, z0, z1)` that lays its
roadside and props along both sides of the road. The names match the scene names of the
translation tables ("scene_1" .. "scene_10").
"""
import math

import level_kit as kit
import scene_obstacles
from level_kit import box, group, node, mesh

ROADSIDE = 12.1  # centre line of the pavement strip just outside the side borders


def look_component(sky_top, sky_horizon, sky_ground, sun, sun_intensity, ambient, backdrop, sun_rotation=(52, -35, 0),
                   clouds="#ffffff", clouds_cover=0.45, clouds_height=0.22):
    return {"type": "SceneLook", "sky_top": sky_top, "sky_horizon": sky_horizon, "sky_ground": sky_ground,
            "clouds": clouds, "clouds_cover": clouds_cover, "clouds_height": clouds_height, "sun": sun,
            "sun_intensity": sun_intensity, "ambient": ambient, "sun_rotation": list(sun_rotation),
            "backdrop": backdrop}


# >> props

def cylinder(name, position, size, color, rotation=None, shadows=True, **material):
    return node(name, position, size, rotation=rotation, components=[mesh("cylinder", color, shadows, **material)])


def sphere(name, position, size, color, shadows=True, **material):
    return node(name, position, size, components=[mesh("sphere", color, shadows, **material)])


def strip(name, x, z0, z1, width, color, y=0.0):
    """A flat band along the road (water, sand, paint): a plane, no collider."""
    return node(name, (x, y, (z0 + z1) / 2), (width, 1, z1 - z0), components=[mesh("plane", color, shadows=False)])


def cactus(name, position, height=2.4, color="#4f8f3a"):
    return node(name, position, children=[
        cylinder("Stem", (0, height / 2, 0), (0.5, height, 0.5), color),
        cylinder("ArmL", (-0.45, height * 0.55, 0), (0.3, 0.7, 0.3), color),
        cylinder("ArmLUp", (-0.6, height * 0.7, 0), (0.28, 0.8, 0.28), color),
        cylinder("ArmR", (0.45, height * 0.4, 0), (0.3, 0.6, 0.3), color),
        cylinder("ArmRUp", (0.6, height * 0.52, 0), (0.28, 0.6, 0.28), color)])


def rock(name, position, size, color="#a1887f"):
    sx, sy, sz = size
    return node(name, position, children=[sphere("Stone", (0, sy * 0.35, 0), (sx, sy, sz), color),
                                          sphere("Chip", (sx * 0.35, sy * 0.2, sz * 0.2), (sx * 0.5, sy * 0.5, sz * 0.5),
                                                 color)])


def mesa(name, position, size, color="#c98b52", cap="#e0a96d"):
    sx, sy, sz = size
    return node(name, position, children=[box("Body", (0, sy / 2, 0), (sx, sy, sz), color),
                                          box("Cap", (0, sy + 0.2, 0), (sx * 0.9, 0.4, sz * 0.9), cap),
                                          box("Step", (sx * 0.3, sy * 0.3, 0), (sx * 0.7, sy * 0.6, sz * 1.1), color)])


def snowy_pine(name, position, height=4.0):
    pine = kit.pine(name, position, height, leaf="#2e5d4b")
    for i in range(3):
        w = 1.6 - i * 0.45
        pine["children"].append(sphere(f"Snow{i}", (0, 1.55 + i * (height - 1.2) / 3, 0), (w, 0.35, w), "#f7fbff"))
    return pine


def snowman(name, position, scarf="#e53935"):
    return node(name, position, children=[
        sphere("Base", (0, 0.55, 0), (1.1, 1.1, 1.1), "#fbfdff"),
        sphere("Middle", (0, 1.35, 0), (0.8, 0.8, 0.8), "#fbfdff"),
        sphere("Head", (0, 1.95, 0), (0.55, 0.55, 0.55), "#fbfdff"),
        cylinder("Scarf", (0, 1.68, 0), (0.62, 0.12, 0.62), scarf),
        node("Nose", (0, 1.95, -0.3), (0.08, 0.08, 0.25), components=[mesh("box", "#ff8f00")]),
        cylinder("Hat", (0, 2.32, 0), (0.42, 0.4, 0.42), "#263238")])


def drift(name, position, size):
    sx, sy, sz = size
    return sphere(name, (position[0], 0, position[2]), (sx, sy, sz), "#f3f7fb", shadows=False)


def log_pile(name, position, yaw=0):
    logs = [cylinder(f"Log{i}", (0, 0.3 + (0.5 if i == 2 else 0), (-0.35 if i == 0 else 0.35 if i == 1 else 0)),
                     (0.55, 1.6, 0.55), "#8d5b3a", rotation=(0, 0, 90)) for i in range(3)]
    return node(name, position, rotation=(0, yaw, 0), children=logs)


def mushroom(name, position, size=0.5):
    return node(name, position, children=[
        cylinder("Stem", (0, size * 0.4, 0), (size * 0.3, size * 0.8, size * 0.3), "#f5f0e1"),
        sphere("Cap", (0, size * 0.85, 0), (size, size * 0.5, size), "#e53935")])


def palm(name, position, height=4.5, lean=8):
    segments = [cylinder(f"Trunk{i}", (math.sin(math.radians(lean)) * i * height / 5, (i + 0.5) * height / 5, 0),
                         (0.38 - i * 0.03, height / 5 + 0.05, 0.38 - i * 0.03), "#a1774f" if i % 2 else "#8d6642",
                         rotation=(0, 0, -lean)) for i in range(5)]
    top = (math.sin(math.radians(lean)) * height, height, 0)
    leaves = [node(f"Leaf{i}", top, (0.7, 0.12, 2.8), rotation=(18, i * 60, 0),
                   components=[mesh("box", "#3f9d3a" if i % 2 else "#5cb848")]) for i in range(6)]
    return node(name, position, children=segments + leaves + [sphere("Coconuts", top, (0.6, 0.5, 0.6), "#6d4c41")])


def parasol(name, position, color="#ff5252"):
    return node(name, position, children=[
        cylinder("Pole", (0, 1.1, 0), (0.08, 2.2, 0.08), "#eeeeee"),
        cylinder("Canopy", (0, 2.2, 0), (2.4, 0.18, 2.4), color),
        cylinder("Tip", (0, 2.35, 0), (0.9, 0.14, 0.9), "#ffffff"),
        box("Towel", (0.9, 0.02, 0.4), (0.9, 0.03, 1.8), "#4fc3f7", shadows=False)])


def rock_pillar(name, position, height=7, color="#b5532e", band="#d9774a"):
    parts = []
    y = 0.0
    i = 0
    while y < height:
        h = min(1.6, height - y)
        w = 2.4 - 0.15 * i
        parts.append(box(f"Layer{i}", (0.15 * (i % 2), y + h / 2, 0), (w, h, w * 0.9), color if i % 2 else band,
                         rotation=(0, 12 * i, 0)))
        y += h
        i += 1
    return node(name, position, children=parts)


def dead_tree(name, position, height=2.6):
    return node(name, position, children=[
        cylinder("Trunk", (0, height / 2, 0), (0.22, height, 0.22), "#6d5443"),
        node("BranchL", (-0.35, height * 0.7, 0), (0.12, 1.0, 0.12), rotation=(0, 0, 40),
             components=[mesh("cylinder", "#6d5443")]),
        node("BranchR", (0.3, height * 0.55, 0), (0.1, 0.8, 0.1), rotation=(0, 0, -45),
             components=[mesh("cylinder", "#6d5443")])])


def container(name, position, color, yaw=0):
    ribs = [box(f"Rib{i}", (-2.8 + i * 0.8, 1.25, 0), (0.08, 2.3, 2.46), color) for i in range(8)]
    return node(name, position, rotation=(0, yaw, 0), children=[box("Box", (0, 1.25, 0), (6, 2.5, 2.4), color)] + ribs)


def crane(name, position, face=1, color="#ffb300"):
    return node(name, position, children=[
        box("LegA", (-1.5, 4, -1.5), (0.4, 8, 0.4), color), box("LegB", (1.5, 4, -1.5), (0.4, 8, 0.4), color),
        box("LegC", (-1.5, 4, 1.5), (0.4, 8, 0.4), color), box("LegD", (1.5, 4, 1.5), (0.4, 8, 0.4), color),
        box("Beam", (face * 3, 8.3, 0), (12, 0.6, 1.2), color),
        box("Cabin", (0, 7.4, 0), (2, 1.2, 2), "#eceff1"),
        box("Hook", (face * 7, 6.5, 0), (0.15, 3.4, 0.15), "#424242")])


def boat(name, position, hull="#e53935", yaw=0):
    return node(name, position, rotation=(0, yaw, 0), children=[
        box("Hull", (0, 0.5, 0), (2.8, 1.0, 8), hull),
        node("Bow", (0, 0.5, 5), (2.8, 1.0, 2), rotation=(0, 0, 0), components=[mesh("wedge", hull)]),
        box("Deck", (0, 1.02, 0), (2.5, 0.06, 7.6), "#d7ccc8", shadows=False),
        box("Cabin", (0, 1.7, -1.5), (2, 1.3, 2.6), "#fafafa"),
        box("Window", (0, 1.9, -0.18), (1.6, 0.4, 0.04), kit.GLASS, shadows=False)])


def bollard(name, position):
    return cylinder(name, (position[0], 0.35, position[2]), (0.45, 0.7, 0.45), "#37474f")


def hangar(name, position, size=(12, 6, 14), color="#cfd8dc", face=-1):
    sx, sy, sz = size
    return node(name, position, children=[
        box("Walls", (0, sy / 2, 0), (sx, sy, sz), color),
        node("Roof", (0, sy, 0), (sx, sy * 0.5, sz), rotation=(0, 0, 90), components=[mesh("cylinder", "#90a4ae")]),
        box("Door", (face * (sx / 2 + 0.03), sy * 0.4, 0), (0.06, sy * 0.8, sz * 0.7), "#607d8b", shadows=False),
        box("Stripe", (face * (sx / 2 + 0.05), sy * 0.85, 0), (0.06, 0.5, sz * 0.9), "#ff7043", shadows=False)])


def plane(name, position, yaw=0, livery="#1e88e5"):
    return node(name, position, rotation=(0, yaw, 0), children=[
        node("Body", (0, 1.6, 0), (1.6, 9, 1.6), rotation=(90, 0, 0), components=[mesh("cylinder", "#fafafa")]),
        sphere("Nose", (0, 1.6, 4.5), (1.6, 1.6, 1.4), "#fafafa"),
        box("Wings", (0, 1.4, 0.3), (11, 0.18, 2.0), "#eceff1"),
        box("Tail", (0, 2.8, -4), (0.2, 2.2, 1.4), livery),
        box("TailWings", (0, 1.9, -4.1), (4, 0.14, 1.0), "#eceff1"),
        box("Stripe", (0, 1.6, 0), (1.64, 0.3, 8.6), livery, shadows=False),
        cylinder("EngineL", (-2.6, 1.0, 0.6), (0.7, 1.4, 0.7), "#90a4ae", rotation=(90, 0, 0)),
        cylinder("EngineR", (2.6, 1.0, 0.6), (0.7, 1.4, 0.7), "#90a4ae", rotation=(90, 0, 0))])


def tower(name, position):
    return node(name, position, children=[
        cylinder("Shaft", (0, 5, 0), (1.6, 10, 1.6), "#eceff1"),
        cylinder("Cab", (0, 10.8, 0), (3.4, 1.6, 3.4), "#4fc3f7", emission="#0d3c55"),
        cylinder("Roof", (0, 11.8, 0), (3.8, 0.4, 3.8), "#546e7a"),
        box("Beacon", (0, 12.3, 0), (0.3, 0.5, 0.3), "#ff1744", emission="#ff1744")])


def runway_light(name, position, color="#ffee58"):
    return box(name, (position[0], 0.08, position[2]), (0.3, 0.16, 0.3), color, shadows=False, emission=color)


def neon_building(name, position, size, wall, glow, face=-1):
    sx, sy, sz = size
    children = [box("Walls", (0, sy / 2, 0), size, wall), box("Roof", (0, sy + 0.1, 0), (sx + 0.2, 0.2, sz + 0.2), "#1b1f2a")]
    floors = max(1, int((sy - 1.0) / 1.6))
    columns = max(1, int(sz / 2.2))
    for f in range(floors):
        for c in range(columns):
            if (f * 7 + c * 3) % 5 == 0:
                continue  # a few dark windows
            wz = -sz / 2 + (c + 0.5) * sz / columns
            children.append(box(f"Window{f}_{c}", (face * (sx / 2 + 0.02), 1.4 + f * 1.6, wz), (0.05, 0.8, 1.1),
                                "#ffe9a8", shadows=False, emission="#b89a40"))
    children.append(box("Sign", (face * (sx / 2 + 0.15), min(sy - 0.8, 3.2), 0), (0.1, 0.7, sz * 0.7), glow,
                        shadows=False, emission=glow, unlit=True))
    return node(name, position, children=children)


def street_lamp_lit(name, position, face=1):
    out = kit.lamp(name, position, face)
    out["children"].append(node("Pool", (face * 0.85, 0.015 - position[1], 0), (3.2, 1, 3.2),
                                components=[mesh("plane", "#fff3b040", shadows=False, unlit=True)]))
    return out


def grandstand(name, position, length, face=-1, seat="#1e88e5", rng=None):
    rows = []
    for r in range(4):
        rows.append(box(f"Row{r}", (-face * r * 1.1, 0.5 + r * 0.8, 0), (1.1, 1.0 + r * 1.6, length), seat if r % 2 else "#eceff1"))
    crowd = []
    if rng:
        k = 0
        for r in range(4):
            z = -length / 2 + 0.6
            while z < length / 2 - 0.4:
                crowd.append(box(f"Fan{k}", (-face * r * 1.1, 1.25 + r * 1.6, z), (0.4, 0.5, 0.35),
                                 rng.choice(["#ef5350", "#ffca28", "#66bb6a", "#42a5f5", "#ab47bc", "#ffffff"]),
                                 shadows=False))
                z += rng.uniform(1.6, 2.6)
                k += 1
    roof = box("Roof", (-face * 1.6, 7.6, 0), (5.2, 0.25, length + 0.6), "#b0bec5")
    posts = [box(f"Post{i}", (-face * 3.9, 3.8, -length / 2 + i * length / 3), (0.25, 7.6, 0.25), "#78909c")
             for i in range(4)]
    return node(name, position, children=rows + crowd + [roof] + posts)


def tyre_stack(name, position, color="#212121"):
    return node(name, position, children=[cylinder(f"Tyre{i}", (0, 0.2 + i * 0.38, 0), (1.0, 0.36, 1.0),
                                                   color if i % 2 == 0 else "#eceff1") for i in range(3)])


def checker_flag(name, position):
    squares = [box(f"Sq{i}{j}", (0.01, 3.2 + j * 0.35, 0.25 + i * 0.35), (0.04, 0.35, 0.35),
                   "#111111" if (i + j) % 2 else "#fafafa", shadows=False) for i in range(4) for j in range(3)]
    return node(name, position, children=[cylinder("Pole", (0, 2, 0), (0.1, 4, 0.1), "#9e9e9e")] + squares)


def kerb_stripes(name, x, z0, z1):
    """Red and white racing kerbs just inside the pavement."""
    out = []
    z = z0
    i = 0
    while z < z1:
        out.append(box(f"K{i}", (x, 0.07, z + 0.9), (1.0, 0.1, 1.8), "#e53935" if i % 2 == 0 else "#fafafa",
                       shadows=False))
        z += 1.8
        i += 1
    return group(name, out)


def start_line(name, z, squares=30, rows=2):
    """A chequered start line across the road."""
    size = kit.ROAD_WIDTH / squares
    return group(name, [box(f"Sq{r}_{i}", (-kit.ROAD_WIDTH / 2 + (i + 0.5) * size, 0.012, (r + 0.5) * size), (size, 0.02, size),
                            "#111111" if (i + r) % 2 else "#fafafa", shadows=False)
                        for r in range(rows) for i in range(squares)], position=(0, 0, z))


def lane_dashes(name, z0, z1, color, x=0.0, **material):
    out = []
    z = z0
    i = 0
    while z < z1:
        out.append(box(f"D{i}", (x, 0.015, z + 1.2), (0.22, 0.02, 2.4), color, shadows=False, **material))
        z += 5
        i += 1
    return group(name, out)


# >> road surfaces and markings (all of them flat and still, so the scenery's batches take them)

EDGE = kit.ROAD_WIDTH / 2 - 0.55  # the edge lines' centres, a little inside the side walls


def edge_lines(name, z0, z1, color, x=EDGE, width=0.2, **material):
    return group(name, [box(f"Line{i}", (s * x, 0.014, (z0 + z1) / 2), (width, 0.02, z1 - z0), color, shadows=False,
                            **material) for i, s in enumerate((-1, 1))])


def centre_lines(name, z0, z1, color, offsets=(0.0,), width=0.16, **material):
    """Solid lines along the road, at each of `offsets` from its middle (two close ones: a double line)."""
    return group(name, [box(f"Line{i}", (x, 0.014, (z0 + z1) / 2), (width, 0.02, z1 - z0), color, shadows=False,
                            **material) for i, x in enumerate(offsets)])


def joints(name, z0, z1, color, every=6.0):
    """Thin seams across the road where concrete slabs meet."""
    out = []
    z = z0 + every / 2
    while z < z1:
        out.append(box(f"J{len(out)}", (0, 0.008, z), (kit.ROAD_WIDTH, 0.012, 0.08), color, shadows=False))
        z += every
    return group(name, out)


def drifts(name, rng, z0, z1, color, reach=2.2, step=(3, 6)):
    """Flat patches (sand, snow, dust, leaves) blown onto the road from both edges."""
    out = []
    for z in _walk(rng, z0, z1, step):
        s = rng.choice((-1, 1))
        w = rng.uniform(0.8, reach)
        x = s * (kit.ROAD_WIDTH / 2 - w / 2)
        out.append(strip(f"P{len(out)}", x, z, z + rng.uniform(1.5, 4), w, color, y=0.006))
    return group(name, out)


def holding_point(name, z, color="#ffca28"):
    """An airport's holding-position marking across the taxiway: two solid lines and two dashed ones."""
    out = [box(f"Solid{i}", (0, 0.014, i * 0.45), (kit.ROAD_WIDTH - 1.2, 0.02, 0.18), color, shadows=False)
           for i in range(2)]
    x = -kit.ROAD_WIDTH / 2 + 0.9
    while x < kit.ROAD_WIDTH / 2 - 1.2:
        for i in range(2):
            out.append(box(f"Dash{len(out)}", (x + 0.6, 0.014, 1.1 + i * 0.45), (1.2, 0.02, 0.18), color,
                           shadows=False))
        x += 2.1
    return group(name, out, position=(0, 0, z))


def downtown_marks(z0, z1):
    """Scene 1's road: white edge lines. No line down the middle, where the white aim preview
    of the first levels runs."""
    return [edge_lines("Edges", z0, z1, "#f5f5f5")]


# >> looks

class Look:
    def __init__(self, key, ground, road, component, border="#f2f2f2", snow=False):
        self.key = key
        self.ground = ground
        self.road = road
        self.component = component
        self.border = border
        self.snow = snow

    def dress(self, rng, z0, z1):
        raise NotImplementedError

    def road_marks(self, rng, z0, z1):
        """The lines and patches on the road itself."""
        return []

    def dress_part(self, part, scene):
        """Dresses the part's obstacles for the place (meshes only; see scene_obstacles)."""
        scene_obstacles.dress_part(part, scene)


def _both_sides(fn):
    return [item for side in (-1, 1) for item in fn(side, "L" if side < 0 else "R")]


def _walk(rng, z0, z1, step):
    z = z0 + rng.uniform(0, step[0])
    while z < z1:
        yield z
        z += rng.uniform(*step)


class Harbour(Look):
    def __init__(self):
        super().__init__("harbour", "#a3abb2", "#5e646b", look_component(
            "#3b87d6", "#cfe9fb", "#d4e6f2", "#fff4e6", 0.78, "#8fa3b8", "#2f7fb8", (50, -20, 0),
            clouds_cover=0.35))

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [kit.curb(f"Quay{label}", s * ROADSIDE, z0, z1, width=1.6),
                   strip(f"Water{label}", s * 27, z0, z1, 10, "#2f8fcf", y=0.005),
                   box(f"Edge{label}", (s * 21.9, 0.1, (z0 + z1) / 2), (0.3, 0.2, z1 - z0), "#ffca28", shadows=False)]
            k = 0
            for z in _walk(rng, z0, z1 - 6, (7.5, 10)):
                pick = rng.random()
                if pick < 0.55:
                    for h in range(rng.randint(1, 3)):
                        out.append(container(f"Box{label}{k}_{h}", (s * 17.2, h * 2.5, z),
                                             rng.choice(["#e53935", "#1e88e5", "#43a047", "#fb8c00", "#8e24aa"]), yaw=90))
                elif pick < 0.75:
                    out.append(crane(f"Crane{label}{k}", (s * 18, 0, z), face=s))
                else:
                    out.append(bollard(f"Bollard{label}{k}", (s * 21, 0, z)))
                    out.append(bollard(f"BollardB{label}{k}", (s * 21, 0, z + 3)))
                k += 1
            for i, z in enumerate(_walk(rng, z0 + 5, z1 - 8, (14, 22))):
                out.append(boat(f"Boat{label}{i}", (s * 27, -0.3, z), rng.choice(["#e53935", "#fafafa", "#1565c0"])))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # Concrete slabs of the quay, yellow lines along its edges.
        return [joints("Slabs", z0, z1, "#4d5359"), edge_lines("Edges", z0, z1, "#ffca28", width=0.3)]


class Desert(Look):
    def __init__(self):
        super().__init__("desert", "#e2c07a", "#645c55", look_component(
            "#3d9be0", "#fbe7b8", "#f0d9a8", "#fff0d2", 0.9, "#b39c7f", "#d6b06a", (58, -40, 0),
            clouds_cover=0.12, clouds_height=0.3))

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [strip(f"Shoulder{label}", s * 12.6, z0, z1, 2.4, "#cfa968", y=0.004)]
            for k, z in enumerate(_walk(rng, z0 + 2, z1 - 2, (5, 8))):
                pick = rng.random()
                x = s * rng.uniform(14, 20)
                if pick < 0.45:
                    out.append(cactus(f"Cactus{label}{k}", (x, 0, z), rng.uniform(1.8, 3.0)))
                elif pick < 0.8:
                    out.append(rock(f"Rock{label}{k}", (x, 0, z), (rng.uniform(1, 2.2), rng.uniform(0.7, 1.4),
                                                                rng.uniform(1, 2))))
                else:
                    out.append(kit.bush(f"Scrub{label}{k}", (x, 0, z), rng.uniform(0.6, 1.0), "#a5a15a"))
            for k, z in enumerate(_walk(rng, z0, z1, (16, 26))):
                out.append(mesa(f"Mesa{label}{k}", (s * rng.uniform(30, 38), 0, z),
                                (rng.uniform(7, 11), rng.uniform(5, 9), rng.uniform(8, 12))))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # A double yellow line, faded white edges and sand blown onto the road.
        return [centre_lines("Centre", z0, z1, "#f2c14e", offsets=(-0.18, 0.18), width=0.14),
                edge_lines("Edges", z0, z1, "#efe6d2", width=0.18), drifts("Sand", rng, z0, z1, "#d9b77e")]


class Snowfield(Look):
    def __init__(self):
        super().__init__("snow", "#eef3f8", "#4f5a68", look_component(
            "#8fb3d6", "#eaf1f7", "#f3f7fb", "#e8efff", 0.7, "#a9b9cf", "#e9f0f6", (40, -25, 0),
            clouds="#eef3f8", clouds_cover=0.75, clouds_height=0.18), border="#e53935", snow=True)

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [strip(f"Bank{label}", s * 12.8, z0, z1, 2.6, "#ffffff", y=0.006)]
            for k, z in enumerate(_walk(rng, z0 + 2, z1 - 2, (4.5, 7))):
                pick = rng.random()
                x = s * rng.uniform(14.5, 19)
                if pick < 0.6:
                    out.append(snowy_pine(f"Pine{label}{k}", (x, 0, z), rng.uniform(3.5, 5.5)))
                elif pick < 0.75:
                    out.append(snowman(f"Snowman{label}{k}", (s * 14.2, 0, z),
                                       rng.choice(["#e53935", "#1e88e5", "#43a047"])))
                else:
                    out.append(drift(f"Drift{label}{k}", (x, 0, z), (rng.uniform(2, 3.5), 0.9, rng.uniform(2, 4))))
            for k, z in enumerate(_walk(rng, z0, z1, (5, 8))):
                out.append(snowy_pine(f"FarPine{label}{k}", (s * rng.uniform(22, 30), 0, z), rng.uniform(4.5, 7)))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # Packed snow at the edges and two pale wheel tracks worn into it.
        tracks = [strip(f"T{i}", x, z0, z1, 0.7, "#6b7684", y=0.005) for i, x in enumerate((-3.2, -1.6, 1.6, 3.2))]
        return [group("Tracks", tracks),
                drifts("Snow", rng, z0, z1, "#f3f7fb", reach=2.6, step=(2, 4))]


class Forest(Look):
    def __init__(self):
        super().__init__("forest", "#4f7f3b", "#58564e", look_component(
            "#4f93c9", "#d3e8d4", "#b9d3b6", "#fff1d6", 0.66, "#6f8f7a", "#3e6b30", (48, 30, 0),
            clouds_cover=0.5))

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [strip(f"Verge{label}", s * 12.7, z0, z1, 2.2, "#6d5a3e", y=0.004)]
            for k, z in enumerate(_walk(rng, z0 + 1, z1 - 1, (2.6, 4.2))):
                x = s * rng.uniform(14.2, 18)
                pick = rng.random()
                if pick < 0.7:
                    out.append(kit.pine(f"Pine{label}{k}", (x, 0, z), rng.uniform(4, 6.5),
                                        leaf=rng.choice(["#1f5d2c", "#2e7d32", "#245c36"])))
                elif pick < 0.85:
                    out.append(log_pile(f"Logs{label}{k}", (s * 14, 0, z), yaw=rng.uniform(-20, 20)))
                else:
                    out.append(mushroom(f"Shroom{label}{k}", (s * 13.6, 0, z), rng.uniform(0.45, 0.8)))
            for k, z in enumerate(_walk(rng, z0, z1, (2.5, 4))):
                out.append(kit.pine(f"FarPine{label}{k}", (s * rng.uniform(20, 30), 0, z), rng.uniform(5, 8),
                                    leaf="#1b4d2a"))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # A country lane: broken white edges, needles and leaves on the tarmac.
        return [lane_dashes("EdgeL", z0, z1, "#e8eadf", x=-EDGE), lane_dashes("EdgeR", z0, z1, "#e8eadf", x=EDGE),
                drifts("Leaves", rng, z0, z1, "#6d5a3e", reach=1.6, step=(2.5, 5))]


class Beach(Look):
    def __init__(self):
        super().__init__("beach", "#f1d99a", "#7b766f", look_component(
            "#2a95e6", "#d4f2ff", "#e8f6fb", "#fff6e0", 0.92, "#a8b9c4", "#33bfd1", (60, -30, 0),
            clouds_cover=0.2))

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [kit.curb(f"Promenade{label}", s * ROADSIDE, z0, z1, width=1.6)]
            if s > 0:
                out.append(strip("Surf", 23, z0, z1, 2.0, "#e0f7fa", y=0.006))
                out.append(strip("Sea", 30, z0, z1, 12, "#26c6da", y=0.005))
            for k, z in enumerate(_walk(rng, z0 + 2, z1 - 2, (5, 8))):
                pick = rng.random()
                x = s * rng.uniform(14.5, 20)
                if pick < 0.5:
                    out.append(palm(f"Palm{label}{k}", (x, 0, z), rng.uniform(4, 5.5), lean=-s * rng.uniform(4, 12)))
                else:
                    out.append(parasol(f"Parasol{label}{k}", (x, 0, z),
                                       rng.choice(["#ff5252", "#ffca28", "#29b6f6", "#ab47bc", "#66bb6a"])))
            if s < 0:
                for k, z in enumerate(_walk(rng, z0, z1, (9, 14))):
                    out.append(kit.house(f"Hut{label}{k}", (-24, 0, z), rng.choice(["#fff3e0", "#e1f5fe", "#fce4ec"]),
                                         rng.choice(["#ff8a65", "#4db6ac"]), face=1))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # The promenade road: sky-blue edges and sand everywhere.
        return [edge_lines("Edges", z0, z1, "#4fc3f7", width=0.25),
                drifts("Sand", rng, z0, z1, "#ecd9a6", reach=3.0, step=(2, 4))]


class Canyon(Look):
    def __init__(self):
        super().__init__("canyon", "#c8653b", "#5c4b45", look_component(
            "#6e8fd1", "#ffc08a", "#f0a76f", "#ffd2a1", 0.86, "#b08474", "#a9512d", (28, -62, 0),
            clouds="#ffe0c0", clouds_cover=0.3, clouds_height=0.15))

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [strip(f"Dust{label}", s * 12.6, z0, z1, 2.4, "#a95436", y=0.004)]
            for k, z in enumerate(_walk(rng, z0 + 2, z1 - 2, (5, 8))):
                x = s * rng.uniform(14.5, 19)
                pick = rng.random()
                if pick < 0.4:
                    out.append(rock_pillar(f"Pillar{label}{k}", (x, 0, z), rng.uniform(3, 6)))
                elif pick < 0.75:
                    out.append(rock(f"Boulder{label}{k}", (x, 0, z), (rng.uniform(1.2, 2.4), rng.uniform(1, 1.8),
                                                                   rng.uniform(1.2, 2.2)), color="#9c4a2c"))
                else:
                    out.append(dead_tree(f"Snag{label}{k}", (x, 0, z)))
            for k, z in enumerate(_walk(rng, z0, z1, (8, 12))):
                out.append(rock_pillar(f"Wall{label}{k}", (s * rng.uniform(24, 32), 0, z), rng.uniform(8, 14),
                                       color="#a2472a", band="#c6643b"))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # Red dust on the tarmac, a double yellow line, white edges.
        return [centre_lines("Centre", z0, z1, "#ffc94a", offsets=(-0.18, 0.18), width=0.14),
                edge_lines("Edges", z0, z1, "#f3e3d3", width=0.18), drifts("Dust", rng, z0, z1, "#9a4a2e")]


class Airport(Look):
    def __init__(self):
        super().__init__("airport", "#86b864", "#4b5058", look_component(
            "#3f8fe0", "#c6e4fb", "#dbeaf5", "#fffaf0", 0.8, "#93a3b6", "#7aae5a", (50, -15, 0),
            clouds_cover=0.55, clouds_height=0.26), border="#ffca28")

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [strip(f"Apron{label}", s * 16, z0, z1, 8.5, "#9aa1a8", y=0.004),
                   box(f"EdgeLine{label}", (s * 12.5, 0.01, (z0 + z1) / 2), (0.25, 0.02, z1 - z0), "#ffca28",
                       shadows=False)]
            for k, z in enumerate(_walk(rng, z0, z1, (4, 4.01))):
                out.append(runway_light(f"Light{label}{k}", (s * 12.9, 0, z), "#4fc3f7" if k % 2 else "#ffee58"))
            for k, z in enumerate(_walk(rng, z0 + 4, z1 - 10, (18, 26))):
                if rng.random() < 0.5:
                    out.append(plane(f"Plane{label}{k}", (s * 25, 0, z), yaw=rng.choice([0, 180]) + s * 20,
                                     livery=rng.choice(["#1e88e5", "#e53935", "#43a047", "#fb8c00"])))
                else:
                    out.append(hangar(f"Hangar{label}{k}", (s * 28, 0, z), face=-s))
            if s > 0:
                out.append(tower("Tower", (19, 0, z0 + (z1 - z0) * 0.45)))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # A taxiway: a yellow centre line, double yellow edges and a holding point behind the start.
        return [centre_lines("Centre", z0, z1, "#ffca28", width=0.22),
                centre_lines("Edges", z0, z1, "#ffca28", offsets=(-EDGE - 0.2, -EDGE + 0.2, EDGE - 0.2, EDGE + 0.2),
                             width=0.14),
                holding_point("Hold", -5.0)]


class NightCity(Look):
    # Street lamps and a bright moon: under a dim blue light alone a red car turns maroon on a
    # navy road, and the player loses it.
    def __init__(self):
        super().__init__("night", "#2a3140", "#3a3f4a", look_component(
            "#070b24", "#2e2f63", "#1b1d3a", "#b8c4ff", 0.5, "#7a6a80", "#20263a", (60, -20, 0),
            clouds="#3a3c6a", clouds_cover=0.25, clouds_height=0.2), border="#cfd8dc")

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [kit.curb(f"Pavement{label}", s * ROADSIDE, z0, z1, width=1.6)]
            for j, lz in enumerate(range(int(z0) + 6, int(z1) - 2, 14)):
                out.append(street_lamp_lit(f"Lamp{label}{j}", (s * 12.4, 0, lz), face=-s))
            z = z0 + rng.uniform(0, 2)
            k = 0
            while z < z1:
                size = (rng.uniform(5, 7), rng.uniform(7, 15), rng.uniform(6, 9))
                out.append(neon_building(f"Block{label}{k}", (s * (16.5 + size[0] / 2), 0, z + size[2] / 2), size,
                                         rng.choice(["#2c3550", "#353048", "#26384a", "#3b2f44"]),
                                         rng.choice(["#ff4081", "#18ffff", "#ffea00", "#b388ff", "#69f0ae"]), face=-s))
                z += size[2] + rng.uniform(1, 2.5)
                k += 1
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # Glowing lines, so the street reads in the dark.
        return [lane_dashes("Dashes", z0, z1, "#fff59d", emission="#8d7f30"),
                edge_lines("Edges", z0, z1, "#e0e6ff", emission="#5a6080")]


class Speedway(Look):
    def __init__(self):
        super().__init__("speedway", "#5f9d45", "#44474d", look_component(
            "#2f86de", "#d7ecff", "#e3eef7", "#fff8e8", 0.85, "#95a6b8", "#5b9643", (55, 25, 0),
            clouds_cover=0.3), border="#fafafa")

    def dress(self, rng, z0, z1):
        def side(s, label):
            out = [kit.curb(f"Run{label}", s * ROADSIDE, z0, z1, width=1.6),
                   kerb_stripes(f"Kerb{label}", s * 11.85, z0, z1)]
            for k, z in enumerate(_walk(rng, z0 + 3, z1 - 3, (7, 10))):
                out.append(tyre_stack(f"Tyres{label}{k}", (s * 14, 0, z)))
            z = z0 + 2
            k = 0
            while z < z1 - 8:
                length = min(rng.uniform(14, 20), z1 - z - 2)
                out.append(grandstand(f"Stand{label}{k}", (s * 19, 0, z + length / 2), length, face=-s,
                                      seat=rng.choice(["#1e88e5", "#e53935", "#43a047"]), rng=rng))
                z += length + rng.uniform(4, 8)
                k += 1
            for k, z in enumerate(range(int(z0) + 10, int(z1) - 4, 30)):
                out.append(checker_flag(f"Flag{label}{k}", (s * 15.5, 0, z)))
            return out
        return _both_sides(side) + self.road_marks(rng, z0, z1)

    def road_marks(self, rng, z0, z1):
        # Race tarmac: a chequered start, white edges and the dark rubber of the racing line.
        return [start_line("StartLine", -4.0), edge_lines("Edges", z0, z1, "#fafafa", width=0.3),
                strip("Rubber", 0, -2.0, z1, 3.2, "#34373d", y=0.005)]


DOWNTOWN = look_component("#3f8fe0", "#bfe6ff", "#d8ecf7", "#fff4e0", 0.72, "#8c9db3", "#86c06c")

SCENES = {2: Harbour(), 3: Desert(), 4: Snowfield(), 5: Forest(), 6: Beach(), 7: Canyon(), 8: Airport(),
          9: NightCity(), 10: Speedway()}
