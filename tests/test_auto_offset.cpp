// --find-fonts and --offset auto: the real program, with no display, lists the fonts embedded in a file and
// exports the sheet from the best of them; the viewer opens the command-line file there in its height; a
// file with no font opens at 0 and says so.
#include "console_fonts.h"
#include "font_layouts.h"
#include "pixel_model.h"
#include "platform_probe.h"
#include "program_run.h"
#include "viewer_fixture.h"

#include "app/auto_offset.h"
#include "app/command_line.h"
#include "app/layout_flags.h"

#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Ends the whole test run through qFatal when the font is not installed, so no test goes on with
// an empty font.
QByteArray glyphsOf(const QString& name) {
    const auto font = readConsoleFont(name);
    if (!font) qFatal("console font %s missing: install console-setup-linux", qPrintable(name));
    return font->glyphs;
}

// 300000 random bytes, with a font of 8 rows at 0x2F3 when asked and one of 16 rows at 0x41235 when asked,
// or there a weak candidate of 16 rows (a font without lowercase).
QByteArray fileWithFonts(bool eight, bool sixteen, bool weakSixteen = false) {
    // The fixed seed gives the same bytes on every run, so the offsets the tests expect and the
    // rows that expect no font do not depend on chance.
    QRandomGenerator random(77);
    QByteArray bytes(300000, Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(256));
    if (eight) {
        const QByteArray glyphs = glyphsOf(QStringLiteral("Lat15-VGA8"));
        // As many bytes are taken out as put in, so the file stays 300000 long and the later
        // offsets hold.
        bytes.replace(0x2F3, glyphs.size(), glyphs);
    }
    if (sixteen) {
        const QByteArray glyphs = glyphsOf(QStringLiteral("Lat15-VGA16"));
        // At 0x41235 (266805) the font starts past the 262144 bytes a ROM read from offset 0 can
        // hold, so a sheet read from 0 cannot show it by accident. Its 4096 bytes end at 270901,
        // well inside the file.
        bytes.replace(0x1235 + 0x40000, glyphs.size(), glyphs);
    }
    if (weakSixteen) {
        // Written at the same place as the strong 16-row font, so asking for both would leave just
        // the weak one; no row does.
        const QByteArray glyphs = lowercaseAsCapitals(*readConsoleFont(QStringLiteral("Lat15-VGA16")));
        bytes.replace(0x1235 + 0x40000, glyphs.size(), glyphs);
    }
    return bytes;
}

// `size` random bytes with `piece` written over them at `at`.
QByteArray randomWith(const QByteArray& piece, qsizetype at, qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(256));
    // The piece must end within `size`, or the array would grow. The largest one used, 4096 bytes
    // at 0x1235, ends at 8757.
    bytes.replace(at, piece.size(), piece);
    return bytes;
}

// The file in the folder, named fonts.bin.
QString writeFonts(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("fonts.bin"));
    QFile file(path);
    // The file is flushed and closed when `file` goes out of scope, so the program started
    // afterwards reads all of it. An empty name reports a failure, which each caller checks before
    // going on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

} // namespace

// Qt Test runs the private slots, and each slot ending in _data fills the table for the test of
// the same name. Three tests run the real program as a child and read its output or pictures; the
// other two call the parser and resolveAutoOffset in this process, where the resulting fields can
// be read directly.
class TestAutoOffset : public QObject {
    Q_OBJECT

  private slots:
    void findFontsListsTheFont();
    void exportFromTheBestFont_data();
    void exportFromTheBestFont();
    void viewerOpensAtTheBestFont();
    void takesTheFontAsFound_data();
    void takesTheFontAsFound();
    void exportsAStrikeAsItsLayoutDoes_data();
    void exportsAStrikeAsItsLayoutDoes();
};

void TestAutoOffset::findFontsListsTheFont() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = fileWithFonts(true, true);
    const QString path = writeFonts(dir, bytes);
    QVERIFY(!path.isEmpty());

    const ProgramRun run = runWithoutDisplay({"--find-fonts", path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The empty piece after the last newline is dropped, so the count below is of real lines.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and two fonts are the least there can be; further candidates do not fail the
    // test. The check also guards the access to lines[0].
    QVERIFY2(lines.size() >= 3, qPrintable(run.out));
    QCOMPARE(lines[0], QStringLiteral("offset\theight\tglyphs\tfirst\tlayout\tscore"));
    // The pattern stops at the tab before the score, so the score may change freely. The font must
    // be listed once, at whatever place in the list.
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^0x2F3\t8\t256\t0x00\t8x8\t"))).size() == 1,
             qPrintable(run.out));
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^0x41235\t16\t256\t0x00\t8x16\t"))).size() == 1,
             qPrintable(run.out));
}

void TestAutoOffset::exportFromTheBestFont_data() {
    QTest::addColumn<bool>("eight");
    QTest::addColumn<bool>("sixteen");
    QTest::addColumn<bool>("weakSixteen");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("glyphs"); // the font's, which is all the export holds; 0 for the whole file
    QTest::addColumn<QString>("err");

    // PATH stands for the file's whole name.
    const QString none = QStringLiteral("chargaze: no font found in 'PATH'; it is read from offset 0\n");
    QTest::newRow("the one font, in its height")
        << false << true << false << QStringList() << qint64(0x41235) << 16 << 256 << "";
    // With two strong fonts in the file the height flag decides: 16 gives 0x41235, and 8 in the
    // next row gives 0x2F3.
    QTest::newRow("the height given picks among two")
        << true << true << false << QStringList{"--glyph-height", "16"} << qint64(0x41235) << 16 << 256 << "";
    QTest::newRow("the other height given")
        << true << true << false << QStringList{"--glyph-height", "8"} << qint64(0x2F3) << 8 << 256 << "";
    // The 16-row font does not count when 8 rows are asked for. Finding nothing is no error: the
    // export still succeeds from offset 0, with the message on stderr.
    QTest::newRow("a height no font has")
        << false << true << false << QStringList{"--glyph-height", "8"} << qint64(0) << 8 << 0 << none;
    QTest::newRow("no font at all") << false << false << false << QStringList() << qint64(0) << 8 << 0
                                    << none;
    // A refused candidate leaves no trace: the sheet has the default 8 rows, not the candidate's
    // 16.
    QTest::newRow("a weak candidate is not taken")
        << false << false << true << QStringList() << qint64(0) << 8 << 0 << none;
    // The height given on the command line stays in force although no font was found.
    QTest::newRow("a weak candidate is not taken in its height")
        << false << false << true << QStringList{"--glyph-height", "16"} << qint64(0) << 16 << 0 << none;
}

// The exported sheet is the pixel model's for the bytes from the chosen offset in the chosen height.
void TestAutoOffset::exportFromTheBestFont() {
    QFETCH(bool, eight);
    QFETCH(bool, sixteen);
    QFETCH(bool, weakSixteen);
    QFETCH(QStringList, flags);
    QFETCH(qint64, offset);
    QFETCH(int, glyphHeight);
    QFETCH(int, glyphs);
    QFETCH(QString, err);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = fileWithFonts(eight, sixteen, weakSixteen);
    const QString path = writeFonts(dir, bytes);
    QVERIFY(!path.isEmpty());
    const QString out = dir.filePath(QStringLiteral("sheet.png"));

    // At zoom 1 a pixel of the picture is a pixel of the sheet, as the comparison at the end takes
    // it.
    const ProgramRun run = runWithoutDisplay(QStringList{"--offset", "auto", "--zoom", "1"} + flags +
                                             QStringList{"--export", out, path});
    // The whole of stderr is compared, so a row with an empty text also demands that the program
    // print nothing there.
    QCOMPARE(run.err, QString(err).replace(QStringLiteral("PATH"), path));
    QCOMPARE(run.exitCode, 0);
    QImageReader reader(out);
    // The comparison reads scan lines as 32-bit words, hence the conversion. A failed read stays
    // null through it and is caught by the next check, with the reader's reason.
    const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!written.isNull(), qPrintable(reader.errorString()));
    DisplayOptions options;
    options.layout.height = glyphHeight;
    const QByteArray rom = modelRom(bytes, offset);
    // The glyph count is modelled by cutting the bytes: 256 glyphs of 16 rows are 4096 bytes, a
    // sheet 256 x 128. With 0 the whole ROM is compared: 262144 of the file's 300000 bytes, 8192
    // pixel rows.
    compareWithModel(written, glyphs ? rom.left(glyphs * glyphHeight) : rom, options, 1);
}

void TestAutoOffset::viewerOpensAtTheBestFont() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = fileWithFonts(true, true);
    const QString path = writeFonts(dir, bytes);
    QVERIFY(!path.isEmpty());

    CommandLine commandLine =
        parseCommandLine({"chargaze", "--offset", "auto", "--glyph-height", "16", path});
    QVERIFY2(commandLine.run, qPrintable(commandLine.err));
    QString err;
    // Has to come between parsing and building the viewer: it puts what it finds into commandLine,
    // from which the fixture is built.
    resolveAutoOffset(commandLine, err);
    QCOMPARE(err, QString());
    ViewerFixture viewer(commandLine);
    QCOMPARE(viewer.state.romOffset, qint64(0x41235));
    QCOMPARE(viewer.state.glyphHeight(), 16);
    QCOMPARE(probe::windowTitle(viewer.platform, mainWindow),
             QStringLiteral("Chargaze V1.82 - fonts.bin @ 0x41235 (8x16)"));
    // The font's 256 glyphs, not the bytes after it.
    compareWithModel(viewer.sheet(), modelRom(bytes, 0x41235).left(256 * 16),
                     rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen, 16), 2);
}

void TestAutoOffset::takesTheFontAsFound_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<QString>("named");
    QTest::newRow("8x16") << "Lat15-VGA16"
                          << "8x16" << 0 << 256 << "8x16";
    QTest::newRow("8x8 lsb") << "Lat15-VGA8"
                             << "8x8 lsb" << 0 << 256 << "8x8 lsb";
    QTest::newRow("8x16 inverted") << "Lat15-VGA16"
                                   << "8x16 inverted" << 0 << 256 << "8x16 inverted";
    QTest::newRow("5x8 column") << "Lat15-VGA8"
                                << "5x8 column" << 0 << 256 << "5x8 column";
    QTest::newRow("8x16 strike 256") << "Lat15-VGA16"
                                     << "8x16 strike 256" << 0 << 256 << "8x16 strike 256";
    // The first 0x20 glyphs are left out, 512 bytes at 16 a glyph, so 256 - 32 = 224 remain and
    // the first one stored is the space.
    QTest::newRow("from its space") << "Lat15-VGA16"
                                    << "8x16" << 0x20 << 224 << "8x16";
}

// --offset auto hands on what the finder found: the offset, the layout (with its height), the glyph count
// and the code of the first glyph.
void TestAutoOffset::takesTheFontAsFound() {
    QFETCH(QString, fontName);
    QFETCH(QString, layout);
    QFETCH(int, first);
    QFETCH(int, glyphs);
    QFETCH(QString, named);
    const auto font = readConsoleFont(fontName);
    QVERIFY(font);
    const LaidOutFont laid = laidOut(*font, layout);
    // For example 1280 / 256 = 5 bytes for a 5x8 column glyph. In a strike the bytes of a glyph
    // are not adjacent, so a strike row must start at glyph 0 and take all of them, or the cut
    // below would tear it.
    const qsizetype glyphBytes = laid.bytes.size() / laid.glyphs;
    const QByteArray bytes =
        randomWith(laid.bytes.mid(first * glyphBytes, glyphs * glyphBytes), 0x1235, 120000, 5);
    QTemporaryDir dir;
    const QString path = writeFonts(dir, bytes);
    QVERIFY(!path.isEmpty());

    CommandLine c = parseCommandLine({"chargaze", "--offset", "auto", path});
    QVERIFY2(c.run, qPrintable(c.err));
    QString err;
    QVERIFY(resolveAutoOffset(c, err));
    QCOMPARE(err, QString());
    QCOMPARE(c.offset, qint64(0x1235));
    QCOMPARE(layoutName(c.display.layout), named);
    QCOMPARE(c.foundGlyphs, std::optional<int>(glyphs));
    QCOMPARE(c.foundFirstCode, std::optional<std::uint32_t>(std::uint32_t(first)));
    // The count found also becomes the sheet's limit, which keeps the random bytes after the font
    // off the sheet.
    QCOMPARE(c.display.glyphLimit, glyphs);
    // What the viewer is handed reads back as the layout found.
    const CommandLine handed =
        parseCommandLine(QStringList{"chargaze"} + layoutArguments(c.display.layout) + QStringList{path});
    QVERIFY2(handed.run, qPrintable(handed.err));
    // The second command line has no --offset auto, so its layout comes from the flags alone and
    // shows that they carry every part of it.
    QCOMPARE(handed.display.layout, c.display.layout);
}

// The test reads explicitFlags by position: the pitch must be the second entry and the count must
// follow --glyphs.
void TestAutoOffset::exportsAStrikeAsItsLayoutDoes_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QStringList>("explicitFlags");
    QTest::newRow("8x16 strike 256") << "Lat15-VGA16"
                                     << "8x16 strike 256"
                                     << "0x1235\t16\t256\t0x00\t8x16 strike 256\t"
                                     << QStringList{"--strike", "256",      "--glyph-height",
                                                    "16",       "--glyphs", "256"};
    // Each of the 8 strike rows holds 128 glyph bytes and 32 blank ones, 1280 bytes in all. The
    // listing names the pitch in the layout and the 128 in the glyphs column.
    QTest::newRow("8x8 strike 160, 128 glyphs")
        << "Lat15-VGA8"
        << "8x8 strike 160 of 128"
        << "0x1235\t8\t128\t0x00\t8x8 strike 160\t"
        << QStringList{"--strike", "160", "--glyph-height", "8", "--glyphs", "128"};
}

// A font stored as a strike, in random bytes: the finder lists it in its layout, and --offset auto exports
// the very picture that the explicit offset, strike, height and count do (the count it found, by itself),
// which is the model's of that layout.
void TestAutoOffset::exportsAStrikeAsItsLayoutDoes() {
    QFETCH(QString, fontName);
    QFETCH(QString, layout);
    QFETCH(QString, listed);
    QFETCH(QStringList, explicitFlags);
    const auto font = readConsoleFont(fontName);
    QVERIFY(font);
    const QByteArray bytes = randomWith(laidOut(*font, layout).bytes, 0x1235, 60000, 9);
    QTemporaryDir dir;
    const QString path = writeFonts(dir, bytes);
    QVERIFY(!path.isEmpty());

    const ProgramRun listing = runWithoutDisplay({"--find-fonts", path});
    QCOMPARE(listing.exitCode, 0);
    // Section 1 is the line right after the header, so here the strike must be listed first, not
    // merely somewhere.
    QVERIFY2(listing.out.section(QLatin1Char('\n'), 1, 1).startsWith(listed), qPrintable(listing.out));

    const QString found = dir.filePath(QStringLiteral("found.png")),
                  given = dir.filePath(QStringLiteral("given.png"));
    const ProgramRun automatic =
        runWithoutDisplay(QStringList{"--offset", "auto", "--zoom", "1", "--export", found, path});
    QCOMPARE(automatic.err, QString());
    QCOMPARE(automatic.exitCode, 0);
    const ProgramRun manual = runWithoutDisplay(QStringList{"--offset", "0x1235", "--zoom", "1"} +
                                                explicitFlags + QStringList{"--export", given, path});
    QCOMPARE(manual.err, QString());
    QCOMPARE(manual.exitCode, 0);
    const QImage fromFound = QImage(found).convertToFormat(QImage::Format_RGB32);
    const QImage fromGiven = QImage(given).convertToFormat(QImage::Format_RGB32);
    // One null check is enough: if the second picture were null, it would differ from the first in
    // the next comparison.
    QVERIFY(!fromFound.isNull());
    QCOMPARE(fromFound, fromGiven);
    DisplayOptions options;
    options.layout.height = font->height;
    // A pitch other than 0 sends compareWithModel to the model of layouts. There row 3 of glyph
    // 100 at pitch 160 is byte 3 * 160 + 100 = 580.
    options.layout.strikePitch = explicitFlags[1].toInt();
    options.glyphLimit = explicitFlags[explicitFlags.indexOf(QStringLiteral("--glyphs")) + 1].toInt();
    // The ROM is not cut here, since a strike's glyphs do not end one after another; the limit
    // ends the sheet instead. 128 glyphs of 8 rows make 4 cell rows, a picture 256 x 32.
    compareWithModel(fromFound, modelRom(bytes, 0x1235), options, 1);
}

// Supplies main with the application object that the viewer's widgets need. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAutoOffset)
#include "test_auto_offset.moc"
