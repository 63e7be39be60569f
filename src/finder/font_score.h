#pragma once
// How much the glyphs of a font's printable characters look like a font's, space to tilde: letters standing
// on one baseline under one cap line, solid strokes, small marks where they belong, lowercase below the cap
// line, descenders below the baseline, no glyph twice, rows that continue one another. The characters may
// stand in another order than ASCII's (a home computer's screen codes), and some may be missing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int printableGlyphs = 95; // 0x20 to 0x7E

// Where the printable characters stand in a font.
struct GlyphOrder {
    static constexpr int none = -1000;
    int spaceSlot = 0x20;                      // the space's glyph, counted from the font's glyph 0
    int inkedAfterSpace = 94;                  // glyphs after the space that are never blank
    bool blankAfterInked = false;              // and then a blank glyph (a second space)
    int glyphLikeAfterSpace = 94;              // of them, the printable glyphs and punctuation, not graphics
    std::array<int, printableGlyphs> slotOf{}; // ' ' to '~', counted from the space; `none` where missing
    int firstSlot = 0; // the lowest and highest slot of a character, counted from the space
    int lastSlot = 0;
};

// ASCII first, then the orders of home computers' character ROMs: screen codes with '@' and the capitals
// at 0x00 to 0x1A and the space at 0x20, and an internal order with the space at 0, the capitals from 0x21
// and the lowercase from 0x61.
const std::vector<GlyphOrder>& glyphOrders();

// The fewest glyphs after the space that an order of glyphOrders() has never blank, and glyph-like: a space
// followed by fewer is the space of none.
inline int fewestAfterSpace(int GlyphOrder::*count) {
    int fewest = printableGlyphs;
    for (const GlyphOrder& o : glyphOrders()) fewest = std::min(fewest, o.*count);
    return fewest;
}
inline int fewestInkedAfterSpace() {
    static const int fewest = fewestAfterSpace(&GlyphOrder::inkedAfterSpace);
    return fewest;
}
inline int fewestGlyphLikeAfterSpace() {
    static const int fewest = fewestAfterSpace(&GlyphOrder::glyphLikeAfterSpace);
    return fewest;
}

// 0 for nothing like a font, 1 for every trait present. `space` points at the space's glyph; character c
// is at space + order.slotOf[c - 0x20] * height, `height` bytes a glyph (one byte a row, top row first,
// the first pixel in the most significant bit). A score that cannot reach `floor` may be given as any
// value below it, once the traits weighed so far show that.
double printableAsciiScore(const std::uint8_t* space, int height, const GlyphOrder& order, double floor = 0);
double printableAsciiScore(const std::uint8_t* space, int height);
// The same for glyphs whose pictures are made only when asked for: `rows(slot)` gives the picture of the
// glyph `slot` places after the space, and stays valid for the whole call.
using GlyphRows = std::function<const std::uint8_t*(int slot)>;
double printableAsciiScore(const GlyphRows& rows, int height, const GlyphOrder& order, double floor = 0);
// The same for glyphs of `width` column bytes, 8 pixels a column, glyph after glyph from `space` on: the
// first pixel of a column in the least significant bit, or in the most with `msbTop`.
double columnsAsciiScore(const std::uint8_t* space, int width, bool msbTop, const GlyphOrder& order,
                         double floor = 0);

// Whether the glyphs are mirrored: the stems of 'E', 'F', 'L', 'b', 'h' ... on the right and those of 'J',
// 'd', 'q' on the left, as a font stored with its first pixel in the least significant bit reads.
bool mirroredGlyphs(const std::uint8_t* space, int height, const GlyphOrder& order);
