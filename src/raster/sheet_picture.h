#pragma once
// The whole sheet as "Copy all" takes it from the view: the raster of the ROM under the display options,
// enlarged by the zoom. Pure: bytes in, pixels out.
#include "raster/sheet_raster.h"

// Null when the sheet has no pixel rows (a ROM shorter than one sheet row, without the grid) or when the
// picture does not fit in memory.
QImage wholeSheetPicture(std::span<const std::uint8_t> rom, const RasterOptions& options, int zoom);
