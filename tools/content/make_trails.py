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
    # A thick rim: the bubble still reads as a ring when it is a few pixels across.
    body = 1.0 if 0.62 < r < 0.92 else (0.25 if r <= 0.62 else 0.0)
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


# >> pictures laid across a ribbon: one row per step from its left edge to its right
def laid_png(path, profile, height=64, width=4):
    rows = []
    for y in range(height):
        r, g, b, a = profile((y + 0.5) / height)
        texel = bytes(round(255 * min(1.0, max(0.0, c))) for c in (r, g, b, a))
        rows.append(b"\0" + texel * width)
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def edge(v, soft):
    # 0 at both edges rising to 1 within `soft` of them: no hard rim at any distance.
    return min(1.0, min(v, 1 - v) / soft)


def rainbow_bands(v):
    bands = ["ff3b3b", "ff9a1f", "ffe433", "45d04a", "2f8cff", "9a4dff"]
    # A third white: bright bands that read on a dark road.
    r, g, b = (c + (1 - c) * 0.33 for c in hex_rgb(bands[min(5, int(v * 6))]))
    return r, g, b, edge(v, 0.05)


def glow_profile(core, glow, core_half):
    """White-hot within `core_half` of the middle, then `glow` fading to the edges."""
    def profile(v):
        d = abs(v - 0.5) * 2  # 0 in the middle, 1 at the edges
        if d < core_half:
            return (*core, 1.0)
        t = (d - core_half) / (1 - core_half)
        mix = min(1.0, t * 2.5)
        colour = tuple(c + (g - c) * mix for c, g in zip(core, glow))
        return (*colour, (1 - t) ** 1.4)
    return profile


def flame_profile(v):
    d = abs(v - 0.5) * 2
    stops = [(0.0, (1.0, 0.8, 0.3)), (0.3, (1.0, 0.48, 0.05)), (0.7, (0.93, 0.22, 0.02)), (1.0, (0.8, 0.1, 0.0))]
    for (d0, c0), (d1, c1) in zip(stops, stops[1:]):
        if d <= d1:
            t = (d - d0) / (d1 - d0)
            colour = tuple(a + (b - a) * t for a, b in zip(c0, c1))
            break
    return (*colour, min(1.0, (1 - d) / 0.3))


LAID = {"rainbow_bands": rainbow_bands, "flame_core": flame_profile,
        "bolt_core": glow_profile((1.0, 1.0, 0.95), (1.0, 0.8, 0.2), 0.45),
        "neon_tube": glow_profile((1.0, 0.9, 1.0), (0.8, 0.2, 1.0), 0.1)}


# >> effects
def effect(name, comment, trail, particles):
    emitter = {"type": "ParticleEmitter", "rate": 0, "world_space": True, "max_particles": 120, "randomness": 0.35}
    emitter.update(particles)
    # min_speed: the car turning on the spot to aim lays no hook at the start of its track.
    renderer = {"type": "TrailRenderer", "alignment": "flat", "min_vertex_distance": 0.15, "min_speed": 3}
    renderer.update(trail)
    return {"name": name, "comment": comment,
            "children": [{"name": "Particles", "components": [emitter]},
                         {"name": "Trail", "components": [renderer]}]}


TRAILS = [
    # Smoke stays the plain trail every car starts with; the others are measured against it.
    effect("Trail_1", "Smoke: a dark tyre mark and grey puffs.",
           {"time": 1.6, "width": 0.32, "end_width": 0.26, "start_color": "#2e2e2ee0", "end_color": "#2e2e2e00"},
           {"rate_over_distance": 2.2, "lifetime": 1.1, "speed": 0.9, "spread": 35, "size": 0.55, "end_size": 1.5,
            "start_color": "#e0e3e8b0", "end_color": "#c8ccd200"}),
    effect("Trail_2", "Ice: a broad frosty sheen with big white flakes.",
           {"time": 1.5, "width": 0.75, "end_width": 0.5, "start_color": "#a6e4fff8", "end_color": "#4fc3f700"},
           {"rate_over_distance": 1.6, "lifetime": 0.9, "speed": 1.4, "spread": 55, "gravity": 2, "size": 0.6,
            "end_size": 0.3, "start_color": "#ffffff", "end_color": "#b3e5fc00", "texture": "flake"}),
    effect("Trail_3", "Rainbow: a wide band of six colours and bright confetti.",
           {"time": 1.9, "width": 1.0, "end_width": 0.8, "start_color": "#fffffff8", "end_color": "#ffffff00",
            "texture": "rainbow_bands"},
           {"rate_over_distance": 1.5, "lifetime": 1.0, "speed": 3.0, "spread": 50, "gravity": 6, "size": 0.32,
            "end_size": 0.26, "start_color": "#ffe14d", "end_color": "#5fd35f00", "texture": "confetti"}),
    effect("Trail_4", "Fire: a flickering orange blaze and rising flames.",
           {"time": 0.9, "width": 0.85, "end_width": 0.3, "start_color": "#fffffff8", "end_color": "#ff5a1000",
            "texture": "flame_core", "flicker": 0.45},
           {"rate_over_distance": 3, "lifetime": 0.45, "speed": 2.6, "spread": 15, "size": 0.75, "end_size": 0.2,
            "start_color": "#ff7a10e8", "end_color": "#ff2a0000"}),
    effect("Trail_5", "Stars: a golden line strewn with big stars.",
           {"time": 1.3, "width": 0.3, "end_width": 0.2, "start_color": "#ffe57fe0", "end_color": "#ffe57f00"},
           {"rate_over_distance": 1.1, "lifetime": 1.2, "speed": 1.2, "spread": 45, "gravity": 0.5, "size": 1.4,
            "end_size": 1.0, "start_color": "#ffd600", "end_color": "#ffc40000", "texture": "star"}),
    effect("Trail_6", "Hearts: a pink ribbon and big floating hearts.",
           {"time": 1.4, "width": 0.4, "end_width": 0.3, "start_color": "#ff8fb8e8", "end_color": "#ff8fb800"},
           {"rate_over_distance": 1.1, "lifetime": 1.3, "speed": 1.0, "spread": 30, "gravity": -0.6, "size": 1.4,
            "end_size": 1.0, "start_color": "#ff1f5f", "end_color": "#ff4f8b00", "texture": "heart"}),
    effect("Trail_7", "Lightning: a white-hot zig-zag bolt and showers of sparks.",
           {"time": 0.9, "width": 0.6, "end_width": 0.4, "start_color": "#fff9d0ff", "end_color": "#ffc40000",
            "additive": True, "texture": "bolt_core", "zigzag": 0.4, "min_vertex_distance": 0.55, "flicker": 0.3},
           {"rate_over_distance": 3, "lifetime": 0.35, "speed": 5, "spread": 80, "gravity": 10, "size": 0.35,
            "end_size": 0.08, "start_color": "#ffffff", "end_color": "#ffd54f00", "additive": True, "texture": "spark"}),
    effect("Trail_8", "Bubbles: a soft blue trace and big drifting bubbles.",
           {"time": 1.5, "width": 0.5, "end_width": 0.4, "start_color": "#1e88e5d8", "end_color": "#42a5f500"},
           {"rate_over_distance": 1.4, "lifetime": 1.4, "speed": 0.8, "spread": 45, "gravity": -0.5, "size": 0.9,
            "end_size": 1.3, "start_color": "#64b5f6ff", "end_color": "#42a5f500", "texture": "bubble"}),
    effect("Trail_9", "Neon: a broad glowing violet tube with a white core and a purple haze.",
           {"time": 2.0, "width": 0.9, "end_width": 0.55, "start_color": "#f48ffff8", "end_color": "#9c4dff00",
            "texture": "neon_tube"},
           {"rate_over_distance": 2, "lifetime": 0.8, "speed": 0.6, "spread": 180, "size": 0.4, "end_size": 0.05,
            "start_color": "#ea80fc", "end_color": "#7c4dff00", "additive": True}),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    for name, coverage in PICTURES.items():
        png(os.path.join(TEXTURES, name + ".png"), 64, coverage)
    for name, profile in LAID.items():
        laid_png(os.path.join(TEXTURES, name + ".png"), profile)
    for trail in TRAILS:
        with open(os.path.join(OUT, trail["name"] + ".json"), "w") as out:
            json.dump(trail, out, indent=1)
            out.write("\n")
    print(f"wrote {len(TRAILS)} trails to {OUT} and {len(PICTURES) + len(LAID)} pictures to {TEXTURES}")


if __name__ == "__main__":
    main()
