#!/usr/bin/env python3
"""Writes the application icon, chargaze.svg and chargaze-48.png: one 8x8 glyph, white on blue, framed green."""
import struct
import zlib

ROWS = ["00111100", "01100110", "11000000", "11000000", "11001110", "11000110", "01100110", "00111110"]
SIZE, CELL, OFF = 48, 5, 4
BLUE, WHITE, GREEN = (0, 0, 255), (255, 255, 255), (0, 255, 0)


def pixel(x, y):
    if x in (2, SIZE - 3) and 2 <= y <= SIZE - 3 or y in (2, SIZE - 3) and 2 <= x <= SIZE - 3:
        return GREEN
    gx, gy = (x - OFF) // CELL, (y - OFF) // CELL
    if 0 <= gx < 8 and 0 <= gy < 8 and x >= OFF and y >= OFF and ROWS[gy][gx] == "1":
        return WHITE
    return BLUE


def png():
    raw = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    rects = [f'<rect x="{OFF + x * CELL}" y="{OFF + y * CELL}" width="{CELL}" height="{CELL}" fill="#ffffff"/>'
             for y, r in enumerate(ROWS) for x, c in enumerate(r) if c == "1"]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
            '<rect width="48" height="48" fill="#0000ff"/>\n'
            '<rect x="2.5" y="2.5" width="43" height="43" fill="none" stroke="#00ff00" stroke-width="1"/>\n'
            + "\n".join(rects) + "\n</svg>\n")


if __name__ == "__main__":
    open("chargaze-48.png", "wb").write(png())
    open("chargaze.svg", "w").write(svg())
