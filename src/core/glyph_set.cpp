/*
 * Unpacks data of any layout into one byte a pixel and packs single rows back into msb-first
 * bytes, so readers of a GlyphSet need not know the source layout.
 */
#include "core/glyph_set.h"

std::vector<std::uint8_t> GlyphSet::rowBytes(int glyph, int y) const {
    std::vector<std::uint8_t> row(std::size_t((width + 7) / 8), 0);
    for (int x = 0; x < width; ++x)
        if (ink(glyph, x, y)) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    return row;
}

GlyphSet glyphSetOf(const GlyphLayout& layout, const std::uint8_t* data, std::int64_t size, int count,
                    std::uint32_t firstCode) {
    GlyphSet set;
    set.width = layout.width;
    set.height = layout.height;
    set.count = count;
    set.firstCode = firstCode;
    set.pixels.resize(std::size_t(count) * std::size_t(layout.height) * std::size_t(layout.width));
    std::size_t at = 0;
    // The nesting must match the index formula in GlyphSet::ink: x fastest, then y, then the
    // glyph.
    for (int g = 0; g < count; ++g)
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) set.pixels[at++] = pixelInk(layout, data, size, g, x, y);
    return set;
}

int glyphOfCode(const GlyphSet& glyphs, std::uint32_t code) {
    // The lower bound is tested first because the unsigned subtraction would wrap. With firstCode
    // 32 and count 96, code 127 gives 95 and 128 gives -1.
    if (code < glyphs.firstCode || code - glyphs.firstCode >= std::uint32_t(glyphs.count)) return -1;
    return int(code - glyphs.firstCode);
}
