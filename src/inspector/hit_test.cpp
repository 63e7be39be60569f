#include "inspector/hit_test.h"

#include <algorithm>

Cell pickCell(Point click, int zoom, int gridOn, int plainHeight) {
    const Cell at = cellAt(Point{std::max(click.x, 0), std::max(click.y, 0)}, zoom, gridOn);
    const int lastRow = std::max(0, (plainHeight - 1) / 8);
    return {std::min(at.column, glyphsPerRow - 1), std::min(at.row, lastRow)};
}

QString hex5(int value) { return QStringLiteral("%1").arg(uint(value), 5, 16, QLatin1Char('0')).toUpper(); }

QString byteRangeText(int offset) {
    return QStringLiteral("0x") + hex5(offset) + QStringLiteral(" - 0x") + hex5(offset + 7);
}
