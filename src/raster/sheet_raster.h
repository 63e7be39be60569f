#pragma once
// The glyph sheet at 1:1: every glyphHeight bytes one glyph 8 wide and glyphHeight high, 32 to a sheet row,
// set bits white on the background (the zoom is not the raster's), with the optional one-pixel grid lattice
// and either mirror. Pure: bytes in, pixels out.
#include "core/display_options.h"
#include "raster/layout_raster.h"
#include "raster/sheet_rows.h"

#include <QImage>
#include <cstdint>
#include <span>

// A sheet of sheetWidthFor(gridOn) x sheetHeightFor(rom.size() / 32, gridOn, glyphHeight) pixels. Pixel
// (x, y) is the grid colour on the lattice (with the grid on, x a multiple of 9 or y of glyphHeight + 1);
// otherwise it belongs to glyph 32 * (y / cell height) + x / cell width, whose bytes past the end of the ROM
// read as 0. A last sheet row that the ROM does not fill is cut at the bottom edge, its lattice drawn like
// any other. Any other sheet is drawLayoutRaster's.
QImage drawSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& options);
// The same sheet at options.zoom: pixel (x, y) is drawSheetRaster's pixel (x / zoom, y / zoom), drawn
// straight at that size in bands on the thread pool, with no picture at 1:1 on the way. Null when its
// memory cannot be had.
QImage drawZoomedSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& options);
