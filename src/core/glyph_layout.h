#pragma once
// How a glyph's pixels are stored: its width and height, which bit of a byte holds the first pixel, ink on
// 0 or on 1, rows or columns, the bytes from one glyph to the next, a strike (every glyph's first row, then
// every second row) and a glyph split in two regions. One pure function maps a pixel of a glyph to the bit
// of the data it comes from, and every path that reads glyphs asks it, so a layout is written once.
#include <QString>
#include <cstdint>
#include <optional>

enum class BitOrder { automatic, msb, lsb };

struct GlyphLayout {
    int width = 8;                           // pixels a row, 1 to 32
    int height = 8;                          // rows a glyph, 1 to 32
    BitOrder bitOrder = BitOrder::automatic; // msb for rows, lsb for columns
    bool invert = false;                     // ink where a bit is 0
    bool columnMajor = false;                // a byte is one column of 8 pixels, top first
    int glyphBytes = 0;                      // bytes from one glyph to the next; 0 for what the layout needs
    int strikePitch = 0;                     // > 0: a strike, rows this many bytes long
    int strikeColumns = 0;                   // > 0: so many glyphs to a strip of a strike
    int splitRows = 0;                       // > 0: rows from this one on come from splitDistance further
    std::int64_t splitDistance = 0;

    friend bool operator==(const GlyphLayout&, const GlyphLayout&) = default;
};

constexpr int minGlyphWidth = 1;
constexpr int maxGlyphWidth = 32;

// The bit order in force: the layout's, or the convention of rows (msb) or columns (lsb).
bool lsbFirst(const GlyphLayout& layout);
// Bytes of a row (row-major) or of a column (column-major).
int rowBytes(const GlyphLayout& layout);
int columnBytes(const GlyphLayout& layout);
// Bytes from the start of one glyph to the next: glyphBytes when given, else what the layout needs. For a
// strike, the bytes of one strip row (the glyphs of a strike are not apart by whole bytes).
std::int64_t glyphStride(const GlyphLayout& layout);
// Glyphs to a strip of a strike: the layout's count, else as many as a row of the strike holds.
int strikeColumns(const GlyphLayout& layout);

// The bit of the data pixel (x, y) of glyph g comes from, counted from the data's first byte, most
// significant bit of a byte first (bit 8 * b + 0 is the most significant bit of byte b).
std::int64_t pixelBit(const GlyphLayout& layout, std::int64_t glyph, int x, int y);
// Whether pixel (x, y) of glyph g is ink in data of `size` bytes; a pixel past the data's end is never ink.
bool pixelInk(const GlyphLayout& layout, const std::uint8_t* data, std::int64_t size, std::int64_t glyph,
              int x, int y);

struct ByteRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    friend bool operator==(ByteRange, ByteRange) = default;
};
// The lowest and highest byte any pixel of glyph g comes from.
ByteRange glyphBytesOf(const GlyphLayout& layout, std::int64_t glyph);
// How many glyphs from the first lie wholly in data of `size` bytes.
std::int64_t wholeGlyphs(const GlyphLayout& layout, std::int64_t size);

// The layout as the finder's listing and the title name it: "8x16", "8x8 lsb", "5x7 column", "8x8 strike
// 256", "8x8 inverted"; the size first, then every part that is not the default.
QString layoutName(const GlyphLayout& layout);
// Whether every pixel comes from where the default layout of that height puts it: 8 pixels a row, one byte
// a row, most significant bit left, glyph after glyph.
bool isPlainLayout(const GlyphLayout& layout);
