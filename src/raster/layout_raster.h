#pragma once
// The glyph sheet of any layout as a picture, drawn in bands on the thread pool. Pure: bytes in, pixels out.
#include "raster/layout_rows.h"

#include <QImage>

// The picture of LayoutRows(rom, options); null when its memory cannot be had.
QImage drawLayoutRaster(std::span<const std::uint8_t> rom, const DisplayOptions& options);
