"""The obstacles of scenes 2 to 10 dressed for their place: the same mechanics in local clothes.

`dress_part(part, scene)` walks a part built by level_kit and swaps the meshes of its moving
obstacles for the scene's own (a forklift for a lane car at the harbour, a luggage train at the
airport, a snow plough on the snowfield, ...), and repaints planters, ramps, barriers, islands and
pedestrians. Only meshes change: every collider, script, size, route, speed and timing stays as
level_kit made it, so a level plays exactly as before. Each model keeps to a few meshes (no more
than the car or wagon it replaces), since a moving obstacle cannot be merged into the scenery's
batches and every mesh of it is a draw call of its own.

The choice among a scene's paints is a hash of the obstacle's name, not a random draw, so the
dressing never moves the random stream that lays out the level and its scenery.
"""
import zlib

import make_cars
from level_kit import GLASS, box, mesh, node

DARK = "#2b2d31"
TYRE = "#1e1e1e"


def part_mesh(name, shape, position, size, color, rotation=None, shadows=True, **material):
    return node(name, position, size, rotation=rotation, components=[mesh(shape, color, shadows, **material)])


def cyl(name, position, size, color, rotation=None, **material):
    return part_mesh(name, "cylinder", position, size, color, rotation, **material)


def ball(name, position, size, color, **material):
    return part_mesh(name, "sphere", position, size, color, **material)


def pick(options, key):
    return options[zlib.crc32(key.encode()) % len(options)]


def car_wheels(**kw):
    """Wheels as the level's other cars have them: they carry the wheel effect like a lane car's."""
    return make_cars.other_car(make_cars.wheels(**kw))


# >> vehicles for lane and circling cars (1.8 x 3.6, floor at y 0, nose at +z)

def forklift(paint):
    return ([box("Body", (0, 0.7, -0.45), (1.5, 0.7, 2.0), paint),
             box("Counterweight", (0, 0.75, -1.5), (1.7, 0.8, 0.55), DARK),
             box("Seat", (0, 1.2, -0.6), (0.5, 0.35, 0.5), "#263238"),
             box("GuardL", (-0.68, 1.65, -0.5), (0.08, 1.2, 1.4), DARK),
             box("GuardR", (0.68, 1.65, -0.5), (0.08, 1.2, 1.4), DARK),
             box("Roof", (0, 2.27, -0.5), (1.44, 0.07, 1.4), paint),
             box("Mast", (0, 1.3, 0.68), (1.1, 2.5, 0.14), "#37474f"),
             box("Forks", (0, 0.2, 1.35), (0.9, 0.06, 1.2), "#90a4ae"),
             box("Pallet", (0, 0.32, 1.35), (1.3, 0.16, 1.2), "#b08850"),
             box("Crate", (0, 0.85, 1.35), (1.2, 0.9, 1.1), "#c89b5c"),
             box("Beacon", (0, 2.38, -0.9), (0.22, 0.16, 0.22), "#ff9100", emission="#ff6d00")]
            + car_wheels(track=0.68, front=0.6, rear=-1.2, radius=0.36, rear_radius=0.3, width=0.3))


def desert_truck(paint):
    return ([box("Body", (0, 0.75, 0), (1.76, 0.55, 3.5), paint),
             box("Cab", (0, 1.3, 0.35), (1.64, 0.6, 1.3), paint),
             box("Windows", (0, 1.32, 0.35), (1.68, 0.36, 1.2), GLASS),
             box("Rack", (0, 1.65, 0.35), (1.5, 0.08, 1.2), DARK),
             box("Bed", (0, 1.04, -1.05), (1.56, 0.1, 1.35), "#5d4037"),
             box("Cargo", (0, 1.35, -1.05), (1.2, 0.5, 0.9), "#8d6e63"),
             cyl("Spare", (0, 1.05, -1.82), (0.7, 0.22, 0.7), TYRE, rotation=(90, 0, 0)),
             box("BullBar", (0, 0.75, 1.78), (1.6, 0.35, 0.1), DARK),
             box("Lamps", (0, 1.72, 0.9), (1.1, 0.12, 0.12), "#fff6c8", emission="#fff0a0")]
            + car_wheels(track=0.82, front=1.15, rear=-1.15, radius=0.42, width=0.34))


def snow_plough(paint):
    return ([box("Chassis", (0, 0.6, -0.2), (1.6, 0.4, 3.1), DARK),
             box("Cab", (0, 1.35, 0.55), (1.7, 1.1, 1.2), paint),
             box("Windscreen", (0, 1.55, 1.16), (1.5, 0.45, 0.04), GLASS),
             box("Hopper", (0, 1.25, -0.95), (1.7, 0.95, 1.6), "#78909c"),
             box("Salt", (0, 1.74, -0.95), (1.5, 0.06, 1.4), "#eceff1", shadows=False),
             box("Blade", (0, 0.55, 1.62), (1.76, 0.7, 0.16), "#ffc400", rotation=(0, 14, 0)),
             box("BladeEdge", (0, 0.24, 1.66), (1.76, 0.1, 0.2), "#212121", rotation=(0, 14, 0)),
             box("Beacon", (0, 1.98, 0.55), (0.6, 0.14, 0.2), "#ffab00", emission="#ff8f00")]
            + car_wheels(track=0.78, front=0.75, rear=-1.2, radius=0.4, width=0.34))


def log_truck(paint):
    logs = [cyl(f"Log{i}", (x, y, -0.65), (0.5, 2.2, 0.5), "#8d5b3a", rotation=(90, 0, 0))
            for i, (x, y) in enumerate(((-0.5, 1.05), (0, 1.05), (0.5, 1.05), (-0.25, 1.48), (0.25, 1.48)))]
    return ([box("Chassis", (0, 0.6, -0.1), (1.5, 0.35, 3.4), DARK),
             box("Cab", (0, 1.2, 1.2), (1.72, 1.0, 1.1), paint),
             box("Windscreen", (0, 1.4, 1.76), (1.52, 0.4, 0.04), GLASS),
             box("Bolsters", (0, 1.1, -0.65), (1.7, 0.9, 0.12), "#455a64")]
            + logs + car_wheels(track=0.78, front=1.2, rear=-1.1, radius=0.4, width=0.32))


def beach_buggy(paint):
    return ([part_mesh("Tub", "wedge", (0, 0.7, 0.35), (1.5, 0.5, 2.4), paint, rotation=(0, 180, 0)),
             box("Floor", (0, 0.5, -0.2), (1.4, 0.2, 2.8), paint),
             box("Seats", (0, 0.8, -0.55), (1.1, 0.4, 0.6), "#fafafa"),
             box("RollBarL", (-0.6, 1.25, -0.75), (0.08, 1.0, 0.08), "#eceff1"),
             box("RollBarR", (0.6, 1.25, -0.75), (0.08, 1.0, 0.08), "#eceff1"),
             box("RollBarTop", (0, 1.75, -0.75), (1.28, 0.08, 0.08), "#eceff1"),
             ball("Surfboard", (0, 1.82, -0.2), (0.6, 0.08, 2.6), "#ffee58"),
             box("Engine", (0, 0.8, -1.5), (0.9, 0.5, 0.5), "#424242")]
            + car_wheels(track=0.82, front=1.2, rear=-1.15, radius=0.44, width=0.4))


def ore_dumper(paint):
    return ([box("Chassis", (0, 0.7, 0), (1.3, 0.4, 3.3), DARK),
             box("Bed", (0, 1.3, -0.45), (1.8, 0.8, 2.5), paint),
             ball("Ore", (0, 1.72, -0.55), (1.5, 0.55, 2.1), "#8e3b22"),
             box("Canopy", (0, 1.8, 1.05), (1.8, 0.08, 0.7), paint),
             box("Cab", (-0.45, 1.3, 1.3), (0.8, 0.9, 0.8), "#fafafa"),
             box("Windscreen", (-0.45, 1.45, 1.71), (0.66, 0.4, 0.04), GLASS),
             box("Beacon", (-0.45, 1.9, 1.3), (0.2, 0.16, 0.2), "#ffab00", emission="#ff8f00")]
            + car_wheels(track=0.72, front=1.15, rear=-1.15, radius=0.5, width=0.42))


def luggage_tug(paint):
    cases = [box(f"Case{i}", (x, 0.9 + h / 2, z), (0.75, h, w), c)
             for i, (x, z, h, w, c) in enumerate(((-0.4, -0.4, 0.6, 0.7, "#1565c0"), (0.42, -0.5, 0.5, 0.6, "#e53935"),
                                                  (0, -1.3, 0.65, 0.6, "#6d4c41")))]
    return ([box("Tug", (0, 0.65, 1.05), (1.6, 0.6, 1.4), paint),
             box("Seat", (0, 1.1, 0.8), (0.6, 0.35, 0.5), "#263238"),
             box("Canopy", (0, 1.75, 1.0), (1.5, 0.06, 1.2), paint),
             box("CanopyPost", (0, 1.4, 0.42), (1.4, 0.7, 0.06), DARK),
             box("Drawbar", (0, 0.45, 0.15), (0.12, 0.08, 0.4), DARK),
             box("Cart", (0, 0.82, -0.8), (1.7, 0.16, 1.9), "#b0bec5")]
            + cases
            + car_wheels(track=0.72, front=1.3, rear=-1.3, radius=0.28, width=0.24))


def neon_cab(paint):
    return ([box("Body", (0, 0.58, 0), (1.74, 0.5, 3.5), paint, emission="#1a1a1a"),
             box("Cabin", (0, 1.05, -0.2), (1.5, 0.46, 1.8), GLASS, emission="#0e1a26"),
             box("Roof", (0, 1.3, -0.2), (1.46, 0.07, 1.7), paint),
             box("Sign", (0, 1.45, -0.2), (0.7, 0.22, 0.3), "#ffffff", emission="#b0b0b0", unlit=True),
             box("Underglow", (0, 0.1, 0), (1.6, 0.02, 3.2), "#ff40c0", emission="#ff40c0", unlit=True, shadows=False),
             box("HeadLights", (0, 0.65, 1.76), (1.5, 0.14, 0.04), "#fffbe0", emission="#fff6c0", unlit=True),
             box("TailLights", (0, 0.7, -1.76), (1.5, 0.12, 0.04), "#ff1744", emission="#ff1744", unlit=True)]
            + car_wheels(track=0.8, front=1.15, rear=-1.15, radius=0.35, width=0.3))


def race_car(paint):
    return make_cars.other_car(make_cars.racer(paint, "#fafafa"))


# >> sliding blocks (sx x sy x sz box, floor at y 0, heading +z)

def straddle_carrier(size, paint):
    sx, sy, sz = size
    h = max(3.2, sy * 2.2)
    legs = [box(f"Leg{i}", (x * (sx / 2 - 0.15), h / 2, z * (sz / 2 - 0.15)), (0.26, h, 0.26), paint)
            for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    return legs + [box("BeamL", (-(sx / 2 - 0.15), h, 0), (0.32, 0.32, sz), paint),
                   box("BeamR", (sx / 2 - 0.15, h, 0), (0.32, 0.32, sz), paint),
                   box("Cab", (sx / 2 - 0.5, h + 0.45, sz / 2 - 0.5), (0.8, 0.7, 0.8), "#eceff1"),
                   box("Container", (0, sy / 2 + 0.05, 0), (sx - 0.62, sy, sz - 0.1), "#1e88e5")]


def covered_wagon(size, paint):
    sx, sy, sz = size
    wheels = [cyl(f"Wheel{i}", (x * (sx / 2 - 0.05), 0.5, z * (sz / 2 - 0.6)), (1.0, 0.12, 1.0), "#5d4037",
                  rotation=(0, 0, 90)) for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    return [box("Bed", (0, sy * 0.4, 0), (sx - 0.3, sy * 0.45, sz), "#8d6e63"),
            cyl("Canvas", (0, sy * 0.62, 0), (sx - 0.4, sz - 0.2, sy * 1.1), paint, rotation=(90, 0, 0))] + wheels


def piste_basher(size, paint):
    sx, sy, sz = size
    track = min(0.7, sx * 0.22)
    return [box("TrackL", (-(sx / 2 - track / 2), sy * 0.28, 0), (track, sy * 0.56, sz - 0.2), DARK),
            box("TrackR", (sx / 2 - track / 2, sy * 0.28, 0), (track, sy * 0.56, sz - 0.2), DARK),
            box("Body", (0, sy * 0.55, -sz * 0.1), (sx - 2 * track, sy * 0.7, sz * 0.75), paint),
            box("Cab", (0, sy * 1.05, -sz * 0.05), (sx - 2 * track - 0.2, sy * 0.5, sz * 0.4), GLASS),
            box("Blade", (0, sy * 0.35, sz / 2 - 0.12), (sx, sy * 0.6, 0.24), "#cfd8dc"),
            box("Beacon", (0, sy * 1.36, -sz * 0.05), (0.3, 0.14, 0.3), "#ffab00", emission="#ff8f00")]


def log_sled(size, paint):
    sx, sy, sz = size
    d = sx / 3
    logs = [cyl(f"Log{i}", (x, y, 0), (d * 0.98, sz, d * 0.98), paint, rotation=(90, 0, 0))
            for i, (x, y) in enumerate(((-d, d / 2 + 0.12), (0, d / 2 + 0.12), (d, d / 2 + 0.12),
                                        (-d / 2, d * 1.35 + 0.12), (d / 2, d * 1.35 + 0.12)))]
    return [box("Runners", (0, 0.06, 0), (sx, 0.12, sz), "#455a64"),
            box("Chain", (0, d + 0.12, 0), (sx + 0.04, 0.1, 0.12), "#263238", shadows=False)] + logs


def kiosk_cart(size, paint):
    sx, sy, sz = size
    return [box("Body", (0, sy * 0.4, 0), (sx, sy * 0.8, sz), "#fafafa"),
            box("Band", (0, sy * 0.55, 0), (sx + 0.04, sy * 0.2, sz + 0.04), paint),
            box("Counter", (0, sy * 0.82, 0), (sx + 0.1, 0.08, sz + 0.1), "#8d6e63"),
            cyl("Pole", (0, sy + 0.6, 0), (0.1, 1.4, 0.1), "#eeeeee"),
            cyl("Parasol", (0, sy + 1.3, 0), (sx * 1.05, 0.16, sz * 1.05), paint),
            ball("Scoop", (0, sy * 0.95, sz * 0.2), (0.6, 0.5, 0.6), "#f8bbd0")]


def ore_cart(size, paint):
    sx, sy, sz = size
    wheels = [cyl(f"Wheel{i}", (x * (sx / 2 - 0.35), 0.3, z * (sz / 2 - 0.55)), (0.6, 0.16, 0.6), DARK,
                  rotation=(0, 0, 90)) for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    return [box("Tub", (0, sy * 0.55, 0), (sx, sy * 0.75, sz), paint),
            box("Rim", (0, sy * 0.94, 0), (sx + 0.08, 0.1, sz + 0.08), "#5d4037"),
            ball("Ore", (0, sy * 0.95, 0), (sx * 0.85, sy * 0.5, sz * 0.85), "#a33d1f")] + wheels


def cargo_dolly(size, paint):
    sx, sy, sz = size
    return [box("Dolly", (0, 0.3, 0), (sx, 0.22, sz), "#78909c"),
            box("Container", (0, sy * 0.55 + 0.2, -sz * 0.12), (sx - 0.2, sy * 0.85, sz * 0.72), "#cfd8dc"),
            part_mesh("Slope", "wedge", (0, sy * 0.55 + 0.2, sz * 0.36), (sx - 0.2, sy * 0.85, sz * 0.26), "#cfd8dc",
                      rotation=(0, 180, 0)),
            box("Curtain", (0, sy * 0.5 + 0.2, sz * 0.24 + 0.02), (sx - 0.5, sy * 0.6, 0.04), paint),
            box("Label", (0, sy * 0.97 + 0.2, -sz * 0.12), (sx * 0.6, 0.04, sz * 0.3), paint, shadows=False)]


def neon_kiosk(size, paint):
    sx, sy, sz = size
    # A pale body: a dark one would sink into the night road.
    return [box("Body", (0, sy / 2, 0), size, "#8c9eff"),
            box("Glow", (0, sy * 0.55, 0), (sx + 0.06, sy * 0.16, sz + 0.06), paint, emission=paint, unlit=True),
            box("Roof", (0, sy + 0.05, 0), (sx + 0.2, 0.1, sz + 0.2), "#1b1d2e"),
            box("Arrow", (0, sy + 0.12, sz * 0.25), (0.5, 0.04, sz * 0.35), "#ffffff", emission="#ffffff",
                unlit=True, shadows=False)]


def tyre_wall(size, paint):
    sx, sy, sz = size
    stacks = [cyl(f"Stack{i}", (x * sx / 4, sy / 2, z * sz / 4), (sx / 2 - 0.06, sy, sz / 2 - 0.06), TYRE)
              for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    return stacks + [box("Belt", (0, sy * 0.55, 0), (sx + 0.04, sy * 0.22, sz + 0.04), paint),
                     box("Board", (0, sy + 0.05, 0), (sx - 0.2, 0.1, sz - 0.2), "#fafafa")]


# >> trains (each car 2.5 x 2.6 x 5.0; car 0 leads, towards +z)

def wagon_set(lead, car):
    """The train's cars built by `lead(i)` for car 0 and `car(i)` for the rest."""
    return lambda i: lead(i) if i == 0 else car(i)


def container_train(paint, key):
    colors = ["#e53935", "#43a047", "#fb8c00", "#8e24aa", "#00897b", "#fdd835"]
    return wagon_set(
        lambda i: [box("Body", (0, 1.45, 0), (2.5, 2.3, 5.0), paint),
                   box("Cab", (0, 2.0, 1.8), (2.56, 0.6, 1.0), GLASS),
                   box("Nose", (0, 1.1, 2.55), (2.3, 1.2, 0.2), "#ffd54a"),
                   box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#37474f")],
        lambda i: [box("Flat", (0, 0.45, 0), (2.4, 0.3, 5.0), "#37474f"),
                   box("Container", (0, 1.6, 0), (2.5, 2.0, 4.8), pick(colors, f"{key}{i}")),
                   box("Doors", (0, 1.6, -2.41), (2.2, 1.8, 0.04), "#eceff1", shadows=False)])


def steam_train(paint, key):
    return wagon_set(
        lambda i: [cyl("Boiler", (0, 1.45, 0.6), (1.8, 3.6, 1.8), "#263238", rotation=(90, 0, 0)),
                   box("Cab", (0, 1.6, -1.75), (2.4, 2.0, 1.5), paint),
                   cyl("Chimney", (0, 2.6, 1.8), (0.55, 0.8, 0.55), "#212121"),
                   part_mesh("Cowcatcher", "wedge", (0, 0.45, 2.55), (2.3, 0.7, 0.5), "#c62828", rotation=(0, 180, 0)),
                   box("Frame", (0, 0.3, 0), (2.4, 0.4, 5.0), "#c62828")],
        lambda i: [box("Body", (0, 1.4, 0), (2.5, 2.1, 4.8), pick(["#8d4a2f", "#a1662f", "#6d4c41"], f"{key}{i}")),
                   box("Roof", (0, 2.55, 0), (2.6, 0.16, 5.0), "#4e342e"),
                   box("Frame", (0, 0.25, 0), (2.2, 0.5, 4.6), "#263238")])


def plough_train(paint, key):
    return wagon_set(
        lambda i: [box("Body", (0, 1.45, -0.2), (2.5, 2.3, 4.6), paint),
                   box("Snow", (0, 2.66, -0.2), (2.4, 0.14, 4.4), "#fafcff", shadows=False),
                   box("Windows", (0, 1.9, 0.6), (2.56, 0.6, 2.2), GLASS),
                   part_mesh("Plough", "wedge", (0, 0.7, 2.4), (2.5, 1.3, 1.0), "#ffc400", rotation=(0, 180, 0)),
                   box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#37474f")],
        lambda i: [box("Body", (0, 1.45, 0), (2.5, 2.3, 5.0), "#1565c0"),
                   box("Snow", (0, 2.66, 0), (2.4, 0.14, 4.8), "#fafcff", shadows=False),
                   box("Windows", (0, 1.9, 0), (2.56, 0.6, 4.2), GLASS),
                   box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#37474f")])


def log_train(paint, key):
    def logs(i):
        return [cyl(f"Log{j}", (x, y, 0), (0.8, 4.8, 0.8), "#8d5b3a", rotation=(90, 0, 0))
                for j, (x, y) in enumerate(((-0.82, 1.0), (0, 1.0), (0.82, 1.0), (-0.41, 1.72), (0.41, 1.72)))]
    return wagon_set(
        lambda i: [box("Body", (0, 1.3, -0.5), (2.4, 2.0, 4.0), paint),
                   box("Cab", (0, 2.1, -1.6), (2.5, 0.9, 1.7), GLASS),
                   box("Nose", (0, 1.0, 2.0), (2.0, 1.3, 1.0), paint),
                   box("Skirt", (0, 0.25, 0), (2.4, 0.5, 5.0), "#3e2723")],
        lambda i: [box("Flat", (0, 0.4, 0), (2.4, 0.3, 5.0), "#3e2723")] + logs(i))


def beach_tram(paint, key):
    stripe = pick(["#ff5252", "#29b6f6", "#ffca28"], key)
    return wagon_set(
        lambda i: [box("Body", (0, 1.1, 0.6), (2.4, 1.6, 3.8), paint),
                   box("Windscreen", (0, 1.6, 2.45), (2.2, 0.6, 0.04), GLASS),
                   box("Canopy", (0, 2.5, 0.2), (2.5, 0.14, 4.6), "#fafafa"),
                   box("Floor", (0, 0.4, 0), (2.5, 0.4, 5.0), "#37474f")],
        lambda i: [box("Floor", (0, 0.45, 0), (2.5, 0.4, 4.8), "#37474f"),
                   box("Benches", (0, 0.9, 0), (2.3, 0.5, 4.2), paint),
                   box("Posts", (0, 1.6, 0), (2.5, 1.7, 0.12), "#fafafa"),
                   box("Canopy", (0, 2.5, 0), (2.5, 0.14, 4.8), stripe)])


def ore_train(paint, key):
    return wagon_set(
        lambda i: [box("Body", (0, 1.35, -0.4), (2.4, 2.1, 4.2), paint),
                   box("Windows", (0, 1.95, -1.2), (2.46, 0.55, 1.6), GLASS),
                   box("Stripes", (0, 0.75, 2.0), (2.3, 0.9, 0.8), "#212121"),
                   box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.8), "#3e2723")],
        lambda i: [box("Hopper", (0, 1.3, 0), (2.5, 1.9, 4.8), pick(["#6d4c41", "#795548", "#5d4037"], f"{key}{i}")),
                   ball("Ore", (0, 2.25, 0), (2.2, 0.8, 4.4), "#a33d1f"),
                   box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#263238")])


def luggage_train(paint, key):
    cases = ["#1565c0", "#e53935", "#43a047", "#6d4c41", "#ffb300", "#8e24aa", "#263238"]

    def cart(i):
        return [box("Deck", (0, 0.55, 0), (2.4, 0.2, 4.6), "#b0bec5"),
                box("CaseA", (-0.55, 1.1, -1.1), (1.1, 0.9, 1.9), pick(cases, f"{key}{i}a")),
                box("CaseB", (0.6, 1.0, -1.0), (1.0, 0.7, 2.1), pick(cases, f"{key}{i}b")),
                box("CaseC", (0, 1.05, 1.2), (2.1, 0.8, 1.8), pick(cases, f"{key}{i}c")),
                box("Bar", (0, 0.5, 2.45), (0.2, 0.12, 0.5), DARK)]
    return wagon_set(
        lambda i: [box("Tug", (0, 0.85, 0.8), (2.3, 1.1, 3.0), paint),
                   box("Canopy", (0, 2.2, 0.3), (2.2, 0.1, 1.8), paint),
                   box("Post", (0, 1.7, -0.55), (2.0, 1.0, 0.1), DARK),
                   box("Beacon", (0, 2.3, 0.3), (0.3, 0.16, 0.3), "#ffab00", emission="#ff8f00")],
        cart)


def metro(paint, key):
    def car(i):
        return [box("Body", (0, 1.45, 0), (2.5, 2.3, 5.0), "#b0bec5"),
                box("Windows", (0, 1.8, 0), (2.56, 0.7, 4.4), "#ffe9a8", emission="#b89a40"),
                box("Stripe", (0, 0.95, 0), (2.56, 0.2, 4.9), paint, emission=paint, unlit=True),
                box("Skirt", (0, 0.25, 0), (2.2, 0.5, 4.6), "#263238")]
    return wagon_set(lambda i: car(i) + [box("Lamp", (0, 1.5, 2.53), (1.6, 0.3, 0.06), "#fffbe0", emission="#fff6c0",
                                             unlit=True)], car)


def transporter(paint, key):
    liveries = ["#e53935", "#1e88e5", "#fdd835", "#43a047", "#8e24aa"]

    def trailer(i):
        return [box("Deck", (0, 0.55, 0), (2.4, 0.2, 5.0), "#455a64"),
                box("Upper", (0, 1.75, 0), (2.5, 0.12, 5.0), "#455a64"),
                box("Frame", (0, 1.15, 0), (2.5, 1.1, 0.2), "#90a4ae"),
                box("CarLow", (0, 0.9, 0), (1.7, 0.5, 3.6), pick(liveries, f"{key}{i}l")),
                box("CarHigh", (0, 2.06, 0.2), (1.7, 0.5, 3.6), pick(liveries, f"{key}{i}h"))]
    return wagon_set(
        lambda i: [box("Cab", (0, 1.5, 1.2), (2.5, 2.4, 2.4), paint),
                   box("Windscreen", (0, 2.0, 2.42), (2.2, 0.8, 0.04), GLASS),
                   box("Chassis", (0, 0.5, -0.4), (2.2, 0.5, 4.8), "#263238"),
                   box("Stripe", (0, 1.5, 1.2), (2.56, 0.3, 2.3), "#fafafa")],
        trailer)


# >> pedestrians: shirt, trousers and what they wear on their heads (scale, y, colour)

OUTFITS = {
    2: (["#ff6d00", "#ffab00"], "#263238", ((0.5, 0.22, 0.5), 1.9, "#ffd600")),     # dock hands, hard hats
    3: (["#d7ccc8", "#a1887f", "#ff7043"], "#5d4037", ((0.8, 0.07, 0.8), 1.93, "#8d6e63")),  # wide brims
    4: (["#e53935", "#1e88e5", "#43a047"], "#37474f", ((0.46, 0.3, 0.46), 1.92, "#fafafa")),  # parkas, bobble hats
    5: (["#c62828", "#2e7d32", "#f9a825"], "#4e342e", ((0.46, 0.18, 0.5), 1.9, "#33691e")),
    6: (["#ff4081", "#00e5ff", "#ffea00"], "#f1c27d", ((0.7, 0.06, 0.7), 1.93, "#fff59d")),   # sun hats, bare legs
    7: (["#8d6e63", "#bcaaa4"], "#6d4c41", ((0.72, 0.1, 0.72), 1.92, "#d7ccc8")),   # safari hats
    8: (["#ffea00", "#c6ff00"], "#1a237e", ((0.48, 0.22, 0.48), 1.88, "#eceff1")),  # ground crew in hi-vis
    9: (["#00e5ff", "#ff4081", "#eeff41"], "#263238", ((0.46, 0.16, 0.48), 1.88, "#fafafa")),
    10: (["#e53935", "#1e88e5"], "#212121", ((0.5, 0.44, 0.5), 1.78, "#fafafa")),   # racing overalls, helmets
}


def outfit(person, scene):
    shirts, trousers, (hat_size, hat_y, hat_color) = OUTFITS[scene]
    shirt = pick(shirts, person["name"])
    for child in person.get("children", []):
        name = child["name"]
        if name in ("Torso", "ArmL", "ArmR"):
            paint(child, shirt)
        elif name in ("LegL", "LegR"):
            paint(child, trousers)
        elif name == "Hair":
            child["scale"] = list(hat_size)
            child["position"] = [0, hat_y, 0]
            paint(child, hat_color)


def paint(tree, color):
    for c in tree.get("components", []):
        if c["type"] == "MeshRenderer":
            c["material"]["color"] = color
    for child in tree.get("children", []):
        paint(child, color)


# >> the scenes

class Dress:
    """One scene's obstacle clothes: its vehicle, block and train builders, with their paints,
    and the colours of its planters (rim, hedge, flowers), ramps, barrier stripes and islands."""

    def __init__(self, vehicle, paints, block, block_paints, train, train_paints, planter, ramp, barrier, island):
        self.vehicle, self.paints = vehicle, paints
        self.block, self.block_paints = block, block_paints
        self.train, self.train_paints = train, train_paints
        self.planter, self.ramp, self.barrier, self.island = planter, ramp, barrier, island


DRESSES = {
    2: Dress(forklift, ["#ffb300", "#ff7043", "#fdd835"], straddle_carrier, ["#e53935", "#ff8f00"],
             container_train, ["#1565c0", "#c62828"], ("#90a4ae", "#455a64", "#ffca28"), "#ffb300",
             ("#fdd835", "#212121"), ("#b0bec5", "#90a4ae")),
    3: Dress(desert_truck, ["#e8a33c", "#c0392b", "#4fb3bf"], covered_wagon, ["#fff3e0", "#ffe0b2"],
             steam_train, ["#b71c1c", "#1b5e20"], ("#c49a6c", "#9e9d24", "#ffab40"), "#d84315",
             ("#e53935", "#fff8e1"), ("#d9b77e", "#cfa968")),
    4: Dress(snow_plough, ["#ff6d00", "#e53935"], piste_basher, ["#e53935", "#ff6d00"],
             plough_train, ["#c62828", "#e65100"], ("#90a4ae", "#f3f7fb", "#e53935"), "#e53935",
             ("#e53935", "#fafafa"), ("#cfd8dc", "#f7fbff")),
    5: Dress(log_truck, ["#2e7d32", "#c62828", "#f9a825"], log_sled, ["#8d5b3a", "#a1662f"],
             log_train, ["#1b5e20", "#bf360c"], ("#6d4c41", "#33691e", "#ffeb3b"), "#ff8f00",
             ("#f9a825", "#3e2723"), ("#8d6e63", "#558b2f")),
    6: Dress(beach_buggy, ["#ff4081", "#00e5ff", "#76ff03", "#ffea00"], kiosk_cart, ["#ff4081", "#29b6f6"],
             beach_tram, ["#ff7043", "#26c6da"], ("#f5deb3", "#7cb342", "#ff4081"), "#29b6f6",
             ("#29b6f6", "#fafafa"), ("#f5deb3", "#f1d99a")),
    7: Dress(ore_dumper, ["#ffc400", "#ff9100"], ore_cart, ["#6d4c41", "#795548"],
             ore_train, ["#ffc400", "#f57f17"], ("#8d4a2f", "#827717", "#ffcc80"), "#ffab00",
             ("#ffc400", "#3e2723"), ("#9c4a2c", "#c8653b")),
    8: Dress(luggage_tug, ["#ffd600", "#fafafa", "#ff6d00"], cargo_dolly, ["#1e88e5", "#e53935", "#43a047"],
             luggage_train, ["#ffd600", "#ff6d00"], ("#cfd8dc", "#689f38", "#ffd600"), "#ffd600",
             ("#ffd600", "#212121"), ("#eceff1", "#86b864")),
    9: Dress(neon_cab, ["#ffd21f", "#ff4081", "#18ffff", "#b388ff"], neon_kiosk, ["#ff4081", "#18ffff", "#ffea00"],
             metro, ["#ff4081", "#18ffff"], ("#5c6382", "#2e7d32", "#ff4081"), "#b388ff",
             ("#ff4081", "#fafafa"), ("#5c6382", "#2e7d32")),
    10: Dress(race_car, ["#e53935", "#1e88e5", "#fdd835", "#43a047", "#ff6d00"], tyre_wall, ["#e53935", "#1e88e5"],
              transporter, ["#e53935", "#1e88e5"], ("#fafafa", "#2e7d32", "#e53935"), "#e53935",
              ("#e53935", "#fafafa"), ("#e53935", "#5f9d45")),
}


def _types(tree):
    return [c["type"] for c in tree.get("components", [])]


def _collider(tree):
    return next(c for c in tree["components"] if c["type"] == "BoxCollider")


def _children(tree):
    return {child["name"]: child for child in tree.get("children", [])}


def dress_part(tree, scene, key=""):
    """Dresses every obstacle under `tree` (a part, or any node of one) for `scene` (2..10)."""
    dress = DRESSES[scene]
    key = f"{key}/{tree['name']}"
    types = _types(tree)
    children = _children(tree)
    if "InteractMoveCar" in types or "InteractDriftCar" in types:
        tree["children"] = dress.vehicle(pick(dress.paints, key))
        return
    if "IntractCubeMoveScript" in types:
        tree["children"] = dress.block(tuple(_collider(tree)["size"]), pick(dress.block_paints, key))
        return
    if "IntractTrainScript" in types:
        build = dress.train(pick(dress.train_paints, key), key)
        for i, wagon in enumerate(tree.get("children", [])):
            if wagon["name"].startswith("Wagon"):
                wagon["children"] = build(i)
        return
    if "HumanScript" in types:
        outfit(tree, scene)
        return
    if "RampScript" in types:
        tree["components"] = [dict(c, material=dict(c["material"], color=dress.ramp)) if c["type"] == "MeshRenderer"
                              else c for c in tree["components"]]
    elif "IntractObjectScript" in types and {"Rim", "Hedge", "Flowers"} <= children.keys():
        for name, color in zip(("Rim", "Hedge", "Flowers"), dress.planter):
            paint(children[name], color)
    elif "IntractObjectScript" in types and any(name.startswith("Stripe") for name in children):
        for name, child in children.items():
            if name.startswith("Stripe"):
                paint(child, dress.barrier[int(name[len("Stripe"):]) % 2])
    elif tree["name"] == "Island" and {"Curb", "Lawn"} <= children.keys():
        paint(children["Curb"], dress.island[0])
        paint(children["Lawn"], dress.island[1])
    for child in tree.get("children", []):
        dress_part(child, scene, key)
