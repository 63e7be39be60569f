#pragma once
// A font as plain glyphs of W x H pixels, glyph i standing for code firstCode + i: what the font files are
// written from, built from data in any glyph layout by asking the layout pixel by pixel.
#include "core/glyph_layout.h"

#include <cstdint>
#include <vector>

// The highest code a font may give a glyph: the last Unicode code point.
constexpr std::uint32_t maxFontCode = 0x10FFFF;

struct GlyphSet {
    int width = 8;
    int height = 8;
    int count = 0;
    std::uint32_t firstCode = 0;
    std::vector<std::uint8_t> pixels; // 1 for ink; row after row, glyph after glyph

    bool ink(int glyph, int x, int y) const {
        return pixels[(std::size_t(glyph) * std::size_t(height) + std::size_t(y)) * std::size_t(width) +
                      std::size_t(x)] != 0;
    }
    // Row y of a glyph as the font files keep it: (width + 7) / 8 bytes, the first pixel in the most
    // significant bit, the bits past the width clear.
    std::vector<std::uint8_t> rowBytes(int glyph, int y) const;
    // The code of glyph i.
    std::uint32_t code(int glyph) const { return firstCode + std::uint32_t(glyph); }
};

// Glyphs 0 to count - 1 of the data as the layout reads them.
GlyphSet glyphSetOf(const GlyphLayout& layout, const std::uint8_t* data, std::int64_t size, int count,
                    std::uint32_t firstCode);
// The index of the glyph of a code, or -1 when the set has none.
int glyphOfCode(const GlyphSet& glyphs, std::uint32_t code);
