#!/usr/bin/env python3
"""Writes the 36 car models under content/Skin/, one shape of its own for every car.

Every car fits the player's collider (1.8 wide, 3.6 long, its floor at y = 0, its nose at +z)
and names its wheels Wheel_FL, Wheel_FR, Wheel_RL and Wheel_RR (each carrying the wheel effect,
with its tyre, rim and spoke as children), which the wheel effects look for. A model is looks
only: no body or collider, so every car drives the same shot. The families: the bought cars
climb in flair with their price, from a round red starter to a show car; the progress cars are
working cars with a job to show, the scene cars are built for speed and show, and the surprise
cars are toys nobody drives to work. The everyday shapes (sedan, pickup, jeep, ...) are the
levels' traffic.
Run from the repository root: python3 tools/content/make_cars.py
"""
import json
import math
import os

OUT = os.path.join("content", "Skin")

GLASS = "#26384d"
GLASS_SHINE = "#0e1a26"
TYRE = "#1e1e1e"
CHROME = "#d5dbe0"
DARK = "#2a2a2a"
HEAD = "#fff6c8"
HEAD_GLOW = "#fff0a0"
TAIL = "#d01818"
TAIL_GLOW = "#700000"
PLATE = "#f4f4ec"


def part(name, mesh, position, scale, color, rotation=(0, 0, 0), children=None, **material):
    node = {
        "name": name,
        "position": [round(v, 4) for v in position],
        "scale": [round(v, 4) for v in scale],
        "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": color, **material}}],
    }
    if any(rotation):
        node["rotation"] = list(rotation)
    if children:
        node["children"] = children
    return node


def box(name, position, scale, color, rotation=(0, 0, 0), **material):
    return part(name, "box", position, scale, color, rotation, **material)


def glass(name, position, scale, rotation=(0, 0, 0)):
    return box(name, position, scale, GLASS, rotation, emission=GLASS_SHINE)


# >> wheels


def wheels(track=0.8, front=1.15, rear=-1.15, radius=0.36, width=0.3, rim=CHROME, tyre=TYRE,
           hub=None, rim_size=0.55, rear_radius=None, glow=None, front_track=None, front_width=None):
    """The four wheels. Each turns about its own x axis (its shapes lie across it), carries the
    wheel effect (WheelScript) and spins while shown in the garage (SkinWheelRotate); the tyre,
    the rim (with its hub cap) and a spoke are its children. The front pair may sit narrower
    and be thinner than the rear (a dragster's)."""
    out = []
    ft = front_track or track
    for name, x, z in (("Wheel_FL", -ft, front), ("Wheel_FR", ft, front),
                       ("Wheel_RL", -track, rear), ("Wheel_RR", track, rear)):
        side = 1 if x > 0 else -1
        r = rear_radius if rear_radius and z < 0 else radius
        w = front_width if front_width and z > 0 else width
        rim_material = {"emission": glow} if glow else {}
        rim_node = part("Rim", "cylinder", (side * 0.01, 0, 0), (r * 2 * rim_size, w * 1.06, r * 2 * rim_size),
                        rim, rotation=(0, 0, 90), **rim_material)
        if hub:
            rim_node["children"] = [part("Hub", "cylinder", (0, 0.03, 0), (0.4, 1.02, 0.4), hub)]
        out.append({
            "name": name,
            "position": [round(x, 4), round(r, 4), round(z, 4)],
            "components": [{"type": "WheelScript", "isPlayerWheel": True}, {"type": "SkinWheelRotate"}],
            "children": [
                part("Tyre", "cylinder", (0, 0, 0), (r * 2, w, r * 2), tyre, rotation=(0, 0, 90)),
                rim_node,
                part("Spoke", "box", (side * 0.02, 0, 0), (w * 1.08, 0.09, r * 2 * rim_size * 1.1), rim),
            ],
        })
    return out


def other_car(nodes):
    """The same model for a car of a level: its wheels wear the trail of the player's progress."""
    for node in nodes:
        for component in node.get("components", []):
            if component.get("type") == "WheelScript":
                component["isPlayerWheel"] = False
        other_car(node.get("children", []))
    return nodes


def arches(track, front, rear, y, color, length=0.95, width=0.34, height=0.12):
    """Flared mudguards over the wheels."""
    out = []
    for side, x in (("L", -track), ("R", track)):
        out.append(box(f"ArchFront_{side}", (x, y, front), (width, height, length), color))
        out.append(box(f"ArchRear_{side}", (x, y, rear), (width, height, length), color))
    return out


# >> lights and small parts


def lights(front_z, rear_z, y, x=0.58, size=(0.32, 0.14), round_lamps=False, tail=True):
    out = []
    for side, sx in (("L", -x), ("R", x)):
        if round_lamps:
            out.append(part(f"HeadLight_{side}", "cylinder", (sx, y, front_z), (size[0], 0.06, size[0]), HEAD,
                            rotation=(90, 0, 0), emission=HEAD_GLOW))
        else:
            out.append(box(f"HeadLight_{side}", (sx, y, front_z), (size[0], size[1], 0.06), HEAD, emission=HEAD_GLOW))
        if tail:
            out.append(box(f"TailLight_{side}", (sx, y, rear_z), (size[0] * 0.9, size[1] * 0.85, 0.06), TAIL,
                           emission=TAIL_GLOW))
    return out


def plates(front_z, rear_z, y, front=True):
    out = [box("PlateRear", (0, y, rear_z), (0.5, 0.14, 0.04), PLATE)]
    if front:
        out.append(box("PlateFront", (0, y, front_z), (0.5, 0.14, 0.04), PLATE))
    return out


def bumpers(front_z, rear_z, y, width=1.74, color=DARK, depth=0.14):
    return [box("BumperFront", (0, y, front_z), (width, 0.16, depth), color),
            box("BumperRear", (0, y, rear_z), (width, 0.16, depth), color)]


def mirrors(x, y, z, color):
    return [box("Mirror_L", (-x, y, z), (0.16, 0.1, 0.08), color),
            box("Mirror_R", (x, y, z), (0.16, 0.1, 0.08), color)]


def grille(z, y, width=0.8, height=0.2, color=DARK):
    return [box("Grille", (0, y, z), (width, height, 0.04), color)]


def door_lines(x, y, zs, height=0.42, color="#00000055"):
    """Thin dark seams on the flanks that split the body into doors."""
    out = []
    for i, z in enumerate(zs):
        for side, sx in (("L", -x), ("R", x)):
            out.append(box(f"Seam{i}_{side}", (sx, y, z), (0.02, height, 0.03), DARK))
    return out


def handles(x, y, zs):
    out = []
    for i, z in enumerate(zs):
        for side, sx in (("L", -x), ("R", x)):
            out.append(box(f"Handle{i}_{side}", (sx, y, z), (0.03, 0.04, 0.16), CHROME))
    return out


def exhaust(z, y, xs=(0.45,), color=CHROME):
    return [part(f"Exhaust{i}", "cylinder", (x, y, z), (0.12, 0.2, 0.12), color, rotation=(90, 0, 0))
            for i, x in enumerate(xs)]


def cabin(width, height, length, y, z, paint, slant=30, rear_slant=25, roof=None, pillar=0.08):
    """A greenhouse: side windows as a glass band, a slanted windscreen and rear window, a roof."""
    half = length / 2
    parts = [
        glass("SideWindows", (0, y, z), (width + 0.02, height * 0.72, length - 0.1)),
        box("Pillars", (0, y, z), (width, height, length - 0.2 - 2 * pillar), paint),
        box("Roof", (0, y + height / 2, z), (width - 0.04, 0.07, length - 0.05), roof or paint),
        glass("Windshield", (0, y, z + half), (width - 0.08, height * 1.1, 0.05), rotation=(-slant, 0, 0)),
        glass("RearWindow", (0, y, z - half), (width - 0.1, height * 1.05, 0.05), rotation=(rear_slant, 0, 0)),
    ]
    return parts


def stripe(name, position, scale, color):
    return box(name, position, scale, color)


# >> bought cars: from a cheerful starter to the show car of the garage
# Each has a body of its own and a bright livery; the climb in price is a climb in flair: the
# dearer the car, the more it carries (stripes, numbers, lamps, wings, glow).


def flank_disc(name, x, y, z, size, color, **material):
    """A round decal on a flank (x < 0 the left, x > 0 the right)."""
    return part(name, "cylinder", (x, y, z), (size, 0.02, size), color, rotation=(0, 0, 90), **material)


def flower(name, x, y, z, petal, heart):
    """A five-petal flower sticker on a flank; the petals sit a hair inside the heart, which
    shows on top."""
    out = [flank_disc(f"{name}Heart", x, y, z, 0.14, heart)]
    for i in range(5):
        a = math.radians(90 + i * 72)
        out.append(flank_disc(f"{name}Petal{i}", x * 0.998, y + 0.12 * math.sin(a), z + 0.12 * math.cos(a),
                              0.15, petal))
    return out


def number_seven(name, x, y, z, height, color):
    """A big '7' on a flank, read from outside: the reader's right is the nose on the right
    flank and the tail on the left, so the leg leans that way from the bar's end."""
    right = 1 if x > 0 else -1
    return [box(f"{name}Bar", (x, y + height * 0.42, z), (0.02, height * 0.16, height * 0.55), color),
            box(f"{name}Leg", (x, y - height * 0.05, z + right * height * 0.06), (0.02, height * 0.86, height * 0.15),
                color, rotation=(right * 20, 0, 0))]


def chequers(name, origin, columns, rows, square, colors=("#ffffff", "#101010")):
    """A chequered band of small tiles, lying flat (along z across x) at `origin`."""
    out = []
    x0, y0, z0 = origin
    for c in range(columns):
        for r in range(rows):
            x = x0 + (c - (columns - 1) / 2) * square
            z = z0 + (r - (rows - 1) / 2) * square
            out.append(box(f"{name}{c}_{r}", (x, y0, z), (square, 0.012, square), colors[(c + r) % 2]))
    return out


def posed(name, parts, pivot, rotation):
    """The parts turned together about `pivot` (a point of the car): a body on raised springs."""
    for node in parts:
        node["position"] = [round(v - c, 4) for v, c in zip(node["position"], pivot)]
    return {"name": name, "position": list(pivot), "rotation": list(rotation), "children": parts}


def bubble_hatch(paint, trim):
    """The starter: a round little hatch, red all over (the colour a player finds on any road),
    with sunny twin stripes over its roof, flank stripes, a roof spoiler and hub caps."""
    return ([box("Body", (0, 0.58, 0), (1.7, 0.5, 3.0), paint),
             part("Bonnet", "sphere", (0, 0.6, 1.18), (1.66, 0.5, 1.2), paint),
             part("Tail", "sphere", (0, 0.62, -1.2), (1.66, 0.52, 1.0), paint),
             box("Sill", (0, 0.36, 0), (1.62, 0.14, 2.5), DARK),
             stripe("Stripe_L", (-0.855, 0.62, -0.05), (0.02, 0.1, 2.6), trim),
             stripe("Stripe_R", (0.855, 0.62, -0.05), (0.02, 0.1, 2.6), trim),
             stripe("RoofStripe_L", (-0.2, 1.445, -0.22), (0.16, 0.02, 1.66), trim),
             stripe("RoofStripe_R", (0.2, 1.445, -0.22), (0.16, 0.02, 1.66), trim),
             box("Spoiler", (0, 1.42, -1.02), (1.36, 0.05, 0.24), trim)]
            + cabin(1.5, 0.58, 1.75, 1.12, -0.22, paint, slant=28, rear_slant=12)
            + bumpers(1.58, -1.58, 0.4, width=1.6) + lights(1.7, -1.66, 0.7, x=0.5, size=(0.3, 0.3), round_lamps=True)
            + grille(1.74, 0.48, 0.6, 0.12) + plates(1.66, -1.66, 0.46, front=False)
            + mirrors(0.8, 0.98, 0.5, paint) + door_lines(0.855, 0.6, (0.45,)) + handles(0.86, 0.74, (0.25,))
            + wheels(track=0.78, front=1.05, rear=-1.05, radius=0.35, hub=trim, rim_size=0.62))


def surf_cabrio(paint, trim):
    """An open beach cruiser: rounded wings, white skirts, sand seats, two surfboards upright."""
    seat = "#f1d9a8"
    return ([box("Body", (0, 0.5, 0), (1.74, 0.4, 3.5), paint),
             box("Skirt", (0, 0.36, 0), (1.77, 0.12, 3.3), trim),
             part("Wing_FL", "sphere", (-0.66, 0.68, 1.1), (0.52, 0.36, 1.2), paint),
             part("Wing_FR", "sphere", (0.66, 0.68, 1.1), (0.52, 0.36, 1.2), paint),
             part("Wing_RL", "sphere", (-0.66, 0.68, -1.1), (0.52, 0.36, 1.2), paint),
             part("Wing_RR", "sphere", (0.66, 0.68, -1.1), (0.52, 0.36, 1.2), paint),
             box("Bonnet", (0, 0.73, 1.1), (1.1, 0.08, 1.2), paint),
             box("Tub", (0, 0.71, -0.4), (1.36, 0.04, 1.7), "#3a2a20"),
             box("SeatFL", (-0.36, 0.84, -0.05), (0.5, 0.24, 0.5), seat),
             box("SeatFR", (0.36, 0.84, -0.05), (0.5, 0.24, 0.5), seat),
             box("BackFL", (-0.36, 1.06, -0.3), (0.5, 0.46, 0.14), seat),
             box("BackFR", (0.36, 1.06, -0.3), (0.5, 0.46, 0.14), seat),
             box("Bench", (0, 0.84, -0.95), (1.3, 0.24, 0.45), seat),
             box("BenchBack", (0, 1.02, -1.18), (1.3, 0.38, 0.12), seat),
             glass("Windshield", (0, 0.98, 0.44), (1.5, 0.42, 0.04), rotation=(-20, 0, 0)),
             box("ScreenFrame", (0, 1.18, 0.37), (1.54, 0.05, 0.06), trim),
             box("BoardRack", (0, 1.0, -1.45), (1.4, 0.06, 0.08), trim),
             box("RackPost_L", (-0.66, 0.86, -1.45), (0.05, 0.3, 0.05), trim),
             box("RackPost_R", (0.66, 0.86, -1.45), (0.05, 0.3, 0.05), trim)]
            + [part(f"Board_{s}", "sphere", (x, 1.62, -1.5), (0.5, 0.07, 1.8), color, rotation=(-100, 0, 0),
                    children=[part("Stripe", "sphere", (0, -0.5, 0), (0.24, 0.5, 0.94), band)])
               for s, x, color, band in (("L", -0.3, "#ffd23f", "#ff5a36"), ("R", 0.3, "#ffffff", "#12c2c9"))]
            + flower("Flower_L", -0.885, 0.56, 0.15, "#ffffff", "#ffd23f")
            + flower("Flower_R", 0.885, 0.56, 0.15, "#ffffff", "#ffd23f")
            + bumpers(1.8, -1.8, 0.38, width=1.66, color=CHROME)
            + lights(1.74, -1.76, 0.62, x=0.58, size=(0.26, 0.26), round_lamps=True)
            + grille(1.76, 0.54, 0.6, 0.14, CHROME) + plates(1.82, -1.82, 0.42, front=False)
            + mirrors(0.8, 0.88, 0.35, trim)
            + wheels(radius=0.36, rim="#ffffff", hub=paint, rim_size=0.72))


def camper_bus(paint, trim):
    """A round-nosed camper in two tones, its V on the nose, its pop-up roof raised."""
    top = "#ff7a1a"
    pillars = [box(f"Pillar{i}_{s}", (x, 1.48, z), (0.02, 0.46, 0.1), trim)
               for i, z in enumerate((0.7, -0.15, -1.0)) for s, x in (("L", -0.885), ("R", 0.885))]
    return ([box("Lower", (0, 0.72, 0), (1.76, 0.76, 3.5), paint),
             box("Upper", (0, 1.45, -0.02), (1.74, 0.7, 3.44), trim),
             box("Roof", (0, 1.82, -0.02), (1.6, 0.06, 3.3), trim),
             box("V_L", (-0.42, 1.0, 1.755), (0.96, 0.22, 0.03), trim, rotation=(0, 0, -20)),
             box("V_R", (0.42, 1.0, 1.755), (0.96, 0.22, 0.03), trim, rotation=(0, 0, 20)),
             part("Emblem", "cylinder", (0, 0.88, 1.77), (0.3, 0.03, 0.3), CHROME, rotation=(90, 0, 0)),
             glass("Windshield_L", (-0.42, 1.47, 1.74), (0.74, 0.5, 0.04)),
             glass("Windshield_R", (0.42, 1.47, 1.74), (0.74, 0.5, 0.04)),
             glass("SideWindows", (0, 1.48, -0.3), (1.76, 0.42, 2.5)),
             glass("RearWindow", (0, 1.5, -1.75), (1.3, 0.4, 0.04)),
             part("PopTop", "wedge", (0, 2.02, -0.45), (1.56, 0.36, 2.3), top, rotation=(0, 180, 0)),
             box("PopTopSeam", (0, 1.86, -0.45), (1.6, 0.04, 2.34), "#b54a00"),
             stripe("Belt", (0, 1.1, 0), (1.78, 0.05, 3.52), CHROME)]
            + pillars
            + flower("Flower_L", -0.885, 0.72, -0.7, "#ff7a1a", "#ffffff")
            + flower("Flower_R", 0.885, 0.72, -0.7, "#ff7a1a", "#ffffff")
            + flower("FlowerB_L", -0.885, 0.78, 0.5, "#ffffff", "#ff7a1a")
            + flower("FlowerB_R", 0.885, 0.78, 0.5, "#ffffff", "#ff7a1a")
            + bumpers(1.8, -1.8, 0.38, width=1.8, color=trim)
            + lights(1.76, -1.76, 0.84, x=0.6, size=(0.26, 0.26), round_lamps=True)
            + plates(1.84, -1.84, 0.5, front=False) + mirrors(0.92, 1.3, 1.5, CHROME)
            + wheels(radius=0.34, front=1.2, rear=-1.2, rim="#ffffff", hub=CHROME, rim_size=0.68))


def safari_rover(paint, trim):
    """A lifted expedition wagon: roof tent, snorkel, bull bar, ladder, spare and roof lamps."""
    tent = "#ff8a00"
    rungs = [box(f"Rung{i}", (0.3, 1.0 + i * 0.22, -1.74), (0.36, 0.04, 0.04), trim) for i in range(4)]
    lamps = [part(f"RoofLamp{i}", "cylinder", (-0.42 + i * 0.28, 1.98, 0.9), (0.2, 0.05, 0.2), HEAD,
                  rotation=(90, 0, 0), emission=HEAD_GLOW) for i in range(4)]
    return ([box("Body", (0, 0.92, 0), (1.72, 0.66, 3.3), paint),
             box("Upper", (0, 1.55, -0.28), (1.66, 0.6, 2.3), paint),
             glass("SideWindows", (0, 1.56, -0.22), (1.68, 0.36, 2.0)),
             glass("Windshield", (0, 1.55, 0.9), (1.5, 0.46, 0.04), rotation=(-8, 0, 0)),
             box("Roof", (0, 1.87, -0.28), (1.62, 0.05, 2.3), trim),
             box("BonnetStripe", (0, 1.255, 1.15), (0.5, 0.02, 1.0), trim),
             stripe("Stripe_L", (-0.865, 0.84, 0), (0.02, 0.1, 3.2), tent),
             stripe("Stripe_R", (0.865, 0.84, 0), (0.02, 0.1, 3.2), tent),
             box("Tent", (0, 2.05, -0.4), (1.5, 0.3, 1.8), tent),
             box("TentStrap0", (0, 2.06, 0.1), (1.52, 0.32, 0.06), trim),
             box("TentStrap1", (0, 2.06, -0.9), (1.52, 0.32, 0.06), trim),
             box("LampBar", (0, 1.94, 0.86), (1.3, 0.1, 0.1), trim),
             box("Snorkel", (0.87, 1.52, 0.78), (0.1, 1.0, 0.1), trim),
             box("SnorkelHead", (0.87, 2.04, 0.82), (0.14, 0.1, 0.22), trim),
             part("Spare", "cylinder", (-0.3, 1.05, -1.74), (0.8, 0.2, 0.8), TYRE, rotation=(90, 0, 0),
                  children=[part("SpareCover", "cylinder", (0, 0.1, 0), (0.7, 1.0, 0.7), tent)]),
             box("LadderRail_L", (0.12, 1.33, -1.73), (0.04, 0.96, 0.04), trim),
             box("LadderRail_R", (0.48, 1.33, -1.73), (0.04, 0.96, 0.04), trim),
             box("BullBar", (0, 1.12, 1.76), (1.1, 0.07, 0.07), trim),
             box("BullPost_L", (-0.42, 0.88, 1.76), (0.07, 0.5, 0.07), trim),
             box("BullPost_R", (0.42, 0.88, 1.76), (0.07, 0.5, 0.07), trim)]
            + rungs + lamps + arches(0.87, 1.15, -1.15, 0.98, trim, 1.05, 0.2, 0.16)
            + bumpers(1.72, -1.7, 0.62, width=1.76, color=trim, depth=0.16)
            + lights(1.66, -1.66, 1.02, x=0.56, size=(0.24, 0.24), round_lamps=True)
            + grille(1.66, 0.96, 0.8, 0.3) + mirrors(0.9, 1.42, 0.75, trim)
            + wheels(track=0.84, radius=0.48, width=0.38, rim=paint, hub=trim))


def stock_racer(paint, trim):
    """A stock car: a wide coupe with its number on doors and roof, sponsor panels and a blade."""
    patches = []
    for s, x in (("L", -0.905), ("R", 0.905)):
        patches += [flank_disc(f"Roundel_{s}", x, 0.52, -0.2, 0.52, "#ffffff")]
        patches += number_seven(f"Number_{s}", x * 1.01, 0.52, -0.2, 0.38, "#101010")
        patches += [box(f"Sponsor_{s}", (x, 0.55, 1.0), (0.02, 0.14, 0.6), "#ff2d55"),
                    box(f"Sponsor2_{s}", (x, 0.55, -1.2), (0.02, 0.16, 0.5), "#ffffff")]
    return ([box("Body", (0, 0.48, 0), (1.8, 0.42, 3.6), paint),
             part("Hood", "wedge", (0, 0.76, 1.0), (1.7, 0.14, 1.5), paint, rotation=(0, 180, 0)),
             box("Deck", (0, 0.72, -1.25), (1.72, 0.06, 1.0), paint),
             box("Band", (0, 0.34, 0), (1.82, 0.12, 3.5), trim),
             box("HoodStripe", (0, 0.7, 0.4), (1.72, 0.03, 0.2), trim),
             box("Blade", (0, 0.86, -1.74), (1.7, 0.26, 0.04), trim, rotation=(-20, 0, 0)),
             box("Splitter", (0, 0.22, 1.78), (1.76, 0.04, 0.16), trim),
             box("TowStrap", (0.5, 0.36, 1.82), (0.14, 0.1, 0.04), "#ff2d55"),
             part("RoofDisc", "cylinder", (0, 1.13, -0.3), (0.5, 0.02, 0.5), "#ffffff")]
            + patches
            + cabin(1.4, 0.38, 1.5, 0.9, -0.3, paint, slant=42, rear_slant=34, roof=trim)
            + [part(f"SidePipe_{s}", "cylinder", (x, 0.3, -0.4), (0.1, 0.5, 0.1), CHROME, rotation=(90, 0, 0))
               for s, x in (("L", -0.92), ("R", 0.92))]
            + lights(1.79, -1.79, 0.56, x=0.6, size=(0.34, 0.12)) + grille(1.8, 0.48, 0.9, 0.14)
            + mirrors(0.8, 0.86, 0.3, trim)
            + wheels(radius=0.36, width=0.36, rim=trim, hub=DARK))


def fin_cruiser(paint, trim):
    """A fifties cruiser on hydraulics, its nose raised: bubblegum and white, tall tail fins with
    bullet lamps, chrome and whitewalls."""
    fins = []
    for s, x in (("L", -0.7), ("R", 0.7)):
        fins += [part(f"Fin_{s}", "wedge", (x, 1.02, -1.3), (0.14, 0.5, 1.0), paint, rotation=(0, 180, 0)),
                 part(f"FinLamp_{s}", "cylinder", (x, 1.1, -1.8), (0.14, 0.08, 0.14), TAIL, rotation=(90, 0, 0),
                      emission=TAIL_GLOW),
                 box(f"Cove_{s}", (x * 1.265, 0.6, -0.5), (0.02, 0.2, 2.2), trim),
                 box(f"Spear_{s}", (x * 1.272, 0.71, 0.1), (0.02, 0.04, 3.0), CHROME),
                 box(f"Skirt_{s}", (x * 1.37, 0.52, -1.15), (0.03, 0.3, 0.9), paint)]
    body = ([box("Body", (0, 0.56, -0.02), (1.76, 0.44, 3.62), paint),
             part("Ornament", "sphere", (0, 0.84, 1.6), (0.08, 0.1, 0.24), CHROME),
             part("Bullet_L", "sphere", (-0.36, 0.46, 1.88), (0.14, 0.14, 0.14), CHROME),
             part("Bullet_R", "sphere", (0.36, 0.46, 1.88), (0.14, 0.14, 0.14), CHROME)]
            + fins
            + cabin(1.46, 0.42, 1.6, 1.0, -0.3, paint, slant=30, rear_slant=24, roof=trim)
            + bumpers(1.82, -1.84, 0.4, width=1.8, color=CHROME, depth=0.16)
            + lights(1.8, -1.82, 0.64, x=0.6, size=(0.26, 0.26), round_lamps=True, tail=False)
            + grille(1.81, 0.56, 1.2, 0.2, CHROME) + plates(1.9, -1.93, 0.4, front=False)
            + mirrors(0.82, 0.92, 0.55, CHROME))
    return ([posed("Hydraulics", body, (0, 0.2, -1.15), (-7, 0, 0))]
            + wheels(radius=0.35, width=0.28, rim=trim, hub=CHROME, rim_size=0.78))


def drag_racer(paint, trim):
    """A dragster: a long needle nose on little wheels, huge slicks, blower, wing and chute."""
    bolts = []
    for s, x in (("L", -0.405), ("R", 0.405)):
        for i, z in enumerate((-0.05, -0.45, -0.85)):
            bolts.append(box(f"Bolt{i}_{s}", (x, 0.6 + (0.06 if i % 2 else -0.06), z), (0.02, 0.08, 0.46), trim,
                             rotation=(28 if i % 2 else -28, 0, 0), emission="#3a4000"))
    headers = [part(f"Header{i}_{s}", "cylinder", (x, 0.82, 0.25 - i * 0.2), (0.08, 0.34, 0.08), CHROME,
                    rotation=(-35, 0, 0)) for i in range(3) for s, x in (("L", -0.47), ("R", 0.47))]
    return ([part("Nose", "wedge", (0, 0.4, 1.0), (0.8, 0.3, 1.6), paint, rotation=(0, 180, 0)),
             part("NoseStripe", "wedge", (0, 0.405, 1.0), (0.18, 0.31, 1.61), trim, rotation=(0, 180, 0)),
             box("Body", (0, 0.58, -0.55), (0.8, 0.5, 1.6), paint),
             box("Tail", (0, 0.5, -1.5), (0.6, 0.34, 0.5), paint),
             part("Canopy", "sphere", (0, 0.9, -0.6), (0.6, 0.4, 0.9), GLASS, emission="#1a3050"),
             box("Blower", (0, 0.98, 0.02), (0.46, 0.3, 0.46), CHROME),
             box("Scoop", (0, 1.2, 0.02), (0.4, 0.16, 0.34), DARK),
             box("Wing", (0, 1.5, -1.62), (1.7, 0.07, 0.5), trim),
             box("WingPlate_L", (-0.86, 1.4, -1.62), (0.04, 0.36, 0.6), paint),
             box("WingPlate_R", (0.86, 1.4, -1.62), (0.04, 0.36, 0.6), paint),
             box("Strut_L", (-0.25, 1.08, -1.55), (0.07, 0.8, 0.08), DARK),
             box("Strut_R", (0.25, 1.08, -1.55), (0.07, 0.8, 0.08), DARK),
             part("Chute", "cylinder", (0, 0.76, -1.78), (0.3, 0.12, 0.3), "#ff2d55", rotation=(90, 0, 0)),
             box("WheelieBar_L", (-0.18, 0.2, -1.62), (0.05, 0.05, 0.4), DARK),
             box("WheelieBar_R", (0.18, 0.2, -1.62), (0.05, 0.05, 0.4), DARK),
             box("RainLight", (0, 0.5, -1.76), (0.2, 0.1, 0.04), TAIL, emission="#c00000")]
            + bolts + headers
            + wheels(track=0.68, radius=0.26, width=0.5, front=1.45, rear=-1.1, rear_radius=0.58,
                     front_track=0.5, front_width=0.14, rim=CHROME, hub=trim, rim_size=0.6))


def le_mans(paint, trim):
    """An endurance prototype: wheel-hugging wings, a bubble canopy, a fin, a wide wing, chequers."""
    return ([box("Floor", (0, 0.34, 0), (1.8, 0.24, 3.6), paint),
             part("Nose", "wedge", (0, 0.55, 1.15), (1.7, 0.2, 1.3), paint, rotation=(0, 180, 0)),
             part("Wing_FL", "sphere", (-0.7, 0.56, 1.15), (0.46, 0.42, 1.2), paint),
             part("Wing_FR", "sphere", (0.7, 0.56, 1.15), (0.46, 0.42, 1.2), paint),
             part("Wing_RL", "sphere", (-0.7, 0.58, -1.15), (0.48, 0.46, 1.3), paint),
             part("Wing_RR", "sphere", (0.7, 0.58, -1.15), (0.48, 0.46, 1.3), paint),
             box("Tub", (0, 0.55, -0.35), (0.9, 0.26, 2.5), paint),
             part("Canopy", "sphere", (0, 0.76, 0.0), (0.92, 0.5, 1.7), GLASS, emission="#1a3050"),
             part("Fin", "wedge", (0, 0.98, -1.0), (0.04, 0.5, 1.3), paint, rotation=(0, 180, 0)),
             box("RearWing", (0, 1.14, -1.62), (1.8, 0.06, 0.36), trim),
             box("WingPlate_L", (-0.89, 1.02, -1.62), (0.03, 0.34, 0.5), paint),
             box("WingPlate_R", (0.89, 1.02, -1.62), (0.03, 0.34, 0.5), paint),
             box("Neck_L", (-0.3, 0.92, -1.5), (0.06, 0.4, 0.1), trim),
             box("Neck_R", (0.3, 0.92, -1.5), (0.06, 0.4, 0.1), trim),
             part("NoseDisc", "cylinder", (0, 0.555, 1.2), (0.46, 0.02, 0.46), "#ffffff", rotation=(9, 0, 0)),
             box("NoseStripe", (0, 0.553, 0.6), (1.2, 0.02, 0.08), trim, rotation=(9, 0, 0)),
             box("Splitter", (0, 0.22, 1.8), (1.76, 0.04, 0.16), trim),
             box("Diffuser", (0, 0.3, -1.8), (1.3, 0.12, 0.06), trim),
             box("LedBar", (0, 0.5, 1.79), (0.9, 0.04, 0.03), "#bff8ff", emission="#80e0ff", unlit=True)]
            + chequers("WingCheck", (0, 1.176, -1.62), 12, 2, 0.15)
            + [flank_disc(f"SideDisc_{s}", x, 0.38, 0.0, 0.22, "#ffffff") for s, x in (("L", -0.905), ("R", 0.905))]
            + lights(1.7, -1.81, 0.56, x=0.62, size=(0.34, 0.07))
            + wheels(track=0.74, radius=0.34, width=0.3, rim=trim, hub=paint))


def aurora(paint, trim):
    """The show car: paint that runs from pink at the nose to cyan at the tail, gold fins, wing
    and wheels, a violet bubble, light blades along its edges and a glow underneath."""
    spectrum = ["#ff2d95", "#f02fd0", "#b43cff", "#6a52ff", "#2f86ff", "#00d5ff"]
    neon = "#00f0ff"
    gold = {"emission": "#4a3500"}
    body = [box(f"Body{i}", (0, 0.43, 1.5 - i * 0.6), (1.8, 0.46, 0.6), color) for i, color in enumerate(spectrum)]
    edges = [box(f"Edge_{s}", (x, 0.67, 0), (0.04, 0.04, 3.56), neon, emission=neon, unlit=True)
             for s, x in (("L", -0.89), ("R", 0.89))]
    intakes = [box(f"Intake{i}_{s}", (x, 0.43, 0.3 - i * 0.34), (0.02, 0.2, 0.24), neon, emission=neon, unlit=True)
               for i in range(3) for s, x in (("L", -0.905), ("R", 0.905))]
    flares = [part(f"Flare{end}_{s}", "wedge", (x, 0.73, z), (0.34, 0.16, 1.0), color, rotation=(0, turn, 0))
              for end, z, color, turn in (("F", 1.15, spectrum[1], 180), ("R", -1.15, spectrum[4], 0))
              for s, x in (("L", -0.72), ("R", 0.72))]
    return (body + edges + intakes + flares
            + [part("Nose", "wedge", (0, 0.75, 1.2), (1.74, 0.18, 1.2), spectrum[0], rotation=(0, 180, 0)),
               part("NoseStripe", "wedge", (0, 0.755, 1.2), (0.16, 0.19, 1.21), trim, rotation=(0, 180, 0), **gold),
               part("Deck", "wedge", (0, 0.75, -1.2), (1.74, 0.18, 1.2), spectrum[-1]),
               part("Canopy", "sphere", (0, 0.86, 0.05), (1.1, 0.46, 1.7), "#4a2a80", emission="#2a0a50"),
               box("Spine", (0, 1.09, 0.05), (0.1, 0.03, 1.4), trim, **gold),
               part("Fin_L", "wedge", (-0.5, 1.1, -1.25), (0.05, 0.7, 1.1), trim, rotation=(0, 180, 0), **gold),
               part("Fin_R", "wedge", (0.5, 1.1, -1.25), (0.05, 0.7, 1.1), trim, rotation=(0, 180, 0), **gold),
               box("Wing", (0, 1.38, -1.62), (1.8, 0.06, 0.4), trim, **gold),
               box("WingLight", (0, 1.35, -1.83), (1.7, 0.04, 0.03), "#ff4dd2", emission="#ff4dd2", unlit=True),
               box("Blade_L", (-0.58, 0.6, 1.81), (0.5, 0.06, 0.03), "#bff8ff", emission="#80e0ff", unlit=True),
               box("Blade_R", (0.58, 0.6, 1.81), (0.5, 0.06, 0.03), "#bff8ff", emission="#80e0ff", unlit=True),
               box("TailBlade", (0, 0.55, -1.81), (1.6, 0.06, 0.02), "#ff2050", emission="#ff2050", unlit=True),
               box("Splitter", (0, 0.22, 1.78), (1.76, 0.04, 0.2), trim, **gold),
               box("Diffuser", (0, 0.26, -1.8), (1.3, 0.1, 0.06), DARK),
               box("Underglow", (0, 0.1, 0), (1.6, 0.02, 3.2), "#ff4dd2", emission="#ff4dd2", unlit=True)]
            + exhaust(-1.82, 0.36, (-0.2, 0.2), trim)
            + wheels(radius=0.36, width=0.36, rim=trim, hub=DARK, glow="#6a4a00", rim_size=0.66))


# >> everyday shapes: the levels' traffic, and the base of the working cars


def sedan(paint, trim):
    return ([box("Body", (0, 0.56, 0), (1.72, 0.46, 3.5), paint),
             box("Sill", (0, 0.34, 0), (1.66, 0.12, 2.9), DARK)]
            + cabin(1.46, 0.44, 1.75, 1.01, -0.15, paint)
            + bumpers(1.76, -1.76, 0.38) + lights(1.76, -1.76, 0.64) + grille(1.76, 0.56)
            + plates(1.82, -1.82, 0.44) + mirrors(0.82, 0.9, 0.6, paint)
            + door_lines(0.865, 0.58, (0.68, -0.15, -0.95)) + handles(0.87, 0.7, (0.45, -0.4))
            + exhaust(-1.8, 0.3) + wheels())


def hatchback(paint, trim):
    return ([box("Body", (0, 0.56, 0.05), (1.7, 0.48, 3.2), paint),
             box("Sill", (0, 0.34, 0.05), (1.64, 0.12, 2.6), DARK),
             box("Spoiler", (0, 1.28, -1.12), (1.4, 0.05, 0.22), trim)]
            + cabin(1.5, 0.5, 1.95, 1.05, -0.45, paint, slant=34, rear_slant=8)
            + bumpers(1.66, -1.56, 0.38) + lights(1.66, -1.56, 0.66, x=0.56) + grille(1.66, 0.52, 0.7)
            + plates(1.72, -1.6, 0.44) + mirrors(0.8, 0.92, 0.45, paint)
            + door_lines(0.855, 0.58, (0.5, -0.5)) + handles(0.86, 0.72, (0.3,))
            + wheels(front=1.05, rear=-1.05, radius=0.34))


def coupe(paint, trim):
    return ([box("Body", (0, 0.5, 0), (1.76, 0.42, 3.55), paint),
             part("Hood", "wedge", (0, 0.78, 1.05), (1.68, 0.14, 1.3), paint, rotation=(0, 180, 0)),
             box("Sill", (0, 0.3, 0), (1.7, 0.1, 3.0), DARK),
             stripe("Stripe", (0, 0.72, 0), (1.78, 0.06, 3.56), trim)]
            + cabin(1.4, 0.36, 1.5, 0.9, -0.4, paint, slant=45, rear_slant=40)
            + bumpers(1.78, -1.78, 0.34) + lights(1.78, -1.78, 0.58, x=0.6, size=(0.36, 0.1))
            + grille(1.78, 0.48, 0.9, 0.12) + plates(1.84, -1.84, 0.4, front=False)
            + mirrors(0.8, 0.82, 0.3, paint) + door_lines(0.885, 0.52, (0.3, -0.9))
            + exhaust(-1.82, 0.28, (0.4, 0.55)) + wheels(radius=0.35, hub=DARK))


def pickup(paint, trim):
    return ([box("Body", (0, 0.66, 0.65), (1.76, 0.5, 2.3), paint),
             box("BedSides", (0, 0.9, -1.0), (1.76, 0.5, 1.6), paint),
             box("BedFloor", (0, 0.96, -1.0), (1.56, 0.42, 1.5), DARK),
             box("Tailgate", (0, 0.9, -1.8), (1.7, 0.44, 0.05), trim),
             box("Chassis", (0, 0.42, 0), (1.6, 0.2, 3.5), DARK)]
            + cabin(1.62, 0.56, 1.2, 1.18, 0.3, paint, slant=20, rear_slant=0)
            + bumpers(1.8, -1.84, 0.44, color=CHROME) + lights(1.8, -1.8, 0.76, size=(0.3, 0.18))
            + grille(1.8, 0.64, 1.0, 0.26, CHROME) + plates(1.86, -1.87, 0.46)
            + mirrors(0.86, 1.1, 0.8, DARK) + door_lines(0.885, 0.66, (-0.3,), 0.5)
            + handles(0.89, 0.82, (0.05,)) + wheels(radius=0.42, width=0.34, front=1.2, rear=-1.1))


def minivan(paint, trim):
    return ([box("Body", (0, 0.62, 0.05), (1.74, 0.56, 3.5), paint),
             part("Nose", "wedge", (0, 1.0, 1.35), (1.6, 0.2, 0.7), paint, rotation=(0, 180, 0)),
             box("Upper", (0, 1.25, -0.45), (1.64, 0.7, 2.5), paint),
             glass("SideWindows", (0, 1.32, -0.35), (1.66, 0.4, 2.2)),
             glass("Windshield", (0, 1.2, 0.85), (1.5, 0.72, 0.05), rotation=(-38, 0, 0)),
             glass("RearWindow", (0, 1.3, -1.71), (1.4, 0.42, 0.05)),
             box("RoofRails", (0, 1.64, -0.45), (1.5, 0.05, 2.2), CHROME),
             box("SlideRail_L", (-0.83, 1.1, -0.6), (0.03, 0.04, 1.4), DARK),
             box("SlideRail_R", (0.83, 1.1, -0.6), (0.03, 0.04, 1.4), DARK),
             stripe("Stripe", (0, 0.72, 0.05), (1.76, 0.08, 3.4), trim)]
            + bumpers(1.82, -1.72, 0.4) + lights(1.8, -1.75, 0.8, x=0.6) + grille(1.8, 0.6, 0.8)
            + plates(1.86, -1.78, 0.5) + mirrors(0.86, 1.08, 0.8, paint)
            + door_lines(0.875, 0.7, (0.55, -0.15), 0.5) + wheels(radius=0.36, front=1.18, rear=-1.2))


def jeep(paint, trim):
    return ([box("Body", (0, 0.82, 0), (1.7, 0.62, 3.2), paint),
             box("Hood", (0, 1.16, 0.95), (1.6, 0.08, 1.2), paint),
             box("FrameTop", (0, 1.72, -0.35), (1.6, 0.07, 1.9), trim),
             box("PostFL", (-0.78, 1.45, 0.58), (0.07, 0.55, 0.07), trim),
             box("PostFR", (0.78, 1.45, 0.58), (0.07, 0.55, 0.07), trim),
             box("PostRL", (-0.78, 1.45, -1.28), (0.07, 0.55, 0.07), trim),
             box("PostRR", (0.78, 1.45, -1.28), (0.07, 0.55, 0.07), trim),
             glass("Windshield", (0, 1.4, 0.6), (1.5, 0.48, 0.04), rotation=(-8, 0, 0)),
             box("Seats", (0, 1.2, -0.4), (1.3, 0.3, 0.5), DARK),
             part("Spare", "cylinder", (0, 0.95, -1.72), (0.78, 0.24, 0.78), TYRE, rotation=(90, 0, 0),
                  children=[part("SpareRim", "cylinder", (0, 0.1, 0), (0.55, 1.0, 0.55), CHROME)]),
             box("Grille", (0, 0.84, 1.61), (1.1, 0.46, 0.04), DARK),
             box("Winch", (0, 0.5, 1.72), (0.5, 0.16, 0.16), DARK)]
            + arches(0.86, 1.15, -1.15, 0.98, trim, 0.9, 0.22)
            + bumpers(1.7, -1.62, 0.5, width=1.8) + lights(1.63, -1.62, 0.96, x=0.45, size=(0.22, 0.22),
                                                              round_lamps=True)
            + plates(1.78, -1.66, 0.64) + mirrors(0.86, 1.3, 0.62, trim)
            + wheels(track=0.84, radius=0.45, width=0.36, hub=DARK))


def wagon(paint, trim):
    return ([box("Body", (0, 0.56, 0), (1.72, 0.46, 3.55), paint),
             box("Sill", (0, 0.34, 0), (1.66, 0.12, 3.0), DARK),
             box("WoodPanel_L", (-0.865, 0.6, -0.2), (0.02, 0.28, 2.6), trim),
             box("WoodPanel_R", (0.865, 0.6, -0.2), (0.02, 0.28, 2.6), trim),
             box("RoofRail_L", (-0.62, 1.33, -0.5), (0.06, 0.06, 2.1), CHROME),
             box("RoofRail_R", (0.62, 1.33, -0.5), (0.06, 0.06, 2.1), CHROME),
             box("RoofBar", (0, 1.36, -0.2), (1.3, 0.04, 0.06), CHROME)]
            + cabin(1.48, 0.46, 2.45, 1.02, -0.45, paint, slant=32, rear_slant=4)
            + bumpers(1.78, -1.78, 0.38, color=CHROME) + lights(1.78, -1.78, 0.64)
            + grille(1.78, 0.56, 1.0, 0.16, CHROME) + plates(1.84, -1.84, 0.42)
            + mirrors(0.82, 0.9, 0.65, paint) + door_lines(0.865, 0.58, (0.7, -0.15, -1.0))
            + wheels(hub=CHROME))


def city_car(paint, trim):
    return ([part("Body", "box", (0, 0.6, 0.1), (1.6, 0.56, 2.7), paint),
             part("Bonnet", "sphere", (0, 0.78, 1.05), (1.5, 0.42, 0.8), paint),
             box("Sill", (0, 0.36, 0.1), (1.56, 0.14, 2.3), DARK),
             part("RoofDome", "sphere", (0, 1.36, -0.3), (1.42, 0.3, 1.6), trim)]
            + cabin(1.44, 0.5, 1.6, 1.12, -0.3, paint, slant=24, rear_slant=10, roof=trim)
            + bumpers(1.46, -1.26, 0.4, width=1.6) + lights(1.42, -1.26, 0.76, x=0.48, size=(0.24, 0.24),
                                                             round_lamps=True)
            + plates(1.52, -1.3, 0.46) + mirrors(0.76, 0.98, 0.42, trim)
            + door_lines(0.805, 0.62, (0.5,)) + wheels(track=0.74, front=0.92, rear=-0.85, radius=0.32,
                                                        hub=trim))


def suv(paint, trim):
    return ([box("Body", (0, 0.76, 0), (1.78, 0.64, 3.55), paint),
             box("Cladding", (0, 0.42, 0), (1.8, 0.2, 3.4), DARK),
             box("RoofRack", (0, 1.77, -0.45), (1.4, 0.05, 1.7), DARK),
             box("RackBarF", (0, 1.8, 0.3), (1.5, 0.06, 0.06), DARK),
             box("RackBarR", (0, 1.8, -1.2), (1.5, 0.06, 0.06), DARK),
             box("SkidPlate", (0, 0.36, 1.74), (1.2, 0.16, 0.1), CHROME)]
            + cabin(1.6, 0.58, 2.35, 1.4, -0.45, paint, slant=28, rear_slant=6)
            + arches(0.85, 1.2, -1.2, 0.8, DARK, 1.0, 0.16, 0.22)
            + lights(1.78, -1.78, 0.9, x=0.6, size=(0.36, 0.12)) + grille(1.78, 0.74, 1.1, 0.26, CHROME)
            + plates(1.8, -1.8, 0.58) + mirrors(0.9, 1.2, 0.72, paint)
            + door_lines(0.895, 0.8, (0.72, -0.25), 0.56) + handles(0.9, 0.95, (0.45, -0.5))
            + wheels(track=0.82, front=1.2, rear=-1.2, radius=0.42, width=0.34, hub=DARK))


# >> progress cars: working cars with a job to show


def taxi(paint, trim):
    checks = [box(f"Check{i}", (0, 0.66, -1.2 + i * 0.3), (1.745, 0.1, 0.15), trim) for i in range(9)]
    return sedan(paint, trim) + checks + [
        box("Sign", (0, 1.35, -0.15), (0.62, 0.2, 0.32), "#ffffff", emission="#6a6a30"),
        box("SignBase", (0, 1.25, -0.15), (0.7, 0.04, 0.38), DARK)]


def police(paint, trim):
    return sedan(paint, trim) + [
        box("DoorWhite_L", (-0.868, 0.6, -0.15), (0.02, 0.34, 1.6), trim),
        box("DoorWhite_R", (0.868, 0.6, -0.15), (0.02, 0.34, 1.6), trim),
        box("HoodWhite", (0, 0.795, 1.25), (1.6, 0.02, 0.9), trim),
        box("LightBar", (0, 1.27, 0.0), (1.2, 0.06, 0.3), DARK),
        box("SirenRed", (-0.3, 1.36, 0.0), (0.5, 0.14, 0.26), "#ff2020", emission="#c00000"),
        box("SirenBlue", (0.3, 1.36, 0.0), (0.5, 0.14, 0.26), "#2050ff", emission="#0010c0"),
        box("PushBar", (0, 0.6, 1.86), (1.0, 0.3, 0.06), DARK)]


def ambulance(paint, trim):
    return ([box("Cab", (0, 0.7, 1.2), (1.72, 0.7, 1.1), paint),
             part("Nose", "wedge", (0, 1.12, 1.35), (1.66, 0.2, 0.8), paint, rotation=(0, 180, 0)),
             glass("Windshield", (0, 1.32, 1.0), (1.5, 0.5, 0.05), rotation=(-25, 0, 0)),
             glass("CabWindow_L", (-0.865, 1.3, 1.1), (0.02, 0.35, 0.5)),
             glass("CabWindow_R", (0.865, 1.3, 1.1), (0.02, 0.35, 0.5)),
             box("Box", (0, 1.2, -0.65), (1.8, 1.6, 2.3), paint),
             stripe("Stripe", (0, 0.95, -0.1), (1.82, 0.16, 3.3), trim),
             box("CrossV_L", (-0.91, 1.5, -0.65), (0.02, 0.6, 0.2), trim),
             box("CrossH_L", (-0.91, 1.5, -0.65), (0.02, 0.2, 0.6), trim),
             box("CrossV_R", (0.91, 1.5, -0.65), (0.02, 0.6, 0.2), trim),
             box("CrossH_R", (0.91, 1.5, -0.65), (0.02, 0.2, 0.6), trim),
             box("RearDoorSeam", (0, 1.15, -1.81), (0.03, 1.3, 0.02), DARK),
             glass("RearWindows", (0, 1.55, -1.81), (1.2, 0.35, 0.03)),
             box("BeaconL", (-0.6, 2.04, 0.4), (0.3, 0.1, 0.2), "#ff2020", emission="#c00000"),
             box("BeaconR", (0.6, 2.04, 0.4), (0.3, 0.1, 0.2), "#2050ff", emission="#0010c0"),
             box("Chassis", (0, 0.4, 0), (1.6, 0.2, 3.4), DARK)]
            + bumpers(1.78, -1.84, 0.38) + lights(1.76, -1.82, 0.8, x=0.6) + grille(1.76, 0.62, 0.8)
            + plates(1.82, -1.86, 0.5) + mirrors(0.9, 1.25, 1.3, DARK) + wheels(radius=0.38, front=1.2, rear=-1.2))


def ice_cream_van(paint, trim):
    scallops = [part(f"Awning{i}", "sphere", (-0.93, 1.62, -1.3 + i * 0.32), (0.14, 0.2, 0.34),
                     trim if i % 2 else "#ffffff") for i in range(6)]
    return ([box("Body", (0, 1.05, -0.2), (1.76, 1.3, 3.2), paint),
             box("Hood", (0, 0.62, 1.5), (1.7, 0.5, 0.6), paint),
             glass("Windshield", (0, 1.3, 1.22), (1.54, 0.55, 0.05), rotation=(-20, 0, 0)),
             glass("ServingHatch", (-0.885, 1.25, -0.5), (0.02, 0.55, 1.7)),
             box("Counter", (-0.95, 0.95, -0.5), (0.14, 0.06, 1.8), "#ffffff"),
             box("SkirtStripe", (0, 0.55, -0.2), (1.78, 0.1, 3.22), trim),
             # The giant cone on the roof: a wafer cone and two scoops.
             part("Cone", "cylinder", (0, 1.95, -0.35), (0.34, 0.55, 0.34), "#e0a458"),
             part("ScoopPink", "sphere", (0, 2.32, -0.35), (0.56, 0.5, 0.56), "#ff9ecb"),
             part("ScoopVanilla", "sphere", (0, 2.62, -0.35), (0.44, 0.4, 0.44), "#fff4d6"),
             part("Cherry", "sphere", (0, 2.86, -0.35), (0.14, 0.14, 0.14), "#e0102a"),
             box("Speaker", (0, 1.78, 1.0), (0.3, 0.16, 0.2), CHROME)]
            + scallops + bumpers(1.82, -1.84, 0.4, color=CHROME) + lights(1.82, -1.82, 0.7, x=0.55,
                                                                         size=(0.22, 0.22), round_lamps=True)
            + grille(1.82, 0.62, 0.7, 0.18, CHROME) + plates(1.85, -1.86, 0.48)
            + mirrors(0.9, 1.2, 1.25, CHROME) + wheels(radius=0.36, hub=trim))


def fire_engine(paint, trim):
    rungs = [box(f"Rung{i}", (0, 2.02, -1.45 + i * 0.3), (0.8, 0.04, 0.04), CHROME) for i in range(10)]
    return ([box("Cab", (0, 1.0, 1.2), (1.76, 1.2, 1.2), paint),
             glass("Windshield", (0, 1.35, 1.81), (1.56, 0.5, 0.04)),
             glass("CabWindow_L", (-0.885, 1.35, 1.2), (0.02, 0.45, 0.8)),
             glass("CabWindow_R", (0.885, 1.35, 1.2), (0.02, 0.45, 0.8)),
             box("Body", (0, 1.0, -0.65), (1.78, 1.3, 2.3), paint),
             box("Lockers_L", (-0.9, 0.98, -0.65), (0.02, 0.8, 2.1), CHROME),
             box("Lockers_R", (0.9, 0.98, -0.65), (0.02, 0.8, 2.1), CHROME),
             stripe("Stripe", (0, 0.62, 0), (1.8, 0.1, 3.6), trim),
             box("LadderRail_L", (-0.42, 2.0, -0.1), (0.06, 0.08, 3.1), CHROME),
             box("LadderRail_R", (0.42, 2.0, -0.1), (0.06, 0.08, 3.1), CHROME),
             box("LadderBase", (0, 1.75, -0.65), (0.4, 0.3, 0.4), DARK),
             part("HoseReel", "cylinder", (0, 1.0, -1.85), (0.6, 0.1, 0.6), "#f0f0f0", rotation=(90, 0, 0)),
             box("Beacons", (0, 1.66, 1.3), (1.3, 0.12, 0.24), "#ff2020", emission="#c00000")]
            + rungs + bumpers(1.86, -1.86, 0.4, color=CHROME)
            + lights(1.82, -1.82, 0.72, x=0.62, size=(0.26, 0.2)) + grille(1.82, 0.8, 0.9, 0.34, CHROME)
            + mirrors(0.95, 1.45, 1.6, CHROME) + wheels(radius=0.4, width=0.34, front=1.2, rear=-1.2))


def box_truck(paint, trim):
    return ([box("Cab", (0, 0.95, 1.25), (1.7, 1.1, 1.1), trim),
             part("Visor", "wedge", (0, 1.58, 1.25), (1.7, 0.18, 1.1), trim, rotation=(0, 180, 0)),
             glass("Windshield", (0, 1.2, 1.81), (1.5, 0.5, 0.04)),
             glass("CabWindow_L", (-0.855, 1.2, 1.25), (0.02, 0.4, 0.7)),
             glass("CabWindow_R", (0.855, 1.2, 1.25), (0.02, 0.4, 0.7)),
             box("Cargo", (0, 1.35, -0.6), (1.8, 1.7, 2.4), paint),
             box("CargoRoll", (0, 1.3, -1.81), (1.6, 1.5, 0.03), "#d0d0d0"),
             box("Logo_L", (-0.91, 1.45, -0.6), (0.02, 0.5, 1.4), trim),
             box("Logo_R", (0.91, 1.45, -0.6), (0.02, 0.5, 1.4), trim),
             part("LogoDot_L", "cylinder", (-0.92, 1.45, -0.6), (0.36, 0.02, 0.36), "#ffffff", rotation=(0, 0, 90)),
             part("LogoDot_R", "cylinder", (0.92, 1.45, -0.6), (0.36, 0.02, 0.36), "#ffffff", rotation=(0, 0, 90)),
             box("Chassis", (0, 0.42, -0.1), (1.4, 0.2, 3.5), DARK)]
            + bumpers(1.84, -1.86, 0.42) + lights(1.82, -1.84, 0.7, x=0.6) + grille(1.82, 0.78, 1.0, 0.3)
            + plates(1.86, -1.86, 0.5) + mirrors(0.92, 1.3, 1.6, DARK)
            + wheels(radius=0.38, width=0.34, front=1.25, rear=-1.15))


def tow_truck(paint, trim):
    return ([box("Body", (0, 0.72, 0.75), (1.76, 0.54, 2.1), paint),
             box("Bed", (0, 0.74, -1.0), (1.7, 0.3, 1.6), DARK),
             box("CraneBase", (0, 1.1, -0.6), (0.5, 0.5, 0.5), trim),
             box("Boom", (0, 1.52, -1.2), (0.2, 0.18, 1.3), trim, rotation=(-25, 0, 0)),
             box("Cable", (0, 1.3, -1.78), (0.03, 0.7, 0.03), DARK),
             box("Hook", (0, 0.95, -1.78), (0.16, 0.12, 0.08), CHROME),
             box("Beacon", (0, 1.54, 0.55), (0.9, 0.1, 0.22), "#ffa000", emission="#a05000"),
             box("Chassis", (0, 0.4, 0), (1.5, 0.2, 3.4), DARK)]
            + cabin(1.62, 0.54, 1.1, 1.21, 0.5, paint, slant=16, rear_slant=0)
            + bumpers(1.8, -1.82, 0.42, color=CHROME) + lights(1.8, -1.8, 0.74, x=0.62)
            + grille(1.8, 0.68, 1.0, 0.26, CHROME) + plates(1.86, -1.84, 0.5)
            + mirrors(0.88, 1.12, 0.95, DARK) + wheels(radius=0.42, width=0.34, front=1.2, rear=-1.15))


def school_bus(paint, trim):
    windows = []
    for side, x in (("L", -0.895), ("R", 0.895)):
        for i in range(5):
            windows.append(glass(f"Window{i}_{side}", (x, 1.42, 0.9 - i * 0.58), (0.02, 0.42, 0.46)))
    return ([box("Body", (0, 1.1, -0.15), (1.78, 1.5, 3.3), paint),
             box("Hood", (0, 0.7, 1.55), (1.5, 0.7, 0.5), paint),
             glass("Windshield", (0, 1.45, 1.51), (1.6, 0.6, 0.04)),
             glass("RearWindow", (0, 1.45, -1.81), (1.3, 0.5, 0.04)),
             stripe("StripeTop", (0, 1.1, -0.15), (1.8, 0.06, 3.32), trim),
             stripe("StripeLow", (0, 0.78, -0.15), (1.8, 0.06, 3.32), trim),
             box("StopSign", (-0.92, 1.1, 0.9), (0.02, 0.3, 0.3), "#d01818"),
             box("RoofLampF", (0, 1.88, 1.4), (0.8, 0.08, 0.1), "#ffb000", emission="#905000")]
            + windows + bumpers(1.84, -1.84, 0.42) + lights(1.82, -1.82, 0.74, x=0.55, size=(0.22, 0.22),
                                                         round_lamps=True)
            + grille(1.82, 0.7, 0.9, 0.4, CHROME) + plates(1.86, -1.86, 0.52)
            + mirrors(0.95, 1.4, 1.5, DARK) + wheels(radius=0.38, width=0.32, front=1.25, rear=-1.05))


def muscle_car(paint, trim):
    return ([box("Body", (0, 0.55, 0), (1.78, 0.48, 3.6), paint),
             box("Scoop", (0, 0.86, 0.9), (0.5, 0.14, 0.7), DARK),
             stripe("StripeL", (-0.2, 0.795, 0), (0.18, 0.02, 3.62), trim),
             stripe("StripeR", (0.2, 0.795, 0), (0.18, 0.02, 3.62), trim),
             box("Sill", (0, 0.32, 0), (1.74, 0.1, 3.0), DARK),
             box("Ducktail", (0, 0.83, -1.65), (1.6, 0.08, 0.25), paint, rotation=(15, 0, 0))]
            + cabin(1.44, 0.38, 1.5, 0.98, -0.4, paint, slant=38, rear_slant=30, roof=trim)
            + bumpers(1.82, -1.82, 0.36, color=CHROME) + lights(1.8, -1.8, 0.56, x=0.55, size=(0.22, 0.22),
                                                               round_lamps=True)
            + grille(1.8, 0.56, 1.2, 0.2) + plates(1.86, -1.86, 0.4, front=False)
            + mirrors(0.84, 0.86, 0.3, CHROME) + door_lines(0.895, 0.56, (0.35, -1.0))
            + exhaust(-1.84, 0.28, (-0.5, -0.38, 0.38, 0.5))
            + wheels(radius=0.38, width=0.36, rear_radius=0.41, hub=CHROME))


# >> scene cars: built for speed and show


def sports(paint, trim):
    return ([box("Body", (0, 0.42, 0), (1.8, 0.3, 3.6), paint),
             part("Nose", "wedge", (0, 0.68, 0.95), (1.7, 0.22, 1.6), paint, rotation=(0, 180, 0)),
             part("Tail", "wedge", (0, 0.66, -1.25), (1.7, 0.2, 1.1), paint),
             box("SideIntake_L", (-0.9, 0.5, -0.4), (0.02, 0.18, 0.6), DARK),
             box("SideIntake_R", (0.9, 0.5, -0.4), (0.02, 0.18, 0.6), DARK),
             box("Splitter", (0, 0.24, 1.72), (1.7, 0.04, 0.2), trim),
             box("Spoiler", (0, 1.06, -1.62), (1.7, 0.05, 0.36), trim),
             box("SpoilerPost_L", (-0.5, 0.9, -1.6), (0.08, 0.3, 0.12), trim),
             box("SpoilerPost_R", (0.5, 0.9, -1.6), (0.08, 0.3, 0.12), trim),
             box("Diffuser", (0, 0.3, -1.8), (1.3, 0.12, 0.06), DARK)]
            + cabin(1.34, 0.3, 1.4, 0.84, -0.3, paint, slant=55, rear_slant=45, roof=paint)
            + lights(1.5, -1.8, 0.56, x=0.6, size=(0.4, 0.08)) + mirrors(0.78, 0.86, 0.25, paint)
            + exhaust(-1.82, 0.32, (-0.2, 0.2)) + wheels(radius=0.34, width=0.34, hub=trim))


def racer(paint, trim):
    return ([box("Monocoque", (0, 0.42, 0.1), (0.62, 0.32, 3.2), paint),
             part("Nose", "wedge", (0, 0.36, 1.45), (0.5, 0.2, 0.7), paint, rotation=(0, 180, 0)),
             box("Sidepod_L", (-0.5, 0.4, -0.35), (0.42, 0.3, 1.3), paint),
             box("Sidepod_R", (0.5, 0.4, -0.35), (0.42, 0.3, 1.3), paint),
             box("EngineCover", (0, 0.72, -0.75), (0.5, 0.4, 1.1), paint),
             box("FrontWing", (0, 0.2, 1.72), (1.8, 0.05, 0.32), trim),
             box("FrontPlate_L", (-0.88, 0.3, 1.72), (0.04, 0.22, 0.36), trim),
             box("FrontPlate_R", (0.88, 0.3, 1.72), (0.04, 0.22, 0.36), trim),
             box("RearWing", (0, 1.08, -1.62), (1.6, 0.08, 0.42), trim),
             box("RearPlate_L", (-0.8, 0.92, -1.62), (0.04, 0.42, 0.5), trim),
             box("RearPlate_R", (0.8, 0.92, -1.62), (0.04, 0.42, 0.5), trim),
             box("Halo", (0, 0.86, 0.25), (0.5, 0.05, 0.6), DARK),
             part("Helmet", "sphere", (0, 0.8, -0.05), (0.38, 0.38, 0.42), "#ffffff"),
             glass("Visor", (0, 0.82, 0.13), (0.3, 0.1, 0.08)),
             part("Number", "cylinder", (0, 0.585, 0.9), (0.34, 0.02, 0.34), "#ffffff"),
             box("RainLight", (0, 0.5, -1.78), (0.2, 0.1, 0.04), TAIL, emission="#c00000")]
            + wheels(track=0.86, radius=0.38, width=0.42, rear_radius=0.4, front=1.12, rear=-1.18, rim=trim))


def rally(paint, trim):
    return sedan(paint, trim) + [
        box("LightPod", (0, 0.95, 1.55), (1.2, 0.2, 0.12), DARK),
        part("Spot_L", "cylinder", (-0.4, 0.95, 1.62), (0.22, 0.04, 0.22), HEAD, rotation=(90, 0, 0), emission=HEAD_GLOW),
        part("Spot_R", "cylinder", (0.4, 0.95, 1.62), (0.22, 0.04, 0.22), HEAD, rotation=(90, 0, 0), emission=HEAD_GLOW),
        box("RoofScoop", (0, 1.3, 0.3), (0.3, 0.1, 0.4), DARK),
        box("Wing", (0, 1.2, -1.55), (1.6, 0.06, 0.3), trim),
        box("NumberDisc_L", (-0.875, 0.62, -0.2), (0.02, 0.36, 0.5), "#ffffff"),
        box("NumberDisc_R", (0.875, 0.62, -0.2), (0.02, 0.36, 0.5), "#ffffff"),
        stripe("Livery", (0, 0.8, 0), (1.74, 0.04, 3.5), trim),
        box("MudFlap_L", (-0.8, 0.22, -1.55), (0.3, 0.3, 0.02), "#c0c0c0"),
        box("MudFlap_R", (0.8, 0.22, -1.55), (0.3, 0.3, 0.02), "#c0c0c0")]


def city_bus(paint, trim):
    windows = []
    for side, x in (("L", -0.895), ("R", 0.895)):
        for i in range(4):
            windows.append(glass(f"Window{i}_{side}", (x, 1.45, 1.05 - i * 0.78), (0.02, 0.6, 0.7)))
    return ([box("Body", (0, 1.15, 0), (1.78, 1.7, 3.6), paint),
             glass("Windshield", (0, 1.35, 1.81), (1.64, 1.0, 0.04)),
             glass("RearWindow", (0, 1.6, -1.81), (1.4, 0.5, 0.04)),
             box("Destination", (0, 1.9, 1.82), (1.2, 0.2, 0.03), "#1a1a1a", emission="#ff9a00"),
             stripe("Skirt", (0, 0.5, 0), (1.8, 0.25, 3.62), trim),
             stripe("Belt", (0, 1.08, 0), (1.8, 0.08, 3.62), trim),
             box("Door_R", (0.9, 1.05, 1.1), (0.02, 1.2, 0.7), GLASS),
             box("RoofAC", (0, 2.06, -0.4), (1.2, 0.14, 1.4), "#e8e8e8")]
            + windows + lights(1.81, -1.81, 0.62, x=0.62) + mirrors(0.96, 1.7, 1.7, DARK)
            + plates(1.82, -1.82, 0.5) + wheels(radius=0.38, width=0.3, front=1.2, rear=-1.15, hub=DARK))


def monster_truck(paint, trim):
    return ([box("Body", (0, 1.42, 0.55), (1.6, 0.46, 2.0), paint),
             box("Bed", (0, 1.5, -1.0), (1.6, 0.5, 1.3), paint),
             box("BedFloor", (0, 1.56, -1.0), (1.42, 0.42, 1.2), DARK),
             box("Frame", (0, 1.0, 0), (1.2, 0.24, 3.2), DARK),
             box("ShockFL", (-0.55, 1.05, 1.1), (0.1, 0.6, 0.1), trim),
             box("ShockFR", (0.55, 1.05, 1.1), (0.1, 0.6, 0.1), trim),
             box("ShockRL", (-0.55, 1.05, -1.1), (0.1, 0.6, 0.1), trim),
             box("ShockRR", (0.55, 1.05, -1.1), (0.1, 0.6, 0.1), trim),
             box("LightBar", (0, 2.28, 0.3), (1.3, 0.1, 0.12), DARK),
             stripe("Flame_L", (-0.805, 1.42, 0.9), (0.02, 0.2, 1.0), trim),
             stripe("Flame_R", (0.805, 1.42, 0.9), (0.02, 0.2, 1.0), trim)]
            + cabin(1.5, 0.5, 1.1, 1.9, 0.1, paint, slant=18, rear_slant=0)
            + lights(1.56, -1.66, 1.46, x=0.55, size=(0.26, 0.16))
            + [part(f"Roof{i}", "cylinder", (-0.45 + i * 0.3, 2.33, 0.38), (0.16, 0.04, 0.16), HEAD,
                    rotation=(90, 0, 0), emission=HEAD_GLOW) for i in range(4)]
            + wheels(track=0.72, radius=0.62, width=0.46, front=1.12, rear=-1.12, hub=trim, rim_size=0.5))


def dune_buggy(paint, trim):
    return ([part("Tub", "wedge", (0, 0.6, 0.3), (1.4, 0.44, 2.4), paint, rotation=(0, 180, 0)),
             box("Floor", (0, 0.45, -0.2), (1.3, 0.2, 2.6), paint),
             box("Seat_L", (-0.3, 0.8, -0.5), (0.46, 0.42, 0.5), DARK),
             box("Seat_R", (0.3, 0.8, -0.5), (0.46, 0.42, 0.5), DARK),
             box("CageTop", (0, 1.5, -0.45), (1.2, 0.06, 1.1), trim),
             box("CageFL", (-0.6, 1.1, 0.1), (0.06, 0.84, 0.06), trim, rotation=(-20, 0, 0)),
             box("CageFR", (0.6, 1.1, 0.1), (0.06, 0.84, 0.06), trim, rotation=(-20, 0, 0)),
             box("CageRL", (-0.6, 1.1, -1.0), (0.06, 0.84, 0.06), trim),
             box("CageRR", (0.6, 1.1, -1.0), (0.06, 0.84, 0.06), trim),
             box("Engine", (0, 0.8, -1.45), (0.8, 0.46, 0.5), "#606060"),
             part("Intake_L", "cylinder", (-0.2, 1.1, -1.45), (0.14, 0.24, 0.14), CHROME),
             part("Intake_R", "cylinder", (0.2, 1.1, -1.45), (0.14, 0.24, 0.14), CHROME),
             box("Flag", (0.55, 2.05, -1.1), (0.02, 0.22, 0.3), "#ff3030"),
             box("FlagPole", (0.55, 1.7, -1.0), (0.02, 1.0, 0.02), DARK)]
            + lights(1.5, -1.72, 0.66, x=0.4, size=(0.2, 0.2), round_lamps=True)
            + exhaust(-1.78, 0.62, (-0.2, 0.2))
            + wheels(track=0.86, radius=0.45, width=0.4, front=1.15, rear=-1.15, rear_radius=0.5, hub=trim))


def hot_rod(paint, trim):
    flames = [part(f"Flame{i}_{s}", "wedge", (x, 0.7, 0.9 - i * 0.35), (0.02, 0.2, 0.5), trim,
                   rotation=(0, 180, 0), emission="#501800") for i in range(3) for s, x in (("L", -0.72), ("R", 0.72))]
    return ([box("Body", (0, 0.66, -0.5), (1.4, 0.56, 2.0), paint),
             box("Hood", (0, 0.66, 0.95), (0.9, 0.42, 1.1), paint),
             box("Engine", (0, 0.98, 1.05), (0.7, 0.3, 0.7), CHROME),
             part("Blower", "box", (0, 1.22, 1.1), (0.4, 0.2, 0.4), DARK),
             box("Scoop", (0, 1.38, 1.1), (0.3, 0.14, 0.36), CHROME),
             box("Radiator", (0, 0.7, 1.55), (0.8, 0.56, 0.12), CHROME),
             box("Fender_FL", (-0.8, 0.78, 1.1), (0.36, 0.06, 0.8), paint, rotation=(-10, 0, 0)),
             box("Fender_FR", (0.8, 0.78, 1.1), (0.36, 0.06, 0.8), paint, rotation=(-10, 0, 0)),
             box("Fender_RL", (-0.8, 0.95, -1.1), (0.36, 0.08, 1.1), paint),
             box("Fender_RR", (0.8, 0.95, -1.1), (0.36, 0.08, 1.1), paint)]
            + cabin(1.3, 0.4, 1.0, 1.14, -0.45, DARK, slant=10, rear_slant=5, roof=DARK)
            + flames + lights(1.56, -1.52, 0.95, x=0.55, size=(0.26, 0.26), round_lamps=True)
            + exhaust(-1.6, 0.3, (-0.6, 0.6))
            + [part(f"Header{i}_{s}", "cylinder", (x, 0.7, 0.9 - i * 0.2), (0.08, 0.3, 0.08), CHROME,
                    rotation=(0, 0, 90)) for i in range(3) for s, x in (("L", -0.5), ("R", 0.5))]
            + wheels(track=0.8, radius=0.33, width=0.26, rear_radius=0.45, front=1.2, rear=-1.1, hub=CHROME))


def roadster(paint, trim):
    return ([box("Body", (0, 0.6, 0), (1.3, 0.5, 3.4), paint),
             part("Bonnet", "cylinder", (0, 0.72, 0.9), (1.1, 1.5, 0.7), paint, rotation=(90, 0, 0)),
             part("Fender_FL", "sphere", (-0.72, 0.62, 1.15), (0.46, 0.48, 1.0), paint),
             part("Fender_FR", "sphere", (0.72, 0.62, 1.15), (0.46, 0.48, 1.0), paint),
             part("Fender_RL", "sphere", (-0.72, 0.62, -1.15), (0.46, 0.48, 1.0), paint),
             part("Fender_RR", "sphere", (0.72, 0.62, -1.15), (0.46, 0.48, 1.0), paint),
             box("RunningBoard_L", (-0.75, 0.38, 0), (0.3, 0.04, 1.3), DARK),
             box("RunningBoard_R", (0.75, 0.38, 0), (0.3, 0.04, 1.3), DARK),
             glass("Windshield", (0, 1.1, 0.2), (1.1, 0.36, 0.03), rotation=(-10, 0, 0)),
             box("WindshieldFrame", (0, 1.29, 0.2), (1.14, 0.04, 0.05), CHROME),
             box("Seat", (0, 0.9, -0.4), (1.1, 0.36, 0.5), trim),
             box("SoftTop", (0, 1.02, -0.95), (1.2, 0.3, 0.5), "#3a2a20"),
             box("Radiator", (0, 0.78, 1.7), (0.5, 0.5, 0.06), CHROME),
             part("SpareTyre", "cylinder", (0, 0.8, -1.78), (0.66, 0.16, 0.66), TYRE, rotation=(90, 0, 0)),
             box("Bumper", (0, 0.36, 1.78), (1.5, 0.08, 0.06), CHROME)]
            + lights(1.62, -1.7, 0.95, x=0.52, size=(0.22, 0.22), round_lamps=True)
            + wheels(track=0.74, radius=0.36, width=0.2, rim="#f0f0f0", hub=trim, rim_size=0.7))


def drift_car(paint, trim):
    glow = [box("Underglow", (0, 0.1, 0), (1.6, 0.02, 3.2), trim, emission=trim, unlit=True)]
    return ([box("Body", (0, 0.5, 0), (1.8, 0.4, 3.6), paint),
             box("Hood", (0, 0.72, 1.15), (1.6, 0.06, 1.2), DARK),
             box("Canard_L", (-0.82, 0.36, 1.72), (0.2, 0.04, 0.18), trim),
             box("Canard_R", (0.82, 0.36, 1.72), (0.2, 0.04, 0.18), trim),
             box("Wing", (0, 1.32, -1.55), (1.8, 0.06, 0.42), trim),
             box("WingPost_L", (-0.5, 1.0, -1.55), (0.06, 0.6, 0.14), DARK),
             box("WingPost_R", (0.5, 1.0, -1.55), (0.06, 0.6, 0.14), DARK),
             stripe("Livery_L", (-0.905, 0.55, 0), (0.02, 0.16, 3.0), trim),
             stripe("Livery_R", (0.905, 0.55, 0), (0.02, 0.16, 3.0), trim)]
            + cabin(1.44, 0.38, 1.6, 0.9, -0.3, paint, slant=40, rear_slant=35, roof=trim)
            + glow + arches(0.86, 1.15, -1.15, 0.66, paint, 0.9, 0.2)
            + lights(1.8, -1.8, 0.6, x=0.6, size=(0.36, 0.08)) + mirrors(0.84, 0.8, 0.4, trim)
            + exhaust(-1.84, 0.32, (0.55,)) + wheels(track=0.84, radius=0.34, width=0.36, hub=trim))


# >> surprise cars: toys nobody drives to work


def golden_supercar(paint, trim):
    shine = {"emission": "#4a3500"}
    return ([part("Body", "box", (0, 0.4, 0), (1.8, 0.28, 3.6), paint, **shine),
             part("Nose", "wedge", (0, 0.64, 1.0), (1.76, 0.22, 1.6), paint, rotation=(0, 180, 0), **shine),
             part("Tail", "wedge", (0, 0.62, -1.2), (1.76, 0.22, 1.2), paint, **shine),
             box("Intake_L", (-0.9, 0.5, -0.5), (0.02, 0.2, 0.8), DARK),
             box("Intake_R", (0.9, 0.5, -0.5), (0.02, 0.2, 0.8), DARK),
             box("Fin", (0, 0.95, -1.1), (0.05, 0.3, 1.0), paint, **shine),
             box("Wing", (0, 1.12, -1.65), (1.8, 0.05, 0.34), trim),
             box("Splitter", (0, 0.22, 1.74), (1.76, 0.04, 0.2), trim),
             part("Crest", "cylinder", (0, 0.76, 1.4), (0.2, 0.02, 0.2), "#c00020", rotation=(-20, 0, 0))]
            + cabin(1.3, 0.28, 1.3, 0.8, -0.3, paint, slant=58, rear_slant=48, roof=paint)
            + lights(1.52, -1.8, 0.52, x=0.62, size=(0.42, 0.06))
            + exhaust(-1.82, 0.3, (-0.12, 0.12), "#303030")
            + wheels(radius=0.34, width=0.36, rim=paint, hub=DARK))


def shark_car(paint, trim):
    teeth = [part(f"Tooth{i}", "wedge", (-0.6 + i * 0.2, 0.44, 1.72), (0.12, 0.14, 0.06), "#ffffff",
                  rotation=(90, 0, 0)) for i in range(7)]
    return ([part("Body", "sphere", (0, 0.72, 0), (1.74, 0.9, 3.6), paint),
             part("Belly", "sphere", (0, 0.56, 0.05), (1.6, 0.6, 3.3), "#f0f0f0"),
             box("Mouth", (0, 0.5, 1.6), (1.2, 0.14, 0.3), "#5a1020"),
             box("DorsalFin", (0, 1.5, -0.3), (0.08, 0.8, 0.9), paint, rotation=(30, 0, 0)),
             box("SideFin_L", (-0.92, 0.55, 0.3), (0.5, 0.06, 0.5), paint, rotation=(0, 30, -25)),
             box("SideFin_R", (0.92, 0.55, 0.3), (0.5, 0.06, 0.5), paint, rotation=(0, -30, 25)),
             box("TailFin", (0, 1.1, -1.75), (0.08, 0.8, 0.4), paint, rotation=(-30, 0, 0)),
             part("Eye_L", "sphere", (-0.6, 0.95, 1.2), (0.2, 0.2, 0.2), "#ffffff",
                  children=[part("Pupil", "sphere", (0, 0, 0.3), (0.55, 0.55, 0.55), "#101010")]),
             part("Eye_R", "sphere", (0.6, 0.95, 1.2), (0.2, 0.2, 0.2), "#ffffff",
                  children=[part("Pupil", "sphere", (0, 0, 0.3), (0.55, 0.55, 0.55), "#101010")]),
             glass("Bubble", (0, 1.2, 0.2), (0.9, 0.3, 1.0))]
            + [box(f"Gill{i}_{s}", (x, 0.8, 0.7 - i * 0.15), (0.02, 0.3, 0.04), DARK)
               for i in range(3) for s, x in (("L", -0.86), ("R", 0.86))]
            + teeth + lights(1.55, -1.62, 0.72, x=0.35, size=(0.2, 0.08))
            + wheels(track=0.78, radius=0.34, width=0.3, rim=trim))


def hover_car(paint, trim):
    glow = "#60f0ff"
    return ([part("Body", "sphere", (0, 0.7, 0), (1.7, 0.5, 3.5), paint),
             part("Canopy", "sphere", (0, 1.0, -0.1), (1.1, 0.55, 1.7), GLASS, emission="#1a4060"),
             box("Ring", (0, 0.6, 0), (1.8, 0.08, 3.3), trim, emission="#104050"),
             box("Thruster_L", (-0.55, 0.75, -1.6), (0.36, 0.3, 0.4), DARK),
             box("Thruster_R", (0.55, 0.75, -1.6), (0.36, 0.3, 0.4), DARK),
             part("Flame_L", "cylinder", (-0.55, 0.75, -1.82), (0.26, 0.06, 0.26), glow, rotation=(90, 0, 0),
                  emission=glow, unlit=True),
             part("Flame_R", "cylinder", (0.55, 0.75, -1.82), (0.26, 0.06, 0.26), glow, rotation=(90, 0, 0),
                  emission=glow, unlit=True),
             box("GlowStrip_L", (-0.86, 0.7, 0.2), (0.02, 0.05, 2.0), glow, emission=glow, unlit=True),
             box("GlowStrip_R", (0.86, 0.7, 0.2), (0.02, 0.05, 2.0), glow, emission=glow, unlit=True),
             box("Antenna", (0.4, 1.35, -0.9), (0.02, 0.5, 0.02), DARK),
             part("AntennaTip", "sphere", (0.4, 1.62, -0.9), (0.08, 0.08, 0.08), "#ff3070", emission="#ff3070")]
            + lights(1.7, -1.6, 0.74, x=0.45, size=(0.36, 0.06), tail=False)
            # The wheels are glowing hover pads, tucked under the body.
            + wheels(track=0.7, radius=0.26, width=0.14, rim=glow, tyre=trim, glow=glow, front=1.05, rear=-1.05))


def hot_dog(paint, trim):
    return ([box("Body", (0, 0.72, 0), (1.7, 0.66, 3.5), paint),
             box("Cab", (0, 1.25, 1.0), (1.5, 0.5, 1.1), paint),
             glass("Windshield", (0, 1.25, 1.56), (1.36, 0.4, 0.04), rotation=(-15, 0, 0)),
             # A bun and a sausage with a mustard zigzag, as long as the car.
             part("Bun_L", "sphere", (-0.35, 1.35, -0.55), (0.55, 0.42, 2.3), "#e7b162"),
             part("Bun_R", "sphere", (0.35, 1.35, -0.55), (0.55, 0.42, 2.3), "#e7b162"),
             part("Sausage", "sphere", (0, 1.5, -0.55), (0.48, 0.42, 2.7), "#b5452a"),
             ]
            + [box(f"Mustard{i}", (0, 1.72, -1.45 + i * 0.3), (0.34, 0.05, 0.08), "#ffd400",
                   rotation=(0, 35 if i % 2 else -35, 0)) for i in range(7)]
            + [stripe("Stripe", (0, 0.72, 0), (1.72, 0.12, 3.52), trim)]
            + bumpers(1.78, -1.78, 0.4, color=CHROME) + lights(1.78, -1.78, 0.78, x=0.55, size=(0.22, 0.22),
                                                               round_lamps=True)
            + mirrors(0.82, 1.2, 1.3, CHROME) + wheels(radius=0.36, hub=trim))


def rocket_car(paint, trim):
    flame = "#ffb02e"
    return ([part("Fuselage", "cylinder", (0, 0.7, 0), (1.1, 3.2, 1.0), paint, rotation=(90, 0, 0)),
             part("NoseCone", "sphere", (0, 0.7, 1.55), (1.05, 0.95, 0.8), trim),
             part("Nozzle", "cylinder", (0, 0.7, -1.65), (0.8, 0.25, 0.8), DARK, rotation=(90, 0, 0)),
             part("Flame", "cylinder", (0, 0.7, -1.8), (0.6, 0.06, 0.6), flame, rotation=(90, 0, 0),
                  emission=flame, unlit=True),
             box("FinTop", (0, 1.45, -1.2), (0.06, 0.7, 0.8), trim, rotation=(25, 0, 0)),
             box("Fin_L", (-0.75, 0.6, -1.2), (0.7, 0.06, 0.8), trim, rotation=(0, 0, 12)),
             box("Fin_R", (0.75, 0.6, -1.2), (0.7, 0.06, 0.8), trim, rotation=(0, 0, -12)),
             part("Porthole_L", "cylinder", (-0.54, 0.85, 0.4), (0.3, 0.02, 0.3), GLASS, rotation=(0, 0, 90),
                  emission="#305070"),
             part("Porthole_R", "cylinder", (0.54, 0.85, 0.4), (0.3, 0.02, 0.3), GLASS, rotation=(0, 0, 90),
                  emission="#305070"),
             part("Canopy", "sphere", (0, 1.2, 0.3), (0.6, 0.4, 0.9), GLASS, emission="#1a3050"),
             stripe("Band", (0, 0.7, 0.9), (1.14, 1.04, 0.12), "#ffffff")]
            + [box(f"Rivet{i}", (0, 1.21, -0.2 - i * 0.3), (0.08, 0.02, 0.08), CHROME) for i in range(4)]
            + lights(1.8, -1.7, 0.42, x=0.45, size=(0.2, 0.1), tail=False)
            + wheels(track=0.78, radius=0.34, width=0.3, rim=trim, hub=DARK))


def neon_car(paint, trim):
    return ([box("Body", (0, 0.5, 0), (1.8, 0.46, 3.6), paint),
             part("Wedge", "wedge", (0, 0.95, 0.3), (1.7, 0.44, 2.2), paint, rotation=(0, 180, 0)),
             glass("Windshield", (0, 0.98, 0.3), (1.56, 0.3, 1.9), rotation=(-11, 0, 0)),
             box("Rear", (0, 0.9, -1.25), (1.7, 0.5, 1.1), paint)]
            + [box(f"Neon{i}_{s}", (x, 0.42 + i * 0.18, 0), (0.02, 0.04, 3.5), trim, emission=trim, unlit=True)
               for i in range(2) for s, x in (("L", -0.905), ("R", 0.905))]
            + [box("NeonNose", (0, 0.55, 1.81), (1.7, 0.06, 0.02), trim, emission=trim, unlit=True),
               box("NeonTail", (0, 0.9, -1.81), (1.6, 0.1, 0.02), "#ff2050", emission="#ff2050", unlit=True),
               box("Underglow", (0, 0.1, 0), (1.6, 0.02, 3.2), trim, emission=trim, unlit=True)]
            + wheels(radius=0.34, width=0.34, rim=trim, glow=trim, hub=DARK))


def tank(paint, trim):
    return ([box("Hull", (0, 0.75, 0), (1.4, 0.5, 3.4), paint),
             part("Glacis", "wedge", (0, 0.75, 1.5), (1.4, 0.5, 0.5), paint, rotation=(0, 180, 0)),
             box("Track_L", (-0.8, 0.42, 0), (0.3, 0.62, 3.5), DARK),
             box("Track_R", (0.8, 0.42, 0), (0.3, 0.62, 3.5), DARK),
             box("Skirt_L", (-0.8, 0.8, 0), (0.34, 0.12, 3.5), paint),
             box("Skirt_R", (0.8, 0.8, 0), (0.34, 0.12, 3.5), paint),
             part("Turret", "cylinder", (0, 1.2, -0.2), (1.1, 0.4, 1.3), paint),
             part("Hatch", "cylinder", (-0.2, 1.42, -0.4), (0.4, 0.06, 0.4), trim),
             part("Barrel", "cylinder", (0, 1.22, 0.95), (0.16, 1.3, 0.16), paint, rotation=(90, 0, 0)),
             part("Muzzle", "cylinder", (0, 1.22, 1.6), (0.24, 0.2, 0.24), DARK, rotation=(90, 0, 0)),
             part("Flower", "sphere", (0, 1.26, 1.72), (0.3, 0.3, 0.14), "#ff5fa2"),
             box("Star_L", (-0.705, 0.8, -0.6), (0.02, 0.3, 0.3), trim, rotation=(45, 0, 0)),
             box("Star_R", (0.705, 0.8, -0.6), (0.02, 0.3, 0.3), trim, rotation=(45, 0, 0))]
            + lights(1.62, -1.71, 0.9, x=0.45, size=(0.2, 0.2), round_lamps=True)
            + wheels(track=0.8, radius=0.3, width=0.32, rim=CHROME, tyre="#3a3a3a", hub=DARK))


def duck_car(paint, trim):
    return ([part("Body", "sphere", (0, 0.85, -0.2), (1.74, 1.1, 3.2), paint),
             part("Head", "sphere", (0, 1.65, 1.0), (0.9, 0.9, 0.9), paint),
             part("Beak", "wedge", (0, 1.55, 1.6), (0.5, 0.2, 0.5), trim, rotation=(0, 180, 0)),
             part("Eye_L", "sphere", (-0.3, 1.82, 1.35), (0.16, 0.2, 0.12), "#101010"),
             part("Eye_R", "sphere", (0.3, 1.82, 1.35), (0.16, 0.2, 0.12), "#101010"),
             part("Wing_L", "sphere", (-0.8, 1.0, -0.3), (0.2, 0.5, 1.5), "#f5c400"),
             part("Wing_R", "sphere", (0.8, 1.0, -0.3), (0.2, 0.5, 1.5), "#f5c400"),
             part("Tail", "wedge", (0, 1.35, -1.6), (0.6, 0.4, 0.4), paint),
             glass("Windshield", (0, 1.35, 0.35), (1.0, 0.3, 0.05), rotation=(-30, 0, 0)),
             part("Ribbon", "box", (0, 2.1, 1.0), (0.3, 0.06, 0.3), "#2aa8ff")]
            + lights(1.3, -1.7, 0.6, x=0.45, size=(0.2, 0.2), round_lamps=True)
            + wheels(radius=0.33, width=0.3, rim=trim, hub="#ffffff"))


def royal_limo(paint, trim):
    jewels = [part(f"Jewel{i}", "sphere", (-0.25 + i * 0.25, 1.62, -0.2), (0.1, 0.1, 0.1),
                   ("#e0102a", "#20c060", "#2050ff")[i], emission="#202020") for i in range(3)]
    spikes = [box(f"Crown{i}", (-0.3 + i * 0.15, 1.55, -0.2), (0.06, 0.2, 0.06), trim, emission="#4a3500")
              for i in range(5)]
    return ([box("Body", (0, 0.56, 0), (1.74, 0.48, 3.6), paint),
             box("Sill", (0, 0.33, 0), (1.7, 0.1, 3.2), trim, emission="#4a3500"),
             stripe("Coachline_L", (-0.875, 0.7, 0), (0.02, 0.04, 3.4), trim),
             stripe("Coachline_R", (0.875, 0.7, 0), (0.02, 0.04, 3.4), trim),
             box("CrownBase", (0, 1.43, -0.2), (0.8, 0.1, 0.5), trim, emission="#4a3500"),
             box("Flag_L", (-0.7, 1.05, 1.45), (0.02, 0.2, 0.26), "#e0102a"),
             box("Flag_R", (0.7, 1.05, 1.45), (0.02, 0.2, 0.26), "#e0102a"),
             box("FlagPole_L", (-0.7, 0.95, 1.6), (0.02, 0.4, 0.02), trim),
             box("FlagPole_R", (0.7, 0.95, 1.6), (0.02, 0.4, 0.02), trim),
             part("Ornament", "sphere", (0, 0.9, 1.7), (0.12, 0.14, 0.12), trim, emission="#4a3500")]
            + cabin(1.46, 0.5, 2.3, 1.04, -0.2, paint, slant=22, rear_slant=18)
            + spikes + jewels
            + bumpers(1.8, -1.8, 0.38, color=trim) + lights(1.8, -1.8, 0.66, x=0.6, size=(0.26, 0.14))
            + grille(1.8, 0.58, 0.7, 0.3, trim) + door_lines(0.875, 0.58, (0.8, -0.2, -1.1))
            + handles(0.88, 0.7, (0.5, -0.6)) + mirrors(0.84, 0.92, 0.85, trim)
            + wheels(front=1.25, rear=-1.25, rim=trim, hub=paint))


# The level kit builds its moving cars from these styles by name; older names stay valid.
van = box_truck
buggy = dune_buggy
bus = city_bus


def contact_shadow():
    """A soft dark oval on the road under the car, so it sits on the ground from every angle."""
    node = part("ContactShadow", "sphere", (0, 0.012, 0), (2.0, 0.02, 3.8), "#0000004d", unlit=True)
    node["components"][0]["cast_shadows"] = False
    return node


# (style, paint, trim) per resource number Skin_1 .. Skin_36. Skin_1..9 are the bought cars in id
# order, beside the price list's entries (id 0 the starter, id 8 beside 5,000 coins), Skin_10..18
# the scene cars, Skin_19..27 the progress cars and Skin_28..36 the surprise cars (Skin_32 is the
# first surprise every player receives).
CARS = [
    # bought
    (bubble_hatch, "#ff3b30", "#ffd23f"), (surf_cabrio, "#12c2c9", "#ffffff"), (camper_bus, "#ffc21a", "#ffffff"),
    (safari_rover, "#7ed321", "#1c1c1c"), (stock_racer, "#7b3cff", "#ffd400"), (fin_cruiser, "#ff4fa3", "#ffffff"),
    (drag_racer, "#1f6bff", "#e6ff00"), (le_mans, "#14c95e", "#101820"), (aurora, "#ff2d95", "#ffc400"),
    # scene
    (sports, "#d81b1b", "#1b1b1b"), (racer, "#1e88e5", "#ffeb3b"), (rally, "#ffffff", "#e53935"),
    (city_bus, "#2e9e5a", "#f5f5f5"), (monster_truck, "#7b2ff7", "#76ff03"), (dune_buggy, "#ff7a1a", "#333333"),
    (hot_rod, "#1c1c2e", "#ff6d00"), (roadster, "#b3202a", "#f1e3c6"), (drift_car, "#00bcd4", "#ff2d95"),
    # progress
    (taxi, "#ffd21f", "#222222"), (police, "#1d2b4f", "#ffffff"), (ambulance, "#f6f6f6", "#e53935"),
    (ice_cream_van, "#ffd6e8", "#6ecbff"), (fire_engine, "#d32f2f", "#f5f5f5"), (box_truck, "#f5f5f5", "#ff8f00"),
    (tow_truck, "#455a64", "#ffb300"), (school_bus, "#ffc107", "#212121"), (muscle_car, "#ff6f00", "#111111"),
    # surprise
    (golden_supercar, "#e8b923", "#2a2a2a"), (shark_car, "#6f8fa8", "#ffffff"), (hover_car, "#eceff1", "#00acc1"),
    (hot_dog, "#e53935", "#ffeb3b"), (rocket_car, "#f5f5f5", "#e53935"), (neon_car, "#17122b", "#00e5ff"),
    (tank, "#6b7d3a", "#ffd54f"), (duck_car, "#ffe135", "#ff8c1a"), (royal_limo, "#4a148c", "#ffd740"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, (style, paint, trim) in enumerate(CARS, start=1):
        name = f"Skin_{number}"
        model = {"name": name, "comment": f"{style.__name__.replace('_', ' ')} in {paint}",
                 "children": [contact_shadow()] + style(paint, trim)}
        with open(os.path.join(OUT, name + ".json"), "w") as out:
            json.dump(model, out, indent=1)
            out.write("\n")
    print(f"wrote {len(CARS)} cars to {OUT}")


if __name__ == "__main__":
    main()
