/*
 * Maps a click on the sheet to a glyph cell held inside the sheet, and writes file offsets as the
 * hexadecimal status text.
 */
#include "inspector/hit_test.h"

#include <algorithm>

Cell pickCell(Point click, int zoom, int gridOn, int plainHeight, int glyphHeight) {
    const Cell at = cellAt(Point{std::max(click.x, 0), std::max(click.y, 0)}, zoom, gridOn, glyphHeight);
    // A partial last row counts: height 20 with glyphs of 8 gives 19 / 8 = 2, the third row.
    const int lastRow = std::max(0, (plainHeight - 1) / glyphHeight);
    return {std::min(at.column, glyphsPerRow - 1), std::min(at.row, lastRow)};
}

QString hex5(int value) { return hexOffset(std::uint32_t(value)); }

QString hexOffset(std::int64_t value) {
    // Five digits is a minimum: 255 becomes 000FF.
    return QStringLiteral("%1").arg(qulonglong(value), 5, 16, QLatin1Char('0')).toUpper();
}

QString byteRangeText(std::int64_t offset, int glyphHeight) {
    return QStringLiteral("0x") + hexOffset(offset) + QStringLiteral(" - 0x") +
           hexOffset(offset + glyphHeight - 1);
}

QString glyphStatusText(std::int64_t offset, int glyphHeight, std::int64_t stride) {
    return byteRangeText(offset, glyphHeight) + QStringLiteral("\nglyph ") +
           QString::number(offset / std::max<std::int64_t>(stride, 1));
}
