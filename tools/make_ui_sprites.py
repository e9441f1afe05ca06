#!/usr/bin/env python3
"""Draws the interface's small pictures (content/ui/*.png) from simple shapes,
so the game ships no artwork it cannot remake. Run it again after a change:
    python3 tools/make_ui_sprites.py [NAME ...]   (names: only those pictures)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ui")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def draw(shape):
    """shape(x, y) -> (r, g, b, a) for x, y in -1..1 (y up), 4x4 supersampled."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / SIZE * 2 - 1
                    y = 1 - (py + (sy + 0.5) / 4) / SIZE * 2
                    r, g, b, a = shape(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 16
            if a > 0:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


WHITE = (255, 255, 255)
CLEAR = (0, 0, 0, 0.0)


def disc(r0, r1=0.0, colour=WHITE, alpha=1.0):
    return lambda x, y: (*colour, alpha) if r1 <= math.hypot(x, y) <= r0 else CLEAR


def union(*shapes):
    def f(x, y):
        for s in shapes:
            c = s(x, y)
            if c[3] > 0:
                return c
        return CLEAR
    return f


def box(x0, y0, x1, y1, colour=WHITE, alpha=1.0):
    return lambda x, y: (*colour, alpha) if x0 <= x <= x1 and y0 <= y <= y1 else CLEAR


def polygon(points, colour=WHITE, alpha=1.0):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return lambda x, y: (*colour, alpha) if inside(x, y) else CLEAR


def smooth(e0, e1, v):
    t = min(max((v - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def chevron(turn):
    """A chevron pointing up, turned by `turn` (screen coordinates to the up
    chevron's coordinates)."""
    up = polygon([(0.0, 0.85), (0.9, -0.15), (0.9, -0.6), (0.0, 0.3), (-0.9, -0.6), (-0.9, -0.15)],
                 colour=(255, 60, 40))
    return lambda x, y: up(*turn(x, y))


SPRITES = {
    # The on-screen stick: a soft ring and a solid knob.
    "joystick_base": union(disc(0.98, 0.86, alpha=0.9), disc(0.86, 0.0, alpha=0.25)),
    "joystick_knob": union(disc(0.9, 0.75, colour=(200, 210, 225)), disc(0.75)),
    # A padlock over a locked power.
    "lock": union(
        box(-0.55, -0.8, 0.55, 0.1, colour=(250, 210, 80)),
        lambda x, y: ((250, 210, 80, 1.0) if y > 0.1 and 0.28 <= math.hypot(x, y - 0.1) <= 0.45 else CLEAR),
        box(-0.08, -0.5, 0.08, -0.15, colour=(90, 60, 10)),
    ),
    # Form markers: a robot's head, a car's side, a beast's paw.
    "robot_mark": union(
        box(-0.6, -0.5, 0.6, 0.45, colour=(120, 180, 255)),
        box(-0.35, 0.05, -0.1, 0.25, colour=(20, 30, 60)),
        box(0.1, 0.05, 0.35, 0.25, colour=(20, 30, 60)),
        box(-0.05, 0.45, 0.05, 0.8, colour=(120, 180, 255)),
    ),
    "car_mark": union(
        polygon([(-0.9, -0.3), (0.9, -0.3), (0.9, 0.05), (0.45, 0.1), (0.2, 0.45), (-0.4, 0.45),
                 (-0.65, 0.1), (-0.9, 0.05)], colour=(255, 110, 90)),
        lambda x, y: ((30, 30, 30, 1.0) if math.hypot(x + 0.5, y + 0.35) < 0.2
                      or math.hypot(x - 0.5, y + 0.35) < 0.2 else CLEAR),
    ),
    "beast_mark": union(
        disc(0.42, colour=(120, 220, 120)),
        lambda x, y: ((120, 220, 120, 1.0) if any(
            math.hypot(x - cx, y - cy) < 0.17 for cx, cy in ((-0.5, 0.45), (-0.18, 0.7), (0.18, 0.7), (0.5, 0.45)))
            else CLEAR),
    ),
    # Power buttons: a foot coming down, a crouch, a beast and a car.
    "power_stomp": union(
        polygon([(0.0, -0.2), (-0.35, 0.2), (-0.12, 0.2), (-0.12, 0.8), (0.12, 0.8), (0.12, 0.2), (0.35, 0.2)]),
        box(-0.8, -0.6, 0.8, -0.4),
    ),
    "power_crouch": union(
        polygon([(-0.7, -0.5), (0.0, 0.3), (0.7, -0.5), (0.45, -0.5), (0.0, 0.0), (-0.45, -0.5)]),
        box(-0.8, -0.75, 0.8, -0.6),
    ),
    "power_beast": union(
        disc(0.35),
        lambda x, y: (255, 255, 255, 1.0) if any(
            math.hypot(x - cx, y - cy) < 0.14 for cx, cy in ((-0.45, 0.4), (-0.15, 0.62), (0.15, 0.62), (0.45, 0.4)))
        else CLEAR,
    ),
    "power_car": union(
        polygon([(-0.85, -0.25), (0.85, -0.25), (0.85, 0.05), (0.4, 0.1), (0.2, 0.4), (-0.4, 0.4), (-0.6, 0.1),
                 (-0.85, 0.05)]),
        lambda x, y: (60, 60, 60, 1.0) if math.hypot(x + 0.45, y + 0.3) < 0.17 or math.hypot(x - 0.45, y + 0.3) < 0.17
        else CLEAR,
    ),
    # Minimap: a mark per marker, tinted by the marker's colour, with a shape
    # of its own for each kind of enemy so that the kinds tell apart without
    # colour: soldiers a round dot, robot shooters a triangle, tanks a square,
    # zombies a cross; the player is an arrow pointing the way the robot faces
    # (up on the map).
    "map_dot": disc(0.6),
    "map_triangle": polygon([(0.0, 0.95), (0.95, -0.8), (-0.95, -0.8)]),
    "map_square": box(-0.85, -0.85, 0.85, 0.85),
    "map_cross": union(box(-0.95, -0.3, 0.95, 0.3), box(-0.3, -0.95, 0.3, 0.95)),
    "map_player": polygon([(0.0, 0.9), (0.7, -0.7), (0.0, -0.35), (-0.7, -0.7)]),
    # The hit glow: red along the screen's edges, clear in the middle where
    # the enemies are (stretched over the whole screen).
    "hit_vignette": lambda x, y: (
        (200, 10, 10, 0.85 * smooth(0.6, 1.0, (x ** 4 + y ** 4) ** 0.25))
        if (x ** 4 + y ** 4) ** 0.25 > 0.6 else CLEAR),
    # The hit marker on the edge the hit came across: a bold chevron
    # pointing out of the screen (up, right, down, left).
    "hit_marker_up": chevron(lambda x, y: (x, y)),
    "hit_marker_right": chevron(lambda x, y: (-y, x)),
    "hit_marker_down": chevron(lambda x, y: (-x, -y)),
    "hit_marker_left": chevron(lambda x, y: (y, -x)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for name, shape in SPRITES.items():
        if only and name not in only:
            continue
        png(os.path.join(OUT, name + ".png"), draw(shape))
        print("content/ui/" + name + ".png")


if __name__ == "__main__":
    main()
