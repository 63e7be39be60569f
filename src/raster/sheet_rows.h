#pragma once
// The glyph sheet at 1:1 a pixel row at a time, drawn from the ROM bytes on demand, in plain types: what the
// raster (sheet_raster.h) is made of, and what an export hands its encoder, which zooms each row as it
// writes it, so no picture of the whole sheet is made.
#include "core/display_options.h"
#include "raster/layout_rows.h"

#include <array>
#include <cstdint>
#include <span>

// The rows of sheetWidthFor(gridOn) x sheetHeightFor(rom.size() / 32, gridOn, glyphHeight) pixels that
// drawSheetRaster describes; those of any sheet but the plain one (plainSheet) are LayoutRows'.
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
    std::shared_ptr<const LayoutRows> layoutRows_;           // set for any sheet but the plain one
};
