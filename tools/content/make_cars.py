#!/usr/bin/env python3
"""Writes the 36 car models under content/Skin/ from a few body styles and paint schemes.

Every car fits the player's collider (1.8 wide, 3.6 long, its floor at y = 0) and names its
wheels Wheel_FL, Wheel_FR, Wheel_RL and Wheel_RR, which the wheel effects look for.
Run from the repository root: python3 tools/content/make_cars.py
"""
import json
import os

OUT = os.path.join("content", "Skin")


def part(name, mesh, position, scale, color, rotation=(0, 0, 0), **material):
    node = {
        "name": name,
        "position": list(position),
        "scale": list(scale),
        "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": color, **material}}],
    }
    if any(rotation):
        node["rotation"] = list(rotation)
    return node


def wheels(track=0.82, base=1.15, radius=0.36, width=0.3, rim="#d9d9d9", tyre="#222222"):
    """The four wheels. Each turns about its own x axis (its shapes lie across it), carries the
    wheel effect (WheelScript) and spins while shown in the garage (SkinWheelRotate)."""
    out = []
    for name, x, z in (("Wheel_FL", -track, base), ("Wheel_FR", track, base),
                       ("Wheel_RL", -track, -base), ("Wheel_RR", track, -base)):
        side = 1 if x > 0 else -1
        out.append({
            "name": name,
            "position": [x, radius, z],
            "components": [{"type": "WheelScript", "isPlayerWheel": True}, {"type": "SkinWheelRotate"}],
            "children": [
                part("Tyre", "cylinder", (0, 0, 0), (radius * 2, width, radius * 2), tyre, rotation=(0, 0, 90)),
                part("Rim", "cylinder", (side * 0.01, 0, 0), (radius * 1.1, width * 1.05, radius * 1.1), rim,
                     rotation=(0, 0, 90)),
                part("Spoke", "box", (side * 0.02, 0, 0), (width * 1.08, 0.09, radius * 1.25), rim),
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


def lights(front_z, rear_z, y, x=0.55):
    return [
        part("HeadLight_L", "box", (-x, y, front_z), (0.32, 0.14, 0.05), "#fff6c8", emission="#fff0a0"),
        part("HeadLight_R", "box", (x, y, front_z), (0.32, 0.14, 0.05), "#fff6c8", emission="#fff0a0"),
        part("TailLight_L", "box", (-x, y, rear_z), (0.3, 0.12, 0.05), "#d01818", emission="#600000"),
        part("TailLight_R", "box", (x, y, rear_z), (0.3, 0.12, 0.05), "#d01818", emission="#600000"),
    ]


GLASS = "#2b3d52"


def sedan(paint, trim):
    return [part("Body", "box", (0, 0.55, 0), (1.7, 0.5, 3.5), paint),
            part("Cabin", "box", (0, 1.02, -0.15), (1.45, 0.46, 1.8), paint),
            part("Windshield", "box", (0, 1.02, 0.77), (1.3, 0.36, 0.05), GLASS),
            part("RearWindow", "box", (0, 1.02, -1.07), (1.3, 0.34, 0.05), GLASS),
            part("Bumper", "box", (0, 0.38, 1.76), (1.72, 0.16, 0.08), trim)] + lights(1.76, -1.76, 0.62) + wheels()


def sports(paint, trim):
    return [part("Body", "box", (0, 0.45, 0), (1.78, 0.36, 3.6), paint),
            part("Nose", "wedge", (0, 0.72, 1.2), (1.6, 0.22, 1.1), paint, rotation=(0, 180, 0)),
            part("Cabin", "box", (0, 0.8, -0.35), (1.3, 0.36, 1.4), GLASS),
            part("Spoiler", "box", (0, 0.95, -1.65), (1.7, 0.06, 0.35), trim),
            part("SpoilerPost", "box", (0, 0.76, -1.65), (0.12, 0.32, 0.1), trim)] + lights(1.8, -1.8, 0.5) + wheels(radius=0.33)


def pickup(paint, trim):
    return [part("Body", "box", (0, 0.62, 0), (1.76, 0.52, 3.6), paint),
            part("Cabin", "box", (0, 1.15, 0.55), (1.6, 0.55, 1.3), paint),
            part("Windshield", "box", (0, 1.15, 1.21), (1.45, 0.42, 0.05), GLASS),
            part("Bed", "box", (0, 0.95, -0.95), (1.5, 0.1, 1.5), trim),
            part("RollBar", "box", (0, 1.35, -0.15), (1.6, 0.08, 0.08), trim)] + lights(1.8, -1.8, 0.7) + wheels(radius=0.42)


def van(paint, trim):
    return [part("Body", "box", (0, 1.0, -0.1), (1.76, 1.3, 3.4), paint),
            part("Hood", "box", (0, 0.6, 1.55), (1.7, 0.5, 0.5), paint),
            part("Windshield", "box", (0, 1.3, 1.56), (1.55, 0.55, 0.05), GLASS),
            part("Stripe", "box", (0, 0.95, -0.1), (1.78, 0.16, 3.2), trim)] + lights(1.8, -1.8, 0.7) + wheels()


def jeep(paint, trim):
    return [part("Body", "box", (0, 0.78, 0), (1.76, 0.62, 3.3), paint),
            part("Frame", "box", (0, 1.35, -0.2), (1.6, 0.06, 2.0), trim),
            part("PostFront", "box", (0, 1.15, 0.78), (1.6, 0.55, 0.06), GLASS),
            part("Spare", "cylinder", (0, 0.9, -1.75), (0.7, 0.25, 0.7), "#222222", rotation=(90, 0, 0)),
            part("Grille", "box", (0, 0.8, 1.66), (1.2, 0.4, 0.04), trim)] + lights(1.66, -1.66, 0.85) + wheels(radius=0.45)


def buggy(paint, trim):
    return [part("Body", "wedge", (0, 0.55, 0.2), (1.4, 0.4, 2.6), paint, rotation=(0, 180, 0)),
            part("Seat", "box", (0, 0.75, -0.6), (1.0, 0.4, 0.8), trim),
            part("Cage", "box", (0, 1.25, -0.4), (1.3, 0.06, 1.4), trim),
            part("Engine", "box", (0, 0.7, -1.45), (0.9, 0.5, 0.6), "#555555")] + lights(1.5, -1.75, 0.55, 0.4) + wheels(track=0.9, radius=0.45, width=0.38)


def taxi(paint, trim):
    return sedan(paint, trim) + [part("Sign", "box", (0, 1.35, -0.15), (0.6, 0.18, 0.3), "#ffffff", emission="#404020"),
                                 part("Checker", "box", (0, 0.62, 0), (1.72, 0.1, 3.3), trim)]


def police(paint, trim):
    return sedan(paint, trim) + [part("SirenRed", "box", (-0.25, 1.32, -0.15), (0.4, 0.14, 0.3), "#ff2020", emission="#a00000"),
                                 part("SirenBlue", "box", (0.25, 1.32, -0.15), (0.4, 0.14, 0.3), "#2050ff", emission="#0000a0")]


def bus(paint, trim):
    return [part("Body", "box", (0, 1.05, 0), (1.78, 1.45, 3.6), paint),
            part("Windows", "box", (0, 1.35, 0), (1.8, 0.42, 3.2), GLASS),
            part("Windshield", "box", (0, 1.2, 1.81), (1.6, 0.8, 0.04), GLASS),
            part("Stripe", "box", (0, 0.7, 0), (1.8, 0.14, 3.62), trim)] + lights(1.81, -1.81, 0.55) + wheels(base=1.25)


def racer(paint, trim):
    return [part("Body", "box", (0, 0.4, 0), (1.2, 0.34, 3.6), paint),
            part("Sidepods", "box", (0, 0.38, -0.3), (1.8, 0.26, 1.6), paint),
            part("Nose", "wedge", (0, 0.42, 1.35), (0.9, 0.26, 0.9), trim, rotation=(0, 180, 0)),
            part("FrontWing", "box", (0, 0.22, 1.7), (1.8, 0.05, 0.3), trim),
            part("RearWing", "box", (0, 1.0, -1.65), (1.7, 0.06, 0.4), trim),
            part("Helmet", "sphere", (0, 0.8, -0.1), (0.45, 0.45, 0.45), "#ffffff")] + wheels(track=0.9, radius=0.38, width=0.4)


STYLES = [sedan, sports, pickup, van, jeep, buggy, taxi, police, bus, racer]

# (style, paint, trim) per resource number Skin_1 .. Skin_36.
CARS = [
    (sedan, "#e23c2a", "#3a3a3a"), (sports, "#f4c20d", "#202020"), (pickup, "#2f7fd8", "#c9c9c9"),
    (van, "#f2f2f2", "#e23c2a"), (jeep, "#5a8f3c", "#2b2b2b"), (buggy, "#ff7a1a", "#333333"),
    (taxi, "#ffd21f", "#222222"), (sports, "#8e44ad", "#f0f0f0"), (police, "#1d2b4f", "#ffffff"),
    (racer, "#d81b60", "#ffffff"), (bus, "#ffb300", "#263238"), (jeep, "#c0392b", "#ecf0f1"),
    (van, "#16a085", "#ffffff"), (pickup, "#7f8c8d", "#e67e22"), (sedan, "#2ecc71", "#1b1b1b"),
    (racer, "#1e88e5", "#ffeb3b"), (buggy, "#6d4c41", "#ffcc80"), (sports, "#00bcd4", "#263238"),
    (sedan, "#ff8a80", "#ffffff"), (sports, "#212121", "#ff5252"), (pickup, "#a1887f", "#3e2723"),
    (van, "#9575cd", "#ffffff"), (jeep, "#ffca28", "#37474f"), (buggy, "#43a047", "#fdd835"),
    (taxi, "#26c6da", "#ffffff"), (police, "#eeeeee", "#1a237e"), (bus, "#e53935", "#ffffff"),
    (racer, "#fb8c00", "#212121"), (sports, "#cfd8dc", "#d50000"), (sedan, "#4a148c", "#ffd740"),
    (jeep, "#37474f", "#ff6d00"), (van, "#ffeb3b", "#0d47a1"), (pickup, "#00897b", "#f5f5f5"),
    (buggy, "#ec407a", "#212121"), (racer, "#76ff03", "#1b5e20"), (bus, "#5c6bc0", "#ffeb3b"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, (style, paint, trim) in enumerate(CARS, start=1):
        name = f"Skin_{number}"
        model = {"name": name, "comment": f"{style.__name__} in {paint}", "children": style(paint, trim)}
        with open(os.path.join(OUT, name + ".json"), "w") as out:
            json.dump(model, out, indent=1)
            out.write("\n")
    print(f"wrote {len(CARS)} cars to {OUT}")


if __name__ == "__main__":
    main()
