// --export: the real program, with no display at all, writes the sheet the pixel model draws, byte for byte
// what "Copy all" offers after the same flags; a refused or failed export leaves the disk as it was.
#include "file_bytes.h"
#include "pixel_model.h"
#include "program_run.h"
#include "viewer_fixture.h"

#include "app/command_line.h"
#include "app/sheet_export.h"
#include "core/commands.h"
#include "core/failure_injection.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTest>
#include <cstdlib>
#include <map>
#include <unistd.h>

// Exports sheets in two ways and checks both the file written and the folder around it. Some tests
// start the program through runWithoutDisplay and read its exit code and standard error; others
// call exportSheet in the test's own process, where InjectedFailures and AsAnOrdinaryUser can act
// on it. A written sheet is compared with the pixel model or with the clipboard, while an export
// that must fail is checked against a snapshot from contents or the old file's bytes. The
// metatypes let DisplayOptions and Resource be columns of test data.
Q_DECLARE_METATYPE(DisplayOptions)
Q_DECLARE_METATYPE(Resource)

namespace {

// The three channels differ from one another, so a swapped order of red, green and blue would show
// in the comparison.
constexpr Colour oddGrid{0x12, 0xC8, 0x4D};

// Every file under a folder with its bytes, to show that nothing on disk changed.
std::map<QString, QByteArray> contents(const QString& folder) {
    std::map<QString, QByteArray> files;
    // Hidden entries are included so that a temporary file left behind under a dotted name is
    // noticed, and subfolders are entered. Symlinks to files are read through, so they appear with
    // their target's bytes.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder cannot be opened as a file, so it gets a marker instead of bytes; it still
        // counts, since a folder that appears or vanishes changes the map's keys.
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return files;
}

QStringList substituted(QStringList arguments, const QString& folder) {
    // The match is case-sensitive and covers every occurrence in an argument. With /tmp/x as the
    // folder, DIR/out.png becomes /tmp/x/out.png, while the word directory in an expected message
    // stays as it is.
    for (QString& a : arguments) a.replace(QStringLiteral("DIR"), folder);
    return arguments;
}

// Runs the rest of a scope as the user "nobody" when the test runs as root, who may write anywhere; back to
// root at its end, whatever happens in it.
struct AsAnOrdinaryUser {
    // Has to stay above ok, whose initialiser reads it. It also tells the destructor whether there
    // is anything to undo.
    const bool root = ::geteuid() == 0;
    // Only the effective user changes; the saved one stays root, which is what allows the way
    // back. Without root nothing is switched and ok is true, so callers can check it in both
    // cases.
    bool ok = !root || ::seteuid(65534) == 0;
    ~AsAnOrdinaryUser() {
        // Going on as the other user would make later tests fail for reasons that are not theirs,
        // so the run stops here.
        if (root && ::seteuid(0) != 0) std::abort();
    }
};

// A fresh folder holding font.rom, of pattern bytes, and the command line that exports it, with the flags,
// to a file of that name beside it.
struct PatternExport {
    // Members are initialised in the order they are declared, and rom and out are built from dir,
    // so dir comes first. The folder is deleted with this object, which therefore has to outlive
    // every use of the two paths.
    QTemporaryDir dir;
    QString rom = dir.filePath(QStringLiteral("font.rom"));
    QString out;
    CommandLine commandLine;
    // Turns true only when the folder exists, the ROM is written and the command line parses to
    // something to run; the tests check it before exporting and show commandLine.err if it is
    // false.
    bool ok = false;
    PatternExport(int romSize, const QString& name, const QStringList& flags = {}) : out(dir.filePath(name)) {
        if (!dir.isValid() || !writeFile(rom, ViewerFixture::patternRom(romSize))) return;
        commandLine = parseCommandLine(QStringList{"chargaze"} + flags + QStringList{"--export", out, rom});
        ok = commandLine.run;
    }
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT

  private slots:
    void writtenSheetMatchesModel_data();
    void writtenSheetMatchesModel();
    void writtenSheetIsWhatCopyAllOffers_data();
    void writtenSheetIsWhatCopyAllOffers();
    void refusedExportChangesNothing_data();
    void refusedExportChangesNothing();
    void exportReplacesAnOlderFile();
    void exportIntoAFolderItCannotWriteLeavesTheFile();
    void exportWithoutMemoryLeavesTheFile_data();
    void exportWithoutMemoryLeavesTheFile();
};

void TestExport::writtenSheetMatchesModel_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("name");      // of the file written; its extension picks the format
    QTest::addColumn<QByteArray>("format"); // what the written file's content shows it to be
    QTest::addColumn<int>("romSize");
    QTest::addColumn<DisplayOptions>("options");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<qint64>("offset"); // where in the file the sheet starts

    // The first three arguments are the grid, the vertical flip and the horizontal flip, as the
    // flags of the rows below show; the two colours follow, and then a glyph height where it is
    // not 8.
    const DisplayOptions plain = rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen);
    QTest::newRow("defaults, PNG") << QStringList() << "out.png" << QByteArray("png") << 4096 << plain << 2
                                   << qint64(0);
    QTest::newRow("defaults, BMP") << QStringList() << "out.bmp" << QByteArray("bmp") << 4096 << plain << 2
                                   << qint64(0);
    QTest::newRow("extension in capitals")
        << QStringList() << "OUT.BMP" << QByteArray("bmp") << 2048 << plain << 2 << qint64(0);
    QTest::newRow("PNG in capitals") << QStringList() << "OUT.PNG" << QByteArray("png") << 2048 << plain << 2
                                     << qint64(0);
    QTest::newRow("1:1") << QStringList{"--zoom", "1"} << "out.png" << QByteArray("png") << 4096 << plain << 1
                         << qint64(0);
    // Digits in mixed case and without a # here, capitals after a # in the next row: both
    // spellings have to be accepted as the same colour.
    QTest::newRow("grid in its own colour")
        << QStringList{"--grid", "--grid-colour", "12c84D"} << "out.png" << QByteArray("png") << 4096
        << rasterOptions(1, 0, 0, backgroundBlue, oddGrid) << 2 << qint64(0);
    QTest::newRow("a colour without the grid draws no lattice")
        << QStringList{"--grid-colour", "#12C84D"} << "out.bmp" << QByteArray("bmp") << 4096
        << rasterOptions(0, 0, 0, backgroundBlue, oddGrid) << 2 << qint64(0);
    QTest::newRow("black, both mirrors, grid, 1:1")
        << QStringList{"--background", "black", "--flip-vertical", "--flip-horizontal", "--grid",
                       "--zoom",       "1"}
        << "out.bmp" << QByteArray("bmp") << 4096 << rasterOptions(1, 1, 1, backgroundBlack, defaultGridGreen)
        << 1 << qint64(0);
    QTest::newRow("flip vertical only, blue named")
        << QStringList{"--flip-vertical", "--background", "blue"} << "out.png" << QByteArray("png") << 4096
        << rasterOptions(0, 1, 0, backgroundBlue, defaultGridGreen) << 2 << qint64(0);
    // At 8 bytes a glyph and 32 glyphs a character row, 1000 bytes are three full rows of 256 and
    // 232 over, which is 29 glyphs in a row that has room for 32.
    QTest::newRow("a last sheet row the ROM does not fill")
        << QStringList{"--grid", "--flip-horizontal"} << "out.png" << QByteArray("png") << 1000
        << rasterOptions(1, 0, 1, backgroundBlue, defaultGridGreen) << 2 << qint64(0);
    QTest::newRow("the largest sheet, from a longer file")
        << QStringList{"--grid"} << "out.png" << QByteArray("png") << maxRomSize + 4096
        << rasterOptions(1, 0, 0, backgroundBlue, defaultGridGreen) << 2 << qint64(0);
    // 0x1A5 is 421, which leaves 8579 bytes. With 16 bytes a glyph a character row takes 512, so
    // they fill 16 rows and leave 387 over, and no glyph begins at a multiple of 16 in the file.
    QTest::newRow("16 rows from an odd offset, grid")
        << QStringList{"--offset", "0x1A5", "--glyph-height", "16", "--grid"} << "out.png"
        << QByteArray("png") << 9000 << rasterOptions(1, 0, 0, backgroundBlue, defaultGridGreen, 16) << 2
        << qint64(0x1A5);
    QTest::newRow("14 rows, mirrored, 1:1, BMP")
        << QStringList{"--glyph-height", "14", "--flip-horizontal", "--zoom", "1"} << "out.bmp"
        << QByteArray("bmp") << 5000 << rasterOptions(0, 0, 1, backgroundBlue, defaultGridGreen, 14) << 1
        << qint64(0);
    // After the offset maxRomSize + 97 bytes are left, still more than a full sheet.
    QTest::newRow("8 rows from 3 bytes in, a longer file")
        << QStringList{"--offset", "3"} << "out.png" << QByteArray("png") << maxRomSize + 100 << plain << 2
        << qint64(3);
}

void TestExport::writtenSheetMatchesModel() {
    QFETCH(QStringList, flags);
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(int, romSize);
    QFETCH(DisplayOptions, options);
    QFETCH(int, zoom);
    QFETCH(qint64, offset);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray rom = ViewerFixture::randomRom(romSize, 1982);
    const QString romPath = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(romPath, rom));

    const QString out = dir.filePath(name);
    const ProgramRun run = runWithoutDisplay(flags + QStringList{"--export", out, romPath});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());

    QImageReader reader(out);
    // The reader is told to go by the file's content and not its extension, so a PNG written under
    // a .bmp name is reported as a PNG and fails the row.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    // Converting a null image gives a null image, so the check after it still catches a failed
    // read, and the reader then has the reason.
    const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!written.isNull(), qPrintable(reader.errorString()));
    compareWithModel(written, modelRom(rom, offset), options, zoom);
    // Only the picture is left: the temporary file it was written through is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestExport::writtenSheetIsWhatCopyAllOffers_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");

    QTest::newRow("defaults, PNG") << QStringList() << "out.png"
                                   << "image/png";
    QTest::newRow("every flag, BMP")
        << QStringList{"--zoom",       "1",     "--grid",          "--grid-colour",    "FF00FF",
                       "--background", "black", "--flip-vertical", "--flip-horizontal"}
        << "out.bmp"
        << "image/bmp";
    QTest::newRow("grid on blue, PNG") << QStringList{"--grid"} << "out.png"
                                       << "image/png";
}

// The same command line once exported and once shown: the file holds exactly the bytes "Copy all" then
// puts on the clipboard, and the export made them without a picture of the sheet.
void TestExport::writtenSheetIsWhatCopyAllOffers() {
    QFETCH(QStringList, flags);
    QFETCH(QString, name);
    QFETCH(QString, mime);

    // 6000 bytes are 23 character rows of 256 and 112 over, so the comparison includes a last row
    // that is not full.
    const PatternExport exported(6000, name, flags);
    QVERIFY2(exported.ok, qPrintable(exported.commandLine.err));
    const CommandLine& commandLine = exported.commandLine;
    const QString& out = exported.out;
    QString err;
    QCOMPARE(exportSheet(commandLine, err), 0);
    QCOMPARE(err, QString());
    // The sheet goes from the ROM's bytes into the encoder a row at a time, zoomed there: with no picture
    // to be had at all, the export writes the same bytes.
    const QByteArray written = fileBytes(out);
    // Without this the comparison after the second export could read the bytes left by the first.
    QVERIFY(QFile::remove(out));
    {
        // The failures last as long as this object, so the block has to close before the viewer
        // below is built, which draws its sheet as a picture.
        const InjectedFailures noPicture(Resource::picture, -1);
        QCOMPARE(exportSheet(commandLine, err), 0);
    }
    QCOMPARE(fileBytes(out), written);

    // The viewer is built from the same parsed command line, so the file and the flags are the
    // same on both sides.
    ViewerFixture shown(commandLine);
    shown.command(CmdCopyAll);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    QVERIFY(offered);
    const QByteArray copied = offered->data(mime);
    QVERIFY(!copied.isEmpty());
    QCOMPARE(fileBytes(out), copied);
}

void TestExport::refusedExportChangesNothing_data() {
    // DIR is a folder holding good.rom (4096 bytes), short.rom (20 bytes), old.png, a folder taken.png, a
    // ROM named rom.bmp and link.png, a symlink to it.
    QTest::addColumn<QStringList>("arguments");
    // 2 where what the command line asks for is refused, an export onto its own source included; 1
    // where the ROM cannot be used or the picture cannot be written.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // the first line of standard error
    QTest::addColumn<bool>("usage");  // whether the usage follows it

    const QString png = QStringLiteral("DIR/out.png"), rom = QStringLiteral("DIR/good.rom");
    QTest::newRow("zoom 3") << QStringList{"--zoom", "3", "--export", png, rom} << 2
                            << "--zoom wants 1 or 2, not '3'." << true;
    QTest::newRow("zoom without a value")
        << QStringList{"--export", png, rom, "--zoom"} << 2 << "Missing value after '--zoom'." << true;
    // A sign, a prefix without digits, and digits with letters after them: the whole value has to
    // be a number. The = keeps -1 tied to its option.
    for (const char* bad : {"-1", "0x", "12abc"})
        QTest::addRow("offset %s", bad)
            << QStringList{QStringLiteral("--offset=") + bad, "--export", png, rom} << 2
            << QStringLiteral(
                   "--offset wants a byte offset, decimal or hexadecimal after 0x, or auto, not '%1'.")
                   .arg(bad)
            << true;
    for (const char* bad : {"0", "33", "abc"})
        QTest::addRow("glyph height %s", bad)
            << QStringList{"--glyph-height", bad, "--export", png, rom} << 2
            << QStringLiteral("--glyph-height wants a whole number from 1 to 32, not '%1'.").arg(bad) << true;
    QTest::newRow("grid colour xyz") << QStringList{"--grid-colour", "xyz", "--export", png, rom} << 2
                                     << "--grid-colour wants six hexadecimal digits RRGGBB, not 'xyz'."
                                     << true;
    QTest::newRow("grid colour of five digits")
        << QStringList{"--grid-colour", "12345", "--export", png, rom} << 2
        << "--grid-colour wants six hexadecimal digits RRGGBB, not '12345'." << true;
    QTest::newRow("background red") << QStringList{"--background", "red", "--export", png, rom} << 2
                                    << "--background wants black or blue, not 'red'." << true;
    QTest::newRow("a folder that does not exist")
        << QStringList{"--export", "DIR/missing/out.png", rom} << 2
        << "--export cannot write into 'DIR/missing': no such folder." << false;
    QTest::newRow("a folder that is a file")
        << QStringList{"--export", "DIR/good.rom/out.png", rom} << 2
        << "--export cannot write into 'DIR/good.rom': no such folder." << false;
    QTest::newRow("neither PNG nor BMP")
        << QStringList{"--export", "DIR/out.gif", rom} << 2
        << "--export wants a file name ending in .png, .bmp, .psf, .psf1, .bdf or .h, not 'DIR/out.gif'."
        << true;
    QTest::newRow("no file to export")
        << QStringList{"--export", png} << 2 << "--export needs a FILE to export." << true;
    QTest::newRow("two files") << QStringList{"--export", png, rom, "DIR/short.rom"} << 2
                               << "Only one file can be opened." << true;
    QTest::newRow("display flags without a file")
        << QStringList{"--grid"} << 2 << "The display options need a FILE to show." << true;
    // old.png exists already, so the snapshot also shows that a ROM that cannot be read leaves the
    // older picture untouched.
    QTest::newRow("a file that cannot be opened")
        << QStringList{"--export", "DIR/old.png", "DIR/absent.rom"} << 1
        << "chargaze: cannot read 'DIR/absent.rom': No such file or directory" << false;
    // One pixel row of the sheet takes 32 bytes, one from each of 32 glyphs, and this file has 20.
    QTest::newRow("a ROM shorter than one sheet row")
        << QStringList{"--export", png, "DIR/short.rom"} << 1
        << "chargaze: 'DIR/short.rom' holds no sheet row to export" << false;
    QTest::newRow("onto a folder") << QStringList{"--export", "DIR/taken.png", rom} << 1
                                   << "chargaze: could not write 'DIR/taken.png': Is a directory" << false;
    // This device gives bytes without end, so it has to be refused by its type; reading it to the
    // end would not finish.
    QTest::newRow("a device") << QStringList{"--export", png, "/dev/urandom"} << 1
                              << "chargaze: cannot read '/dev/urandom': not a regular file" << false;
    // The newline comes out as a backslash and an n, which keeps the message on one line; the
    // double quote is left as it is.
    QTest::newRow("a name with a quote and a newline, whole and escaped")
        << QStringList{"--export", png, "DIR/no\"pe\nx.rom"} << 1
        << "chargaze: cannot read 'DIR/no\"pe\\nx.rom': No such file or directory" << false;
    // The ROM carries a picture's extension, so the name passes the check for formats and the
    // refusal has to come from the two files being the same.
    QTest::newRow("onto the file being exported")
        << QStringList{"--export", "DIR/rom.bmp", "DIR/rom.bmp"} << 2
        << "chargaze: --export 'DIR/rom.bmp' is the file being exported; it is not written over" << false;
    // Here and in the next row the two names differ and only the file behind them is the same, so
    // comparing the paths as text would miss it.
    QTest::newRow("onto a symlink to it")
        << QStringList{"--export", "DIR/link.png", "DIR/rom.bmp"} << 2
        << "chargaze: --export 'DIR/link.png' is the file being exported; it is not written over" << false;
    QTest::newRow("onto it, read through a symlink")
        << QStringList{"--export", "DIR/rom.bmp", "DIR/link.png"} << 2
        << "chargaze: --export 'DIR/rom.bmp' is the file being exported; it is not written over" << false;
}

void TestExport::refusedExportChangesNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(bool, usage);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QVERIFY(writeFile(folder.filePath(QStringLiteral("good.rom")), ViewerFixture::patternRom(4096)));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("short.rom")), ViewerFixture::patternRom(20)));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("old.png")), "an older picture"));
    QVERIFY(folder.mkdir(QStringLiteral("taken.png")));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("rom.bmp")), ViewerFixture::patternRom(4096)));
    QVERIFY(QFile::link(QStringLiteral("rom.bmp"), folder.filePath(QStringLiteral("link.png"))));
    // Taken after the folder is complete and before the program runs, so any difference found
    // later is the program's doing.
    const auto before = contents(dir.path());

    const ProgramRun run = runWithoutDisplay(substituted(arguments, dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    const QString firstLine = run.err.section(QLatin1Char('\n'), 0, 0);
    const QString expected = substituted({err}, dir.path()).first();
    if (expected.startsWith(QLatin1Char('~')))
        QVERIFY2(firstLine.startsWith(expected.mid(1)), qPrintable(run.err));
    else QCOMPARE(firstLine, expected);
    // A refused command line shows the usage after its line; a value naming what the system does not have
    // and a failed export say only what failed.
    if (usage) QVERIFY2(run.err.contains(QStringLiteral("\n\nUsage: ")), qPrintable(run.err));
    else QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(contents(dir.path()) == before);
}

// A folder the export may not create its temporary file in: the export fails and the file there stays as
// it was. It never falls back to writing into the file itself, which it could (the file is writable), and
// which a failure part way would leave half written.
void TestExport::exportIntoAFolderItCannotWriteLeavesTheFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray older("an older picture");
    const QString romPath = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(romPath, ViewerFixture::patternRom(2048)));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QString out = locked + QStringLiteral("/sheet.png");
    QVERIFY(writeFile(out, older));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                          QFile::ReadOther | QFile::WriteOther;
    // Reading and entering but no writing: files in such a folder can be opened, yet none can be
    // created, renamed or deleted there.
    const auto enter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                       QFile::ReadOther | QFile::ExeOther;
    // The older picture and the ROM are open to everyone, so neither can be what stops the export;
    // only the folder is left to do that.
    QVERIFY(QFile::setPermissions(out, everyone));
    QVERIFY(QFile::setPermissions(romPath, everyone));
    QVERIFY(QFile::setPermissions(locked, enter));
    // A QTemporaryDir is private to its owner, so the ordinary user needs leave to pass through it
    // to reach either file. The owner keeps the right to write, which removing what is in the
    // folder requires.
    QVERIFY(QFile::setPermissions(dir.path(), enter | QFile::WriteOwner));

    const CommandLine commandLine = parseCommandLine({"chargaze", "--export", out, romPath});
    QVERIFY(commandLine.run);
    QString err;
    int exitCode = 0;
    {
        // The permissions are set above and widened again below by the owner, so only the export
        // itself runs as the other user. If the test does not run as root, the locked folder binds
        // its owner just as well.
        const AsAnOrdinaryUser user;
        QVERIFY(user.ok);
        exitCode = exportSheet(commandLine, err);
    }
    // Done before the checks, so that the temporary folder can be removed even when one of them
    // fails.
    QVERIFY(QFile::setPermissions(locked, enter | QFile::WriteOwner));
    QCOMPARE(exitCode, exportFailedExitCode);
    QVERIFY2(err.startsWith(QStringLiteral("chargaze: could not write ")) && err.contains(out),
             qPrintable(err));
    QCOMPARE(fileBytes(out), older);
    QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("sheet.png")});
}

void TestExport::exportReplacesAnOlderFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    // The older file is plain text, so reading a picture back shows that its content was replaced.
    QVERIFY(writeFile(out, "an older picture"));
    const QByteArray rom = ViewerFixture::patternRom(2048);
    const QString romPath = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(romPath, rom));

    const ProgramRun run = runWithoutDisplay({"--export", out, romPath});
    QCOMPARE(run.exitCode, 0);
    const QImage written(out);
    compareWithModel(written.convertToFormat(QImage::Format_RGB32), rom, DisplayOptions{}, 2);
}

void TestExport::exportWithoutMemoryLeavesTheFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Resource>("resource");
    QTest::addColumn<int>("after"); // requests for it that still succeed
    QTest::addColumn<int>("romSize");

    QTest::newRow("a PNG band's working memory") << "out.png" << Resource::band << 0 << 4096;
    QTest::newRow("a BMP band's working memory") << "out.bmp" << Resource::band << 0 << 4096;
    QTest::newRow("the PNG") << "out.png" << Resource::encodedBuffer << 0 << 4096;
    QTest::newRow("the BMP") << "out.bmp" << Resource::encodedBuffer << 0 << 4096;
    // A BMP is written a piece at a time (a sheet of this ROM takes several): the pieces already written
    // go with the temporary file.
    QTest::newRow("a BMP piece's working memory, after two pieces")
        << "out.bmp" << Resource::band << 2 << 65536;
}

void TestExport::exportWithoutMemoryLeavesTheFile() {
    QFETCH(QString, name);
    QFETCH(Resource, resource);
    QFETCH(int, after);
    QFETCH(int, romSize);

    const PatternExport exported(romSize, name);
    QVERIFY2(exported.ok, qPrintable(exported.commandLine.err));
    const CommandLine& commandLine = exported.commandLine;
    const QString& out = exported.out;
    // Written once PatternExport has chosen the path and before the snapshot, so the older file is
    // part of what must survive.
    QVERIFY(writeFile(out, "an older picture"));
    const auto before = contents(exported.dir.path());

    QString err;
    {
        // The first requests, as many as after says, succeed before the failures begin: with 2,
        // the third band is the one refused.
        const InjectedFailures failing(resource, -1, after);
        QCOMPARE(exportSheet(commandLine, err), exportFailedExitCode);
    }
    QVERIFY2(err.startsWith(QLatin1String("chargaze: ")) && err.count(QLatin1Char('\n')) == 1,
             qPrintable(err));
    QVERIFY(contents(exported.dir.path()) == before);
    // With the memory back the same export is written.
    QCOMPARE(exportSheet(commandLine, err), 0);
    QVERIFY(fileBytes(out) != "an older picture");
}

QTEST_MAIN(TestExport)
#include "test_export.moc"
