// The glyph layout: where each pixel of a glyph comes from in every layout, a glyph's byte range, how many
// whole glyphs data holds and the layout's name.
#include "core/glyph_layout.h"

#include <QTest>

// Checks glyph layout arithmetic against positions and ranges worked out by hand. Each data
// function fills a table of layouts and expected results, and Qt Test runs the test function of
// the same name once per row. GlyphLayout travels through those tables inside a QVariant, which is
// why it is registered as a metatype here. The two tests without tables check ink values and the
// plain layout test directly.
Q_DECLARE_METATYPE(GlyphLayout)

namespace {

// Fields other than the size keep their defaults, so each case sets only the options it is about.
GlyphLayout layout(int width, int height) {
    GlyphLayout l;
    l.width = width;
    l.height = height;
    return l;
}

// The byte and the bit (7 the most significant) a data bit number stands for.
QString where(std::int64_t bit) { return QStringLiteral("%1.%2").arg(bit / 8).arg(7 - bit % 8); }

} // namespace

class TestGlyphLayout : public QObject {
    Q_OBJECT

  private slots:
    void pixelSource_data();
    void pixelSource();
    void inkInvertsButNotPastTheEnd();
    void byteRangeAndCount_data();
    void byteRangeAndCount();
    void plainWhenTheDefaultIsNamed();
};

void TestGlyphLayout::pixelSource_data() {
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("source"); // byte.bit
    QTest::addColumn<QString>("name");

    GlyphLayout l = layout(8, 8);
    QTest::newRow("8x8 first pixel") << l << 0 << 0 << 0 << "0.7"
                                     << "8x8";
    // Glyph 3 starts at byte 3 * 8 = 24 and row 2 makes it 26; x = 7 is the least significant bit.
    QTest::newRow("8x8 glyph 3, row 2, last pixel") << l << 3 << 7 << 2 << "26.0"
                                                    << "8x8";
    // The same object carries on from the rows above, so only the bit order differs: x = 0 is now
    // bit 0.
    l.bitOrder = BitOrder::lsb;
    QTest::newRow("8x8 lsb") << l << 1 << 0 << 1 << "9.0"
                             << "8x8 lsb";
    l = layout(12, 16);
    // Rows are padded to whole bytes: 12 pixels take 2, a glyph 32. Byte 32 + 3 * 2 + 1 = 39 holds
    // x = 8 to 15, so x = 9 is bit 6.
    QTest::newRow("12x16 second byte of a row") << l << 1 << 9 << 3 << "39.6"
                                                << "12x16";
    l = layout(5, 7);
    // Each column is one byte, so glyph 2, column 1 is byte 2 * 5 + 1 = 11. With no order set, the
    // top row is bit 0, the reverse of the row layouts.
    l.columnMajor = true;
    QTest::newRow("5x7 column: bit 0 on top") << l << 2 << 1 << 0 << "11.0"
                                              << "5x7 column";
    QTest::newRow("5x7 column: row 6") << l << 0 << 4 << 6 << "4.6"
                                       << "5x7 column";
    l.bitOrder = BitOrder::msb;
    QTest::newRow("5x7 column msb") << l << 0 << 4 << 6 << "4.1"
                                    << "5x7 msb column";
    l = layout(5, 7);
    // The stride replaces the 7 bytes the rows need: 2 * 8 + 6 = 22.
    l.glyphBytes = 8;
    QTest::newRow("5x7 in 8-byte records") << l << 2 << 0 << 6 << "22.7"
                                           << "5x7 stride 8";
    l = layout(8, 14);
    // Both halves step 8 bytes per glyph. Glyph 0x41 starts at 65 * 8 = 520, so row 7 is byte 527,
    // while row 8 begins the lower half at 0x800 + 520 = 2568.
    l.splitRows = 8;
    l.splitDistance = 0x800;
    QTest::newRow("MDA split: upper half") << l << 0x41 << 0 << 7 << "527.7"
                                           << "8x14 split 8,0x800";
    QTest::newRow("MDA split: lower half") << l << 0x41 << 0 << 8 << "2568.7"
                                           << "8x14 split 8,0x800";
    l = layout(8, 8);
    // A strike stores the same row of all glyphs side by side: 3 * 256 + 5 = 773.
    l.strikePitch = 256;
    QTest::newRow("strike: row 3 of glyph 5") << l << 5 << 0 << 3 << "773.7"
                                              << "8x8 strike 256";
    l = layout(10, 16);
    // Strip 1 starts after 16 rows of 320 bytes. Glyphs are packed by the bit, so the second one's
    // x = 2 is bit 10 + 2 = 12 of the row: byte 1, bit 3.
    l.strikePitch = 320;
    l.strikeColumns = 16;
    QTest::newRow("strike strips: glyph 17 is the second of strip 1")
        << l << 17 << 2 << 0 << QStringLiteral("%1.3").arg(16 * 320 + 1) << "10x16 strike 320,16";
    l = layout(8, 8);
    // Inversion changes the name but not where the pixel is read from.
    l.invert = true;
    QTest::newRow("inverted") << l << 0 << 0 << 0 << "0.7"
                              << "8x8 inverted";
}

void TestGlyphLayout::pixelSource() {
    QFETCH(GlyphLayout, layout);
    QFETCH(int, glyph);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, source);
    QFETCH(QString, name);
    QCOMPARE(where(pixelBit(layout, glyph, x, y)), source);
    QCOMPARE(layoutName(layout), name);
}

void TestGlyphLayout::inkInvertsButNotPastTheEnd() {
    const std::uint8_t data[2] = {0x80, 0x00};
    GlyphLayout l = layout(8, 2);
    QVERIFY(pixelInk(l, data, 2, 0, 0, 0));
    QVERIFY(!pixelInk(l, data, 2, 0, 1, 0));
    l.invert = true;
    QVERIFY(!pixelInk(l, data, 2, 0, 0, 0));
    QVERIFY(pixelInk(l, data, 2, 0, 1, 1));
    QVERIFY(!pixelInk(l, data, 2, 1, 1, 0)); // glyph 1 lies past the end: blank, not inverted
}

void TestGlyphLayout::byteRangeAndCount_data() {
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("whole");

    QTest::newRow("8x8") << layout(8, 8) << 2 << 16LL << 23LL << 2048LL << 256LL;
    QTest::newRow("8x8, a part glyph at the end") << layout(8, 8) << 0 << 0LL << 7LL << 2047LL << 255LL;
    QTest::newRow("8x8, less than a glyph") << layout(8, 8) << 0 << 0LL << 7LL << 7LL << 0LL;
    QTest::newRow("16x16") << layout(16, 16) << 1 << 32LL << 63LL << 32LL * 10 << 10LL;
    GlyphLayout l = layout(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    // The range runs from the first upper row to the last of the 6 lower rows, 0x800 + 8 + 5, and
    // so spans bytes of other glyphs too.
    QTest::newRow("MDA split") << l << 1 << 8LL << 0x800LL + 8 + 5 << 0x1000LL << 256LL;
    l = layout(6, 8);
    l.columnMajor = true;
    QTest::newRow("6x8 column") << l << 1 << 6LL << 11LL << 600LL << 100LL;
    l = layout(8, 8);
    l.strikePitch = 128;
    // Rows of one glyph lie 128 bytes apart, so its last byte is 7 * 128 after its first; 8 rows
    // of 128 bytes hold 128 glyphs.
    QTest::newRow("strike of 128 glyphs") << l << 3 << 3LL << 3LL + 7 * 128 << 1024LL << 128LL;
}

void TestGlyphLayout::byteRangeAndCount() {
    QFETCH(GlyphLayout, layout);
    QFETCH(int, glyph);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, size);
    QFETCH(qint64, whole);
    // Both ends are inclusive: an 8-byte glyph 2 covers 16 to 23.
    QCOMPARE(glyphBytesOf(layout, glyph), (ByteRange{first, last}));
    QCOMPARE(wholeGlyphs(layout, size), whole);
}

// Naming the default bit order or the glyph's own record size keeps the layout plain; anything else does not.
void TestGlyphLayout::plainWhenTheDefaultIsNamed() {
    GlyphLayout l = layout(8, 14);
    QVERIFY(isPlainLayout(l));
    l.bitOrder = BitOrder::msb;
    l.glyphBytes = 14;
    QVERIFY(isPlainLayout(l));
    l.glyphBytes = 16;
    QVERIFY(!isPlainLayout(l));
    l = layout(8, 8);
    l.bitOrder = BitOrder::lsb;
    QVERIFY(!isPlainLayout(l));
    l = layout(8, 8);
    l.splitRows = 4;
    QVERIFY(!isPlainLayout(l));
    // A width of 7 is enough to make a layout not plain, even with every option at its default.
    QVERIFY(!isPlainLayout(layout(7, 8)));
}

QTEST_APPLESS_MAIN(TestGlyphLayout)
#include "test_glyph_layout.moc"
