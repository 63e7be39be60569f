// Loading a ROM: the name part of a path, what "Open" asks the dialog, every kind of file a user may pick
// (odd sizes, huge sparse files, things that are not regular files), what a failed or cancelled "Open"
// leaves alone, and the switch to a new ROM.
#include "pixel_model.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/file_name_part.h"
#include "core/geometry.h"
#include "inspector/inspector.h"
#include "raster/image_scale.h"
#include "raster/sheet_raster.h"
#include "rom/rom_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWindow>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 fiveGiB = qint64(5) << 30;
const QString errorText = QStringLiteral("Was not able to open ");
const QString titlePrefix = QStringLiteral("Chargaze V1.82 - ");

// Everything "Open" may change, as the user sees it and as the viewer holds it.
struct Snapshot {
    std::vector<std::uint8_t> rom;
    int romSize = 0;
    int plainHeight = 0;
    int mirrorBits = 0;
    int mirrorRows = 0;
    QString title;
    QList<bool> enabled;
    QList<bool> ticked;
    bool inspector = false;
    QImage sheet;
    QImage glyph;

    static Snapshot of(const ViewerFixture& v) {
        Snapshot s{v.state.romData,
                   v.state.romSize,
                   v.state.plainHeight,
                   v.state.mirrorBits,
                   v.state.mirrorRows,
                   probe::windowTitle(v.platform, mainWindow),
                   {},
                   {},
                   v.platform.windowExists(inspectorWindow),
                   v.sheet(),
                   v.image(glyphImage)};
        for (int id = CmdOpen; id <= CmdAbout; ++id) {
            s.enabled << probe::menuEnabled(v.platform, id);
            s.ticked << probe::menuTicked(v.platform, id);
        }
        return s;
    }
};

void compareSnapshots(const Snapshot& a, const Snapshot& b) {
    QVERIFY(a.rom == b.rom);
    QCOMPARE(a.romSize, b.romSize);
    QCOMPARE(a.plainHeight, b.plainHeight);
    QCOMPARE(a.mirrorBits, b.mirrorBits);
    QCOMPARE(a.mirrorRows, b.mirrorRows);
    QCOMPARE(a.title, b.title);
    QCOMPARE(a.enabled, b.enabled);
    QCOMPARE(a.ticked, b.ticked);
    QCOMPARE(a.inspector, b.inspector);
    QCOMPARE(a.sheet, b.sheet);
    QCOMPARE(a.glyph, b.glyph);
}

// The previous ROM on view with both mirrors ticked and the inspector open.
void prepareBusyViewer(ViewerFixture& v) {
    v.load(ViewerFixture::patternRom(4096), QStringLiteral("previous.bin"));
    v.command(CmdFlipVertical);
    v.command(CmdFlipHorizontal);
    v.click(50, 30);
    QCOMPARE(v.state.mirrorBits, 1);
    QCOMPARE(v.state.mirrorRows, 1);
    QVERIFY(v.platform.windowExists(inspectorWindow));
}

// The path of a thing the test makes in the fixture's folder, or one of the system's.
QString makeThing(ViewerFixture& v, const QString& kind) {
    if (kind == "missing") return v.path(QStringLiteral("no-such-rom.bin"));
    if (kind == "directory") {
        QDir(v.dir.path()).mkdir(QStringLiteral("roms"));
        return v.path(QStringLiteral("roms"));
    }
    if (kind == "fifo") {
        const QString path = v.path(QStringLiteral("pipe"));
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
    if (kind == "dangling symlink") {
        const QString path = v.path(QStringLiteral("dangling"));
        return QFile::link(v.path(QStringLiteral("gone")), path) ? path : QString();
    }
    if (kind.startsWith(QLatin1Char('/'))) return kind;
    return {};
}

} // namespace

class TestRom : public QObject {
    Q_OBJECT

  private slots:
    void fileNamePartRule_data();
    void fileNamePartRule();
    void openAsksTheDialog();
    void loadsSizes_data();
    void loadsSizes();
    void loadsHugeSparseFile();
    void shortReadLeavesZeros();
    void symlinkToARegularFileLoads();
    void unopenableFiles_data();
    void unopenableFiles();
    void cancelChangesNothing();
    void successfulOpenSwitches();
    void namesShownLiterally_data();
    void namesShownLiterally();
    void repeatedLoadsKeepOneBuffer();
    void loadRomPathReadsRegularFilesOnly();
    void loadsFromAnOffset_data();
    void loadsFromAnOffset();
    void loadsFarIntoAHugeSparseFile();
    void openStartsAtZeroAgain();
};

void TestRom::fileNamePartRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("backslashes") << R"(C:\roms\font.bin)"
                                 << "font.bin";
    QTest::newRow("mixed slashes, the last wins") << R"(C:/a\b/c.rom)"
                                                  << "c.rom";
    QTest::newRow("name in double quotes") << R"("font.bin")"
                                           << "font.bin";
    QTest::newRow("ends in a backslash") << R"(C:\roms\)"
                                         << "";
    QTest::newRow("ends in a slash") << "/home/user/roms/"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Unix path") << "/home/user/roms/kernal-901225"
                               << "kernal-901225";
    QTest::newRow("bare name") << "chargen"
                               << "chargen";
    QTest::newRow("extension kept") << "/tmp/font.bin.gz"
                                    << "font.bin.gz";
    QTest::newRow("quoted full path") << R"("C:\roms\a.bin")"
                                      << "a.bin";
    QTest::newRow("quote right after the slash") << R"(dir/"x")"
                                                 << "";
    QTest::newRow("only a leading quote") << R"("abc)"
                                          << "abc";
    QTest::newRow("quote inside a bare name") << R"(ab"cd)"
                                              << "ab";
    QTest::newRow("spaces kept") << "/roms/my font.rom"
                                 << "my font.rom";
    QTest::newRow("backslash after the last slash") << R"(/a/b\c)"
                                                    << "c";
}

void TestRom::fileNamePartRule() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(fileNamePart(path), name);
}

void TestRom::openAsksTheDialog() {
    ViewerFixture v;
    probe::menuAction(v.platform, CmdOpen)->trigger();
    v.handleEvents();
    QCOMPARE(v.dialogs->openRequests.size(), std::size_t(1));
    const FakeDialogs::OpenRequest& asked = v.dialogs->openRequests[0];
    QCOMPARE(asked.title, QStringLiteral("Choose CG ROM to view"));
    QCOMPARE(asked.defaultName, QString());
    QCOMPARE(asked.filterText, QStringLiteral("Alle Dateien (*.*)|*.*"));
    QCOMPARE(asked.filterIndex, 0);
    // That answer was a cancel: no message, still no ROM.
    QVERIFY(v.dialogs->messages.empty());
    QCOMPARE(v.state.romSize, 0);
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), QStringLiteral("Chargaze V1.82"));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyAll));
}

void TestRom::loadsSizes_data() {
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<int>("romSize");
    QTest::addColumn<int>("plainHeight");

    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 0;
    QTest::newRow("31") << 31 << 31 << 0;
    QTest::newRow("32") << 32 << 32 << 1;
    QTest::newRow("100") << 100 << 100 << 3;
    QTest::newRow("2047") << 2047 << 2047 << 63;
    QTest::newRow("2048") << 2048 << 2048 << 64;
    QTest::newRow("262143") << 262143 << 262143 << 8191;
    QTest::newRow("262144") << 262144 << 262144 << 8192;
    QTest::newRow("262145 is cut") << 262145 << 262144 << 8192;
    QTest::newRow("1 MiB is cut") << (1 << 20) << 262144 << 8192;
}

void TestRom::loadsSizes() {
    QFETCH(int, fileBytes);
    QFETCH(int, romSize);
    QFETCH(int, plainHeight);
    ViewerFixture v;
    const QByteArray bytes = ViewerFixture::randomRom(fileBytes, quint32(fileBytes) + 1);
    const QString path = v.writeFile(QStringLiteral("rom-%1").arg(fileBytes), bytes);
    QVERIFY(v.open(path));
    QVERIFY(v.dialogs->messages.empty());
    QCOMPARE(v.state.romSize, romSize);
    QCOMPARE(v.state.plainHeight, plainHeight);
    QCOMPARE(v.state.romData.size(), std::size_t(romSize));
    QVERIFY(std::equal(v.state.romData.begin(), v.state.romData.end(),
                       reinterpret_cast<const std::uint8_t*>(bytes.constData())));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow),
             titlePrefix + QStringLiteral("rom-%1").arg(fileBytes));
    // Commands 2 to 12 can be chosen, "Copy character" not until a character is clicked.
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id)
        QCOMPARE(probe::menuEnabled(v.platform, id), id != CmdCopyCharacter);
    QVERIFY(probe::menuEnabled(v.platform, CmdOpen));
    QVERIFY(probe::menuEnabled(v.platform, CmdExit));
    QVERIFY(probe::menuEnabled(v.platform, CmdAbout));
    // The sheet the formulas give, shown at 2:1, and the viewer goes on.
    QCOMPARE(v.state.sheetWidth, 256);
    QCOMPARE(v.state.sheetHeight, plainHeight);
    // The picture the view is given; a sheet without pixel rows has no pixels, its area the full width.
    QCOMPARE(probe::imageWidth(v.platform.images, sheetImage), plainHeight > 0 ? 512 : 0);
    QCOMPARE(probe::imageHeight(v.platform.images, sheetImage), 2 * plainHeight);
    QCOMPARE(probe::innerWidth(v.platform), 512);
    v.command(CmdGridToggle);
    QCOMPARE(probe::imageHeight(v.platform.images, sheetImage), 2 * (plainHeight + plainHeight / 8 + 1));
}

// The first 262144 bytes of a file far larger than 4 GiB, most of it a hole.
void TestRom::loadsHugeSparseFile() {
    ViewerFixture v;
    const QByteArray head = ViewerFixture::randomRom(300000, 7);
    const QString path = v.writeFile(QStringLiteral("huge.img"), head);
    QFile file(path);
    if (!file.resize(fiveGiB)) QSKIP("the temporary folder's file system cannot hold a sparse 5 GiB file");
    QCOMPARE(QFileInfo(path).size(), fiveGiB);
    QVERIFY(v.open(path));
    QCOMPARE(v.state.romSize, maxRomSize);
    QCOMPARE(v.state.plainHeight, 8192);
    QVERIFY(std::equal(v.state.romData.begin(), v.state.romData.end(),
                       reinterpret_cast<const std::uint8_t*>(head.constData())));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + QStringLiteral("huge.img"));
}

// A kernel attribute file claims 4096 bytes and delivers a few: the rest of the ROM reads as 0.
void TestRom::shortReadLeavesZeros() {
    const QString path = QStringLiteral("/sys/devices/system/cpu/online");
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly) || QFileInfo(path).size() != 4096)
        QSKIP("no sysfs attribute file of 4096 bytes here");
    const QByteArray delivered = probe.readAll();
    QVERIFY(delivered.size() > 0 && delivered.size() < 4096);
    ViewerFixture v;
    QVERIFY(v.open(path));
    QCOMPARE(v.state.romSize, 4096);
    QCOMPARE(v.state.plainHeight, 128);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(v.state.romData.data()), int(delivered.size())),
             delivered);
    QVERIFY(std::all_of(v.state.romData.begin() + delivered.size(), v.state.romData.end(),
                        [](std::uint8_t b) { return b == 0; }));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + QStringLiteral("online"));
}

// A link is followed; the title names the link as it was chosen.
void TestRom::symlinkToARegularFileLoads() {
    ViewerFixture v;
    const QByteArray bytes = ViewerFixture::patternRom(2048);
    const QString target = v.writeFile(QStringLiteral("target.bin"), bytes);
    const QString link = v.path(QStringLiteral("font-link"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(v.open(link));
    QCOMPARE(v.state.romSize, 2048);
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + QStringLiteral("font-link"));
}

void TestRom::unopenableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file typed in an existing folder") << "missing"
                                                              << "no-such-rom.bin";
    QTest::newRow("directory") << "directory"
                               << "roms";
    QTest::newRow("FIFO without a writer") << "fifo"
                                           << "pipe";
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "zero";
    QTest::newRow("/dev/urandom") << "/dev/urandom"
                                  << "urandom";
    QTest::newRow("dangling symbolic link") << "dangling symlink"
                                            << "dangling";
    QTest::newRow("missing folder") << "/no/such/folder/font.bin"
                                    << "font.bin";
}

// Anything but a regular file that opens is answered by the "Error" box and leaves the viewer as it was:
// the previous ROM, its sheet, the title, the menus, the mirror ticks and the open inspector.
void TestRom::unopenableFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    ViewerFixture v;
    prepareBusyViewer(v);
    const QString path = makeThing(v, kind);
    QVERIFY2(!path.isEmpty(), "could not make the file");
    const Snapshot before = Snapshot::of(v);
    QVERIFY(!v.open(path));
    QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
    QCOMPARE(v.dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(v.dialogs->messages[0].text, errorText + name);
    compareSnapshots(Snapshot::of(v), before);
    // The viewer goes on: the next good file loads.
    v.load(ViewerFixture::patternRom(2048), QStringLiteral("next.bin"));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), titlePrefix + QStringLiteral("next.bin"));
}

void TestRom::cancelChangesNothing() {
    ViewerFixture v;
    prepareBusyViewer(v);
    v.command(CmdZoom1);
    v.command(CmdGridToggle);
    v.platform.setVerticalPosition(18);
    const Snapshot before = Snapshot::of(v);
    const int position = v.platform.verticalPosition();
    QVERIFY(!v.open(QString()));
    QVERIFY(v.dialogs->messages.empty());
    compareSnapshots(Snapshot::of(v), before);
    QCOMPARE(v.platform.verticalPosition(), position);
    QCOMPARE(v.state.zoom, 1);
    QCOMPARE(v.state.gridOn, 1);
}

// A new ROM: both mirrors off and unticked, the inspector closed, the sheet drawn afresh; zoom, grid,
// grid colour and background carry over.
void TestRom::successfulOpenSwitches() {
    ViewerFixture v;
    prepareBusyViewer(v);
    v.command(CmdZoom1);
    v.command(CmdGridToggle);
    v.command(CmdBackgroundBlack);
    v.dialogs->colourAnswers.push_back(Colour{200, 100, 50});
    v.command(CmdGridColour);
    QCOMPARE(v.state.gridColour, (Colour{200, 100, 50}));
    QVERIFY(probe::menuTicked(v.platform, CmdFlipVertical));
    QVERIFY(probe::menuTicked(v.platform, CmdFlipHorizontal));

    const QByteArray bytes = ViewerFixture::randomRom(8192, 99);
    QVERIFY(v.open(v.writeFile(QStringLiteral("second.rom"), bytes)));
    QCOMPARE(v.state.mirrorBits, 0);
    QCOMPARE(v.state.mirrorRows, 0);
    QVERIFY(!probe::menuTicked(v.platform, CmdFlipVertical));
    QVERIFY(!probe::menuTicked(v.platform, CmdFlipHorizontal));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
    QCOMPARE(v.state.zoom, 1);
    QVERIFY(probe::menuTicked(v.platform, CmdZoom1));
    QCOMPARE(v.state.gridOn, 1);
    QCOMPARE(probe::menuText(v.platform, CmdGridToggle), QStringLiteral("Off"));
    QCOMPARE(v.state.background, backgroundBlack);
    QVERIFY(probe::menuTicked(v.platform, CmdBackgroundBlack));
    QCOMPARE(v.state.gridColour, (Colour{200, 100, 50}));

    const auto rom =
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    const QImage expected =
        drawSheetRaster(rom, rasterOptions(1, 0, 0, backgroundBlack, Colour{200, 100, 50}));
    QCOMPARE(v.sheet(), expected);
}

void TestRom::namesShownLiterally_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("modified marker") << "font[*].bin";
    QTest::newRow("ampersand") << "A&B.rom";
    // A closing tag would hold a slash, which no file name can.
    QTest::newRow("markup") << "<b>x<br>y";
    QTest::newRow("entity") << "&lt;b&gt;&amp;";
    QTest::newRow("non-ASCII") << "Zeichensätze – ÄÖÜ.bin";
    QTest::newRow("no extension") << "CHARGEN";
    QTest::newRow("spaces and quotes'") << "my 'font' rom";
}

// What the user reads in the title bar and in the "Error" box is the name exactly.
void TestRom::namesShownLiterally() {
    QFETCH(QString, name);
    ViewerFixture v;
    QVERIFY(v.open(v.writeFile(name, ViewerFixture::patternRom(256))));
    const QString title = titlePrefix + name;
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), title);
    QWidget* main = v.platform.widget(mainWindow);
    QVERIFY(main->windowHandle());
    QCOMPARE(main->windowHandle()->title(), title);

    QVERIFY(QFile::remove(v.path(name)));
    QVERIFY(!v.open(v.path(name)));
    QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
    QCOMPARE(v.dialogs->messages[0].text, errorText + name);
    QCOMPARE(main->windowHandle()->title(), title);
}

// Each load lets the previous buffer go and holds exactly the new ROM's bytes.
void TestRom::repeatedLoadsKeepOneBuffer() {
    ViewerFixture v;
    for (const int size : {262144, 100, 262145, 0, 2048, 262144, 31}) {
        v.load(ViewerFixture::randomRom(size, quint32(size)), QStringLiteral("rom.bin"));
        const int expected = std::min(size, maxRomSize);
        QCOMPARE(v.state.romData.size(), std::size_t(expected));
        QCOMPARE(v.state.romData.capacity(), std::size_t(expected));
        QCOMPARE(v.state.plainHeight, expected / 32);
    }
}

// The path the viewer opens a file by: the first 262144 bytes of a regular file, nothing from anything else.
void TestRom::loadRomPathReadsRegularFilesOnly() {
    ViewerFixture v;
    const QByteArray bytes = ViewerFixture::randomRom(262200, 3);
    const QString path = v.writeFile(QStringLiteral("r.bin"), bytes);
    QCOMPARE(loadRomPath(v.state, v.platform, path), 1);
    QCOMPARE(v.state.romData.size(), std::size_t(maxRomSize));
    const auto* expected = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    QVERIFY(std::equal(v.state.romData.begin(), v.state.romData.end(), expected));
    for (const QString& refused :
         {QString(), v.dir.path(), QStringLiteral("/dev/zero"), v.path(QStringLiteral("absent"))}) {
        QCOMPARE(loadRomPath(v.state, v.platform, refused), 0);
        QCOMPARE(v.state.romSize, maxRomSize);
        QVERIFY(std::equal(v.state.romData.begin(), v.state.romData.end(), expected));
    }
    QCOMPARE(v.dialogs->messages.size(), std::size_t(4));
}

void TestRom::loadsFromAnOffset_data() {
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("romSize");

    QTest::newRow("odd offset") << 5000 << qint64(0x1A5) << 5000 - 0x1A5;
    QTest::newRow("more than 256 KiB left") << 300000 << qint64(3) << maxRomSize;
    QTest::newRow("exactly 256 KiB left") << 262150 << qint64(6) << maxRomSize;
    QTest::newRow("the last byte") << 100 << qint64(99) << 1;
    QTest::newRow("at the end") << 100 << qint64(100) << 0;
    QTest::newRow("past the end") << 100 << qint64(101) << 0;
    QTest::newRow("far past the end") << 100 << (qint64(1) << 40) << 0;
    QTest::newRow("empty file at 0") << 0 << qint64(0) << 0;
}

// The ROM is the file's bytes from the offset on, at most 262144 of them; an offset at or past the end
// gives an empty ROM, which loads like an empty file.
void TestRom::loadsFromAnOffset() {
    QFETCH(int, fileBytes);
    QFETCH(qint64, offset);
    QFETCH(int, romSize);
    ViewerFixture v;
    const QByteArray file = ViewerFixture::randomRom(fileBytes, quint32(fileBytes));
    const QString path = v.writeFile(QStringLiteral("system.rom"), file);
    // Loaded as the command-line file is: read, drawn and the menu made to match.
    openPath(v.state, v.platform, path, offset);
    QVERIFY(v.dialogs->messages.empty());
    QVERIFY(v.state.romHeld);
    QCOMPARE(v.state.romSize, romSize);
    QCOMPARE(v.state.plainHeight, romSize / 32);
    QCOMPARE(v.state.romOffset, offset);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(v.state.romData.data()), qsizetype(v.state.romData.size())),
        file.mid(std::min<qint64>(offset, file.size()), romSize));
    QVERIFY(probe::menuEnabled(v.platform, CmdCopyAll));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
}

// A font 4 GiB into a sparse 5 GiB file: the bytes there, and only a bounded read of them.
void TestRom::loadsFarIntoAHugeSparseFile() {
    ViewerFixture v;
    const qint64 fourGiB = qint64(4) << 30;
    const QByteArray font = ViewerFixture::randomRom(300000, 9);
    const QString path = v.writeFile(QStringLiteral("flash.img"), QByteArray("head"));
    QFile file(path);
    if (!file.resize(fiveGiB) || !file.open(QIODevice::ReadWrite) || !file.seek(fourGiB + 1) ||
        file.write(font) != font.size())
        QSKIP("the temporary folder's file system cannot hold a sparse 5 GiB file");
    file.close();
    QCOMPARE(QFileInfo(path).size(), fiveGiB);
    openPath(v.state, v.platform, path, fourGiB + 1);
    QVERIFY(v.dialogs->messages.empty());
    QCOMPARE(v.state.romSize, maxRomSize);
    QCOMPARE(v.state.romOffset, fourGiB + 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(v.state.romData.data()), maxRomSize),
             font.left(maxRomSize));
    // At the end of the written part the sparse rest reads as zeros.
    openPath(v.state, v.platform, path, fourGiB + 1 + 250000);
    QCOMPARE(v.state.romSize, maxRomSize);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(v.state.romData.data()), 50000), font.mid(250000));
    QVERIFY(std::all_of(v.state.romData.begin() + 50000, v.state.romData.end(),
                        [](std::uint8_t b) { return b == 0; }));
}

// The offset belongs to the command-line file: a file chosen in "Open" afterwards starts at 0.
void TestRom::openStartsAtZeroAgain() {
    ViewerFixture v;
    const QByteArray file = ViewerFixture::randomRom(4096, 4);
    const QString path = v.writeFile(QStringLiteral("a.bin"), file);
    openPath(v.state, v.platform, path, 77);
    QCOMPARE(v.state.romOffset, 77);
    QVERIFY(v.open(v.writeFile(QStringLiteral("b.bin"), file)));
    QCOMPARE(v.state.romOffset, 0);
    QCOMPARE(v.state.romSize, 4096);
    QVERIFY(std::equal(v.state.romData.begin(), v.state.romData.end(),
                       reinterpret_cast<const std::uint8_t*>(file.constData())));
}

QTEST_MAIN(TestRom)
#include "test_rom.moc"
