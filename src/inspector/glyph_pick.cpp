/*
 * Turns a click into a cell, and a cell into the number and text that describe it.
 */
#include "inspector/glyph_pick.h"

#include <algorithm>

Cell pickCell(Point click, const ViewerState& s) {
    const Cell at = cellAt(Point{std::max(click.x, 0), std::max(click.y, 0)}, s);
    // The - 1 keeps an exact multiple from adding a row: 32 pixels of 16-pixel glyphs end at row
    // 31 / 16 = 1.
    const int lastRow = std::max(0, (s.plainHeight - 1) / s.glyphHeight());
    return {std::min(at.column, s.columns - 1), std::min(at.row, lastRow)};
}

std::int64_t glyphNumber(Cell c, const ViewerState& s) {
    if (s.layout.strikePitch > 0) return glyphIndex(c, s.columns);
    // Rounds down: at stride 8, offset 0x21B (539) gives 67. The max prevents division by zero.
    return fileBytesOf(c, s).first / std::max<std::int64_t>(glyphStride(s.layout), 1);
}

QString hex5(std::int64_t value) {
    return QStringLiteral("%1").arg(qulonglong(value), 5, 16, QLatin1Char('0')).toUpper();
}

QString byteRangeText(ByteRange range) {
    return QStringLiteral("0x") + hex5(range.first) + QStringLiteral(" - 0x") + hex5(range.last);
}

QString glyphStatusText(ByteRange range, std::int64_t number) {
    return byteRangeText(range) + QStringLiteral("\nglyph ") + QString::number(number);
}
