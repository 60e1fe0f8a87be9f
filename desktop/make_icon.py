#!/usr/bin/env python3
"""Writes zone-painter.png, the program's 256 x 256 icon: a biome map tile,
regions of the built-in biome colours around a few seeds, with a dark
outline and rounded corners. Only the standard library is needed.

Usage: desktop/make_icon.py [OUTPUT]"""
import math
import struct
import sys
import zlib

SIDE = 256
RADIUS = 36      # of the rounded corners
OUTLINE = 10     # width of the dark border
# (x, y) seed and colour of each region: forest, desert, wasteland, snow, burnt.
REGIONS = [
    ((70, 80), (46, 125, 50)),
    ((190, 70), (236, 204, 120)),
    ((120, 170), (150, 140, 105)),
    ((210, 200), (236, 242, 250)),
    ((50, 210), (120, 50, 35)),
]
BORDER = (30, 34, 38)


def wobble(x, y):
    # Bends the straight borders between regions into coastlines.
    return 9 * math.sin(x / 17.0) + 7 * math.cos(y / 13.0)


def region_colour(x, y):
    w = wobble(x, y)
    distances = sorted((math.hypot(x - sx + w, y - sy - w), colour) for (sx, sy), colour in REGIONS)
    (nearest, colour), (second, _) = distances[0], distances[1]
    # A thin dark line where two regions meet.
    if second - nearest < 2.5:
        return BORDER
    return colour


def distance_outside_core(x, y):
    # Distance from the square shrunk by the corner radius: the tile is
    # everything within RADIUS of it.
    cx = min(max(x, RADIUS), SIDE - RADIUS)
    cy = min(max(y, RADIUS), SIDE - RADIUS)
    return math.hypot(x - cx, y - cy)


def pixel(x, y):
    distance = distance_outside_core(x + 0.5, y + 0.5)
    if distance > RADIUS:
        return (0, 0, 0, 0)
    if distance > RADIUS - OUTLINE:
        return BORDER + (255,)
    return region_colour(x, y) + (255,)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "zone-painter.png"
    with open(out, "wb") as f:
        f.write(png(SIDE, SIDE, [[pixel(x, y) for x in range(SIDE)] for y in range(SIDE)]))
