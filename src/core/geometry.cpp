/*
 * Derives a sheet's glyph count and its pixel height without grid lines from the layout, the glyph
 * limit and the data size.
 */
#include "core/geometry.h"

std::int64_t sheetGlyphCount(const GlyphLayout& layout, int glyphLimit, int romSize) {
    const std::int64_t size = std::max(romSize, 0);
    // Rounds up in the plain layout: 20 bytes at height 8 make 3 glyphs, the last one partial.
    const std::int64_t held = isPlainLayout(layout) ? (size + layout.height - 1) / std::max(layout.height, 1)
                                                    : wholeGlyphs(layout, size);
    return glyphLimit > 0 ? std::min<std::int64_t>(glyphLimit, held) : held;
}

int plainHeightFor(const GlyphLayout& layout, int columns, int glyphLimit, int romSize) {
    const int c = std::clamp(columns, minColumns, maxColumns);
    if (isPlainLayout(layout) && glyphLimit <= 0) return std::max(romSize, 0) / c;
    const std::int64_t rows = (sheetGlyphCount(layout, glyphLimit, romSize) + c - 1) / c;
    return int(rows * layout.height);
}
