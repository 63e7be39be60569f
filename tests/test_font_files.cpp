// Fonts written as files and read back by the real programs, never by a reader of ours: bdftopcf takes the
// BDF without a warning and FreeType draws every glyph of the BDF and of bdftopcf's PCF as the pixel model
// says; bdf2psf makes of the BDF a console font equal to ours glyph for glyph; psfxtable reads our PSF2 and
// PSF1 and finds every glyph at its code; the C header compiles as C and as C++ with every warning an error
// and holds the file's own bytes. Fonts of 8x8, 8x14 and 8x16, one of each layout, 96 glyphs from the
// space, a --glyphs limit; values refused (status 2) and writes that fail (status 1, the old file kept).
#include "file_bytes.h"
#include "pixel_model.h"
#include "program_run.h"
#include "viewer_fixture.h"

#include "app/font_export.h"
#include "codec/psf_file.h"
#include "console_fonts.h"
#include "core/glyph_layout.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// One font to write: the ROM file, how its glyphs are read, and the plain glyphs that must come out.
struct FontCase {
    QByteArray file;
    QStringList options;      // for the real program; none: the writer is called with the layout below
    GlyphLayout layout;       // (the writer's rows)
    std::optional<int> count; // (the writer's rows)
    std::int64_t offset = 0;  // where the font starts in the file
    QByteArray plain;         // the glyphs expected: rows of (width + 7) / 8 bytes
    int width = 8, height = 8, glyphs = 0;
    std::uint32_t firstCode = 0;
    int ascent = 0;           // rows above the baseline, the baseline's row included
    qsizetype regionSize = 0; // the bytes of the C array, the file's from `offset` on
    bool linePerGlyph = true; // whether the array has a line a glyph
};

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A real program the tests read with; its absence fails the test (scripts/setup --tests installs it).
QString tool(const char* name) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty()) qWarning("%s is missing: scripts/setup --tests installs it", name);
    return path;
}

QByteArray consoleGlyphs(const char* name) {
    const auto font = readConsoleFont(QString::fromLatin1(name));
    return font ? font->glyphs : QByteArray();
}

QByteArray consoleGlyphsOfAnyWidth(const char* name) {
    const auto font = readConsoleFontFile(
        QStringLiteral("/usr/share/consolefonts/%1.psf.gz").arg(QString::fromLatin1(name)), QString());
    return font ? font->glyphs : QByteArray();
}

// A plain font, 8 pixels wide, given to the real program as a file of its glyphs.
FontCase plainCase(const QByteArray& glyphs, int height, QStringList options = {}) {
    FontCase c;
    c.file = glyphs;
    c.plain = glyphs;
    c.height = height;
    c.glyphs = int(glyphs.size() / height);
    c.regionSize = glyphs.size();
    c.options = QStringList{QStringLiteral("--glyph-height"), QString::number(height)} + options;
    return c;
}

// A font of 256 glyphs of 8 x height stored in a layout: `encode` lays the plain glyphs out as the layout
// keeps them, written here apart from the layout's own code.
FontCase layoutCase(const QByteArray& plain, GlyphLayout layout, const QByteArray& file, qsizetype region,
                    bool linePerGlyph, int ascent) {
    FontCase c;
    c.file = file;
    c.layout = layout;
    c.plain = plain;
    c.width = layout.width;
    c.height = layout.height;
    c.glyphs = int(plain.size() / (layout.height * ((layout.width + 7) / 8)));
    c.regionSize = region;
    c.linePerGlyph = linePerGlyph;
    c.ascent = ascent;
    return c;
}

quint8 reversed(quint8 b) {
    quint8 r = 0;
    for (int i = 0; i < 8; ++i) r |= quint8(((b >> i) & 1) << (7 - i));
    return r;
}

// Writes the case's font as `name` in the folder, through the program or the writer; the path, or "" after
// a failed check.
QString writeCase(const FontCase& c, const QString& folder, const QString& name) {
    const QString rom = QDir(folder).filePath(QStringLiteral("rom.bin"));
    const QString out = QDir(folder).filePath(name);
    if (!writeFile(rom, c.file)) return {};
    if (!c.options.isEmpty()) {
        const ProgramRun run =
            runWithoutDisplay(c.options + QStringList{QStringLiteral("--export"), out, rom});
        if (run.exitCode != 0 || !run.err.isEmpty()) {
            qWarning("the program said %d: %s", run.exitCode, qPrintable(run.err));
            return {};
        }
        return out;
    }
    FontRequest request{rom, 0, c.layout, c.count, c.firstCode};
    const std::vector<std::uint8_t> data(c.file.begin(), c.file.end());
    if (const auto problem = writeFont(request, data, out)) {
        qWarning("the writer said: %s", qPrintable(*problem));
        return {};
    }
    return out;
}

// The glyph of the model as a console font keeps it: rows of (width + 7) / 8 bytes.
QByteArray modelRows(const FontCase& c, int g) {
    const int rowBytes = (c.width + 7) / 8;
    QByteArray rows(c.height * rowBytes, '\0');
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (modelGlyphInk(c.plain, c.width, c.height, g, x, y))
                rows[y * rowBytes + x / 8] |= char(0x80 >> (x % 8));
    return rows;
}

// Every glyph of the case as FreeType draws it from a font file: its cell, baseline and pixels.
void compareFreeTypeWithModel(const QString& path, const FontCase& c) {
    FT_Library library = nullptr;
    QCOMPARE(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    const int opened = FT_New_Face(library, QFile::encodeName(path).constData(), 0, &face);
    const auto done = qScopeGuard([&] {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    });
    QCOMPARE(opened, 0);
    QCOMPARE(face->num_fixed_sizes, 1);
    QCOMPARE(FT_Select_Size(face, 0), 0);
    QCOMPARE(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    QCOMPARE(int(face->size->metrics.ascender / 64), c.ascent);
    QCOMPARE(int(-face->size->metrics.descender / 64), c.height - c.ascent);
    for (int g = 0; g < c.glyphs; ++g) {
        const FT_ULong code = c.firstCode + FT_ULong(g);
        QVERIFY2(FT_Get_Char_Index(face, code) != 0, qPrintable(QStringLiteral("no glyph for %1").arg(code)));
        QCOMPARE(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO), 0);
        const FT_GlyphSlot slot = face->glyph;
        QCOMPARE(int(slot->advance.x / 64), c.width);
        QCOMPARE(int(slot->bitmap.width), c.width);
        QCOMPARE(int(slot->bitmap.rows), c.height);
        QCOMPARE(slot->bitmap_left, 0);
        QCOMPARE(slot->bitmap_top, c.ascent);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool ink = slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] & (0x80 >> (x % 8));
                if (ink != modelGlyphInk(c.plain, c.width, c.height, g, x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("code %1: pixel (%2, %3) differs").arg(code).arg(x).arg(y)));
            }
    }
}

// The codes bdf2psf places: the printable ones.
bool printable(std::uint32_t u) { return (u >= 0x20 && u <= 0x7E) || u >= 0xA0; }

} // namespace

Q_DECLARE_METATYPE(FontCase)

class TestFontFiles : public QObject {
    Q_OBJECT

  private slots:
    void bdfThroughBdftopcfAndFreeType_data() { fonts(); }
    void bdfThroughBdftopcfAndFreeType();
    void bdfThroughBdf2psf_data() { fonts(); }
    void bdfThroughBdf2psf();
    void psfThroughPsfxtable_data() { fonts(); }
    void psfThroughPsfxtable();
    void cSourceCompilesAndHoldsTheBytes_data() { fonts(); }
    void cSourceCompilesAndHoldsTheBytes();
    void refused_data();
    void refused();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void exportAllWritesEveryFontFound();
    void exportAllGoesOnPastAFileItCannotRead();

  private:
    static void fonts();
};

void TestFontFiles::fonts() {
    QTest::addColumn<FontCase>("font");
    const QByteArray vga8 = consoleGlyphs("Lat15-VGA8"), vga14 = consoleGlyphs("Lat15-VGA14"),
                     vga16 = consoleGlyphs("Lat15-VGA16");
    QVERIFY(!vga8.isEmpty() && !vga14.isEmpty() && !vga16.isEmpty());

    FontCase c = plainCase(vga8, 8);
    c.ascent = 7;
    QTest::newRow("8x8") << c;
    c = plainCase(vga14, 14);
    c.ascent = 11;
    QTest::newRow("8x14") << c;
    c = plainCase(vga16, 16);
    c.ascent = 12;
    QTest::newRow("8x16") << c;

    // The printable ASCII glyphs of a font, 0x20 on, at byte 0x21 of a file with other bytes around them.
    c = plainCase(vga16.mid(0x20 * 16, 96 * 16), 16,
                  {"--glyphs", "96", "--first-code", "0x20", "--offset", "33"});
    c.file = QByteArray(33, '\xA5') + c.plain + QByteArray(500, '\x5A');
    c.offset = 33;
    c.firstCode = 0x20;
    c.ascent = 12;
    QTest::newRow("96 glyphs from the space") << c;

    // The first 100 of 256 glyphs, the rest of the file left out.
    c = plainCase(vga8, 8, {"--glyphs", "100"});
    c.plain = vga8.left(100 * 8);
    c.glyphs = 100;
    c.regionSize = c.plain.size();
    c.ascent = 7; // the capitals A to Z stand at 0x41 to 0x5A, all among the first 100
    QTest::newRow("--glyphs 100 of 256") << c;

    GlyphLayout l;
    QByteArray file = vga8;
    for (char& b : file) b = char(reversed(quint8(b)));
    l.bitOrder = BitOrder::lsb;
    QTest::newRow("lsb first") << layoutCase(vga8, l, file, file.size(), true, 7);

    l = GlyphLayout{};
    l.invert = true;
    file = vga8;
    for (char& b : file) b = char(~b);
    QTest::newRow("inverted") << layoutCase(vga8, l, file, file.size(), true, 7);

    // A byte a column, the top pixel in bit 0.
    l = GlyphLayout{};
    l.columnMajor = true;
    file = QByteArray(vga8.size(), '\0');
    for (int g = 0; g < 256; ++g)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (modelGlyphInk(vga8, 8, 8, g, x, y)) file[g * 8 + x] = char(file[g * 8 + x] | (1 << y));
    QTest::newRow("column-major") << layoutCase(vga8, l, file, file.size(), true, 7);

    // Ten bytes from one glyph to the next: two bytes of something else after each.
    l = GlyphLayout{};
    l.glyphBytes = 10;
    file.clear();
    for (int g = 0; g < 256; ++g) file += vga8.mid(g * 8, 8) + QByteArray("\xFF\xFF", 2);
    QTest::newRow("glyph stride 10") << layoutCase(vga8, l, file, 255 * 10 + 8, true, 7);

    // A strike 32 bytes wide: row y of glyphs 32s to 32s + 31 side by side, strip after strip.
    l = GlyphLayout{};
    l.strikePitch = 32;
    file = QByteArray(vga8.size(), '\0');
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < 8; ++y) file[((g / 32) * 8 + y) * 32 + g % 32] = vga8[g * 8 + y];
    QTest::newRow("strike") << layoutCase(vga8, l, file, file.size(), false, 7);

    // Rows 0 to 7 of each 8x14 glyph at 8g, rows 8 to 13 at 0x800 + 8g.
    l = GlyphLayout{};
    l.height = 14;
    l.splitRows = 8;
    l.splitDistance = 0x800;
    file = QByteArray(0x1000, '\0');
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < 14; ++y) file[y < 8 ? g * 8 + y : 0x800 + g * 8 + y - 8] = vga14[g * 14 + y];
    QTest::newRow("split") << layoutCase(vga14, l, file, 0x800 + 255 * 8 + 6, false, 11);

    // Glyphs 6 pixels wide in bytes whose two low bits are something else.
    const QByteArray narrow = consoleGlyphsOfAnyWidth("Lat15-Terminus12x6");
    QVERIFY(!narrow.isEmpty());
    l = GlyphLayout{};
    l.width = 6;
    l.height = 12;
    file = narrow;
    for (char& b : file) b = char(b | 0x03);
    QTest::newRow("6 wide") << layoutCase(narrow, l, file, file.size(), true, 10);

    // Two bytes a row.
    const QByteArray wide = consoleGlyphsOfAnyWidth("Lat15-Terminus24x12");
    QVERIFY(!wide.isEmpty());
    l = GlyphLayout{};
    l.width = 12;
    l.height = 24;
    QTest::newRow("12 wide") << layoutCase(wide, l, wide, wide.size(), true, 19);
}

void TestFontFiles::bdfThroughBdftopcfAndFreeType() {
    QFETCH(FontCase, font);
    QTemporaryDir dir;
    const QString bdf = writeCase(font, dir.path(), QStringLiteral("font.bdf"));
    QVERIFY(!bdf.isEmpty());
    const QString bdftopcf = tool("bdftopcf");
    QVERIFY(!bdftopcf.isEmpty());
    const Run run = runTool(bdftopcf, {QStringLiteral("-o"), QStringLiteral("font.pcf"), bdf}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString()); // not a warning
    compareFreeTypeWithModel(bdf, font);
    if (QTest::currentTestFailed()) return;
    compareFreeTypeWithModel(dir.filePath(QStringLiteral("font.pcf")), font);
}

void TestFontFiles::bdfThroughBdf2psf() {
    QFETCH(FontCase, font);
    QTemporaryDir dir;
    const QString bdf = writeCase(font, dir.path(), QStringLiteral("font.bdf"));
    QVERIFY(!bdf.isEmpty());
    // Every printable code of the font is asked for; no equivalents.
    QString symbols;
    std::vector<std::uint32_t> asked;
    for (int g = 0; g < font.glyphs; ++g)
        if (printable(font.firstCode + std::uint32_t(g))) {
            asked.push_back(font.firstCode + std::uint32_t(g));
            symbols += QStringLiteral("U+%1\n").arg(asked.back(), 4, 16, QLatin1Char('0'));
        }
    QVERIFY(writeFile(dir.filePath(QStringLiteral("symbols")), symbols.toLatin1()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("equivalents")), QByteArray()));
    const QString bdf2psf = tool("bdf2psf");
    QVERIFY(!bdf2psf.isEmpty());
    QStringList arguments{bdf, QStringLiteral("equivalents"), QStringLiteral("symbols"),
                          QString::number(asked.size() <= 256 ? 256 : 512), QStringLiteral("theirs.psf")};
    // The console's text mode takes 8 pixels (7 and 9 too, changed); other widths are the framebuffer's.
    if (font.width != 8) arguments.prepend(QStringLiteral("--fb"));
    const Run run = runTool(bdf2psf, arguments, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString()); // no glyph it could not place or found broken
    const auto theirs =
        readConsoleFontFile(dir.filePath(QStringLiteral("theirs.psf")), QStringLiteral("theirs"));
    QVERIFY(theirs);
    QCOMPARE(theirs->width, font.width);
    QCOMPARE(theirs->height, font.height);
    for (const std::uint32_t code : asked) {
        QVERIFY2(theirs->glyphOf.contains(code), qPrintable(QStringLiteral("U+%1 missing").arg(code, 4, 16)));
        QCOMPARE(theirs->glyph(theirs->glyphOf.value(code)), modelRows(font, int(code - font.firstCode)));
    }
}

void TestFontFiles::psfThroughPsfxtable() {
    QFETCH(FontCase, font);
    const QString psfxtable = tool("psfxtable");
    QVERIFY(!psfxtable.isEmpty());
    for (const char* name : {"font.psf", "font.psf1"}) {
        if (QByteArray(name).endsWith("psf1") && font.width != 8) continue;
        QTemporaryDir dir;
        const QString psf = writeCase(font, dir.path(), QString::fromLatin1(name));
        QVERIFY(!psf.isEmpty());
        // psfxtable takes the table out: the font without it and the table as text.
        const Run run = runTool(psfxtable,
                                {QStringLiteral("-i"), psf, QStringLiteral("-o"), QStringLiteral("bare.psf"),
                                 QStringLiteral("-nt"), QStringLiteral("-ot"), QStringLiteral("table.txt")},
                                dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        const auto bare =
            readConsoleFontFile(dir.filePath(QStringLiteral("bare.psf")), QStringLiteral("bare"));
        QVERIFY(bare);
        QVERIFY(bare->glyphOf.isEmpty());
        // Padded to the sizes the console takes.
        const int length = int(font.firstCode) + font.glyphs <= 256 ? 256 : 512;
        QCOMPARE(bare->glyphCount, length);
        QCOMPARE(bare->width, font.width);
        QCOMPARE(bare->height, font.height);
        // Position p maps to U+p where a glyph stands; the others are blank and map nothing.
        QMap<int, uint> table;
        const QRegularExpression line(QStringLiteral("^0x([0-9a-f]+)\\s+U\\+([0-9a-f]+)$"),
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QString& text :
             QString::fromLatin1(fileBytes(dir.filePath(QStringLiteral("table.txt")))).split('\n')) {
            const QRegularExpressionMatch m = line.match(text.trimmed());
            if (m.hasMatch())
                table.insert(m.captured(1).toInt(nullptr, 16), m.captured(2).toUInt(nullptr, 16));
        }
        QCOMPARE(table.size(), font.glyphs);
        for (int p = 0; p < length; ++p) {
            const int g = p - int(font.firstCode);
            if (g >= 0 && g < font.glyphs) {
                QCOMPARE(table.value(p), uint(p));
                QCOMPARE(bare->glyph(p), modelRows(font, g));
            } else {
                QCOMPARE(bare->glyph(p), QByteArray(bare->glyphSize(), '\0'));
            }
        }
    }
}

void TestFontFiles::cSourceCompilesAndHoldsTheBytes() {
    QFETCH(FontCase, font);
    QTemporaryDir dir;
    const QString header = writeCase(font, dir.path(), QStringLiteral("rom.h"));
    QVERIFY(!header.isEmpty());
    const QString source = fileBytes(header);
    // The comment at the top names the file, the offset, the layout and the count.
    const QString top = source.section(QLatin1Char('\n'), 0, 0);
    GlyphLayout layout = font.layout;
    if (!font.options.isEmpty()) layout.height = font.height;
    QVERIFY2(top.contains(QLatin1String("rom.bin")) &&
                 top.contains(QStringLiteral("offset 0x") + QString::number(font.offset, 16).toUpper()) &&
                 top.contains(QStringLiteral("layout ") + layoutName(layout)) &&
                 top.contains(QStringLiteral("%1 glyphs").arg(font.glyphs)),
             qPrintable(top));
    // A line a glyph, each ending in its code, where the layout keeps a glyph's bytes together.
    const QRegularExpression codeLine(QStringLiteral("^    0x.*, /\\* 0x([0-9A-F]{2,}) \\*/$"),
                                      QRegularExpression::MultilineOption);
    int lines = 0;
    for (auto it = codeLine.globalMatch(source); it.hasNext(); ++lines)
        QCOMPARE(it.next().captured(1).toUInt(nullptr, 16), font.firstCode + uint(lines));
    QCOMPARE(lines, font.linePerGlyph ? font.glyphs : 0);
    // It draws glyph 0x41, '#' for ink.
    const int a = 0x41 - int(font.firstCode);
    QString drawing = QStringLiteral("/* Glyph 0x41:\n");
    for (int y = 0; y < font.height; ++y) {
        drawing += QStringLiteral(" *   ");
        for (int x = 0; x < font.width; ++x)
            drawing += modelGlyphInk(font.plain, font.width, font.height, a, x, y) ? '#' : '.';
        drawing += '\n';
    }
    QVERIFY2(source.contains(drawing), qPrintable(source.left(2000)));

    // A program of each language that writes the array out.
    const QByteArray program =
        "#include <stdio.h>\n#include \"rom.h\"\n"
        "int main(void) {\n"
        "    return fwrite(rom_font, 1, sizeof rom_font, stdout) == sizeof rom_font &&\n"
        "                   ROM_FONT_COUNT == " +
        QByteArray::number(font.glyphs) + " && ROM_FONT_WIDTH == " + QByteArray::number(font.width) +
        " && ROM_FONT_HEIGHT == " + QByteArray::number(font.height) +
        "\n"
        "               ? 0 : 1;\n}\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("main.c")), program));
    for (const char* compiler : {"cc", "c++"}) {
        const QString path = tool(compiler);
        QVERIFY(!path.isEmpty());
        QStringList arguments{QStringLiteral("-Wall"),   QStringLiteral("-Wextra"),
                              QStringLiteral("-Werror"), QStringLiteral("-pedantic"),
                              QStringLiteral("-o"),      QStringLiteral("dump")};
        if (QLatin1String(compiler) == QLatin1String("c++"))
            arguments << QStringLiteral("-x") << QStringLiteral("c++");
        arguments << QStringLiteral("main.c");
        const Run built = runTool(path, arguments, dir.path());
        QVERIFY2(built.exitCode == 0 && built.err.isEmpty(), qPrintable(compiler + (": " + built.err)));
        QProcess dump;
        dump.start(dir.filePath(QStringLiteral("dump")), {});
        QVERIFY(dump.waitForFinished(30000));
        QCOMPARE(dump.exitCode(), 0);
        QCOMPARE(dump.readAllStandardOutput(), font.file.mid(font.offset, font.regionSize));
    }
}

void TestFontFiles::refused_data() {
    QTest::addColumn<QStringList>("arguments"); // ROM is the 4096-byte ROM, OUT a font beside it
    QTest::addColumn<QString>("line");          // the first line on standard error

    const QString code = QStringLiteral(
        "--first-code wants a code from 0 to 0x10FFFF, decimal or hexadecimal after 0x, not '%1'.");
    for (const char* bad : {"0x110000", "-1", "abc", "0x", "1114112", ""})
        QTest::addRow("--first-code '%s'", bad)
            << QStringList{"--first-code", bad, "--export", "OUT.bdf", "ROM"} << code.arg(bad);
    const QString count = QStringLiteral("--glyphs wants a whole number from 1 on, not '%1'.");
    for (const char* bad : {"0", "-5", "x", "9999999999", "1.5"})
        QTest::addRow("--glyphs '%s'", bad)
            << QStringList{"--glyphs", bad, "--export", "OUT.psf", "ROM"} << count.arg(bad);
    QTest::newRow("a font type that is not one")
        << QStringList{"--export", "OUT.psf2", "ROM"}
        << "--export wants a file name ending in .png, .bmp, .psf, .psf1, .bdf or .h, not 'OUT.psf2'.";
    QTest::newRow("--export-all without --find-fonts")
        << QStringList{"--export-all", "DIR", "ROM"} << "--export-all goes with --find-fonts.";
    QTest::newRow("--export-all without a file") << QStringList{"--find-fonts", "--export-all", "DIR"}
                                                 << "--find-fonts --export-all needs a FILE to scan.";
    QTest::newRow("--export-all and --export")
        << QStringList{"--find-fonts", "--export-all", "DIR", "--export", "OUT.psf", "ROM"}
        << "--export-all and --export cannot be combined.";
}

void TestFontFiles::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString rom = dir.filePath(QStringLiteral("rom.bin"));
    QVERIFY(writeFile(rom, consoleGlyphs("Lat15-VGA16")));
    for (QString& a : arguments) {
        a.replace(QStringLiteral("OUT"), dir.filePath(QStringLiteral("out")));
        a.replace(QStringLiteral("DIR"), dir.filePath(QStringLiteral("all")));
        if (a == QLatin1String("ROM")) a = rom;
    }
    line.replace(QStringLiteral("OUT"), dir.filePath(QStringLiteral("out")));
    const ProgramRun run = runWithoutDisplay(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), line);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"rom.bin"});
}

void TestFontFiles::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QStringList>("arguments"); // ROM is the 4096-byte ROM of 8x16 glyphs
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("reason"); // what the one line holds

    QTest::newRow("more glyphs than the file holds")
        << QStringList{"--glyph-height", "16", "--glyphs", "257"} << "font.psf"
        << "rom.bin from offset 0x0 holds 256 whole glyphs of 8x16, not 257";
    QTest::newRow("no whole glyph at the offset")
        << QStringList{"--glyph-height", "16", "--offset", "4090"} << "font.bdf"
        << "rom.bin from offset 0xFFA holds no whole glyph of 8x16";
    QTest::newRow("codes past the last")
        << QStringList{"--glyph-height", "16", "--first-code", "0x10FF01"} << "font.bdf"
        << "256 glyphs from code 0x10FF01 would pass the last code, 0x10FFFF";
    QTest::newRow("PSF1 past 512 positions")
        << QStringList{"--glyph-height", "2", "--glyphs", "600"} << "font.psf1"
        << "PSF1 holds at most 512 glyphs, not 600; write .psf for PSF2";
}

void TestFontFiles::failedWriteKeepsTheOldFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString rom = dir.filePath(QStringLiteral("rom.bin"));
    QVERIFY(writeFile(rom, consoleGlyphs("Lat15-VGA16")));
    const QString target = dir.filePath(out);
    QVERIFY(writeFile(target, "an older font"));
    const ProgramRun run =
        runWithoutDisplay(arguments + QStringList{QStringLiteral("--export"), target, rom});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QLatin1String("chargaze: ")) && run.err.count(QLatin1Char('\n')) == 1 &&
                 run.err.contains(reason),
             qPrintable(run.err));
    QCOMPARE(fileBytes(target), QByteArray("an older font"));
}

// A file system of 8 KB, in a mount namespace of the test's own, cannot take the 34 KB BDF.
void TestFontFiles::fullDiskKeepsTheOldFile() {
    const QString unshare = tool("unshare");
    QVERIFY(!unshare.isEmpty());
    QTemporaryDir dir;
    const QString rom = dir.filePath(QStringLiteral("rom.bin"));
    QVERIFY(writeFile(rom, consoleGlyphs("Lat15-VGA16")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("small")));
    const QString small = dir.filePath(QStringLiteral("small"));
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=8k none \"$1\" || exit 77\n"
                       "printf 'an older font' >\"$1/font.bdf\"\n"
                       "\"$2\" --glyph-height 16 --export \"$1/font.bdf\" \"$3\"; status=$?\n"
                       "cat \"$1/font.bdf\"; ls -A \"$1\" >&2; exit $status\n");
    const Run run = runTool(unshare,
                            {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                             QStringLiteral("sh"), small, QStringLiteral(CHARGAZE_BINARY), rom},
                            dir.path());
    if (run.exitCode == 77 || run.err.contains(QLatin1String("unshare failed")))
        QSKIP("no mount namespace can be made here");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QStringLiteral("an older font"));
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line from the program, then the folder's listing: the old file alone, no temporary one left.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QLatin1String("chargaze: could not write ")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("font.bdf"));
}

// Fonts hidden in two files (one of them twice, at two heights) and a file of noise: every font is written
// as .psf and .bdf named by its file and offset, the same bytes --export writes for that offset and height.
void TestFontFiles::exportAllWritesEveryFontFound() {
    QTemporaryDir dir;
    const QByteArray vga8 = consoleGlyphs("Lat15-VGA8"), vga16 = consoleGlyphs("Lat15-VGA16");
    const QByteArray noise = ViewerFixture::randomRom(3000, 7);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("one.bin")), noise.left(1001) + vga16 + noise));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("two.rom")), vga8 + noise.left(300) + vga16));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("none.bin")), noise));
    const QString out = dir.filePath(QStringLiteral("out"));
    const ProgramRun run = runWithoutDisplay({"--find-fonts", "--export-all", out, dir.filePath("one.bin"),
                                              dir.filePath("two.rom"), dir.filePath("none.bin")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    struct Found {
        const char* file;
        qint64 offset;
        int height;
    };
    const Found fonts[] = {{"one.bin", 1001, 16}, {"two.rom", 0, 8}, {"two.rom", 2048 + 300, 16}};
    QStringList written;
    for (const Found& f : fonts)
        for (const char* extension : {".psf", ".bdf"}) {
            const QString name = QStringLiteral("%1-0x%2%3")
                                     .arg(QFileInfo(QString::fromLatin1(f.file)).completeBaseName())
                                     .arg(QString::number(f.offset, 16).toUpper())
                                     .arg(QString::fromLatin1(extension));
            written << QDir(out).filePath(name);
            const QString expected = dir.filePath(name);
            // Each font is its 256 glyphs, the count the finder gives, and no more of what follows it.
            const ProgramRun one = runWithoutDisplay(
                {"--offset", QString::number(f.offset), "--glyph-height", QString::number(f.height),
                 "--glyphs", "256", "--export", expected, dir.filePath(QString::fromLatin1(f.file))});
            QCOMPARE(one.exitCode, 0);
            // The family inside the BDF is the file's name, the same in both.
            QVERIFY2(fileBytes(QDir(out).filePath(name)) == fileBytes(expected), qPrintable(name));
        }
    QStringList listed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    written.sort();
    QCOMPARE(listed, written);
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 6);
}

// A file that cannot be read is named in one line and the run goes on to the next; the status is 1.
void TestFontFiles::exportAllGoesOnPastAFileItCannotRead() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.bin")), consoleGlyphs("Lat15-VGA16")));
    const QString out = dir.filePath(QStringLiteral("out"));
    const ProgramRun run = runWithoutDisplay({"--glyph-height", "16", "--find-fonts", "--export-all", out,
                                              dir.filePath("missing.bin"), dir.filePath("good.bin")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(
        run.err.startsWith(QStringLiteral("chargaze: cannot read '%1'").arg(dir.filePath("missing.bin"))),
        qPrintable(run.err));
    QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"good-0x0.bdf", "good-0x0.psf"}));
}

QTEST_MAIN(TestFontFiles)
#include "test_font_files.moc"
