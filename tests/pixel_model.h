#pragma once
// The sheet's pixels straight from their definition, one at a time, written apart from the raster so the two
// can be compared: the reference for every picture of the whole sheet the viewer draws or writes.
#include "core/colour.h"
#include "raster/sheet_raster.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>
#include <cstdint>
#include <span>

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

// Compares an image with the model, shown at a zoom; reports the first pixel that differs.
inline void compareWithModel(const QImage& image, const QByteArray& rom, const DisplayOptions& o, int zoom) {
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
