#pragma once
// The sheet's pixels straight from their definition, one at a time, written apart from the raster so the two
// can be compared: the reference for every picture of the whole sheet the viewer draws or writes.
#include "core/colour.h"
#include "core/glyph_layout.h"
#include "raster/sheet_raster.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <span>

// The colour an RGB32 pixel holds.
constexpr Colour colourOfPixel(std::uint32_t p) {
    return Colour{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
}

// The options of a sheet in the order a table row gives them; the zoom is the record's default.
inline DisplayOptions rasterOptions(int gridOn, int mirrorBits, int mirrorRows, Colour background,
                                    Colour gridColour, int glyphHeight = 8) {
    DisplayOptions o;
    o.gridOn = gridOn;
    o.mirrorBits = mirrorBits;
    o.mirrorRows = mirrorRows;
    o.background = background;
    o.gridColour = gridColour;
    o.layout.height = glyphHeight;
    return o;
}

inline std::span<const std::uint8_t> bytesOf(const QByteArray& rom) {
    return {reinterpret_cast<const std::uint8_t*>(rom.constData()), std::size_t(rom.size())};
}

// Pixel (x, y) of the sheet straight from its definition: the lattice where x is a multiple of 9 or y of
// the glyph height + 1 (with the grid), otherwise one bit of one byte of one glyph of glyphHeight bytes;
// bytes past the ROM read as 0.
inline Colour modelPixel(const QByteArray& rom, const DisplayOptions& o, int x, int y) {
    const int g = o.gridOn, h = o.glyphHeight();
    if (g && (x % 9 == 0 || y % (h + 1) == 0)) return o.gridColour;
    const int k = x / (8 + g), m = y / (h + g), u = x % (8 + g) - g, v = y % (h + g) - g;
    const int n = 32 * m + k;
    const int r = o.mirrorRows ? h - 1 - v : v;
    const qsizetype index = qsizetype(h) * n + r;
    const int b = index < rom.size() ? quint8(rom[index]) : 0;
    const int mask = o.mirrorBits ? 1 << u : 0x80 >> u;
    return (b & mask) ? inkWhite : o.background;
}

// One pixel row for every 32 bytes, and with the grid a line above every cell row and one closing line.
inline QSize modelSize(int romSize, int gridOn, int glyphHeight = 8) {
    return {256 + 33 * gridOn, romSize / 32 + (romSize / 32 / glyphHeight + 1) * gridOn};
}

// The bytes a ROM read from a file at an offset holds: at most 262144 of them, none past the end.
inline QByteArray modelRom(const QByteArray& file, qint64 offset) {
    return offset >= file.size() ? QByteArray() : file.mid(offset, 262144);
}

// Pixel (x, y) of the sheet shown at a zoom, each model pixel a zoom x zoom block, and black outside the
// sheet, as a rectangle cut from it shows there.
inline Colour modelPixelZoomed(const QByteArray& rom, const DisplayOptions& o, int zoom, int x, int y) {
    const QSize size = modelSize(int(rom.size()), o.gridOn, o.glyphHeight()) * zoom;
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return Colour{};
    return modelPixel(rom, o, x / zoom, y / zoom);
}

inline bool modelPlainSheet(const DisplayOptions& o);
inline void compareWithLayoutModel(const QImage& image, const QByteArray& rom, const DisplayOptions& o,
                                   int zoom);

// Compares an image with the model, shown at a zoom; reports the first pixel that differs. A sheet in any
// but the plain layout, 32 glyphs a row and no glyph limit is compared with the model of layouts.
inline void compareWithModel(const QImage& image, const QByteArray& rom, const DisplayOptions& o, int zoom) {
    if (!modelPlainSheet(o)) return compareWithLayoutModel(image, rom, o, zoom);
    const QSize size = modelSize(int(rom.size()), o.gridOn, o.glyphHeight());
    // A sheet without pixel rows has no pixels at all.
    if (size.height() == 0) {
        QCOMPARE(image.height(), 0);
        return;
    }
    QCOMPARE(image.size(), size * zoom);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Colour want = modelPixel(rom, o, x / zoom, y / zoom);
            if (colourOfPixel(line[x]) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is (%3,%4,%5), want (%6,%7,%8)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(colourOfPixel(line[x]).r)
                                     .arg(colourOfPixel(line[x]).g)
                                     .arg(colourOfPixel(line[x]).b)
                                     .arg(want.r)
                                     .arg(want.g)
                                     .arg(want.b)));
        }
    }
}

// Pixel (x, y) of glyph g of a plain font straight from its definition: `height` rows of (width + 7) / 8
// bytes a glyph, the first pixel of a row in the most significant bit; a byte past the font is blank.
inline bool modelGlyphInk(const QByteArray& plain, int width, int height, int g, int x, int y) {
    const int rowBytes = (width + 7) / 8;
    const qsizetype at = (qsizetype(g) * height + y) * rowBytes + x / 8;
    return at < plain.size() && (quint8(plain[at]) & (0x80 >> (x % 8)));
}

// The layout of glyphs W x H, every other part the default.
inline GlyphLayout layoutOf(int width, int height) {
    GlyphLayout l;
    l.width = width;
    l.height = height;
    return l;
}

// The bit of the data (8 * byte + 0 for its most significant bit) that pixel (x, y) of glyph g comes from,
// from the definition of each layout and apart from the viewer's own mapping: a byte's first pixel is its
// most significant bit (rows) or its least (columns) unless the bit order is named; rows of ceil(W / 8)
// bytes, first byte leftmost; columns of ceil(H / 8) bytes, top first; a strike's row r of glyph i of strip
// s at bit ((s * H + r) * P * 8 + i * W); a split glyph's rows from K on D bytes further.
inline std::int64_t modelBit(const GlyphLayout& l, std::int64_t g, int x, int y) {
    const bool lsb = l.bitOrder == BitOrder::lsb || (l.bitOrder == BitOrder::automatic && l.columnMajor);
    const auto bitOf = [lsb](std::int64_t byte, int p) { return byte * 8 + (lsb ? 7 - p : p); };
    const std::int64_t rowBytes = (l.width + 7) / 8, columnBytes = (l.height + 7) / 8;
    if (l.strikePitch > 0) {
        const std::int64_t perStrip =
            l.strikeColumns > 0 ? l.strikeColumns : std::max(1, l.strikePitch * 8 / l.width);
        const std::int64_t position =
            ((g / perStrip) * l.height + y) * l.strikePitch * 8 + (g % perStrip) * l.width + x;
        return bitOf(position / 8, int(position % 8));
    }
    if (l.columnMajor) {
        const std::int64_t stride = l.glyphBytes > 0 ? l.glyphBytes : l.width * columnBytes;
        return bitOf(g * stride + x * columnBytes + y / 8, y % 8);
    }
    if (l.splitRows > 0 && l.splitRows < l.height) {
        const std::int64_t stride = l.glyphBytes > 0 ? l.glyphBytes : l.splitRows * rowBytes;
        const std::int64_t row = y < l.splitRows
                                     ? g * stride + y * rowBytes
                                     : l.splitDistance + g * stride + (y - l.splitRows) * rowBytes;
        return bitOf(row + x / 8, x % 8);
    }
    const std::int64_t stride = l.glyphBytes > 0 ? l.glyphBytes : l.height * rowBytes;
    return bitOf(g * stride + y * rowBytes + x / 8, x % 8);
}

// Whether a layout reads every pixel where the 8-wide, one-byte-a-row, msb-left layout of its height does.
inline bool modelPlain(const GlyphLayout& l) {
    const bool lsb = l.bitOrder == BitOrder::lsb || (l.bitOrder == BitOrder::automatic && l.columnMajor);
    return l.width == 8 && !lsb && !l.invert && !l.columnMajor && l.strikePitch == 0 && l.splitRows == 0 &&
           (l.glyphBytes == 0 || l.glyphBytes == l.height);
}

inline bool modelPlainSheet(const DisplayOptions& o) {
    return modelPlain(o.layout) && o.columns == 32 && o.glyphLimit <= 0;
}

// The glyphs on the sheet: in the plain layout every glyph with a byte in the data, in any other every
// glyph from the first whose every pixel lies in it; at most the limit.
inline qint64 modelGlyphCount(const DisplayOptions& s, qint64 size) {
    const GlyphLayout& l = s.layout;
    qint64 held = 0;
    if (modelPlain(l)) {
        held = (size + l.height - 1) / l.height;
    } else {
        const auto whole = [&](qint64 g) {
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x)
                    if (modelBit(l, g, x, y) / 8 >= size) return false;
            return true;
        };
        while (whole(held)) ++held;
    }
    return s.glyphLimit > 0 ? std::min<qint64>(held, s.glyphLimit) : held;
}

// The plain layout without a limit keeps one pixel row for every `columns` bytes (a last row cut where the
// data ends); every other sheet holds whole cell rows; with the grid a line above every cell row and one
// closing line.
inline QSize modelLayoutSize(const DisplayOptions& s, qint64 size) {
    const int gridOn = s.gridOn;
    const int w = s.layout.width, h = s.layout.height;
    const qint64 plainHeight = modelPlain(s.layout) && s.glyphLimit <= 0
                                   ? size / s.columns
                                   : (modelGlyphCount(s, size) + s.columns - 1) / s.columns * h;
    return {s.columns * w + (s.columns + 1) * gridOn, int(plainHeight + (plainHeight / h + 1) * gridOn)};
}

// Pixel (x, y) of the sheet of a layout: the lattice every W + 1 columns and H + 1 rows (with the grid);
// else the pixel of the glyph in that cell, mirrored as asked, ink where its bit is set (clear, inverted);
// a cell past the last glyph and a bit past the data are the background.
inline Colour modelLayoutPixel(const QByteArray& rom, const DisplayOptions& o, qint64 glyphs, int x, int y) {
    const DisplayOptions& s = o;
    const int g = o.gridOn, w = s.layout.width, h = s.layout.height;
    if (g && (x % (w + 1) == 0 || y % (h + 1) == 0)) return o.gridColour;
    const qint64 n = qint64(y / (h + g)) * s.columns + x / (w + g);
    if (n >= glyphs) return o.background;
    const int u = x % (w + g) - g, v = y % (h + g) - g;
    const std::int64_t bit =
        modelBit(s.layout, n, o.mirrorBits ? w - 1 - u : u, o.mirrorRows ? h - 1 - v : v);
    if (bit / 8 >= rom.size()) return o.background;
    const bool set = (quint8(rom[qsizetype(bit / 8)]) >> (7 - bit % 8)) & 1;
    return set != s.layout.invert ? inkWhite : o.background;
}

// Compares a sheet of a layout at 1:1 with the model; reports the first pixel that differs.
inline void compareWithLayoutModel(const QImage& image, const QByteArray& rom, const DisplayOptions& o,
                                   int zoom) {
    const QSize size = modelLayoutSize(o, rom.size());
    if (size.height() == 0) {
        QCOMPARE(image.height(), 0);
        return;
    }
    QCOMPARE(image.size(), size * zoom);
    const qint64 glyphs = modelGlyphCount(o, rom.size());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Colour want = modelLayoutPixel(rom, o, glyphs, x / zoom, y / zoom);
            if (colourOfPixel(line[x]) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, want %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(packedPixel(colourOfPixel(line[x])), 8, 16)
                                     .arg(packedPixel(want), 8, 16)));
        }
    }
}
