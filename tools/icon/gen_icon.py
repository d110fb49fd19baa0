#!/usr/bin/env python3
"""Draws Redoubt's icon: a sandbag wall under a gun sight, on a dark olive tile.

Run from the repository root: python3 tools/icon/gen_icon.py
Writes packaging/icons/redoubt-N.png in the sizes desktops use, and content/icon.png (the
window's icon). Each size is drawn from the shapes, not scaled from another, so small sizes stay
sharp.
"""
import math
import struct
import zlib
from pathlib import Path

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
WINDOW_SIZE = 64

TILE_TOP = (0x3a, 0x4a, 0x2a)
TILE_BOTTOM = (0x18, 0x20, 0x12)
BAG = (0xc9, 0xae, 0x72)
BAG_SHADE = (0x6e, 0x5a, 0x34)
SIGHT = (0xf4, 0xf1, 0xe6)
DOT = (0xdc, 0x36, 0x2a)

SIGHT_CENTRE = (0.5, 0.40)


def rounded_square(x, y, radius):
    # Inside the tile [0.03, 0.97] with rounded corners.
    lo, hi = 0.03 + radius, 0.97 - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return dx * dx + dy * dy <= radius * radius


def bag_rows():
    # A pyramid of bags, each row shifted by half a bag, as a wall is laid.
    width = 0.84 / 4
    bags = []
    for row, y in enumerate([0.865, 0.76, 0.655]):
        start = 0.08 + row * width / 2
        for i in range(4 - row):
            bags.append((start + width * (i + 0.5), y, width * 0.5, 0.06))
    return bags


BAGS = bag_rows()


def sample(x, y):
    """The colour and coverage (r, g, b, a) at a point of the unit square, y down."""
    if not rounded_square(x, y, 0.17):
        return None
    t = y
    colour = tuple(TILE_TOP[i] + (TILE_BOTTOM[i] - TILE_TOP[i]) * t for i in range(3))
    # Sandbags: ellipses, a dark rim drawn as a slightly larger ellipse behind each.
    for cx, cy, rx, ry in BAGS:
        u, v = (x - cx) / rx, (y - cy) / ry
        d = u * u + v * v
        if d <= 1.0:
            colour = BAG_SHADE
            u2, v2 = (x - cx) / (rx - 0.018), (y - cy + 0.006) / (ry - 0.018)
            if u2 * u2 + v2 * v2 <= 1.0:
                light = 1.0 - 0.25 * max(0.0, (y - cy) / ry)
                colour = tuple(c * light for c in BAG)
    # The sight: a ring, four ticks reaching in from it, a red dot.
    sx, sy = SIGHT_CENTRE
    r = math.hypot(x - sx, y - sy)
    if 0.235 <= r <= 0.285:
        colour = SIGHT
    ax, ay = abs(x - sx), abs(y - sy)
    if (ax <= 0.022 and 0.09 <= ay <= 0.33) or (ay <= 0.022 and 0.09 <= ax <= 0.33):
        colour = SIGHT
    if r <= 0.045:
        colour = DOT
    return colour


def render(size):
    n = 8 if size <= 32 else 4
    pixels = bytearray()
    for py in range(size):
        pixels.append(0)  # PNG row filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered:
                pixels += bytes(round(acc[i] / covered) for i in range(3))
                pixels.append(round(255 * covered / (n * n)))
            else:
                pixels += b"\0\0\0\0"
    return png(size, size, bytes(pixels))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def main():
    out = Path("packaging/icons")
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        data = render(size)
        (out / f"redoubt-{size}.png").write_bytes(data)
        if size == WINDOW_SIZE:
            Path("content/icon.png").write_bytes(data)


if __name__ == "__main__":
    main()
