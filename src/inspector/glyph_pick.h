#pragma once
// Which cell a click on the sheet picks, and the byte range the inspector names for it.
#include "core/geometry.h"

#include <QString>
#include <cstdint>

// The cell under a point of the zoomed sheet. A click on the grid's right or bottom border line, which
// belongs to no cell, picks the nearest cell, so a pick always lies on the sheet.
Cell pickCell(Point click, const ViewerState& state);
// The glyph's number counted from the file's first byte in glyphs of the layout's stride (a glyph that
// starts between two such places gets the number of the one before it); in a strike, its place in it.
std::int64_t glyphNumber(Cell cell, const ViewerState& state);

// v in upper-case hexadecimal, padded with "0" on the left to 5 digits; an offset past 0xFFFFF (a ROM read
// from far into its file) gets as many digits as it needs.
QString hex5(std::int64_t value);
// "0x00218 - 0x0021F" for the lowest and the highest file offset a glyph's pixels come from.
QString byteRangeText(ByteRange range);
// What the inspector's status says of a glyph: its byte range over its number, "0x00218 - 0x0021F\nglyph 67".
QString glyphStatusText(ByteRange range, std::int64_t number);
