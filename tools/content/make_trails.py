#!/usr/bin/env python3
"""Writes the nine wheel-trail effects under content/trails/ and their particle pictures under
content/textures/.

Each effect is a template whose child 0 is the particle emitter and child 1 the trail renderer;
the wheel effect copies it under a wheel's axle and lays the track on the road below it. The
looks follow the trail icons of tools/spritegen (smoke, ice, rainbow, fire, stars, hearts,
lightning, bubbles, neon).
Run from the repository root: python3 tools/content/make_trails.py
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join("content", "trails")
TEXTURES = os.path.join("content", "textures")


# >> particle pictures: white shapes with premultiplied alpha, tinted by the emitter's colours
def png(path, size, coverage):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            a = 0.0
            # 3 x 3 samples per pixel smooth the edges.
            for sy in range(3):
                for sx in range(3):
                    u = (x + (sx + 0.5) / 3) / size * 2 - 1
                    v = (y + (sy + 0.5) / 3) / size * 2 - 1
                    a += coverage(u, v)
            value = round(255 * min(1.0, max(0.0, a / 9)))
            row += bytes([value, value, value, value])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def star(u, v):
    angle = math.atan2(v, u) + math.pi / 2
    r = math.hypot(u, v)
    # Five points: the edge radius swings between the inner and the outer radius.
    k = abs(((angle / (2 * math.pi / 5)) % 1.0) - 0.5) * 2
    edge = 0.42 + 0.5 * k ** 1.6
    return 1.0 if r < edge else 0.0


def heart(u, v):
    x, y = u * 1.15, -v * 1.15 + 0.15
    return 1.0 if (x * x + y * y - 0.45) ** 3 - x * x * y ** 3 < 0 else 0.0


def ring(u, v):
    r = math.hypot(u, v)
    body = 1.0 if 0.72 < r < 0.9 else (0.25 if r <= 0.72 else 0.0)
    shine = 1.0 if math.hypot(u + 0.35, v + 0.35) < 0.16 else 0.0
    return max(body, shine)


def flake(u, v):
    r = math.hypot(u, v)
    if r > 0.95:
        return 0.0
    angle = math.atan2(v, u)
    # Six thin arms and a small core.
    arm = min(abs(math.sin(angle * 3 - k)) for k in (0.0,))
    return 1.0 if r < 0.18 or arm * r < 0.07 else 0.0


def confetti(u, v):
    return 1.0 if abs(u) < 0.8 and abs(v) < 0.45 else 0.0


def spark(u, v):
    # A four-pointed glint.
    return 1.0 if abs(u * v) < 0.02 and math.hypot(u, v) < 0.95 or math.hypot(u, v) < 0.2 else 0.0


PICTURES = {"star": star, "heart": heart, "bubble": ring, "flake": flake, "confetti": confetti, "spark": spark}


# >> effects
def effect(name, comment, trail, particles):
    emitter = {"type": "ParticleEmitter", "rate": 0, "world_space": True, "max_particles": 120, "randomness": 0.35}
    emitter.update(particles)
    renderer = {"type": "TrailRenderer", "alignment": "flat", "min_vertex_distance": 0.15}
    renderer.update(trail)
    return {"name": name, "comment": comment,
            "children": [{"name": "Particles", "components": [emitter]},
                         {"name": "Trail", "components": [renderer]}]}


TRAILS = [
    effect("Trail_1", "Smoke: a dark tyre mark and grey puffs.",
           {"time": 1.6, "width": 0.32, "end_width": 0.26, "start_color": "#2e2e2ee0", "end_color": "#2e2e2e00"},
           {"rate_over_distance": 2.2, "lifetime": 1.1, "speed": 0.9, "spread": 35, "size": 0.55, "end_size": 1.5,
            "start_color": "#e0e3e8b0", "end_color": "#c8ccd200"}),
    effect("Trail_2", "Ice: a pale blue sheen with white flakes.",
           {"time": 1.5, "width": 0.46, "end_width": 0.3, "start_color": "#e1f5fff0", "end_color": "#4fc3f700"},
           {"rate_over_distance": 2.5, "lifetime": 0.9, "speed": 1.8, "spread": 60, "gravity": 2.5, "size": 0.32,
            "end_size": 0.1, "start_color": "#ffffff", "end_color": "#b3e5fc00", "texture": "flake"}),
    effect("Trail_3", "Rainbow: a wide band from red to violet and bright confetti.",
           {"time": 1.9, "width": 0.55, "end_width": 0.45, "start_color": "#ff4d4df0", "end_color": "#9c6bff00"},
           {"rate_over_distance": 2.5, "lifetime": 1.0, "speed": 3.2, "spread": 50, "gravity": 6, "size": 0.28,
            "end_size": 0.22, "start_color": "#ffe14d", "end_color": "#5fd35f00", "texture": "confetti"}),
    effect("Trail_4", "Fire: a glowing orange streak and rising flames.",
           {"time": 0.9, "width": 0.42, "end_width": 0.08, "start_color": "#ffc83dff", "end_color": "#ff3d0000",
            "additive": True},
           {"rate_over_distance": 6, "lifetime": 0.5, "speed": 2.4, "spread": 18, "size": 0.5, "end_size": 0.1,
            "start_color": "#ffd54f", "end_color": "#ff3d0000", "additive": True}),
    effect("Trail_5", "Stars: a thin golden line strewn with stars.",
           {"time": 1.3, "width": 0.2, "end_width": 0.12, "start_color": "#ffe082e0", "end_color": "#ffe08200"},
           {"rate_over_distance": 1.6, "lifetime": 1.0, "speed": 1.6, "spread": 70, "gravity": 1, "size": 0.5,
            "end_size": 0.15, "start_color": "#ffd54f", "end_color": "#ffb30000", "texture": "star"}),
    effect("Trail_6", "Hearts: a pink ribbon and floating hearts.",
           {"time": 1.4, "width": 0.3, "end_width": 0.2, "start_color": "#ff8fb8e0", "end_color": "#ff8fb800"},
           {"rate_over_distance": 1.4, "lifetime": 1.2, "speed": 1.2, "spread": 30, "gravity": -0.6, "size": 0.5,
            "end_size": 0.3, "start_color": "#ff4f8b", "end_color": "#ff4f8b00", "texture": "heart"}),
    effect("Trail_7", "Lightning: a narrow white-hot line and showers of sparks.",
           {"time": 0.6, "width": 0.16, "end_width": 0.04, "start_color": "#fff9c4ff", "end_color": "#ffb30000",
            "additive": True},
           {"rate_over_distance": 7, "lifetime": 0.4, "speed": 5.5, "spread": 80, "gravity": 12, "size": 0.22,
            "end_size": 0.04, "start_color": "#ffffff", "end_color": "#ffb30000", "additive": True, "texture": "spark"}),
    effect("Trail_8", "Bubbles: a soft blue trace and drifting bubbles.",
           {"time": 1.5, "width": 0.36, "end_width": 0.3, "start_color": "#64b5f6b0", "end_color": "#64b5f600"},
           {"rate_over_distance": 1.8, "lifetime": 1.5, "speed": 0.8, "spread": 45, "gravity": -0.5, "size": 0.28,
            "end_size": 0.6, "start_color": "#bbdefbe0", "end_color": "#64b5f600", "texture": "bubble"}),
    effect("Trail_9", "Neon: a broad glowing violet band and a purple haze.",
           {"time": 2.0, "width": 0.6, "end_width": 0.35, "start_color": "#e040fbff", "end_color": "#7c4dff00",
            "additive": True},
           {"rate_over_distance": 3, "lifetime": 0.8, "speed": 0.6, "spread": 180, "size": 0.36, "end_size": 0.05,
            "start_color": "#ea80fc", "end_color": "#7c4dff00", "additive": True}),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    for name, coverage in PICTURES.items():
        png(os.path.join(TEXTURES, name + ".png"), 64, coverage)
    for trail in TRAILS:
        with open(os.path.join(OUT, trail["name"] + ".json"), "w") as out:
            json.dump(trail, out, indent=1)
            out.write("\n")
    print(f"wrote {len(TRAILS)} trails to {OUT} and {len(PICTURES)} particle pictures to {TEXTURES}")


if __name__ == "__main__":
    main()
