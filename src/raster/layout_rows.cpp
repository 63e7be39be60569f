#include "raster/layout_rows.h"

#include "core/geometry.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

using Row8 = std::array<std::uint32_t, 8>;

constexpr std::uint32_t topBits(std::int64_t n) { return n <= 0 ? 0u : n >= 32 ? ~0u : ~(~0u >> n); }

constexpr std::array<std::uint8_t, 256> reversedBytes() {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j)
            if (b & (1 << j)) table[b] |= std::uint8_t(0x80 >> j);
    return table;
}
constexpr auto reversedByte = reversedBytes();

std::uint32_t reversed32(std::uint32_t v) {
    return std::uint32_t(reversedByte[v & 0xFF]) << 24 | std::uint32_t(reversedByte[v >> 8 & 0xFF]) << 16 |
           std::uint32_t(reversedByte[v >> 16 & 0xFF]) << 8 | reversedByte[v >> 24];
}

// How a glyph's rows are read: whole bytes when every row (or column) starts on a byte and fits in one,
// else runs of bits.
enum class Reading { byteRows, bitRows, byteColumns, bitColumns };

// Everything a band needs, worked out once. Pixels are read from a stream of bits in reading order: the
// data with every byte reversed when a byte's first pixel is its least significant bit, so that a row of
// any layout is a run of consecutive stream bits and costs one unaligned load whatever its width and phase.
// The layout's pixel-to-bit mapping gives where each row (or column) of glyph 0 starts; a glyph's rows keep
// those distances from its first pixel.
} // namespace

struct LayoutPlan {
    GlyphLayout layout;
    Reading reading = Reading::byteRows;
    int width = 8, height = 8, columns = glyphsPerRow, gridOn = 0;
    bool mirrorBits = false, mirrorRows = false;
    std::int64_t glyphs = 0;             // glyphs on the sheet; cells past them are blank
    std::int64_t dataBits = 0;           // the stream's bits that come from the data
    std::vector<std::uint8_t> stream;    // the data in reading order and 8 zero bytes after it
    std::vector<std::int64_t> lineStart; // stream bit of row y (of column x, column-major) of glyph 0
    std::int64_t strikeRowBits = 0;      // a strike: bits from one strip to the next
    int strikeStripGlyphs = 0;
    std::int64_t glyphBits = 0; // not a strike: bits from one glyph to the next
    std::uint32_t invertMask = 0;
    std::uint32_t grid = 0;
    std::array<Row8, 256> pixels{}; // the eight pixels of every byte, leftmost first
    int sheetWidth = 0, sheetHeight = 0;
};

namespace {

using Plan = LayoutPlan;

// Byte r of spread[c] is 1 when stream bit r of the byte c is set: adding the spreads of a glyph's column
// bytes, each shifted to its column, turns eight columns into eight rows at once.
constexpr std::array<std::uint64_t, 256> spreadBytes() {
    std::array<std::uint64_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 8; ++r)
            if (c & (0x80 >> r)) table[c] |= std::uint64_t(1) << (8 * r);
    return table;
}
constexpr auto spread = spreadBytes();

std::int64_t streamBit(const GlyphLayout& l, std::int64_t bit) {
    return lsbFirst(l) ? bit - bit % 8 + 7 - bit % 8 : bit;
}

// Where glyph g's first pixel starts in the stream.
std::int64_t glyphStart(const Plan& p, std::int64_t g) {
    if (p.strikeStripGlyphs > 0)
        return g / p.strikeStripGlyphs * p.strikeRowBits + g % p.strikeStripGlyphs * p.width;
    return g * p.glyphBits;
}

// `count` stream bits from bit s, the first at bit 31, inverted when the layout says so; bits past the data
// stay clear.
std::uint32_t readBits(const Plan& p, std::int64_t s, int count) {
    if (s < 0 || s >= p.dataBits) return 0;
    std::uint64_t word = 0;
    std::memcpy(&word, p.stream.data() + s / 8, sizeof word);
    word = qFromBigEndian(word);
    const std::uint32_t bits = (std::uint32_t((word << (s & 7)) >> 32) ^ p.invertMask) & topBits(count);
    return s + count <= p.dataBits ? bits : bits & topBits(p.dataBits - s);
}

// The byte at stream bit s (a multiple of 8), inverted when the layout says so; none past the data.
std::uint32_t readByte(const Plan& p, std::int64_t s) {
    if (s < 0 || s >= p.dataBits) return 0;
    return (p.stream[std::size_t(s >> 3)] ^ p.invertMask) & 0xFF;
}

std::uint32_t shownRow(const Plan& p, std::uint32_t bits) {
    return p.mirrorBits ? reversed32(bits) << (32 - p.width) : bits;
}

// Row v as shown of glyph g, for every v; `out` steps `step` entries a row.
void gatherGlyph(const Plan& p, std::int64_t g, std::uint32_t* out, int step) {
    const std::int64_t start = glyphStart(p, g);
    const auto row = [&](int v) { return p.mirrorRows ? p.height - 1 - v : v; };
    const auto line = [&](int i) { return start + p.lineStart[std::size_t(i)]; };
    switch (p.reading) {
    case Reading::byteRows: {
        const std::uint32_t mask = topBits(p.width) >> 24;
        for (int v = 0; v < p.height; ++v)
            out[v * step] = shownRow(p, (readByte(p, line(row(v))) & mask) << 24);
        return;
    }
    case Reading::bitRows:
        for (int v = 0; v < p.height; ++v) out[v * step] = shownRow(p, readBits(p, line(row(v)), p.width));
        return;
    case Reading::byteColumns: {
        const std::uint32_t mask = topBits(p.height) >> 24;
        std::uint64_t rows = 0;
        for (int x = 0; x < p.width; ++x) rows |= spread[readByte(p, line(x)) & mask] << (p.width - 1 - x);
        for (int v = 0; v < p.height; ++v)
            out[v * step] = shownRow(p, std::uint32_t(rows >> (8 * row(v)) & 0xFF) << (32 - p.width));
        return;
    }
    case Reading::bitColumns: {
        std::array<std::uint32_t, maxGlyphWidth> columnBits{};
        for (int x = 0; x < p.width; ++x) columnBits[std::size_t(x)] = readBits(p, line(x), p.height);
        for (int v = 0; v < p.height; ++v) {
            std::uint32_t bits = 0;
            for (int x = 0; x < p.width; ++x)
                bits |= (columnBits[std::size_t(x)] << row(v) >> 31) << (31 - x);
            out[v * step] = shownRow(p, bits);
        }
        return;
    }
    }
}

// Row v as shown of glyph g alone, for drawing one pixel line.
std::uint32_t gatherGlyphRow(const Plan& p, std::int64_t g, int v) {
    const std::int64_t start = glyphStart(p, g);
    const int r = p.mirrorRows ? p.height - 1 - v : v;
    if (!p.layout.columnMajor) return shownRow(p, readBits(p, start + p.lineStart[std::size_t(r)], p.width));
    std::uint32_t bits = 0;
    for (int x = 0; x < p.width; ++x)
        bits |= (readBits(p, start + p.lineStart[std::size_t(x)] + r, 1) >> 31) << (31 - x);
    return shownRow(p, bits);
}

// The pixel rows of every glyph of one cell row as shown, first pixel at bit 31: row v of the glyph in
// column k at v * columns + k; a cell past the last glyph is blank.
void gatherCellRow(const Plan& p, std::int64_t cellRow, std::vector<std::uint32_t>& rows) {
    for (int k = 0; k < p.columns; ++k) {
        const std::int64_t g = cellRow * p.columns + k;
        if (g < p.glyphs) {
            gatherGlyph(p, g, rows.data() + k, p.columns);
            continue;
        }
        for (int v = 0; v < p.height; ++v) rows[std::size_t(v) * p.columns + k] = 0;
    }
}

// One pixel line of cells. A cell's pixels go out eight at a time and may run into the cells right of it,
// which are written after it; near the end of the line, where that would run past it, exactly.
// With halfLast the last eight go out as four: a width of 8n + 1 to 8n + 4 then writes no more pixels than
// it shows, rounded up to four.
template <int chunks, bool halfLast>
void drawCellLine(const Plan& p, const std::uint32_t* bits, std::uint32_t* px, const std::uint32_t* end) {
    for (int k = 0; k < p.columns; ++k) {
        if (p.gridOn) *px++ = p.grid;
        const std::uint32_t b = bits[k];
        if (px + 8 * chunks <= end) {
            for (int c = 0; c < chunks - (halfLast ? 1 : 0); ++c)
                std::memcpy(px + 8 * c, p.pixels[(b >> (24 - 8 * c)) & 0xFF].data(), sizeof(Row8));
            if (halfLast)
                std::memcpy(px + 8 * (chunks - 1), p.pixels[(b >> (24 - 8 * (chunks - 1))) & 0xFF].data(),
                            sizeof(Row8) / 2);
        } else {
            std::array<std::uint32_t, 8 * chunks> last{};
            for (int c = 0; c < chunks; ++c)
                std::memcpy(last.data() + 8 * c, p.pixels[(b >> (24 - 8 * c)) & 0xFF].data(), sizeof(Row8));
            std::memcpy(px, last.data(), std::size_t(p.width) * sizeof(std::uint32_t));
        }
        px += p.width;
    }
    if (p.gridOn) *px = p.grid;
}

void drawLine(const Plan& p, const std::uint32_t* bits, std::uint32_t* px, const std::uint32_t* end) {
    const bool half = p.width % 8 != 0 && p.width % 8 <= 4;
    switch ((p.width + 7) / 8) {
    case 1: return half ? drawCellLine<1, true>(p, bits, px, end) : drawCellLine<1, false>(p, bits, px, end);
    case 2: return half ? drawCellLine<2, true>(p, bits, px, end) : drawCellLine<2, false>(p, bits, px, end);
    case 3: return half ? drawCellLine<3, true>(p, bits, px, end) : drawCellLine<3, false>(p, bits, px, end);
    default: return half ? drawCellLine<4, true>(p, bits, px, end) : drawCellLine<4, false>(p, bits, px, end);
    }
}

Plan planFor(std::span<const std::uint8_t> rom, const DisplayOptions& look) {
    Plan p;
    p.layout = look.layout;
    p.layout.width = p.width = std::clamp(look.layout.width, minGlyphWidth, maxGlyphWidth);
    p.layout.height = p.height = std::clamp(look.layout.height, minGlyphHeight, maxGlyphHeight);
    p.columns = std::clamp(look.columns, minColumns, maxColumns);
    p.gridOn = look.gridOn ? 1 : 0;
    p.mirrorBits = look.mirrorBits != 0;
    p.mirrorRows = look.mirrorRows != 0;
    const std::size_t size = std::min<std::size_t>(rom.size(), maxRomSize);
    p.glyphs = sheetGlyphCount(p.layout, look.glyphLimit, int(size));
    p.sheetWidth = sheetWidthFor(p.gridOn, p.columns, p.width);
    p.sheetHeight =
        sheetHeightFor(plainHeightFor(p.layout, p.columns, look.glyphLimit, int(size)), p.gridOn, p.height);
    p.dataBits = std::int64_t(size) * 8;
    p.stream.assign(size + 8, 0);
    const bool lsb = lsbFirst(p.layout);
    for (std::size_t i = 0; i < size; ++i) p.stream[i] = lsb ? reversedByte[rom[i]] : rom[i];

    const int lines = p.layout.columnMajor ? p.width : p.height;
    for (int i = 0; i < lines; ++i) {
        const int x = p.layout.columnMajor ? i : 0, y = p.layout.columnMajor ? 0 : i;
        p.lineStart.push_back(streamBit(p.layout, pixelBit(p.layout, 0, x, y)));
    }
    const bool wholeBytes =
        std::all_of(p.lineStart.begin(), p.lineStart.end(), [](std::int64_t bit) { return bit % 8 == 0; });
    if (p.layout.columnMajor)
        p.reading = wholeBytes && p.height <= 8 ? Reading::byteColumns : Reading::bitColumns;
    else
        // A strike's glyphs start on whole bytes only when they are 8 pixels wide.
        p.reading = wholeBytes && (p.layout.strikePitch == 0 ? p.width <= 8 : p.width == 8)
                        ? Reading::byteRows
                        : Reading::bitRows;
    if (p.layout.strikePitch > 0) {
        p.strikeStripGlyphs = strikeColumns(p.layout);
        p.strikeRowBits = std::int64_t(p.layout.strikePitch) * 8 * p.height;
    } else {
        p.glyphBits = glyphStride(p.layout) * 8;
    }
    p.invertMask = p.layout.invert ? ~0u : 0u;
    p.grid = packedPixel(look.gridColour);
    const std::uint32_t ink = packedPixel(inkWhite), paper = packedPixel(look.background);
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j)
            p.pixels[std::size_t(b)][std::size_t(j)] = (b & (0x80 >> j)) ? ink : paper;
    return p;
}

} // namespace

bool plainSheet(const DisplayOptions& options) {
    return isPlainLayout(options.layout) && options.columns == glyphsPerRow && options.glyphLimit <= 0;
}

LayoutRows::LayoutRows(std::span<const std::uint8_t> rom, const DisplayOptions& options)
    : plan_(std::make_shared<const LayoutPlan>(planFor(rom, options))) {}

int LayoutRows::width() const { return plan_->sheetWidth; }
int LayoutRows::height() const { return plan_->sheetHeight; }

void LayoutRows::draw(int y, std::uint32_t* line) const {
    const Plan& p = *plan_;
    const int cell = p.height + p.gridOn, j = y % cell;
    if (p.gridOn && j == 0) {
        std::fill(line, line + p.sheetWidth, p.grid);
        return;
    }
    std::array<std::uint32_t, maxColumns> bits{};
    for (int k = 0; k < p.columns; ++k) {
        const std::int64_t g = std::int64_t(y / cell) * p.columns + k;
        bits[std::size_t(k)] = g < p.glyphs ? gatherGlyphRow(p, g, j - p.gridOn) : 0;
    }
    drawLine(p, bits.data(), line, line + p.sheetWidth);
}

void LayoutRows::drawCellRows(std::int64_t firstRow, std::int64_t endRow, std::uint8_t* bits,
                              std::ptrdiff_t bytesPerLine) const {
    const Plan& p = *plan_;
    std::vector<std::uint32_t> rows(std::size_t(p.columns) * p.height);
    const int cell = p.height + p.gridOn;
    for (std::int64_t cellRow = firstRow; cellRow < endRow; ++cellRow) {
        gatherCellRow(p, cellRow, rows);
        for (int j = 0; j < cell; ++j) {
            const std::int64_t y = cellRow * cell + j;
            if (y >= p.sheetHeight) return;
            auto* line = reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine);
            if (p.gridOn && j == 0) std::fill(line, line + p.sheetWidth, p.grid);
            else drawLine(p, rows.data() + std::size_t(j - p.gridOn) * p.columns, line, line + p.sheetWidth);
        }
    }
}

std::int64_t LayoutRows::cellRows() const {
    // One more cell row than the glyphs fill: it holds the closing grid line, or the part of a cut row.
    return plan_->sheetHeight / (plan_->height + plan_->gridOn) + 1;
}
