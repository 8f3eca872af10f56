#!/usr/bin/env python3
"""Writes examples/logo.png: a 96 x 48 RGBA logo (a dark ring and three bars on a
transparent background), the picture the example label prints."""
import struct
import sys
import zlib

W, H = 96, 48


def pixel(x, y):
    cx, cy, r = 24, 24, 20
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if (r - 6) ** 2 <= d2 <= r ** 2:
        return (20, 30, 90, 255)  # ring
    if 52 <= x < 92 and any(a <= y < a + 6 for a in (10, 21, 32)):
        return (10, 10, 10, 255)  # bars
    return (255, 255, 255, 0)  # transparent


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
out = sys.argv[1] if len(sys.argv) > 1 else "examples/logo.png"
with open(out, "wb") as f:
    f.write(png)
