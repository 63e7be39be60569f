// The glyph layout options: each value read into the layout and the sheet's columns, and
// each value or combination that cannot be read refused with one line naming it.
#include "app/layout_flags.h"
#include "pixel_model.h"

#include <QCommandLineParser>
#include <QTest>

// Qt Test keeps each cell of a data table in a QVariant, so the layout type has to be a metatype
// before addColumn and QFETCH can carry an expected layout from read_data() to read().
Q_DECLARE_METATYPE(GlyphLayout)

class TestLayoutFlags : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with read() by the _data suffix: it fills the table first, then read()
    // runs once for each row.
    void read_data();
    void read();
};

void TestLayoutFlags::read_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("height"); // as --glyph-height set it
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("refusal"); // empty: read

    QTest::newRow("none") << QStringList() << 8 << layoutOf(8, 8) << 32 << "";
    QTest::newRow("width 12") << QStringList{"--glyph-width", "12"} << 16 << layoutOf(12, 16) << 32 << "";
    QTest::newRow("width 1") << QStringList{"--glyph-width", "1"} << 8 << layoutOf(1, 8) << 32 << "";
    GlyphLayout l = layoutOf(8, 8);
    l.bitOrder = BitOrder::lsb;
    l.invert = true;
    QTest::newRow("lsb, inverted") << QStringList{"--bit-order", "lsb", "--invert"} << 8 << l << 32 << "";
    // Seven rows fit one byte a column, so a glyph takes 5 bytes and a 6-byte record leaves one
    // over.
    l = layoutOf(5, 7);
    l.columnMajor = true;
    l.glyphBytes = 6;
    QTest::newRow("5x7 columns in 6-byte records")
        << QStringList{"--glyph-width", "5", "--column-major", "--glyph-bytes", "6"} << 7 << l << 32 << "";
    // Sixteen glyphs of 10 pixels are 160 bits, exactly the 20 bytes of the pitch, so this is the
    // tightest strip that still fits.
    l = layoutOf(10, 16);
    l.strikePitch = 20;
    l.strikeColumns = 16;
    QTest::newRow("strike of strips")
        << QStringList{"--strike", "20,16", "--glyph-width", "10"} << 16 << l << 32 << "";
    // Without a glyph count after the pitch, strikeColumns is expected just as layoutOf leaves it.
    l = layoutOf(8, 8);
    l.strikePitch = 256;
    QTest::newRow("strike") << QStringList{"--strike", "256"} << 8 << l << 32 << "";
    // 0x800 is 2048, so this row and the decimal one expect the same layout.
    l = layoutOf(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    QTest::newRow("MDA split, hexadecimal") << QStringList{"--split", "8,0x800"} << 14 << l << 32 << "";
    QTest::newRow("split, decimal") << QStringList{"--split", "8,2048"} << 14 << l << 32 << "";
    QTest::newRow("16 columns") << QStringList{"--columns", "16"} << 8 << layoutOf(8, 8) << 16 << "";
    QTest::newRow("64 columns") << QStringList{"--columns", "64"} << 8 << layoutOf(8, 8) << 64 << "";

    // Fills the layout column of the refused rows. read() returns before it compares layout or
    // columns, so neither this nor their 32 is checked.
    const GlyphLayout plain = layoutOf(8, 8);
    // Each option would do alone, 4 being fewer than the 8 rows, so only the pair is at fault.
    QTest::newRow("strike and split")
        << QStringList{"--strike", "256", "--split", "4,0x800"} << 8 << plain << 32
        << "--strike and --split cannot be combined: a glyph is read one of these ways.";
    QTest::newRow("strike and column-major")
        << QStringList{"--column-major", "--strike", "256"} << 8 << plain << 32
        << "--strike and --column-major cannot be combined: a glyph is read one of these ways.";
    QTest::newRow("split and column-major")
        << QStringList{"--split", "4,8", "--column-major"} << 8 << plain << 32
        << "--split and --column-major cannot be combined: a glyph is read one of these ways.";
    // The message names the options in a fixed order, whatever their order among the arguments.
    QTest::newRow("all three")
        << QStringList{"--split", "4,8", "--column-major", "--strike", "8"} << 8 << plain << 32
        << "--strike, --split and --column-major cannot be combined: a glyph is read one of "
           "these ways.";
    QTest::newRow("width 0") << QStringList{"--glyph-width", "0"} << 8 << plain << 32
                             << "--glyph-width wants a whole number from 1 to 32, not '0'.";
    QTest::newRow("width 33") << QStringList{"--glyph-width", "33"} << 8 << plain << 32
                              << "--glyph-width wants a whole number from 1 to 32, not '33'.";
    // The value is matched by case: lsb in small letters is read above, capitals are refused.
    QTest::newRow("bit order MSB") << QStringList{"--bit-order", "MSB"} << 8 << plain << 32
                                   << "--bit-order wants msb or lsb, not 'MSB'.";
    QTest::newRow("glyph bytes 0")
        << QStringList{"--glyph-bytes", "0"} << 8 << plain << 32
        << "--glyph-bytes wants a whole number of bytes from 1 to 262144, not '0'.";
    QTest::newRow("strike without a pitch")
        << QStringList{"--strike", ",16"} << 8 << plain << 32
        << "--strike wants the bytes of a row, 1 to 262144, and optionally "
           ",glyphs, not ',16'.";
    QTest::newRow("strike of three parts")
        << QStringList{"--strike", "8,1,1"} << 8 << plain << 32
        << "--strike wants the bytes of a row, 1 to 262144, and optionally "
           ",glyphs, not '8,1,1'.";
    // Twelve pixels need two bytes, and a row of one byte holds only 8.
    QTest::newRow("strike narrower than a glyph")
        << QStringList{"--strike", "1", "--glyph-width", "12"} << 8 << plain << 32
        << "--strike 1 is narrower than one glyph of 12 pixels.";
    // Nine glyphs of 8 pixels are 72 bits, while 8 bytes hold 64.
    QTest::newRow("strike strips too wide")
        << QStringList{"--strike", "8,9"} << 8 << plain << 32
        << "--strike 8,9: 9 glyphs of 8 pixels do not fit in a row of 8 bytes.";
    // Nine bytes would hold an 8x8 glyph, so the refusal comes from the strike and not from the
    // size.
    QTest::newRow("strike with glyph bytes")
        << QStringList{"--strike", "8", "--glyph-bytes", "9"} << 8 << plain << 32
        << "--glyph-bytes does not apply to --strike: its glyphs are side by "
           "side.";
    QTest::newRow("split without a distance") << QStringList{"--split", "8"} << 14 << plain << 32
                                              << "--split wants rows from 1 to 31, a comma and a distance in "
                                                 "bytes, not '8'.";
    QTest::newRow("split at distance 0")
        << QStringList{"--split", "8,0"} << 14 << plain << 32
        << "--split wants rows from 1 to 31, a comma and a distance in bytes, "
           "not '8,0'.";
    // The same value is read above at height 14. At height 8 it would leave no rows for the second
    // part.
    QTest::newRow("split of the whole glyph") << QStringList{"--split", "8,0x800"} << 8 << plain << 32
                                              << "--split 8 wants fewer rows than the glyph's 8.";
    QTest::newRow("65 columns") << QStringList{"--columns", "65"} << 8 << plain << 32
                                << "--columns wants a whole number from 1 to 64, not '65'.";
}

void TestLayoutFlags::read() {
    QFETCH(QStringList, arguments);
    QFETCH(int, height);
    QFETCH(GlyphLayout, layout);
    QFETCH(int, columns);
    QFETCH(QString, refusal);

    QCommandLineParser parser;
    parser.addOptions(layoutOptions());
    // parse() takes the first string as the program's name and skips it. It fails on an unknown
    // option or a missing value, which would be a mistake in the table, not a refusal under test.
    QVERIFY(parser.parse(QStringList{QStringLiteral("chargaze")} + arguments));
    GlyphLayout read;
    // The height is set before the call because the split is checked against it.
    read.height = height;
    int readColumns = 32;
    const std::optional<QString> refused = readLayoutFlags(parser, read, readColumns);
    // No refusal becomes a null QString, which equals the empty one in the table, so this catches
    // both an unexpected refusal and a missing one.
    QCOMPARE(refused.value_or(QString()), refusal);
    if (refused) return;
    QVERIFY(read == layout);
    QCOMPARE(readColumns, columns);
}

// No application object is made; the parser is handed its arguments directly.
QTEST_APPLESS_MAIN(TestLayoutFlags)
#include "test_layout_flags.moc"
