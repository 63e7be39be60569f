/*
 * Maps pixels of a glyph to bits of the data and builds the other layout questions on that map.
 * pixelBit holds the addressing rules for strikes, columns and split glyphs; pixelInk reads the
 * bit it names, glyphBytesOf takes the extremes over a glyph, and wholeGlyphs searches with those
 * extremes. A change to pixelBit therefore reaches drawing and counting alike, but glyphStride
 * must stay in step with it.
 */
#include "core/glyph_layout.h"

#include <algorithm>

namespace {

// The bit of byte `byte` that holds the pixel at position p (0 first) of that byte, in the data's msb-first
// bit numbering.
std::int64_t bitInByte(std::int64_t byte, int p, bool lsb) { return byte * 8 + (lsb ? 7 - p : p); }

} // namespace

bool lsbFirst(const GlyphLayout& l) {
    if (l.bitOrder == BitOrder::automatic) return l.columnMajor;
    return l.bitOrder == BitOrder::lsb;
}

int strikeColumns(const GlyphLayout& l) {
    if (l.strikeColumns > 0) return l.strikeColumns;
    return std::max(1, l.strikePitch * 8 / std::max(1, l.width));
}

int rowBytes(const GlyphLayout& l) { return (l.width + 7) / 8; }
int columnBytes(const GlyphLayout& l) { return (l.height + 7) / 8; }

std::int64_t glyphStride(const GlyphLayout& l) {
    if (l.strikePitch > 0) return rowBytes(l);
    if (l.glyphBytes > 0) return l.glyphBytes;
    if (l.columnMajor) return std::int64_t(l.width) * columnBytes(l);
    // A split glyph's first region holds only the rows above the split, so 8x16 split at 8
    // advances 8 bytes a glyph, not 16.
    if (l.splitRows > 0) return std::int64_t(std::min(l.splitRows, l.height)) * rowBytes(l);
    return std::int64_t(l.height) * rowBytes(l);
}

std::int64_t pixelBit(const GlyphLayout& l, std::int64_t g, int x, int y) {
    const bool lsb = lsbFirst(l);
    if (l.strikePitch > 0) {
        const int columns = strikeColumns(l);
        const std::int64_t strip = g / columns, i = g % columns;
        // Glyphs in a strip lie side by side bit by bit, so a width need not fill whole bytes.
        // With pitch 256 and width 8, row 1 of glyph 3 starts at bit 256 * 8 + 24, in byte 259.
        const std::int64_t bit = ((strip * l.height + y) * l.strikePitch) * 8 + i * l.width + x;
        return bitInByte(bit / 8, int(bit % 8), lsb);
    }
    const std::int64_t base = g * glyphStride(l);
    if (l.columnMajor) return bitInByte(base + std::int64_t(x) * columnBytes(l) + y / 8, y % 8, lsb);
    std::int64_t row = base + std::int64_t(y) * rowBytes(l);
    // The second region repeats the first one's stride: split at 8 with distance 0x800, row 9 of
    // 8x16 glyph 1 lies at 0x800 + 8 + 1 = 0x809.
    if (l.splitRows > 0 && y >= l.splitRows)
        row = l.splitDistance + base + std::int64_t(y - l.splitRows) * rowBytes(l);
    return bitInByte(row + x / 8, x % 8, lsb);
}

bool pixelInk(const GlyphLayout& l, const std::uint8_t* data, std::int64_t size, std::int64_t g, int x,
              int y) {
    const std::int64_t bit = pixelBit(l, g, x, y);
    // This comes before the inversion, or an inverted layout would show ink past the end of the
    // data.
    if (bit < 0 || bit / 8 >= size) return false;
    // pixelBit has already applied the bit order, so the shift is the same for lsb and msb data.
    const bool set = (data[bit / 8] >> (7 - bit % 8)) & 1;
    return set != l.invert;
}

ByteRange glyphBytesOf(const GlyphLayout& l, std::int64_t g) {
    // Starts from a real pixel so that both ends are valid; for a split glyph the range also spans
    // the gap between its regions.
    ByteRange range{pixelBit(l, g, 0, 0) / 8, pixelBit(l, g, 0, 0) / 8};
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            const std::int64_t byte = pixelBit(l, g, x, y) / 8;
            range.first = std::min(range.first, byte);
            range.last = std::max(range.last, byte);
        }
    return range;
}

std::int64_t wholeGlyphs(const GlyphLayout& l, std::int64_t size) {
    // The last byte of a glyph grows with its index, so the count is found by halving: the first n glyphs
    // fit when glyph n - 1 ends inside the data, and glyph 8 * size starts past it whatever the layout.
    const auto fits = [&](std::int64_t n) { return n == 0 || glyphBytesOf(l, n - 1).last < size; };
    // Throughout, low glyphs fit and high glyphs do not. For 20 bytes of plain 8x8 the search ends
    // at 2, as the third glyph would end at byte 23.
    std::int64_t low = 0, high = std::max<std::int64_t>(size, 0) * 8 + 1;
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

bool isPlainLayout(const GlyphLayout& l) {
    // The default named on the command line (msb rows, records of the glyph's own size) is still plain.
    return l.width == 8 && !lsbFirst(l) && !l.invert && !l.columnMajor && l.strikePitch == 0 &&
           l.splitRows == 0 && (l.glyphBytes == 0 || l.glyphBytes == l.height);
}

QString layoutName(const GlyphLayout& l) {
    QString name = QStringLiteral("%1x%2").arg(l.width).arg(l.height);
    // Only an order that departs from the convention is named: lsb given for a column layout adds
    // nothing.
    if (l.bitOrder != BitOrder::automatic && lsbFirst(l) != l.columnMajor)
        name += lsbFirst(l) ? QStringLiteral(" lsb") : QStringLiteral(" msb");
    if (l.columnMajor) name += QStringLiteral(" column");
    if (l.strikePitch > 0) {
        name += QStringLiteral(" strike %1").arg(l.strikePitch);
        if (l.strikeColumns > 0) name += QStringLiteral(",%1").arg(l.strikeColumns);
    }
    if (l.splitRows > 0)
        name += QStringLiteral(" split %1,0x%2")
                    .arg(l.splitRows)
                    .arg(QString::number(l.splitDistance, 16).toUpper());
    // A stride equal to the natural one is left out: 8x16 with 16 bytes a glyph stays "8x16", with
    // 32 it gains " stride 32". Clearing glyphBytes in the copy makes glyphStride compute the
    // natural value.
    if (l.glyphBytes > 0 && l.strikePitch == 0) {
        GlyphLayout natural = l;
        natural.glyphBytes = 0;
        if (glyphStride(natural) != l.glyphBytes) name += QStringLiteral(" stride %1").arg(l.glyphBytes);
    }
    if (l.invert) name += QStringLiteral(" inverted");
    return name;
}
