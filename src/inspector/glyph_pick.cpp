#include "inspector/glyph_pick.h"

#include <algorithm>

Cell pickCell(Point click, int zoom, int gridOn, int plainHeight, int glyphHeight) {
    const Cell at = cellAt(Point{std::max(click.x, 0), std::max(click.y, 0)}, zoom, gridOn, glyphHeight);
    const int lastRow = std::max(0, (plainHeight - 1) / glyphHeight);
    return {std::min(at.column, glyphsPerRow - 1), std::min(at.row, lastRow)};
}

QString hex5(std::int64_t value) {
    return QStringLiteral("%1").arg(qulonglong(value), 5, 16, QLatin1Char('0')).toUpper();
}

QString byteRangeText(std::int64_t offset, int glyphHeight) {
    return QStringLiteral("0x") + hex5(offset) + QStringLiteral(" - 0x") + hex5(offset + glyphHeight - 1);
}

QString glyphStatusText(std::int64_t offset, int glyphHeight, std::int64_t stride) {
    return byteRangeText(offset, glyphHeight) + QStringLiteral("\nglyph ") +
           QString::number(offset / std::max<std::int64_t>(stride, 1));
}
