#pragma once
// Which cell a click on the sheet picks, and the byte range the inspector names for it.
#include "core/geometry.h"

#include <QString>
#include <cstdint>

// The cell under a point of the zoomed sheet. A click on the grid's right or bottom border line, which
// belongs to no cell, picks the nearest cell, so a pick always lies on the sheet.
Cell pickCell(Point click, int zoom, int gridOn, int plainHeight, int glyphHeight);

// v in upper-case hexadecimal, padded with "0" on the left to 5 digits; an offset past 0xFFFFF (a ROM read
// from far into its file) gets as many digits as it needs.
QString hex5(std::int64_t value);
// "0x00218 - 0x0021F" for the glyphHeight bytes of a glyph that start at a file offset.
QString byteRangeText(std::int64_t offset, int glyphHeight);
// What the inspector's status says of a glyph: its byte range over its number counted from the file's
// first byte in glyphs of `stride` bytes, "0x00218 - 0x0021F\nglyph 67" (a glyph that starts between two
// such places gets the number of the one before it).
QString glyphStatusText(std::int64_t offset, int glyphHeight, std::int64_t stride);
