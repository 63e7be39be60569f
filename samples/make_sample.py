#!/usr/bin/env python3
"""Writes hexdigits.rom: 256 glyphs, each showing its own index as two tiny hex digits (2048 bytes)."""
import os

# 3x5 digits, top row first, three bits each, most significant bit leftmost.
DIGITS = {
    "0": [7, 5, 5, 5, 7], "1": [2, 6, 2, 2, 7], "2": [7, 1, 7, 4, 7], "3": [7, 1, 3, 1, 7],
    "4": [5, 5, 7, 1, 1], "5": [7, 4, 7, 1, 7], "6": [7, 4, 7, 5, 7], "7": [7, 1, 1, 2, 2],
    "8": [7, 5, 7, 5, 7], "9": [7, 5, 7, 1, 7], "A": [2, 5, 7, 5, 5], "B": [6, 5, 6, 5, 6],
    "C": [3, 4, 4, 4, 3], "D": [6, 5, 5, 5, 6], "E": [7, 4, 6, 4, 7], "F": [7, 4, 6, 4, 4],
}


def glyph(index):
    high, low = "%02X" % index
    rows = [0] * 8
    for r in range(5):
        rows[r + 1] = (DIGITS[high][r] << 4) | DIGITS[low][r]
    rows[7] = 0xFF if index % 16 == 0 else 0x00  # a bar under every sixteenth glyph
    return bytes(rows)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "hexdigits.rom"), "wb") as out:
        out.write(b"".join(glyph(i) for i in range(256)))
