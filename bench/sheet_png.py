#!/usr/bin/env python3
"""The script a user would write instead of `chargaze --grid --export OUT.png ROM`: the ROM's glyph sheet at
2:1 with the grid, white ink on blue, drawn with numpy and saved by PIL. The benchmark's baseline for a
whole-process export.

    sheet_png.py ROM OUT.png
"""
import sys

import numpy as np
from PIL import Image

BLUE, WHITE, GREEN = (0, 0, 255), (255, 255, 255), (0, 255, 0)


def sheet(rom):
    # Whole sheet rows of 32 glyphs of 8 bytes, as many as the largest ROM (262144 bytes) fills.
    rows = min(len(rom), 262144) // 256
    glyphs = rom[: rows * 256]
    # [sheet row, glyph, glyph row, pixel]
    bits = np.unpackbits(glyphs.reshape(rows, 32, 8, 1), axis=3)
    cells = np.empty((rows, 9, 32, 9, 3), np.uint8)
    cells[:] = GREEN
    cells[:, 1:, :, 1:] = np.where(bits.transpose(0, 2, 1, 3)[..., None] == 1, WHITE, BLUE)
    picture = np.empty((rows * 9 + 1, 32 * 9 + 1, 3), np.uint8)
    picture[:] = GREEN
    picture[: rows * 9, : 32 * 9] = cells.reshape(rows * 9, 32 * 9, 3)
    return picture


def main():
    rom = np.fromfile(sys.argv[1], np.uint8)
    picture = sheet(rom).repeat(2, axis=0).repeat(2, axis=1)
    Image.fromarray(picture).save(sys.argv[2])


if __name__ == "__main__":
    main()
