#pragma once
// The glyph sheet at 1:1: every glyphHeight bytes one glyph 8 wide and glyphHeight high, 32 to a sheet row,
// set bits white on the background (the zoom is not the raster's), with the optional one-pixel grid lattice
// and either mirror. Pure: bytes in, pixels out.
#include "core/display_options.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <span>

// The sheet's pixel rows one at a time, drawn from the ROM bytes on demand: what the raster below is made of
// and what an encoder reads when it needs no picture of the whole sheet.
class SheetRows {
  public:
    SheetRows(std::span<const std::uint8_t> rom, const DisplayOptions& options);
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the width() pixels of row y (0 <= y < height()) to `line`.
    void draw(int y, std::uint32_t* line) const;

  private:
    std::span<const std::uint8_t> rom_;
    DisplayOptions options_;
    int grid_ = 0;
    int glyphHeight_ = 0;
    int cell_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t gridPixel_ = 0;
    std::array<std::array<std::uint32_t, 8>, 256> pixels_{}; // the eight pixels of every byte value
};

// A sheet of sheetWidthFor(gridOn) x sheetHeightFor(rom.size() / 32, gridOn, glyphHeight) pixels. Pixel
// (x, y) is the grid colour on the lattice (with the grid on, x a multiple of 9 or y of glyphHeight + 1);
// otherwise it belongs to glyph 32 * (y / cell height) + x / cell width, whose bytes past the end of the ROM
// read as 0. A last sheet row that the ROM does not fill is cut at the bottom edge, its lattice drawn like
// any other.
QImage drawSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& options);
