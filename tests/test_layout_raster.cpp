// The sheet in every glyph layout: the raster against the pixel model for each layout, grid and mirror,
// the plain layout drawn by it exactly as by the plain raster, and real console fonts turned into each
// layout, among other bytes, shown glyph for glyph as the font draws them.
#include "console_fonts.h"
#include "pixel_model.h"

#include "geometry_model.h"
#include "raster/sheet_raster.h"

#include <QRandomGenerator>
#include <QTest>
#include <cstring>
#include <vector>

Q_DECLARE_METATYPE(GlyphLayout)
Q_DECLARE_METATYPE(DisplayOptions)

namespace {

constexpr Colour oddGrid{12, 200, 77};

QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char& b : bytes) b = char(random.bounded(256));
    return bytes;
}

// The layouts every table here runs through, each with the cells of a sheet row and a glyph limit.
struct NamedSheet {
    const char* name;
    DisplayOptions sheet;
};

std::vector<NamedSheet> sheets() {
    std::vector<NamedSheet> all;
    const auto add = [&](const char* name, GlyphLayout l, int columns = 32, int limit = 0) {
        DisplayOptions o;
        o.layout = l;
        o.columns = columns;
        o.glyphLimit = limit;
        all.push_back({name, o});
    };
    GlyphLayout l = layoutOf(8, 8);
    l.bitOrder = BitOrder::lsb;
    add("8x8 lsb", l);
    l = layoutOf(8, 16);
    l.invert = true;
    add("8x16 inverted", l);
    add("12x16", layoutOf(12, 16));
    add("16x16, 16 columns", layoutOf(16, 16), 16);
    l = layoutOf(5, 8);
    l.bitOrder = BitOrder::lsb;
    add("5x8 lsb, 7 columns", l, 7);
    add("32x4", layoutOf(32, 4), 5);
    add("1x1, 64 columns", layoutOf(1, 1), 64);
    l = layoutOf(5, 7);
    l.columnMajor = true;
    add("5x7 column", l);
    l = layoutOf(6, 8);
    l.columnMajor = true;
    l.bitOrder = BitOrder::msb;
    l.invert = true;
    add("6x8 msb column inverted", l);
    l = layoutOf(8, 12);
    l.columnMajor = true;
    add("8x12 column, two bytes a column", l);
    l = layoutOf(5, 7);
    l.glyphBytes = 8;
    add("5x7 stride 8", l);
    l = layoutOf(8, 8);
    l.glyphBytes = 9;
    add("8x8 stride 9", l);
    l = layoutOf(8, 8);
    l.strikePitch = 64;
    add("8x8 strike 64", l);
    l = layoutOf(10, 16);
    l.strikePitch = 40;
    l.strikeColumns = 16;
    l.bitOrder = BitOrder::lsb;
    add("10x16 lsb strike 40,16", l, 9);
    l = layoutOf(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x200;
    add("8x14 split 8,0x200", l);
    add("plain, 20 columns: rows cut as the data ends", layoutOf(8, 8), 20);
    add("plain 8x14, 100 glyphs", layoutOf(8, 14), 32, 100);
    l = layoutOf(5, 7);
    l.columnMajor = true;
    add("5x7 column, 20 glyphs in rows of 7", l, 7, 20);
    return all;
}

// Pixel (x, y) of glyph g when the glyphs are those of a console font: an 8-pixel font glyph for every 8
// columns of a wider glyph, cut to the glyph's size.
bool fontInk(const ConsoleFont& font, int perGlyph, int g, int x, int y) {
    return (quint8(font.glyphs[(g * perGlyph + x / 8) * font.height + y]) >> (7 - x % 8)) & 1;
}

Colour pixelAt(const QImage& image, int x, int y) {
    return colourOfPixel(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x]);
}

} // namespace

class TestLayoutRaster : public QObject {
    Q_OBJECT

  private slots:
    void modelAgreesWithTheMapping();
    void matchesModel_data();
    void matchesModel();
    void plainLayoutIsThePlainRaster_data();
    void plainLayoutIsThePlainRaster();
    void consoleFontInEveryLayout_data();
    void consoleFontInEveryLayout();
};

// The model's reading of each layout and the viewer's pixel-to-bit mapping name the same bit everywhere.
void TestLayoutRaster::modelAgreesWithTheMapping() {
    for (const NamedSheet& s : sheets()) {
        const GlyphLayout& l = s.sheet.layout;
        for (const int g : {0, 1, 5, 31, 32, 200})
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x)
                    if (pixelBit(l, g, x, y) != modelBit(l, g, x, y))
                        QFAIL(qPrintable(
                            QStringLiteral("%1: glyph %2 (%3, %4)").arg(s.name).arg(g).arg(x).arg(y)));
        QCOMPARE(isPlainLayout(l), modelPlain(l));
    }
}

void TestLayoutRaster::matchesModel_data() {
    QTest::addColumn<DisplayOptions>("options");
    QTest::addColumn<int>("romBytes");
    for (const NamedSheet& s : sheets())
        for (const int size : {0, 37, 1000, 4133})
            for (int bits = 0; bits < 4; ++bits) {
                DisplayOptions o = s.sheet;
                o.gridOn = bits & 1;
                o.mirrorBits = o.mirrorRows = bits >> 1;
                o.background = o.gridOn ? backgroundBlack : backgroundBlue;
                o.gridColour = oddGrid;
                QTest::addRow("%s, %d bytes, grid %d, mirrors %d", s.name, size, o.gridOn, o.mirrorBits)
                    << o << size;
            }
}

// Random bytes in every layout, pixel for pixel, whole and odd sizes, each mirror and the grid: the picture
// drawn in bands and the rows an encoder reads one at a time.
void TestLayoutRaster::matchesModel() {
    QFETCH(DisplayOptions, options);
    QFETCH(int, romBytes);
    const QByteArray rom = randomBytes(romBytes, quint32(romBytes) * 7 + 1);
    const QImage image = drawSheetRaster(bytesOf(rom), options);
    compareWithLayoutModel(image, rom, options, 1);
    const SheetRows rows(bytesOf(rom), options);
    if (rows.height() == 0) return; // no sheet: no rows to read either
    QCOMPARE(QSize(rows.width(), rows.height()), image.size());
    std::vector<std::uint32_t> line(std::size_t(rows.width()));
    for (int y = 0; y < rows.height(); ++y) {
        rows.draw(y, line.data());
        QVERIFY2(std::memcmp(line.data(), image.constScanLine(y), line.size() * 4) == 0,
                 qPrintable(QString::number(y)));
    }
}

void TestLayoutRaster::plainLayoutIsThePlainRaster_data() {
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<DisplayOptions>("look");
    for (const int size : {0, 1, 31, 100, 2048, 4133})
        for (const int h : {8, 14})
            for (int bits = 0; bits < 8; ++bits) {
                const DisplayOptions look =
                    rasterOptions(bits & 1, bits >> 1 & 1, bits >> 2 & 1, backgroundBlue, oddGrid, h);
                QTest::addRow("%d bytes, 8x%d, grid %d, bits %d, rows %d", size, h, bits & 1, bits >> 1 & 1,
                              bits >> 2 & 1)
                    << size << look;
            }
}

// With no layout option the sheet is the plain raster's, byte for byte: the same picture either way.
void TestLayoutRaster::plainLayoutIsThePlainRaster() {
    QFETCH(int, romBytes);
    QFETCH(DisplayOptions, look);
    const QByteArray rom = randomBytes(romBytes, 99);
    QVERIFY(plainSheet(look));
    const QImage plain = drawSheetRaster(bytesOf(rom), look);
    const QImage any = drawLayoutRaster(bytesOf(rom), look);
    QCOMPARE(any.size(), plain.size());
    QVERIFY(any == plain);
}

void TestLayoutRaster::consoleFontInEveryLayout_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("columns");

    GlyphLayout l = layoutOf(8, 8);
    l.bitOrder = BitOrder::lsb;
    QTest::newRow("an X bitmap font: 8x8, least significant bit left") << "Lat15-VGA8" << l << 32;
    l = layoutOf(8, 16);
    l.invert = true;
    QTest::newRow("a reverse-video ROM: 8x16 inverted") << "Lat15-VGA16" << l << 32;
    QTest::newRow("16x16 cells, two bytes a row") << "Lat15-VGA16" << layoutOf(16, 16) << 16;
    QTest::newRow("a 12-pixel terminal font") << "Lat15-VGA16" << layoutOf(12, 16) << 20;
    l = layoutOf(5, 7);
    l.columnMajor = true;
    QTest::newRow("an LCD driver's 5x7 table, one byte a column, bit 0 on top") << "Lat15-VGA8" << l << 16;
    l = layoutOf(6, 8);
    l.columnMajor = true;
    QTest::newRow("6x8 columns") << "Lat15-VGA8" << l << 32;
    l = layoutOf(5, 7);
    l.glyphBytes = 8;
    QTest::newRow("5x7 glyphs in 8-byte records") << "Lat15-VGA8" << l << 32;
    l = layoutOf(8, 8);
    l.glyphBytes = 9;
    QTest::newRow("9-byte records") << "Lat15-VGA8" << l << 32;
    l = layoutOf(8, 8);
    l.strikePitch = 256;
    QTest::newRow("a system font's strike: every first row, then every second") << "Lat15-VGA8" << l << 32;
    l = layoutOf(10, 16);
    l.strikePitch = 20;
    l.strikeColumns = 16;
    l.bitOrder = BitOrder::lsb;
    QTest::newRow("an XBM picture of 16 x 16 cells of 10 x 16") << "Lat15-VGA16" << l << 16;
    l = layoutOf(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    QTest::newRow("the MDA font: rows 8 to 13 0x800 further") << "Lat15-VGA14" << l << 32;
}

// The font is written into the layout, its unused bits and the bytes around it left random; every cell
// of the sheet then shows its font glyph exactly, and the whole sheet is the model's.
void TestLayoutRaster::consoleFontInEveryLayout() {
    QFETCH(QString, font);
    QFETCH(GlyphLayout, layout);
    QFETCH(int, columns);
    const std::optional<ConsoleFont> source = readConsoleFont(font);
    if (!source) QSKIP(qPrintable(font + QStringLiteral(" is not installed (console-setup-linux)")));
    QVERIFY(source->height >= layout.height);
    const int perGlyph = (layout.width + 7) / 8;
    const int glyphs = std::min(256, source->glyphCount / perGlyph);
    const ByteRange last = glyphBytesOf(layout, glyphs - 1);
    QByteArray rom = randomBytes(last.last + 1 + 700, 1982);
    for (int g = 0; g < glyphs; ++g)
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) {
                const std::int64_t bit = modelBit(layout, g, x, y);
                const bool ink = fontInk(*source, perGlyph, g, x, y);
                const char mask = char(0x80 >> (bit % 8));
                char& byte = rom[qsizetype(bit / 8)];
                byte = ink != layout.invert ? char(byte | mask) : char(byte & ~mask);
            }

    DisplayOptions look = rasterOptions(1, 0, 0, backgroundBlack, oddGrid);
    look.layout = layout;
    look.columns = columns;
    look.glyphLimit = glyphs;
    const QImage sheet = drawSheetRaster(bytesOf(rom), look);
    compareWithLayoutModel(sheet, rom, look, 1);
    int inked = 0;
    for (int g = 0; g < glyphs; ++g) {
        const Point at = glyphOrigin(cellOfGlyph(g, columns), 1, 1, layout.height, layout.width);
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) {
                const bool ink = fontInk(*source, perGlyph, g, x, y);
                inked += ink;
                if ((pixelAt(sheet, at.x + x, at.y + y) == inkWhite) != ink)
                    QFAIL(qPrintable(QStringLiteral("glyph %1 (%2, %3)").arg(g).arg(x).arg(y)));
            }
    }
    QVERIFY(inked > glyphs * 4); // a font, not blank cells
}

QTEST_APPLESS_MAIN(TestLayoutRaster)
#include "test_layout_raster.moc"
