#pragma once
// The glyph sheet at 1:1 in any glyph layout, in plain types: cells glyph width x glyph height, `columns` to
// a sheet row, every pixel read through the layout's one pixel-to-bit mapping, with the grid and either
// mirror as in the plain sheet; a row at a time for an encoder, or a run of cell rows into a picture's
// memory for the raster (layout_raster.h).
#include "core/display_options.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Whether the options ask for the plain sheet: the plain layout, 32 glyphs a row, no glyph limit. Only that
// sheet is drawn by the plain rows (sheet_rows.h); every other one here.
bool plainSheet(const DisplayOptions& options);

struct LayoutPlan;

// The rows of a sheet of sheetWidthFor(gridOn, columns, width) x sheetHeightFor(plainHeightFor(...),
// gridOn, height) pixels holding sheetGlyphCount(layout, glyphLimit, rom.size()) glyphs; a cell past the
// last glyph and a pixel whose bit lies past the data are the background (in an inverted layout too).
class LayoutRows {
  public:
    LayoutRows(std::span<const std::uint8_t> rom, const DisplayOptions& options);
    int width() const;
    int height() const;
    // Writes the width() pixels of row y (0 <= y < height()) to `line`.
    void draw(int y, std::uint32_t* line) const;
    // The cell rows that hold the sheet's pixel rows, the last perhaps only in part.
    std::int64_t cellRows() const;
    // Draws cell rows [firstRow, endRow) into the lines of a picture of height() lines of width() pixels;
    // bands of different cell rows may be drawn at once.
    void drawCellRows(std::int64_t firstRow, std::int64_t endRow, std::uint8_t* bits,
                      std::ptrdiff_t bytesPerLine) const;

  private:
    std::shared_ptr<const LayoutPlan> plan_;
};
