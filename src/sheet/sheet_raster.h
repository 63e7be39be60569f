#pragma once
// The glyph sheet at 1:1: every 8 bytes one 8x8 glyph, 32 to a sheet row, set bits white on the
// background, with the optional one-pixel grid lattice and either mirror. Pure: bytes in, pixels out.
#include "core/colour.h"

#include <QImage>
#include <cstdint>
#include <span>

struct RasterOptions {
    int gridOn = 0;
    int mirrorBits = 0;
    int mirrorRows = 0;
    Colour background = backgroundBlue;
    Colour gridColour = defaultGridGreen;
};

// A sheet of sheetWidthFor(gridOn) x sheetHeightFor(rom.size() / 32, gridOn) pixels. Pixel (x, y) is the
// grid colour on the lattice (x or y a multiple of 9, with the grid on); otherwise it belongs to glyph
// 32 * (y / cell) + x / cell, whose bytes past the end of the ROM read as 0. A last sheet row that the ROM
// does not fill is cut at the bottom edge, its lattice drawn like any other.
QImage drawSheetRaster(std::span<const std::uint8_t> rom, const RasterOptions& options);
