#!/usr/bin/env python3
"""Draws the countdown screen's back-button picture (a white disc with a red
arrow pointing left) as assets/pictures/countdown-back.png."""
import math
import os
import struct
import zlib

N = 128


def coverage(d):
    # signed distance (negative inside) to a soft 1-pixel edge
    return max(0.0, min(1.0, 0.5 - d))


def seg(px, py, ax, ay, bx, by):
    vx, vy, wx, wy = bx - ax, by - ay, px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


rows = []
for y in range(N):
    row = bytearray([0])
    for x in range(N):
        px, py = x + 0.5, y + 0.5
        disc = coverage(math.hypot(px - 64, py - 64) - 60)
        ring = coverage(abs(math.hypot(px - 64, py - 64) - 55) - 3)
        arrow = max(coverage(seg(px, py, 40, 64, 90, 64) - 8), coverage(seg(px, py, 40, 64, 64, 40) - 8),
                    coverage(seg(px, py, 40, 64, 64, 88) - 8))
        red = max(arrow, ring)
        r = int(255 * (1 - red) + 200 * red)
        g = int(255 * (1 - red) + 30 * red)
        b = int(255 * (1 - red) + 40 * red)
        row += bytes([r, g, b, int(255 * disc)])
    rows.append(bytes(row))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
out = os.path.join(os.path.dirname(__file__), "..", "assets", "pictures", "countdown-back.png")
with open(out, "wb") as f:
    f.write(png)
