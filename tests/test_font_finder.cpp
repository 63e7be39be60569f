// The font finder on files made here: console fonts embedded at odd offsets into code-like bytes, random
// bytes and zeros, several in one file, across the scan's block boundaries; and data with no font in it.
#include "app/font_listing.h"
#include "console_fonts.h"
#include "finder/font_finder.h"
#include "finder/font_score.h"
#include "font_layouts.h"

#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <random>

namespace {

QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = char(random() & 0xFF);
    return bytes;
}

// Instruction-like bytes: opcodes, register bytes, small immediates and displacements full of zero bytes,
// calls with short offsets, padding.
QByteArray codeLikeBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray code;
    while (code.size() < size) {
        const unsigned r = random();
        switch (r % 6) {
        case 0: code.append("\x48\x8b\x45", 3).append(char(0xF0 | (r >> 8 & 0xF))); break;
        case 1:
            code.append("\xc7\x45", 2).append(char(r >> 8)).append(char(r >> 16 & 0x1F)).append(3, '\0');
            break;
        case 2: code.append('\xe8').append(char(r >> 8)).append(char(r >> 16)).append(2, '\0'); break;
        case 3: code.append("\x0f\x1f\x44\x00\x00", 5); break;
        case 4: code.append("\x48\x83\xc4", 3).append(char(r >> 8 & 0x78)); break;
        default: code.append(char(0x50 + (r >> 8 & 7))).append(char(0x89)).append(char(r >> 12)); break;
        }
    }
    code.truncate(size);
    return code;
}

QByteArray textBytes(qsizetype size, unsigned seed) {
    static const char* const words[] = {
        "the",   "font", "of",    "a",     "character", "generator", "is",    "read", "from",
        "ROM",   "dump", "and",   "shown", "as",        "glyphs",    "8x8",   "with", "offsets",
        "0x3FF", "in",   "rows;", "bytes", "-",         "each",      "pixel."};
    std::mt19937 random(seed);
    QByteArray text;
    while (text.size() < size) {
        text.append(words[random() % std::size(words)]);
        text.append(random() % 11 == 0 ? '\n' : ' ');
    }
    text.truncate(size);
    return text;
}

// Bytes of a real library: its headers and tables of symbols and relocations at the start, machine code
// further on, as a firmware image or an executable holds them around a font.
QByteArray libraryBytes(qsizetype from, qsizetype size) {
    QFile library(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"));
    if (!library.open(QIODevice::ReadOnly) || !library.seek(from)) qFatal("cannot read libQt6Core.so.6");
    const QByteArray bytes = library.read(size);
    if (bytes.size() != size) qFatal("libQt6Core.so.6 is too short");
    return bytes;
}

QByteArray surrounding(const QString& kind, qsizetype size, unsigned seed) {
    if (kind == QLatin1String("code")) return codeLikeBytes(size, seed);
    if (kind == QLatin1String("a library's tables")) return libraryBytes(0x10000, size);
    if (kind == QLatin1String("random")) return randomBytes(size, seed);
    return QByteArray(size, '\0');
}

ConsoleFont font(const QString& name) {
    const auto found = readConsoleFont(name);
    if (!found) qFatal("console font %s missing: install console-setup-linux", qPrintable(name));
    return *found;
}

struct Placed {
    qint64 offset;
    int height;
    int glyphs;
};

// Glyphs `first` to `first + count - 1` of a console font (all of them with count 0) at an offset.
struct Piece {
    QString name;
    qint64 offset;
    int first = 0;
    int count = 0;
};

// A file of `size` bytes of the given kind with the fonts written over it at their offsets.
class Fixture {
  public:
    QString write(QByteArray bytes) {
        const QString path = dir_.filePath(QString::number(count_++));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString withFonts(const QString& kind, qsizetype size, const QList<Piece>& pieces,
                      QList<Placed>* placed) {
        QByteArray bytes = surrounding(kind, size, 7);
        for (const Piece& piece : pieces) {
            const ConsoleFont f = font(piece.name);
            const int count = piece.count > 0 ? piece.count : f.glyphCount - piece.first;
            const QByteArray glyphs =
                f.glyphs.mid(qsizetype(piece.first) * f.height, qsizetype(count) * f.height);
            bytes.replace(piece.offset, glyphs.size(), glyphs);
            placed->append({piece.offset, f.height, count});
        }
        return write(bytes);
    }

  private:
    QTemporaryDir dir_;
    int count_ = 0;
};

std::vector<FontCandidate> find(const QString& path, std::optional<int> extra = std::nullopt,
                                std::size_t blockSize = std::size_t(1) << 20) {
    QString error;
    const auto found = findFonts(path, extra, &error, blockSize);
    if (!found) qFatal("cannot scan %s: %s", qPrintable(path), qPrintable(error));
    return *found;
}

// The font --offset auto takes from a file.
std::optional<FontCandidate> bestFont(const QString& path, std::optional<int> height) {
    const auto found = findFonts(path, height);
    return found ? bestOf(*found, height) : std::nullopt;
}

std::vector<FontCandidate> fonts(const std::vector<FontCandidate>& candidates) {
    std::vector<FontCandidate> strong;
    for (const FontCandidate& c : candidates)
        if (c.score >= fontScoreThreshold) strong.push_back(c);
    return strong;
}

QString describe(const std::vector<FontCandidate>& candidates) {
    QStringList lines;
    for (const FontCandidate& c : candidates)
        lines << QStringLiteral("0x%1 %2 n%3 %4")
                     .arg(c.offset, 0, 16)
                     .arg(layoutName(c.layout))
                     .arg(c.glyphs)
                     .arg(c.score);
    return lines.join(QStringLiteral("; "));
}

} // namespace

class TestFontFinder : public QObject {
    Q_OBJECT

  private slots:
    void findsFontAtItsOffset_data();
    void findsFontAtItsOffset();
    void findsEachLayout_data();
    void findsEachLayout();
    void findsEveryFontWhateverTheBlocks_data();
    void findsEveryFontWhateverTheBlocks();
    void fontsBackToBack_data();
    void fontsBackToBack();
    void countEndsWhereTheFontEnds_data();
    void countEndsWhereTheFontEnds();
    void fontAfterCopiesOfANearMiss_data();
    void fontAfterCopiesOfANearMiss();
    void blankRowsAcrossTwoGlyphs_data();
    void blankRowsAcrossTwoGlyphs();
    void extraHeight_data();
    void extraHeight();
    void scoreOfAFont_data();
    void scoreOfAFont();
    void weakCandidate();
    void noFontInData_data();
    void noFontInData();
    void listing();
    void unreadableFile();
};

void TestFontFinder::findsFontAtItsOffset_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    const char* const names[] = {"Lat15-VGA8", "Lat15-VGA14", "Lat15-VGA16", "Lat2-Terminus16",
                                 "Uni2-Fixed16"};
    const char* const kinds[] = {"code", "random", "zeros"};
    qint64 offset = 20001;
    for (const char* name : names)
        for (const char* kind : kinds) {
            QTest::addRow("%s in %s at %lld", name, kind, offset) << name << kind << offset << 0 << 0;
            offset += 2 * 1009 + 1; // odd offsets in every phase of every height
        }
    // Fonts that start at their space, with nothing like glyphs 0x00 to 0x1F before it.
    for (const char* kind : kinds) {
        QTest::addRow("Lat15-VGA8 from its space in %s", kind)
            << "Lat15-VGA8" << kind << offset << 0x20 << 224;
        QTest::addRow("96 glyphs of Lat15-VGA16 from its space in %s", kind)
            << "Lat15-VGA16" << kind << offset + 3 << 0x20 << 96;
    }
}

// The one font of the file is the best candidate, at its first byte, its height and its length, and no
// other candidate scores as a font.
void TestFontFinder::findsFontAtItsOffset() {
    QFETCH(QString, fontName);
    QFETCH(QString, kind);
    QFETCH(qint64, offset);
    QFETCH(int, first);
    QFETCH(int, count);
    Fixture fixture;
    QList<Placed> placed;
    const QString path = fixture.withFonts(kind, offset + 40000, {{fontName, offset, first, count}}, &placed);
    const auto found = fonts(find(path));
    QVERIFY2(found.size() == 1, qPrintable(describe(found)));
    QCOMPARE(found.front().offset, placed.front().offset);
    QCOMPARE(found.front().layout.height, placed.front().height);
    QCOMPARE(found.front().glyphs, placed.front().glyphs);
    QCOMPARE(layoutName(found.front().layout), QStringLiteral("8x%1").arg(placed.front().height));
}

void TestFontFinder::findsEachLayout_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("invertedHalf");
    QTest::addColumn<int>("first");
    const struct {
        const char* font;
        const char* layout;
        int height;
        const char* named;         // as the finder names the layout
        bool invertedHalf = false; // the upper half of the glyphs inverted, a font of its own
        int first = 0;             // the code of its first glyph
    } layouts[] = {
        {"Lat15-VGA8", "8x8 lsb", 8, "8x8 lsb"},
        {"Lat15-VGA16", "8x16 lsb", 16, "8x16 lsb"},
        {"Lat15-VGA8", "8x8 inverted", 8, "8x8 inverted"},
        {"Lat15-VGA16", "8x16 inverted", 16, "8x16 inverted"},
        {"Lat15-VGA8", "5x7 column", 7, "5x7 column"},
        {"Lat15-VGA8", "5x8 column", 8, "5x8 column"},
        {"Lat15-VGA8", "6x8 column", 8, "6x8 column"},
        {"Lat15-VGA8", "5x8 column msb", 8, "5x8 msb column"},
        {"Lat15-VGA8", "8x8 screen codes", 8, "8x8", true},
        {"Lat15-VGA8", "8x8 internal order", 8, "8x8"},
        {"Lat15-VGA8", "8x8 strike 256", 8, "8x8 strike 256"},
        {"Lat15-VGA16", "8x16 strike 256", 16, "8x16 strike 256"},
        {"Lat2-Terminus16", "8x16 strike 256", 16, "8x16 strike 256"},
        {"Lat15-VGA8", "8x8 strike 160 of 128", 8, "8x8 strike 160"},
        {"Lat15-VGA8", "8x8 strike 96 of 96 from the space", 8, "8x8 strike 96", false, 0x20},
        {"Lat15-VGA8", "8x8 strike 256 inverted", 8, "8x8 strike 256 inverted"},
        {"Lat15-VGA14", "8x14 screen codes strike 128 of 128", 14, "8x14 strike 128"},
        {"Lat15-VGA16", "8x16 screen codes strike 256 of 128", 16, "8x16 strike 256"},
        {"Lat15-VGA8", "8x8 internal order strike 128", 8, "8x8 strike 128"},
        {"Lat2-Terminus16", "8x16 strike 160 of 128 inverted", 16, "8x16 strike 160 inverted"},
        {"Lat15-VGA14", "8x14 strike 96 of 96 from the space inverted", 14, "8x14 strike 96 inverted", false,
         0x20},
    };
    for (const auto& l : layouts)
        for (const char* kind : {"code", "random", "a library's tables"})
            QTest::addRow("%s as %s in %s", l.font, l.layout, kind)
                << l.font << l.layout << kind << l.height << l.named << l.invertedHalf << l.first;
}

// A font in each layout real ROMs use is found at its first byte, in its layout, with its first code and its
// count, and nothing else is taken for a font.
void TestFontFinder::findsEachLayout() {
    QFETCH(QString, fontName);
    QFETCH(QString, layout);
    QFETCH(QString, kind);
    QFETCH(int, height);
    QFETCH(QString, named);
    QFETCH(bool, invertedHalf);
    QFETCH(int, first);
    const LaidOutFont laid = laidOut(font(fontName), layout);
    const qint64 offset = 30011;
    QByteArray bytes = surrounding(kind, offset + laid.bytes.size() + 30000, 37);
    bytes.replace(offset, laid.bytes.size(), laid.bytes);
    Fixture fixture;
    const QString path = fixture.write(bytes);
    const auto found = fonts(find(path));
    QVERIFY2(!found.empty(), qPrintable(describe(find(path))));
    // Blocks smaller than the font, each of its rows cut somewhere: the same candidates.
    QCOMPARE(describe(fonts(find(path, std::nullopt, 1021))), describe(found));
    const FontCandidate& c = found.front();
    QVERIFY2(c.offset == offset && layoutName(c.layout) == named && c.first == first,
             qPrintable(describe(found)));
    QCOMPARE(c.layout.height, height);
    QCOMPARE(c.glyphs, laid.glyphs);
    QVERIFY2(found.size() == (invertedHalf ? 2 : 1), qPrintable(describe(found)));
    if (invertedHalf) {
        const FontCandidate& upper = found.back();
        QCOMPARE(upper.offset, offset + qint64(laid.glyphs) * height);
        QCOMPARE(layoutName(upper.layout), named + QStringLiteral(" inverted"));
        QCOMPARE(upper.glyphs, laid.glyphs);
    }
}

void TestFontFinder::findsEveryFontWhateverTheBlocks_data() {
    QTest::addColumn<int>("blockSize");
    QTest::newRow("blocks of 4093") << 4093;
    QTest::newRow("blocks of 64 KiB") << 65536;
    QTest::newRow("one block") << (1 << 20);
}

// Three fonts in random bytes, the 8x16 one across 64 KiB and several smaller block boundaries, the 8x8
// one across a 4093-byte block boundary.
void TestFontFinder::findsEveryFontWhateverTheBlocks() {
    QFETCH(int, blockSize);
    Fixture fixture;
    QList<Placed> placed;
    const QString path = fixture.withFonts(QStringLiteral("random"), 300000,
                                           {{QStringLiteral("Lat15-VGA8"), 4093 * 3 - 1001},
                                            {QStringLiteral("Lat15-Fixed14"), 100003},
                                            {QStringLiteral("Lat15-Terminus16"), 65536 - 2001}},
                                           &placed);
    auto found = fonts(find(path, std::nullopt, std::size_t(blockSize)));
    QVERIFY2(found.size() == 3, qPrintable(describe(found)));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(found[std::size_t(i)].offset, placed[i].offset);
        QCOMPARE(found[std::size_t(i)].layout.height, placed[i].height);
        QCOMPARE(found[std::size_t(i)].glyphs, placed[i].glyphs);
    }
}

// Three fonts of three heights one after the other in code, as a video BIOS holds them: each found whole,
// none running on into the next.
// A video BIOS follows its 8x14 and 8x16 fonts with the glyphs a 9-pixel cell draws otherwise: records of
// a code and its glyph, a zero at the end.
QByteArray ninePixelAlternates(const ConsoleFont& f) {
    QByteArray table;
    for (const int c :
         {0x1D, 0x30, 0x4D, 0x54, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x6D, 0x76, 0x77, 0x78, 0x91, 0x9B})
        table.append(char(c)).append(f.glyph(c));
    return table.append('\0');
}

void TestFontFinder::fontsBackToBack_data() {
    QTest::addColumn<bool>("alternates");
    QTest::newRow("back to back") << false;
    QTest::newRow("as a video BIOS keeps them, with tables of 9-pixel glyphs after two") << true;
}

void TestFontFinder::fontsBackToBack() {
    QFETCH(bool, alternates);
    QByteArray bytes = codeLikeBytes(80000, 7);
    qint64 at = 30001;
    QList<Placed> placed;
    for (const char* name : {"Lat15-VGA16", "Lat15-VGA14", "Lat15-VGA8"}) {
        const ConsoleFont f = font(QString::fromLatin1(name));
        bytes.replace(at, f.glyphs.size(), f.glyphs);
        placed.append({at, f.height, f.glyphCount});
        at += f.glyphs.size();
        const QByteArray table = alternates && f.height > 8 ? ninePixelAlternates(f) : QByteArray();
        bytes.replace(at, table.size(), table);
        at += table.size();
    }
    Fixture fixture;
    auto found = fonts(find(fixture.write(bytes)));
    QVERIFY2(found.size() == 3, qPrintable(describe(found)));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(found[std::size_t(i)].offset, placed[i].offset);
        QCOMPARE(found[std::size_t(i)].layout.height, placed[i].height);
        QCOMPARE(found[std::size_t(i)].glyphs, placed[i].glyphs);
    }
}

// The font's glyphs with its last 32 glyphs blank, or its upper half (128 on) drawn with its arrows, symbols,
// box drawing and block glyphs, which fill their cells edge to edge and so look least like letters.
QByteArray withTail(const ConsoleFont& f, const QString& tail) {
    QByteArray glyphs = f.glyphs;
    const int h = f.height;
    if (tail == QLatin1String("blank"))
        glyphs.replace(glyphs.size() - 32 * h, 32 * h, QByteArray(32 * h, '\0'));
    if (tail == QLatin1String("symbols")) {
        QList<QByteArray> box;
        for (uint code = 0x2190; code < 0x2700; ++code)
            if (f.glyphOf.contains(code) && !box.contains(f.glyph(f.glyphOf.value(code))))
                box << f.glyph(f.glyphOf.value(code));
        if (box.size() < 16) qFatal("%s has few symbols", qPrintable(f.name));
        for (int g = 128; g < f.glyphCount; ++g)
            glyphs.replace(qsizetype(g) * h, h, box[(g - 128) % box.size()]);
    }
    return glyphs;
}

void TestFontFinder::countEndsWhereTheFontEnds_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QByteArray>("after");
    const ConsoleFont vga8 = font(QStringLiteral("Lat15-VGA8"));
    QByteArray fill;
    for (int i = 0; i < 4096; ++i) fill.append(vga8.glyphs.mid('A' * 8, 8));
    const QString none;
    QTest::newRow("8x8, then one of its glyphs 4096 times") << "Lat15-VGA8" << none << fill;
    QTest::newRow("8x8, then code") << "Lat15-VGA8" << none << codeLikeBytes(30000, 29);
    QTest::newRow("8x16, then zeros") << "Lat15-VGA16" << none << QByteArray(30000, '\0');
    // What a video BIOS keeps after its fonts: tables of words counting up, and of small values.
    QByteArray words, small;
    for (int i = 0; i < 8192; ++i) words.append(char(i & 0xFF)).append(char(i >> 8));
    for (int i = 0; i < 16384; ++i) small.append(char((i * 7 / 5) % 64));
    QTest::newRow("8x16, then a table of words") << "Lat15-VGA16" << none << words;
    QTest::newRow("8x16, then a table of small values") << "Lat15-VGA16" << none << small;
    // Relocations of a shared library: an address counting up by 8, a type, an addend counting up.
    QByteArray relocations;
    for (quint64 i = 0; i < 2048; ++i)
        for (const quint64 v : {0x2a1000 + 8 * i, quint64(8), 0x1c2340 + 24 * i})
            for (int b = 0; b < 8; ++b) relocations.append(char(v >> (8 * b)));
    QTest::newRow("8x14, then a table of relocations") << "Lat15-VGA14" << none << relocations;
    const QByteArray tables = libraryBytes(0x10000, 0x8000), code = libraryBytes(0x100000, 0x8000);
    QTest::newRow("8x8, then a library's symbol tables") << "Lat15-VGA8" << none << tables;
    QTest::newRow("8x16, then a library's symbol tables") << "Lat15-VGA16" << none << tables;
    QTest::newRow("8x8, then machine code") << "Lat15-VGA8" << none << code;
    QTest::newRow("8x14, then machine code") << "Lat15-VGA14" << none << code;
    QTest::newRow("8x16, then random bytes") << "Lat15-VGA16" << none << randomBytes(0x8000, 37);
    // A font listed but too weak to be taken for one (its lowercase drawn as capitals) still ends the one
    // before it.
    const ConsoleFont vga16 = font(QStringLiteral("Lat15-VGA16"));
    QTest::newRow("8x16, then a weak font, then machine code")
        << "Lat15-VGA16" << none << lowercaseAsCapitals(vga16) + code;
    // A font's last glyphs may be blank, or unlike letters; the font still holds them.
    QTest::newRow("8x8 ending in blank glyphs, then symbol tables") << "Lat15-VGA8"
                                                                    << "blank" << tables;
    QTest::newRow("8x16 ending in blank glyphs, then machine code") << "Lat15-VGA16"
                                                                    << "blank" << code;
    QTest::newRow("8x8 with symbols from 128, then symbol tables") << "Lat15-VGA8"
                                                                   << "symbols" << tables;
    QTest::newRow("8x16 with symbols from 128, then machine code") << "Lat15-VGA16"
                                                                   << "symbols" << code;
    // 512 glyphs: Arabic letters with their dots apart from them; a font whose last slots are unused and
    // hold stray bytes.
    QTest::newRow("8x16 Arabic of 512, then symbol tables") << "Arabic-VGA16" << none << tables;
    QTest::newRow("8x16 of 512 ending in unused slots, then machine code")
        << "FullCyrSlav-VGA16" << none << code;
    QTest::newRow("8x14 of 512 ending in unused slots, then random bytes")
        << "Vietnamese-TerminusBoldVGA14" << none << randomBytes(0x8000, 41);
}

// What follows a font is not its glyphs: the count is the font's own.
void TestFontFinder::countEndsWhereTheFontEnds() {
    QFETCH(QString, fontName);
    QFETCH(QString, tail);
    QFETCH(QByteArray, after);
    const ConsoleFont f = font(fontName);
    const qint64 offset = 4099;
    Fixture fixture;
    const QString path = fixture.write(randomBytes(offset, 31) + withTail(f, tail) + after);
    const auto found = fonts(find(path));
    QVERIFY2(found.size() == 1, qPrintable(describe(found)));
    QCOMPARE(found.front().offset, offset);
    QCOMPARE(found.front().glyphs, f.glyphCount);
}

// Many copies of a font that is no font by one glyph far from its space (a disk image of near misses), then
// the font itself: the scan remembers the zero runs the copies read as no font, and must not take the
// font's runs, which are byte for byte the same up to that glyph, for theirs.
void TestFontFinder::fontAfterCopiesOfANearMiss_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QByteArray>("glyph");
    QTest::newRow("8x8, '~' blank") << "Lat15-VGA8" << int('~') << QByteArray(8, '\0');
    QTest::newRow("8x16, 'A' blank") << "Lat15-VGA16" << int('A') << QByteArray(16, '\0');
    QTest::newRow("8x8, 'z' the same as 'y'") << "Lat15-VGA8" << int('z') << QByteArray();
}

void TestFontFinder::fontAfterCopiesOfANearMiss() {
    QFETCH(QString, fontName);
    QFETCH(int, changed);
    QFETCH(QByteArray, glyph);
    const ConsoleFont f = font(fontName);
    QByteArray nearMiss = f.glyphs;
    nearMiss.replace(qsizetype(changed) * f.height, f.height, glyph.isEmpty() ? f.glyph(changed - 1) : glyph);
    QByteArray bytes = codeLikeBytes(5003, 41);
    for (int i = 0; i < 40; ++i) bytes += nearMiss;
    const qint64 offset = bytes.size();
    bytes += f.glyphs + codeLikeBytes(5000, 43);
    Fixture fixture;
    const auto found = fonts(find(fixture.write(bytes)));
    const auto it = std::find_if(found.begin(), found.end(), [&](const FontCandidate& c) {
        return c.offset == offset && c.score >= fontScoreThreshold;
    });
    QVERIFY2(it != found.end(), qPrintable(describe(found)));
    QCOMPARE(it->layout.height, f.height);
    QCOMPARE(it->glyphs, f.glyphCount);
}

void TestFontFinder::blankRowsAcrossTwoGlyphs_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("shift");
    for (const int shift : {1, -1, 2, -3})
        QTest::addRow("8x8, %+d rows from the glyphs' alignment", shift) << "Lat15-VGA8" << shift;
}

// A run of blank rows as long as a glyph but across two of them, among the glyphs after the space, is no
// blank glyph: the space before it is read, and the font found.
void TestFontFinder::blankRowsAcrossTwoGlyphs() {
    QFETCH(QString, fontName);
    QFETCH(int, shift);
    ConsoleFont f = font(fontName);
    const int h = f.height;
    // '#' keeps its first rows up to the run, '$' its rows after it; the run is exactly h rows long.
    const qsizetype hash = qsizetype('#') * h, dollar = hash + h;
    const qsizetype runFrom = (shift > 0 ? hash : dollar) + shift;
    QByteArray& g = f.glyphs;
    for (qsizetype i = hash; i < dollar + h; ++i)
        g[i] = i < runFrom || i >= runFrom + h ? char(0x7E) : char(0);
    QByteArray bytes = codeLikeBytes(20011, 47);
    const qint64 offset = bytes.size();
    bytes += g + codeLikeBytes(20000, 53);
    Fixture fixture;
    const auto found = fonts(find(fixture.write(bytes)));
    QVERIFY2(!found.empty() && found.front().offset == offset, qPrintable(describe(found)));
    QCOMPARE(found.front().layout.height, h);
    QCOMPARE(found.front().glyphs, f.glyphCount);
}

void TestFontFinder::extraHeight_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("strikePitch");
    auto span = [](int from, int to) {
        QList<int> rows;
        for (int r = from; r <= to; ++r) rows << r;
        return rows;
    };
    QList<int> twice;
    for (int r = 0; r < 16; ++r) twice << r << r;
    QTest::newRow("12 rows: an 8x16 font without two rows at the top and two at the bottom")
        << "Lat15-VGA16" << span(2, 13) << "random" << 0;
    QTest::newRow("32 rows: an 8x16 font with every row twice") << "Lat15-VGA16" << twice << "random" << 0;
    // In a strike the rows of a font of another height are there to be read as one of 8, 14 or 16 rows:
    // fewer of them, or the rows beyond its edge too.
    for (const char* kind : {"code", "random", "zeros"}) {
        QTest::addRow("15 rows in a strike of 256 in %s", kind)
            << "Lat15-Fixed15" << span(0, 14) << kind << 256;
        QTest::addRow("13 rows in a strike of 256 in %s", kind)
            << "Lat15-Fixed13" << span(0, 12) << kind << 256;
    }
    QTest::newRow("7 rows: an 8x8 font without its row 1, in a strike of 256 in code")
        << "Lat15-VGA8" << (span(0, 0) + span(2, 7)) << "code" << 256;
    QTest::newRow("9 rows: an 8x8 font with its row 3 twice, in a strike of 320 in zeros")
        << "Lat15-VGA8" << (span(0, 3) + span(3, 7)) << "zeros" << 320;
    QTest::newRow("10 rows: an 8x8 font with rows 3 and 5 twice, in a strike of 256 in random")
        << "Lat15-VGA8" << (span(0, 3) + span(3, 5) + span(5, 7)) << "random" << 256;
    QTest::newRow("11 rows: an 8x14 font's rows 2 to 12, in a strike of 256 in code")
        << "Lat15-VGA14" << span(2, 12) << "code" << 256;
    QTest::newRow("12 rows: an 8x16 font's rows 2 to 13, in a strike of 320 in zeros")
        << "Lat15-VGA16" << span(2, 13) << "zeros" << 320;
}

// A font of a height other than 8, 14 and 16, made from a console font's rows, is found only when that
// height is asked for, glyph after glyph or in a strike.
void TestFontFinder::extraHeight() {
    QFETCH(QString, fontName);
    QFETCH(QList<int>, rows);
    QFETCH(QString, kind);
    QFETCH(int, strikePitch);
    const ConsoleFont source = font(fontName);
    ConsoleFont made = source;
    made.height = int(rows.size());
    made.glyphs.clear();
    for (int g = 0; g < source.glyphCount; ++g)
        for (const int r : rows) made.glyphs.append(source.glyphs[qsizetype(g) * source.height + r]);
    const QByteArray glyphs =
        strikePitch > 0 ? font_layouts::strike(made, strikePitch, 0, made.glyphCount) : made.glyphs;
    const int height = made.height;
    QByteArray bytes = surrounding(kind, 50000 + glyphs.size(), 3);
    const qint64 offset = 12345;
    bytes.replace(offset, glyphs.size(), glyphs);
    Fixture fixture;
    const QString path = fixture.write(bytes);

    const auto withHeight = fonts(find(path, height));
    QVERIFY2(withHeight.size() == 1, qPrintable(describe(find(path, height))));
    QCOMPARE(withHeight.front().offset, offset);
    QCOMPARE(withHeight.front().layout.height, height);
    QCOMPARE(withHeight.front().glyphs, made.glyphCount);
    QCOMPARE(layoutName(withHeight.front().layout),
             strikePitch > 0 ? QStringLiteral("8x%1 strike %2").arg(height).arg(strikePitch)
                             : QStringLiteral("8x%1").arg(height));
    const auto best = bestFont(path, height);
    QVERIFY(best);
    QCOMPARE(best->offset, offset);
    QVERIFY2(fonts(find(path)).empty(), qPrintable(describe(find(path))));
    QVERIFY(!bestFont(path, std::nullopt));
}

void TestFontFinder::noFontInData_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray text = textBytes(1 << 20, 5);
    QTest::newRow("random") << randomBytes(4 << 20, 11);
    QTest::newRow("zeros") << QByteArray(4 << 20, '\0');
    QTest::newRow("text") << text;
    QTest::newRow("UTF-16 text") << QByteArray(
        reinterpret_cast<const char*>(QString::fromLatin1(text).utf16()), text.size() * 2);
    QTest::newRow("code-like") << codeLikeBytes(2 << 20, 13);
    // Rows that repeat at one distance, as a strike's do: records of 256 bytes alike but for a few fields.
    QByteArray records;
    const QByteArray record = codeLikeBytes(256, 41);
    std::mt19937 random(43);
    for (int i = 0; i < 8192; ++i) {
        QByteArray r = record;
        for (int k = 0; k < 24; ++k) r[qsizetype(random() % 256)] = char(random());
        records += r;
    }
    QTest::newRow("records of 256 bytes") << records;
    QTest::newRow("zlib-compressed code-like") << qCompress(codeLikeBytes(4 << 20, 17), 6);
    QTest::newRow("zlib-compressed text") << qCompress(textBytes(4 << 20, 19), 9);
    QFile ls(QStringLiteral("/bin/ls"));
    QVERIFY(ls.open(QIODevice::ReadOnly));
    QTest::newRow("ELF executable /bin/ls") << ls.readAll();
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QTest::newRow("this test's own executable") << self.readAll();
}

void TestFontFinder::noFontInData() {
    QFETCH(QByteArray, bytes);
    Fixture fixture;
    const QString path = fixture.write(bytes);
    const auto found = find(path, 12);
    QVERIFY2(fonts(found).empty(), qPrintable(describe(found)));
    QVERIFY(!bestFont(path, std::nullopt));
}

// A console font with a fault made in its printable glyphs.
QByteArray damaged(const ConsoleFont& f, const QString& damage) {
    const int h = f.height;
    QByteArray glyphs = f.glyphs;
    auto glyph = [&](int c) { return f.glyphs.mid(qsizetype(c) * h, h); };
    if (damage == QLatin1String("lowercase drawn as capitals")) glyphs = lowercaseAsCapitals(f);
    if (damage == QLatin1String("capitals off their cap line")) {
        // Two of three capitals and digits lose their top row or two: they still stand on the baseline, but
        // their tops are scattered over three rows.
        int n = 0;
        for (const char c : QByteArrayLiteral("ABCDEFGHIKLMNOPRSTUVWXYZ0123456789")) {
            QByteArray rows = glyph(c);
            int top = 0;
            while (top < h && rows[top] == 0) ++top;
            for (int i = 0; i < n % 3 && top + i < h; ++i) rows[top + i] = 0;
            glyphs.replace(qsizetype(c) * h, h, rows);
            ++n;
        }
    }
    return glyphs;
}

void TestFontFinder::scoreOfAFont_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    for (const char* name : {"Lat15-VGA8", "Lat15-VGA16", "Lat2-Terminus16"}) {
        QTest::addRow("%s", name) << name << "" << 0.95 << 1.0;
        QTest::addRow("%s, capitals off their cap line", name)
            << name << "capitals off their cap line" << 0.5 << 0.75;
        QTest::addRow("%s, lowercase drawn as capitals", name)
            << name << "lowercase drawn as capitals" << fontListingScore << fontScoreThreshold - 0.01;
    }
}

// What the score weighs: a font scores nearly 1; one whose capitals share no cap line loses that trait's
// share; one without lowercase is listed for a person to look at, but not taken for a font.
void TestFontFinder::scoreOfAFont() {
    QFETCH(QString, fontName);
    QFETCH(QString, damage);
    QFETCH(double, low);
    QFETCH(double, high);
    const ConsoleFont f = font(fontName);
    const QByteArray glyphs = damaged(f, damage);
    const double score = printableAsciiScore(
        reinterpret_cast<const std::uint8_t*>(glyphs.constData()) + 0x20 * f.height, f.height);
    QVERIFY2(score >= low && score <= high, qPrintable(QString::number(score)));
}

// A weak candidate, a font without lowercase, is listed with its score, and is not the best font.
void TestFontFinder::weakCandidate() {
    const ConsoleFont f = font(QStringLiteral("Lat15-VGA16"));
    QByteArray bytes = randomBytes(60000, 23);
    const qint64 offset = 0x1C01;
    const QByteArray glyphs = lowercaseAsCapitals(f);
    bytes.replace(offset, glyphs.size(), glyphs);
    Fixture fixture;
    const QString path = fixture.write(bytes);

    const auto found = find(path);
    QVERIFY2(found.size() == 1, qPrintable(describe(found)));
    QCOMPARE(found.front().offset, offset);
    QVERIFY2(found.front().score >= fontListingScore && found.front().score < fontScoreThreshold,
             qPrintable(describe(found)));
    QVERIFY(!bestOf(found, std::nullopt));
    QVERIFY(!bestOf(found, 16));
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(runFindFonts(path, std::nullopt, outStream, errStream), 0);
    const QRegularExpression line(QStringLiteral("^0x1C01\\t16\\t128\\t0x00\\t8x16\\t0\\.[45]\\d$"));
    QVERIFY2(line.match(out.split(QLatin1Char('\n')).value(1)).hasMatch(), qPrintable(out));
}

// The listing: a header, then the candidates with the offset and the first code in hexadecimal, the layout by
// its name and the score to two decimals.
void TestFontFinder::listing() {
    Fixture fixture;
    QList<Placed> placed;
    const QString path = fixture.withFonts(QStringLiteral("random"), 60000,
                                           {{QStringLiteral("Lat15-VGA14"), 0x2A3F}}, &placed);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(runFindFonts(path, std::nullopt, outStream, errStream), 0);
    QVERIFY(err.isEmpty());
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("offset\theight\tglyphs\tfirst\tlayout\tscore"));
    const QRegularExpression line(QStringLiteral("^0x2A3F\t14\t256\t0x00\t8x14\t(0\\.[6-9]\\d|1\\.00)$"));
    QVERIFY2(line.match(lines[1]).hasMatch(), qPrintable(lines[1]));
}

void TestFontFinder::unreadableFile() {
    Fixture fixture;
    const QString missing = fixture.write({}) + QStringLiteral("-gone");
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(runFindFonts(missing, std::nullopt, outStream, errStream), 1);
    QVERIFY(out.isEmpty());
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(err.contains(missing));
    QVERIFY(!bestFont(missing, std::nullopt));
}

QTEST_GUILESS_MAIN(TestFontFinder)
#include "test_font_finder.moc"
