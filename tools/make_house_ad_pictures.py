#!/usr/bin/env python3
"""Draws the pictures of the game's own house ads (content/ui/ad_*.png), which
the offline ad networks show, from simple shapes like the other interface
pictures. Run it again after a change:
    python3 tools/make_house_ad_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_ui_sprites as sprites  # noqa: E402
from make_ui_sprites import CLEAR, box, disc, polygon, union  # noqa: E402

GOLD = (224, 176, 32)
STEEL = (120, 180, 255)
DARK = (20, 30, 60)
RED = (235, 70, 60)
GREEN = (120, 220, 120)


def ring(r0, r1, colour):
    return disc(r0, r1, colour=colour)


def bar(x0, y0, x1, y1, width, colour):
    """A thick line from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)

    def f(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / (length * length)
        if not 0 <= t <= 1:
            return CLEAR
        px, py = x0 + t * dx, y0 + t * dy
        return (*colour, 1.0) if math.hypot(x - px, y - py) <= width / 2 else CLEAR
    return f


def robot_head(scale=1.0, dy=0.0):
    s = scale
    return union(
        box(-0.15 * s, (0.5 * s) + dy, 0.15 * s, (0.6 * s) + dy, colour=GOLD),
        box(-0.05 * s, 0.6 * s + dy, 0.05 * s, 0.85 * s + dy, colour=STEEL),
        box(-0.35 * s, -0.3 * s + dy, -0.08 * s, -0.05 * s + dy, colour=GOLD),
        box(0.08 * s, -0.3 * s + dy, 0.35 * s, -0.05 * s + dy, colour=GOLD),
        box(-0.6 * s, -0.6 * s + dy, 0.6 * s, 0.5 * s + dy, colour=STEEL),
    )


def soldier(cx, cy):
    return lambda x, y: (*GREEN, 1.0) if math.hypot(x - cx, y - cy) < 0.09 else CLEAR


PICTURES = {
    # The launch splash: the robot's head on a gold ring.
    "ad_robot": union(robot_head(0.9, -0.05), ring(0.98, 0.86, GOLD)),
    # Level select: a page of level tiles, two of them locked (dark).
    "ad_levels": union(*[
        box(-0.85 + c * 0.6, 0.35 - r * 0.6, -0.4 + c * 0.6, 0.8 - r * 0.6,
            colour=(GOLD if r * 3 + c < 7 else (60, 70, 90)))
        for r in range(3) for c in range(3)
    ]),
    # Remove ads: the ad marker crossed out.
    "ad_no_ads": union(
        bar(-0.62, 0.62, 0.62, -0.62, 0.16, RED),
        ring(0.9, 0.76, RED),
        box(-0.45, -0.25, 0.45, 0.25, colour=GOLD),
    ),
    # Change form: robot, arrow, car.
    "ad_forms": union(
        box(-0.9, -0.1, -0.35, 0.55, colour=STEEL),
        box(-0.8, 0.3, -0.68, 0.42, colour=DARK),
        box(-0.57, 0.3, -0.45, 0.42, colour=DARK),
        polygon([(-0.25, 0.12), (0.1, 0.12), (0.1, 0.28), (0.3, 0.0), (0.1, -0.28), (0.1, -0.12),
                 (-0.25, -0.12)], colour=GOLD),
        polygon([(0.35, -0.55), (0.95, -0.55), (0.95, -0.3), (0.8, -0.25), (0.7, -0.05), (0.5, -0.05),
                 (0.42, -0.25), (0.35, -0.3)], colour=(255, 110, 90)),
        lambda x, y: ((30, 30, 30, 1.0) if math.hypot(x - 0.5, y + 0.58) < 0.09
                      or math.hypot(x - 0.82, y + 0.58) < 0.09 else CLEAR),
        box(-0.8, -0.6, -0.45, -0.1, colour=STEEL),
    ),
    # Stomp: a foot over a ring of shock and small soldiers.
    "ad_stomp": union(
        polygon([(-0.35, -0.05), (0.35, -0.05), (0.35, 0.15), (0.15, 0.2), (0.15, 0.85), (-0.2, 0.85),
                 (-0.2, 0.2), (-0.35, 0.15)], colour=STEEL),
        ring(0.75, 0.62, GOLD),
        # Inside the picture's edge, so none is cut in half.
        *[soldier(0.85 * math.cos(math.radians(d)), 0.85 * math.sin(math.radians(d)) - 0.05)
          for d in (200, 235, 305, 340)],
        box(-0.9, -0.35, 0.9, -0.25, colour=(90, 100, 120)),
    ),
}


def main():
    sprites.SIZE = 256
    os.makedirs(sprites.OUT, exist_ok=True)
    for name, shape in PICTURES.items():
        sprites.png(os.path.join(sprites.OUT, name + ".png"), sprites.draw(shape))
        print("content/ui/" + name + ".png")


if __name__ == "__main__":
    main()
