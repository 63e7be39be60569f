// `chargaze [options] [FILE]`: what the command line asks for, how a file named on it is opened (from an
// offset on, in a glyph height), and the exit codes of the real program, with and without a display.
#include "file_bytes.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/helper_programs.h"
#include "app/key_table.h"
#include "app/viewer_start.h"
#include "pixel_model.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A display number no X server here listens on.
const QString deadDisplay = QStringLiteral(":987");

} // namespace

// Makes DisplayOptions storable in a test table: addColumn in displayFlagsAtStart_data() and
// QFETCH in displayFlagsAtStart() carry the value through Qt's meta-type system, which has to know
// the type. The macro specialises a template, so it stands at global scope, ahead of the code that
// uses the type.
Q_DECLARE_METATYPE(DisplayOptions)

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the private slots in the order declared here. A slot named like a test with
    // _data added is not a test itself: it fills that test's table, and the test then runs once
    // per row. The two names have to change together, or QFETCH finds no table to read from.
    void parse_data();
    void parse();
    void helpGivesEveryOptionOneLine();
    void startUpWithFile_data();
    void startUpWithFile();
    void displayFlagsAtStart_data();
    void displayFlagsAtStart();
    void offsetAndGlyphHeight_data();
    void offsetAndGlyphHeight();
    void layoutOptions_data();
    void layoutOptions();
    void fontOptions_data();
    void fontOptions();
    void startUpAtAnOffset_data();
    void startUpAtAnOffset();
    void program_data();
    void program();
    void noDisplayMessage_data();
    void noDisplayMessage();
    void desktopFilesCarryTheProgramsId();
    void docsNameEveryOptionAndKey();
    void programChosen_data();
    void programChosen();
    void viewerGetsTheResolvedOffset_data();
    void viewerGetsTheResolvedOffset();
};

void TestCommandLine::parse_data() {
    // Each row gives the arguments and the whole answer expected for them. An empty text in the
    // last two columns is a demand too: nothing may be written there, so a refusal must leave
    // standard output empty and a normal start must leave both empty.
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("out"); // "~text": the output contains it; otherwise it is exactly this
    QTest::addColumn<QString>("err");

    QTest::newRow("nothing") << QStringList() << true << 0 << ""
                             << ""
                             << "";
    QTest::newRow("a file") << QStringList{"roms/a.rom"} << true << 0 << "roms/a.rom"
                            << ""
                            << "";
    // After a bare -- an argument is a file name even if it begins with a hyphen, so -a.rom
    // arrives in file and is not refused as an unknown option.
    QTest::newRow("a file named like an option, after --")
        << QStringList{"--", "-a.rom"} << true << 0 << "-a.rom"
        << ""
        << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << ""
                               << "Chargaze V1.82\n"
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << false << 0 << ""
                        << "Chargaze V1.82\n"
                        << "";
    // The file is dropped along with the run: file is expected empty although a.rom came first on
    // the line, so the order of the two arguments does not matter to the answer.
    QTest::newRow("--version wins over a file") << QStringList{"a.rom", "--version"} << false << 0 << ""
                                                << "Chargaze V1.82\n"
                                                << "";
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << ""
                            << "~[options] [FILE]"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << ""
                        << "~--version"
                        << "";
    QTest::newRow("two files") << QStringList{"a.rom", "b.rom"} << false << 2 << ""
                               << ""
                               << "~Only one file can be opened.\n\nUsage: ";
    // The message quotes the option without its leading hyphens, for a long name and for a short
    // one alike. The pattern goes on into "Usage: " to pin the blank line between the complaint
    // and the usage text.
    QTest::newRow("unknown long option") << QStringList{"--fast", "a.rom"} << false << 2 << ""
                                         << ""
                                         << "~Unknown option 'fast'.\n\nUsage: ";
    QTest::newRow("unknown short option") << QStringList{"-q"} << false << 2 << ""
                                          << ""
                                          << "~Unknown option 'q'.";
    // QCommandLineParser adds --help-all of its own accord when its standard help option is used.
    // Here it has to be refused like any other unknown name, so that only the options listed in
    // the help are accepted.
    QTest::newRow("toolkit help is not offered") << QStringList{"--help-all"} << false << 2 << ""
                                                 << ""
                                                 << "~Unknown option 'help-all'.";
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The parser is given the list as a program receives it, with the program's name in front;
    // without that first entry the first real argument would be taken for the name.
    const CommandLine result = parseCommandLine(QStringList{QStringLiteral("chargaze")} + arguments);
    QCOMPARE(result.run, run);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.file, file);
    // A leading ~ is cut off and the rest is looked for anywhere in the text. Without it the texts
    // must be equal, so an empty expectation matches only empty output; with contains() alone it
    // would match anything.
    const auto matches = [](const QString& text, const QString& expected) {
        return expected.startsWith('~') ? text.contains(expected.mid(1)) : text == expected;
    };
    QVERIFY2(matches(result.out, out), qPrintable(result.out));
    QVERIFY2(matches(result.err, err), qPrintable(result.err));
    // Every refusal shows the usage, the same text --help prints.
    if (exitCode == 2) QVERIFY(result.err.endsWith(parseCommandLine({"chargaze", "--help"}).out));
}

// Each option is one line of --help, in this order: a description too long for its column would go on in a
// line of its own.
void TestCommandLine::helpGivesEveryOptionOneLine() {
    const QString help = parseCommandLine({"chargaze", "--help"}).out;
    // The first section() call keeps what follows the "Options:" heading, the second cuts that at
    // the first blank line, and the split leaves one entry per printed line. A description that
    // wraps adds an entry, which the comparison of the two sizes then reports.
    const QStringList lines =
        help.section(QStringLiteral("Options:\n"), 1).section(QStringLiteral("\n\n"), 0, 0).split('\n');
    // The names end in a space so that a prefix cannot pass for the whole: "--grid " does not
    // match the line of --grid-colour. The order is that of the help text, so a new option has to
    // be entered at its own place, and the count in docsNameEveryOptionAndKey() raised with it.
    const QStringList options{"-h, --help ",
                              "-v, --version ",
                              "--zoom <1|2> ",
                              "--grid ",
                              "--grid-colour <RRGGBB> ",
                              "--background <black|blue> ",
                              "--flip-vertical ",
                              "--flip-horizontal ",
                              "--watch ",
                              "--export <OUT> ",
                              "--offset <N> ",
                              "--glyph-height <H> ",
                              "--glyphs <N> ",
                              "--first-code <C> ",
                              "--glyph-width <W> ",
                              "--bit-order <msb|lsb> ",
                              "--invert ",
                              "--column-major ",
                              "--glyph-bytes <N> ",
                              "--strike <P[,C]> ",
                              "--split <K,D> ",
                              "--columns <N> ",
                              "--find-fonts <FILE> ",
                              "--export-all <DIR> "};
    // The sizes are compared before the loop because it indexes both lists with the same i; with
    // fewer lines than options, lines[i] would run past the end.
    QCOMPARE(lines.size(), options.size());
    for (int i = 0; i < options.size(); ++i)
        QVERIFY2(lines[i].startsWith(QStringLiteral("  ") + options[i]), qPrintable(help));
}

void TestCommandLine::startUpWithFile_data() {
    QTest::addColumn<QString>("name"); // in a folder holding one 4096-byte ROM, good.rom
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no file") << ""
                             << "Chargaze V1.82" << 0 << QStringList();
    // The height is in unzoomed pixels: 4096 bytes at 8 bytes a glyph are 512 glyphs, 32 to a row
    // make 16 rows, and 16 * 8 = 128.
    QTest::newRow("a good file") << "good.rom"
                                 << "Chargaze V1.82 - good.rom" << 128 << QStringList();
    // The title stays the bare one and the height stays 0, as with no file. The message names the
    // file without its folder, although the viewer was given the full path.
    QTest::newRow("a missing file") << "missing.rom"
                                    << "Chargaze V1.82" << 0
                                    << QStringList{"Error: Was not able to open missing.rom"};
}

void TestCommandLine::startUpWithFile() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, plainHeight);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 0x81 has only its first and last bit set, so a glyph shows ink in its outermost two columns
    // and background in the six between. The pixel checks at the end of startUpWithFile() rest on
    // this value.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.rom")), QByteArray(4096, '\x81')));

    // An empty name stands for a start without a file and is passed on as an empty string. Run
    // through dir.filePath() it would become the path of the folder itself, and the viewer would
    // try to open that.
    ViewerFixture viewer(name.isEmpty() ? QString() : dir.filePath(name));
    const ViewerState& state = viewer.state;
    Platform& platform = viewer.platform;

    QCOMPARE(viewer.dialogs->messageLines(), messages);
    QCOMPARE(probe::windowTitle(platform, mainWindow), title);
    QCOMPARE(state.plainHeight, plainHeight);
    // The height doubles as the sign that a file is loaded: it is 0 in the rows without one, and
    // only then must Copy all be greyed out.
    QCOMPARE(probe::menuEnabled(platform, CmdCopyAll), plainHeight != 0);
    // Copy character is expected disabled in each row, the one with a loaded file included:
    // opening a file does not by itself give the viewer a character to copy.
    QCOMPARE(probe::menuEnabled(platform, CmdCopyCharacter), false);
    // The start-up state is untouched by the file, and a file that fails leaves the viewer running.
    QCOMPARE(state.zoom, 2);
    QVERIFY(probe::menuTicked(platform, CmdZoom2));
    QVERIFY(probe::menuTicked(platform, CmdBackgroundBlue));
    QVERIFY(platform.widget(mainWindow)->isVisible());
    QCOMPARE(state.quitRequested, 0);
    // A loaded file is drawn: 16 character rows of white ink columns at 2:1.
    const QImage* sheet = platform.images.handle(sheetImage);
    // The sheet picture has to exist in the rows without a file as well, so the pointer is checked
    // before the branch and not inside it.
    QVERIFY(sheet);
    if (plainHeight != 0) {
        // At 2:1 a row of 32 glyphs, each 8 pixels wide, is 32 * 8 * 2 = 512 pixels across, and
        // the height of 128 doubles to 256.
        QCOMPARE(sheet->size(), QSize(512, 2 * plainHeight));
        // Bit 7 of 0x81 is set, so the first glyph column is ink and covers x = 0 and 1 at this
        // zoom. The next bit is clear, so x = 2 is already background, blue at start-up.
        QCOMPARE(sheet->pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(sheet->pixelColor(2, 0), QColor(Qt::blue));
    }
}

void TestCommandLine::displayFlagsAtStart_data() {
    QTest::addColumn<QStringList>("flags");
    // A false value means the file is never written, while its path is still given on the command
    // line. The viewer then starts with a load that fails.
    QTest::addColumn<bool>("loads"); // whether the file is there to load
    QTest::addColumn<int>("zoom");
    QTest::addColumn<DisplayOptions>("options");

    const Colour magenta{255, 0, 255};
    QTest::newRow("none") << QStringList() << true << 2
                          << rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen);
    QTest::newRow("1:1") << QStringList{"--zoom", "1"} << true << 1
                         << rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen);
    // Naming the defaults has to end in the same state as naming nothing, which catches a flag
    // that toggles a setting where it should set it.
    QTest::newRow("the defaults named") << QStringList{"--zoom", "2", "--background", "blue"} << true << 2
                                        << rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen);
    // The colour is read in either case of the hexadecimal digits: ff00FF gives red 255, green 0,
    // blue 255, the magenta above.
    QTest::newRow("grid in a colour") << QStringList{"--grid", "--grid-colour", "ff00FF"} << true << 2
                                      << rasterOptions(1, 0, 0, backgroundBlue, magenta);
    QTest::newRow("every flag")
        << QStringList{"--zoom",       "1",     "--grid",          "--grid-colour",    "FF00FF",
                       "--background", "black", "--flip-vertical", "--flip-horizontal"}
        << true << 1 << rasterOptions(1, 1, 1, backgroundBlack, magenta);
    // The expected values are the defaults although four flags were given: zoom stays 2 and not 1,
    // and the grid, the background and the flip are left alone. The choices take effect only
    // together with a file that loads.
    QTest::newRow("a file that fails keeps the start-up state")
        << QStringList{"--zoom", "1", "--grid", "--background", "black", "--flip-vertical"} << false << 2
        << rasterOptions(0, 0, 0, backgroundBlue, defaultGridGreen);
}

// The flags make their menu items' choices once the file is loaded: the state, the ticks, the grid item's
// text and the sheet on view all agree.
void TestCommandLine::displayFlagsAtStart() {
    QFETCH(QStringList, flags);
    QFETCH(bool, loads);
    QFETCH(int, zoom);
    QFETCH(DisplayOptions, options);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Sixteen bytes repeated 300 times are 4800 bytes, or 600 glyphs of 8 bytes: a diagonal and a
    // box in turn. They fill 18 rows of 32 and leave 24 glyphs in a nineteenth, so the comparison
    // with the model also covers a last row that is not full.
    const QByteArray rom = QByteArray::fromHex("0102040810204080ff818181818181ff").repeated(300);
    const QString path = dir.filePath(QStringLiteral("font.rom"));
    if (loads) {
        // The file object lives only in this block. Leaving the block closes the file and flushes
        // what was written, which must have happened before a viewer opens the same path below.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(rom), qint64(rom.size()));
    }
    const CommandLine commandLine = parseCommandLine(QStringList{"chargaze"} + flags + QStringList{path});
    QVERIFY2(commandLine.run, qPrintable(commandLine.err));
    // The options are in force before the first drawing, so the sheet is drawn once: start-up in them takes
    // as many sheet pictures as start-up at the same zoom in none of them.
    const ViewerFixture plain(parseCommandLine({"chargaze", "--zoom", QString::number(zoom), path}));
    ViewerFixture viewer(commandLine);
    // Both viewers are started on the same path, so the comparison also holds in the row whose
    // file is missing: there neither of them gets to draw the ROM. The zoom is given to the plain
    // viewer too, as a picture drawn for another zoom could change its count.
    QCOMPARE(viewer.platform.images.picturesKept(sheetImage), plain.platform.images.picturesKept(sheetImage));
    const ViewerState& state = viewer.state;
    const Platform& platform = viewer.platform;

    // A load that fails is reported exactly once and a good one not at all. The cast gives both
    // sides the same type, which QCOMPARE requires.
    QCOMPARE(viewer.dialogs->messages.size(), std::size_t(loads ? 0 : 1));
    QCOMPARE(state.zoom, zoom);
    QCOMPARE(state.gridOn, options.gridOn);
    QCOMPARE(state.gridColour, options.gridColour);
    QCOMPARE(state.background, options.background);
    QCOMPARE(state.mirrorBits, options.mirrorBits);
    QCOMPARE(state.mirrorRows, options.mirrorRows);
    QCOMPARE(probe::menuTicked(platform, CmdZoom1), zoom == 1);
    QCOMPARE(probe::menuTicked(platform, CmdZoom2), zoom == 2);
    QCOMPARE(probe::menuTicked(platform, CmdBackgroundBlack), options.background == backgroundBlack);
    QCOMPARE(probe::menuTicked(platform, CmdBackgroundBlue), options.background == backgroundBlue);
    QCOMPARE(probe::menuTicked(platform, CmdFlipVertical), options.mirrorBits == 1);
    QCOMPARE(probe::menuTicked(platform, CmdFlipHorizontal), options.mirrorRows == 1);
    // The item names what choosing it would do and not what is in force: with the grid shown it
    // reads "Off".
    QCOMPARE(probe::menuText(platform, CmdGridToggle), QString::fromLatin1(options.gridOn ? "Off" : "On"));
    // The model draws the expected sheet from the raw bytes and the options, so this checks the
    // pixels themselves and not only the state that claims to describe them. Without a loaded file
    // there is no ROM picture to compare.
    if (loads) compareWithModel(*platform.images.handle(sheetImage), rom, options, zoom);
}

void TestCommandLine::offsetAndGlyphHeight_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<QString>("refusal"); // the first line on standard error; empty when the viewer runs

    QTest::newRow("neither") << QStringList{"a.rom"} << qint64(0) << 8 << "";
    QTest::newRow("decimal offset") << QStringList{"--offset", "421", "a.rom"} << qint64(421) << 8 << "";
    // 0x1A5 is 256 + 160 + 5 = 421, the same offset as in the decimal row above.
    QTest::newRow("hexadecimal offset")
        << QStringList{"--offset", "0x1A5", "a.rom"} << qint64(0x1A5) << 8 << "";
    QTest::newRow("upper-case 0X, lower-case digits")
        << QStringList{"--offset=0Xff", "a.rom"} << qint64(255) << 8 << "";
    // 0x100000001 is 2^32 + 1. Kept in 32 bits it would silently become 1, so the value has to
    // stay 64 bits wide from the parser to the result.
    QTest::newRow("past 4 GiB") << QStringList{"--offset", "0x100000001", "a.rom"} << qint64(0x100000001) << 8
                                << "";
    QTest::newRow("zero") << QStringList{"--offset", "0", "a.rom"} << qint64(0) << 8 << "";
    // A leading zero does not make an offset octal: 010 is ten, as the help says.
    QTest::newRow("leading zero is decimal")
        << QStringList{"--offset", "010", "a.rom"} << qint64(10) << 8 << "";
    QTest::newRow("leading zeros before 0x")
        << QStringList{"--offset", "0x010", "a.rom"} << qint64(16) << 8 << "";
    QTest::newRow("height 1") << QStringList{"--glyph-height", "1", "a.rom"} << qint64(0) << 1 << "";
    // Together with the row above this covers both ends of the accepted range, 1 and 32. It also
    // shows that the = form and the form with a separate value can be mixed on one line, in either
    // order of the two options.
    QTest::newRow("height 32, before the offset")
        << QStringList{"--glyph-height=32", "--offset", "7", "a.rom"} << qint64(7) << 32 << "";
    QTest::newRow("height 16 without a file") << QStringList{"--glyph-height", "16"} << qint64(0) << 16 << "";

    const QString offsetRefusal =
        QStringLiteral("--offset wants a byte offset, decimal or hexadecimal after 0x, or auto, not '%1'.");
    const QString heightRefusal =
        QStringLiteral("--glyph-height wants a whole number from 1 to 32, not '%1'.");
    // Each value breaks the form in its own way: a sign, a prefix with no digits, letters after
    // the number, a leading space, nothing at all. 0x8000000000000000 is 2^63, one more than a
    // qint64 can hold, and must be refused, not wrapped to a negative offset. Written after =, the
    // empty value still belongs to the option.
    for (const char* bad : {"-1", "0x", "12abc", "+12", " 12", "", "0x8000000000000000", "0x-1"})
        QTest::addRow("offset '%s'", bad) << QStringList{QStringLiteral("--offset=") + bad, "a.rom"}
                                          << qint64(0) << 8 << offsetRefusal.arg(bad);
    // 0 and 33 lie just outside the range. 0x10 would be a valid 16 if heights were read as
    // offsets are, but a height is decimal only. The offset and height columns of refused rows are
    // fillers: offsetAndGlyphHeight() does not look at them.
    for (const char* bad : {"0", "33", "abc", "0x10", "-8", "8.0"})
        QTest::addRow("height '%s'", bad)
            << QStringList{"--glyph-height", bad, "a.rom"} << qint64(0) << 8 << heightRefusal.arg(bad);
    QTest::newRow("no value") << QStringList{"--offset"} << qint64(0) << 8
                              << "Missing value after '--offset'.";
}

void TestCommandLine::fontOptions_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QString>("findFonts");
    QTest::addColumn<bool>("offsetAuto");
    QTest::addColumn<bool>("heightGiven");
    QTest::addColumn<QString>("refusal"); // the first line on standard error; empty when it runs

    QTest::newRow("--find-fonts") << QStringList{"--find-fonts", "big.bin"} << "big.bin" << false << false
                                  << "";
    QTest::newRow("--find-fonts with a height")
        << QStringList{"--find-fonts", "big.bin", "--glyph-height", "12"} << "big.bin" << false << true << "";
    QTest::newRow("--offset auto") << QStringList{"--offset", "auto", "a.rom"} << "" << true << false << "";
    // The height given here equals the default of 8, so the value alone cannot tell this row from
    // the one above. That is what heightGiven is for: it records that the user chose the height,
    // even when the choice changes nothing.
    QTest::newRow("--offset auto, the height given")
        << QStringList{"--offset=auto", "--glyph-height", "8", "a.rom"} << "" << true << true << "";
    QTest::newRow("a number is not auto")
        << QStringList{"--offset", "16", "a.rom"} << "" << false << false << "";
    // The word is matched exactly, in lower case. Anything else goes on to be read as a number and
    // fails there, which is why the refusal is the one for a bad offset.
    QTest::newRow("Auto is not auto")
        << QStringList{"--offset", "Auto", "a.rom"} << "" << false << false
        << "--offset wants a byte offset, decimal or hexadecimal after 0x, or auto, not 'Auto'.";
    QTest::newRow("--find-fonts and a FILE") << QStringList{"--find-fonts", "big.bin", "a.rom"} << "" << false
                                             << false << "--find-fonts scans its own FILE; name no other.";
    QTest::newRow("--find-fonts and --export")
        << QStringList{"--find-fonts", "big.bin", "--export", "out.png"} << "" << false << false
        << "--find-fonts and --export cannot be combined.";
    QTest::newRow("--find-fonts and --offset")
        << QStringList{"--find-fonts", "big.bin", "--offset", "8"} << "" << false << false
        << "--find-fonts scans the whole file; --offset does not apply.";
    QTest::newRow("--find-fonts without its FILE")
        << QStringList{"--find-fonts"} << "" << false << false << "Missing value after '--find-fonts'.";
    // An empty name is not the same as a missing value: the argument is there, so it gets a
    // message of its own. Accepted, it would leave findFontsPath empty, which is also how a run
    // without the option looks.
    QTest::newRow("--find-fonts of an empty name") << QStringList{"--find-fonts", ""} << "" << false << false
                                                   << "--find-fonts wants the name of a file, not ''.";
}

void TestCommandLine::fontOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, findFonts);
    QFETCH(bool, offsetAuto);
    QFETCH(bool, heightGiven);
    QFETCH(QString, refusal);
    const CommandLine result = parseCommandLine(QStringList{QStringLiteral("chargaze")} + arguments);
    QCOMPARE(result.run, refusal.isEmpty());
    if (!result.run) {
        QCOMPARE(result.exitCode, 2);
        // Only the first line of the error text is compared; the usage printed below it may grow
        // without touching these rows.
        QCOMPARE(result.err.section(QLatin1Char('\n'), 0, 0), refusal);
        return;
    }
    // findFontsPath is compared in the rows for --offset auto as well, where it must be empty: an
    // accepted command line either lists the fonts of a file or opens one.
    QCOMPARE(result.findFontsPath, findFonts);
    QCOMPARE(result.offsetAuto, offsetAuto);
    QCOMPARE(result.glyphHeightGiven, heightGiven);
    // The offset auto stands for is found at start; until then the file is read from its start.
    if (offsetAuto) QCOMPARE(result.offset, qint64(0));
}

// The two values as they are read, and each refusal: exit status 2 and one line naming the option and
// the value, with the usage under it.
void TestCommandLine::layoutOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("layout"); // as the title names it
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("glyphLimit");
    QTest::addColumn<QString>("refusal"); // the first line of err; empty: accepted

    // The layout name gives the glyph's width and height and then only what departs from the plain
    // reading. A glyphLimit of 0 means that no count was given.
    QTest::newRow("none") << QStringList{"a.rom"} << "8x8" << 32 << 0 << "";
    QTest::newRow("an X font") << QStringList{"--bit-order", "lsb", "a.rom"} << "8x8 lsb" << 32 << 0 << "";
    QTest::newRow("an LCD table") << QStringList{"--glyph-width",  "5",    "--glyph-height", "7",
                                                 "--column-major", "a.rom"}
                                  << "5x7 column" << 32 << 0 << "";
    // The first number of --split has to be smaller than the glyph's height: 8 of 14 rows is
    // accepted here, while 8 of 8 is refused in the last row of the table. The height comes after
    // --split on this line, so the check can only be made once both are known.
    QTest::newRow("the MDA font, 16 a row")
        << QStringList{"--split", "8,0x800", "--glyph-height", "14", "--columns", "16", "a.rom"}
        << "8x14 split 8,0x800" << 16 << 0 << "";
    QTest::newRow("a strike of 96 glyphs, inverted")
        << QStringList{"--strike", "96", "--invert", "--glyphs", "96", "a.rom"} << "8x8 strike 96 inverted"
        << 32 << 96 << "";
    QTest::newRow("the layout without a file")
        << QStringList{"--glyph-width", "16"} << "16x8" << 32 << 0 << "";
    // A refused row ends before the layout is looked at, so its layout, column and limit values
    // stand there only because each row must fill each column.
    QTest::newRow("strike and split")
        << QStringList{"--strike", "8", "--split", "4,8", "a.rom"} << "" << 32 << 0
        << "--strike and --split cannot be combined: a glyph is read one of these "
           "ways.";
    QTest::newRow("a split of the whole glyph")
        << QStringList{"--glyph-height", "8", "--split", "8,16", "a.rom"} << "" << 32 << 0
        << "--split 8 wants fewer rows than the glyph's 8.";
}

// The layout options reach the display options the file is shown and exported in; a bad one refuses the
// whole command line with its line and the usage.
void TestCommandLine::layoutOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, layout);
    QFETCH(int, columns);
    QFETCH(int, glyphLimit);
    QFETCH(QString, refusal);
    const CommandLine result = parseCommandLine(QStringList{QStringLiteral("chargaze")} + arguments);
    if (!refusal.isEmpty()) {
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.section(QLatin1Char('\n'), 0, 0), refusal);
        return;
    }
    QVERIFY2(result.run, qPrintable(result.err));
    // The layout is compared by its name, so one text covers width, height, bit order and the way
    // of reading, and a mismatch is readable in the test's output.
    QCOMPARE(layoutName(result.display.layout), layout);
    QCOMPARE(result.display.columns, columns);
    QCOMPARE(result.display.glyphLimit, glyphLimit);
}

void TestCommandLine::offsetAndGlyphHeight() {
    QFETCH(QStringList, arguments);
    QFETCH(qint64, offset);
    QFETCH(int, glyphHeight);
    QFETCH(QString, refusal);
    const CommandLine result = parseCommandLine(QStringList{QStringLiteral("chargaze")} + arguments);
    QCOMPARE(result.run, refusal.isEmpty());
    // An accepted line must be silent: the exit code is 0 and nothing is left in err. The refused
    // rows skip this block and are checked below, where the complaint has to be followed by the
    // same usage text that --help prints.
    if (result.run) {
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.offset, offset);
        QCOMPARE(result.display.glyphHeight(), glyphHeight);
        QVERIFY(result.err.isEmpty());
        return;
    }
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.section(QLatin1Char('\n'), 0, 0), refusal);
    QVERIFY(result.err.endsWith(parseCommandLine({"chargaze", "--help"}).out));
}

void TestCommandLine::startUpAtAnOffset_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("romSize");

    QTest::newRow("defaults") << qint64(0) << 8 << "Chargaze V1.82 - good.rom" << 4096;
    // The title gives the offset in hexadecimal with upper-case digits, and the ROM holds what is
    // left of the file from there: 4096 - 421 = 3675 bytes.
    QTest::newRow("an offset") << qint64(0x1A5) << 8 << "Chargaze V1.82 - good.rom @ 0x1A5" << 4096 - 0x1A5;
    // The glyph size appears in the title only when it is not the usual 8x8; the rows of height 8
    // expect a title without it.
    QTest::newRow("a glyph height") << qint64(0) << 16 << "Chargaze V1.82 - good.rom (8x16)" << 4096;
    QTest::newRow("both") << qint64(1) << 14 << "Chargaze V1.82 - good.rom @ 0x1 (8x14)" << 4095;
    QTest::newRow("a glyph height below 8") << qint64(0) << 7 << "Chargaze V1.82 - good.rom (8x7)" << 4096;
    QTest::newRow("one row") << qint64(0) << 1 << "Chargaze V1.82 - good.rom (8x1)" << 4096;
    // 5000 is 0x1388 and lies beyond the 4096 bytes of the file. That is not an error: the file
    // opens with an empty ROM, the title still names it with its offset, and no message is shown.
    QTest::newRow("past the end") << qint64(5000) << 8 << "Chargaze V1.82 - good.rom @ 0x1388" << 0;
}

// The command-line file opens from its offset in the run's glyph height, the view is eight rows of that
// height, and the title says so.
void TestCommandLine::startUpAtAnOffset() {
    QFETCH(qint64, offset);
    QFETCH(int, glyphHeight);
    QFETCH(QString, title);
    QFETCH(int, romSize);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray bytes(4096, '\0');
    // Neighbouring bytes differ by 7, and because 7 is odd the pattern repeats only after 256
    // bytes. Reading that starts one byte early or late therefore gives other values and fails the
    // comparison with bytes.mid().
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.rom")), bytes));

    const CommandLine commandLine =
        parseCommandLine({"chargaze", "--offset", QString::number(offset), "--glyph-height",
                          QString::number(glyphHeight), dir.filePath(QStringLiteral("good.rom"))});
    QVERIFY(commandLine.run);
    ViewerFixture viewer(commandLine);
    const ViewerState& state = viewer.state;

    QCOMPARE(viewer.dialogs->messageLines(), QStringList());
    QCOMPARE(probe::windowTitle(viewer.platform, mainWindow), title);
    QCOMPARE(state.glyphHeight(), glyphHeight);
    QCOMPARE(state.romOffset, offset);
    QCOMPARE(state.romSize, romSize);
    // Comparing the bytes and not just their number shows that the ROM begins at the offset. In
    // the row past the end romSize is 0, and both sides are empty.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.romData.data()), romSize),
             bytes.mid(offset, romSize));
    // The height is eight character rows at 2:1, or 8 * 2 * glyphHeight: 224 for a height of 14
    // and 16 for a height of 1. The width does not depend on the height.
    QCOMPARE(probe::scrollerSize(viewer.platform), QSize(530, 16 * glyphHeight));
}

void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");  // DISPLAY, empty: unset (WAYLAND_DISPLAY is always unset)
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty: unset
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // "~text": contains it; "/re": matches the expression
    QTest::addColumn<QString>("err");

    const QString none; // the variable unset, or nothing written
    const QString xcb = QStringLiteral("xcb");
    // With no display set and the xcb platform named, creating a window could not succeed, so exit
    // code 0 shows that the answer is given before any attempt to reach a display.
    QTest::newRow("--version") << QStringList{"--version"} << none << xcb << 0 << "Chargaze V1.82\n" << none;
    QTest::newRow("--help names the program, not its path")
        << QStringList{"--help"} << none << xcb << 0 << "~Usage: chargaze [options] [FILE]\n"
        << none;
    QTest::newRow("--help: glyphs of any height")
        << QStringList{"--help"} << none << xcb << 0 << "~a sheet of glyphs of any height" << none;
    QTest::newRow("--version, dead display")
        << QStringList{"--version"} << deadDisplay << none << 0 << "Chargaze V1.82\n"
        << none;
    QTest::newRow("two files") << QStringList{"a.rom", "b.rom"} << none << xcb << 2 << none
                               << "~\n\nUsage: chargaze [options] [FILE]";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << none << xcb << 2 << none
                                    << "~Unknown option 'bogus'.";
    // parse() and its neighbours call the parser directly. These rows repeat a few of the refusals
    // through the real process, to check that the exit code and the text on standard error get out
    // of it unchanged.
    for (const char* bad : {"-1", "0x", "12abc"})
        QTest::addRow("--offset %s", bad) << QStringList{"--offset", bad, "a.rom"} << none << xcb << 2 << none
                                          << QStringLiteral("~--offset wants a byte offset");
    for (const char* bad : {"0", "33", "abc"})
        QTest::addRow("--glyph-height %s", bad)
            << QStringList{"--glyph-height", bad, "a.rom"} << none << xcb << 2 << none
            << QStringLiteral("~--glyph-height wants a whole number");
    // Layouts that cannot be read: the real program refuses each with status 2 and a line naming them.
    const QList<std::pair<QStringList, QString>> badLayouts{
        {{"--strike", "256", "--split", "4,8"}, "~--strike and --split cannot be combined"},
        {{"--column-major", "--strike", "8"}, "~--strike and --column-major cannot be combined"},
        {{"--split", "4,8", "--column-major"}, "~--split and --column-major cannot be combined"},
        {{"--strike", "8", "--split", "4,8", "--column-major"},
         "~--strike, --split and --column-major cannot be combined"},
        {{"--glyph-width", "33"}, "~--glyph-width wants a whole number from 1 to 32"},
        {{"--bit-order", "middle"}, "~--bit-order wants msb or lsb"},
        {{"--columns", "0"}, "~--columns wants a whole number from 1 to 64"},
        {{"--split", "8,0x800"}, "~--split 8 wants fewer rows than the glyph's 8."},
        {{"--strike", "8", "--glyph-bytes", "8"}, "~--glyph-bytes does not apply to --strike"},
    };
    // The row's name is passed as an argument to "%s" and not as the format itself, so a percent
    // sign in it could do no harm. A file is appended to each layout, which leaves the layout as
    // the one reason for the refusal.
    for (const auto& [arguments, err] : badLayouts)
        QTest::addRow("%s", qPrintable(arguments.join(' ')))
            << arguments + QStringList{"a.rom"} << none << xcb << 2 << none << err;

    // Without a display the viewer cannot start: one line that says why, status 1, no abort.
    const QString unset = QStringLiteral("/^chargaze: no display to show the viewer on: neither DISPLAY nor "
                                         "WAYLAND_DISPLAY is set[^\n]*\n$");
    // The expression is anchored at both ends and [^\n]* cannot cross a line end, so exactly one
    // line is allowed. The gap before the line end leaves room for the note that
    // noDisplayMessage() adds when QT_QPA_PLATFORM is set, as in the rows with xcb.
    const QString dead = QStringLiteral("/^chargaze: no display to show the viewer on: DISPLAY=%1 does not "
                                        "answer[^\n]*\n$")
                             .arg(deadDisplay);
    QTest::newRow("file, no display") << QStringList{"a.rom"} << none << none << 1 << none << unset;
    QTest::newRow("no file, no display") << QStringList{} << none << none << 1 << none << unset;
    QTest::newRow("file, no display, xcb") << QStringList{"a.rom"} << none << xcb << 1 << none << unset;
    QTest::newRow("file, dead display") << QStringList{"a.rom"} << deadDisplay << none << 1 << none << dead;
    QTest::newRow("no file, dead display, xcb") << QStringList{} << deadDisplay << xcb << 1 << none << dead;
}

// The real program. Rows that answer 0 or 2 have no display either: had the program tried to open a window,
// it would have ended with status 1 instead of these answers.
void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The child starts from the environment of the test run, with the variables that steer Qt's
    // choice of platform taken out and only the row's own put back. Otherwise a desktop session
    // would lend the program its display and the rows without one would open a window.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CHARGAZE_BINARY), arguments);
    QVERIFY(program.waitForStarted());
    // A program that wrongly opens a window would wait for a user for ever, hence the limit of 60
    // seconds. It is killed and waited for before QFAIL, because that returns from the function at
    // once and the process should be gone by then.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end");
    }
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // This has to come before the exit code, which means nothing after a crash. It is also what
    // enforces that a missing display ends the program in order and not through an abort inside
    // the toolkit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // As in parse(), with one form more: a leading / makes the rest a regular expression, needed
    // where the text has to be a single line with a variable end.
    const auto matches = [](const QString& text, const QString& expected) {
        if (expected.startsWith('~')) return text.contains(expected.mid(1));
        if (expected.startsWith('/')) return QRegularExpression(expected.mid(1)).match(text).hasMatch();
        return text == expected;
    };
    QVERIFY2(matches(stdOut, out), qPrintable(stdOut));
    QVERIFY2(matches(stdErr, err), qPrintable(stdErr));
}

void TestCommandLine::noDisplayMessage_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("reason");

    QTest::newRow("nothing set") << ""
                                 << ""
                                 << ""
                                 << "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // A display that is set but cannot be reached is named with its value, unlike one that is
    // unset, so the user sees which setting to look at.
    QTest::newRow("X display") << ":5"
                               << ""
                               << ""
                               << "DISPLAY=:5 does not answer";
    QTest::newRow("Wayland display") << ""
                                     << "wayland-1"
                                     << ""
                                     << "WAYLAND_DISPLAY=wayland-1 does not answer";
    QTest::newRow("both") << ":5"
                          << "wayland-1"
                          << ""
                          << "neither DISPLAY=:5 nor WAYLAND_DISPLAY=wayland-1 answers";
    // QT_QPA_PLATFORM is mentioned only when it is set, in brackets after the reason; the rows
    // above leave it empty and expect no brackets.
    QTest::newRow("platform named") << ""
                                    << ""
                                    << "eglfs"
                                    << "neither DISPLAY nor WAYLAND_DISPLAY is set (QT_QPA_PLATFORM=eglfs)";
}

void TestCommandLine::noDisplayMessage() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QString, reason);
    // The leading :: is needed. Inside the class the plain name finds the test slot of the same
    // name, which takes no arguments and hides the function under test. The result carries no line
    // end, so the whole text can be compared.
    QCOMPARE(::noDisplayMessage(display, wayland, platform),
             QStringLiteral("chargaze: no display to show the viewer on: ") + reason);
}

// The window's application id is only matched to the entry and the icon when the installed files are
// named after it.
void TestCommandLine::desktopFilesCarryTheProgramsId() {
    // The id is taken from the constant the program uses and not spelled out again, so renaming it
    // without renaming the files fails here. The id inside the metainfo file has to agree as well,
    // not only the file's name.
    const QString data = QStringLiteral(CHARGAZE_DATA_DIR "/");
    QVERIFY(QFile::exists(data + desktopFileId + QStringLiteral(".desktop")));
    QFile metainfo(data + desktopFileId + QStringLiteral(".metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QVERIFY(metainfo.readAll().contains(QStringLiteral("<id>%1</id>").arg(desktopFileId).toUtf8()));
}

// The section of a document from its heading to the next one.
QString sectionOf(const QString& text, const QString& heading, const QString& nextHeadings) {
    const qsizetype start = text.indexOf(heading);
    // A heading that is not found gives an empty string. The caller checks for that first, so a
    // renamed section is reported as such and not as a list of missing keys.
    if (start < 0) return QString();
    // The search begins behind the heading, because the heading starts with the same characters as
    // the next one and would otherwise be found again at once. If nothing follows, the -1 handed
    // to mid() takes the rest of the document.
    const qsizetype end = text.indexOf(nextHeadings, start + heading.size());
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Every option --help lists is described in the README and the man page, and every key the key-help box
// lists is in the "Keys" section of both, as the documents spell a key.
void TestCommandLine::docsNameEveryOptionAndKey() {
    QFile readmeFile(QStringLiteral(CHARGAZE_README));
    QFile manFile(QStringLiteral(CHARGAZE_DATA_DIR "/chargaze.1"));
    QVERIFY(readmeFile.open(QIODevice::ReadOnly));
    QVERIFY(manFile.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(readmeFile.readAll());
    const QString man = QString::fromUtf8(manFile.readAll());

    const QString help = parseCommandLine({"chargaze", "--help"}).out;
    // One match per option line: leading spaces, perhaps a short name such as "-h, ", then the
    // long name, captured without its hyphens. The multiline option lets ^ match at each line, so
    // an option mentioned in the middle of a description is not taken for an entry.
    static const QRegularExpression longName(QStringLiteral("^ +(?:-\\w, )?--([\\w-]+)"),
                                             QRegularExpression::MultilineOption);
    int options = 0;
    for (auto it = longName.globalMatch(help); it.hasNext(); ++options) {
        const QString name = it.next().captured(1);
        // Not a longer name that starts with this one; the man page escapes every hyphen.
        const QString notLonger = QStringLiteral("(?![\\w-]|\\\\-)");
        // The lookahead refuses a longer option with the same beginning: "--grid" is not found in
        // "--grid-colour", and must therefore be described in its own right.
        const QRegularExpression inReadme(QRegularExpression::escape(QStringLiteral("--") + name) +
                                          notLonger);
        QString manName = QStringLiteral("--") + name;
        manName.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        // The name has to stand on a line set with .B, .BI or .BR, so a passing mention in running
        // text does not count as a description. The hyphens are turned into their escaped form
        // first, since the man page is compared as source and not as it is displayed.
        const QRegularExpression inMan(QStringLiteral("^\\.B[IR]? .*") + QRegularExpression::escape(manName) +
                                           notLonger,
                                       QRegularExpression::MultilineOption);
        QVERIFY2(inReadme.match(readme).hasMatch(), qPrintable(name + " is not in the README"));
        QVERIFY2(inMan.match(man).hasMatch(), qPrintable(name + " is not in the man page"));
    }
    // If the expression stopped matching the help's layout, the loop would run zero times and
    // pass. The fixed count prevents that; it is the same 24 as the list in
    // helpGivesEveryOptionOneLine().
    QCOMPARE(options, 24);

    const QString readmeKeys = sectionOf(readme, QStringLiteral("\n## Keys\n"), QStringLiteral("\n## "));
    const QString manKeys = sectionOf(man, QStringLiteral("\n.SH KEYS\n"), QStringLiteral("\n.SH "));
    QVERIFY(!readmeKeys.isEmpty());
    QVERIFY(!manKeys.isEmpty());
    for (const KeyHelpLine& line : keyHelpLines()) {
        // A line of the key help may list several keys separated by a comma and a space, and each
        // is looked for by itself. The copy is not const because its abbreviated key names are
        // replaced by the full ones the documents use.
        for (QString key : line.keys.split(QStringLiteral(", "))) {
            key.replace(QStringLiteral("PgDown"), QStringLiteral("Page Down"))
                .replace(QStringLiteral("PgUp"), QStringLiteral("Page Up"));
            QVERIFY2(readmeKeys.contains(key), qPrintable(key + " is not under Keys in the README"));
            QVERIFY2(manKeys.contains(key), qPrintable(key + " is not under KEYS in the man page"));
        }
    }
}

void TestCommandLine::programChosen_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<bool>("headless");
    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("a file and display options") << QStringList{"--grid", "--zoom", "1", "a.rom"} << false;
    QTest::newRow("an offset") << QStringList{"--offset", "0x800", "a.rom"} << false;
    // The search for the offset may end in an error, before there is anything to show, so this
    // goes to the headless program although a successful search leads to a window.
    QTest::newRow("--offset auto") << QStringList{"--offset", "auto", "a.rom"} << true;
    QTest::newRow("--offset=auto") << QStringList{"--offset=auto", "a.rom"} << true;
    QTest::newRow("--export") << QStringList{"--grid", "--export", "out.png", "a.rom"} << true;
    QTest::newRow("--export-all") << QStringList{"--find-fonts", "a.bin", "--export-all", "fonts"} << true;
    QTest::newRow("--find-fonts=") << QStringList{"--find-fonts=a.bin"} << true;
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-v") << QStringList{"-v"} << true;
    // Only an argument in an option's place counts. Behind -- the same text is a file name, and in
    // the next row auto is a file and not the value of --offset, so both lead to the viewer.
    QTest::newRow("a file named --export, after --") << QStringList{"--", "--export"} << false;
    QTest::newRow("a file named auto") << QStringList{"--zoom", "1", "auto"} << false;
}

// Which program the one a user starts becomes: the headless one for whatever may end without a window.
// Either answers every command line alike; the choice keeps the widgets unloaded where none is shown.
void TestCommandLine::programChosen() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, headless);
    std::vector<std::string> bytes{"chargaze"};
    // The function takes plain byte strings, as main() receives them, and so decides before any Qt
    // application object exists to interpret them. The program's name goes first here too.
    for (const QString& a : arguments) bytes.push_back(a.toStdString());
    QCOMPARE(mayEndWithoutWindow(bytes), headless);
}

void TestCommandLine::viewerGetsTheResolvedOffset_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<qint64>("offset");         // what the search chose
    QTest::addColumn<QStringList>("layout");    // the layout it chose, as options
    QTest::addColumn<int>("glyphs");            // the glyphs it counted; 0 when it found no font
    QTest::addColumn<QStringList>("expected");

    // Without auto the arguments are handed on as they were written: 0x10 is not rewritten as 16.
    // The offset, layout and count columns are not used in this row.
    QTest::newRow("no search: the same bytes")
        << QStringList{"--grid", "--offset", "0x10", "a.rom"} << qint64(16) << QStringList() << 0
        << QStringList{"--grid", "--offset", "0x10", "a.rom"};
    QTest::newRow("offset, height and count chosen")
        << QStringList{"--offset", "auto", "a.rom"} << qint64(2048) << QStringList{"--glyph-height", "16"}
        << 256 << QStringList{"--offset", "2048", "--glyph-height", "16", "--glyphs", "256", "a.rom"};
    // What was found goes in where --offset stood, always as separate arguments: --offset=auto
    // becomes --offset 4660, as 0x1234 is 4660. The height given earlier is removed from its old
    // place, so that it does not appear twice, and --zoom 1 stays where it was.
    QTest::newRow("height given, --offset=auto")
        << QStringList{"--glyph-height", "14", "--offset=auto", "--zoom", "1", "a.rom"} << qint64(0x1234)
        << QStringList{"--glyph-height", "14"} << 96
        << QStringList{"--offset", "4660", "--glyph-height", "14", "--glyphs", "96", "--zoom", "1", "a.rom"};
    // --bit-order=msb and --invert both go, as the found layout is lsb and not inverted; keeping
    // either would change how the glyphs are read. The user's --glyphs 100 stays in its own place
    // and the 256 counted by the search is not added.
    QTest::newRow("the layout found replaces the one given, --glyphs stays")
        << QStringList{"--bit-order=msb", "--invert", "--offset", "auto",
                       "--glyphs",        "100",      "--grid",   "a.rom"}
        << qint64(0x1235) << QStringList{"--glyph-height", "8", "--bit-order", "lsb"} << 256
        << QStringList{"--offset", "4661", "--glyph-height", "8",    "--bit-order", "lsb",
                       "--glyphs", "100",  "--grid",         "a.rom"};
    QTest::newRow("columns") << QStringList{"--offset", "auto", "a.rom"} << qint64(64)
                             << QStringList{"--glyph-height", "8", "--glyph-width", "5", "--column-major"}
                             << 256 << QStringList{"--offset",      "64",   "--glyph-height", "8",
                                                   "--glyph-width", "5",    "--column-major", "--glyphs",
                                                   "256",           "a.rom"};
    QTest::newRow("a strike") << QStringList{"--offset", "auto", "--strike", "9", "a.rom"} << qint64(64)
                              << QStringList{"--glyph-height", "8", "--strike", "160,128"} << 128
                              << QStringList{"--offset", "64",  "--glyph-height", "8", "--strike", "160,128",
                                             "--glyphs", "128", "a.rom"};
    // The layout is given here with --split before --glyph-bytes but expected the other way round:
    // the options are written out from the parsed layout in a fixed order, not copied from the
    // text that described it.
    QTest::newRow("a split and a stride")
        << QStringList{"--offset", "auto", "a.rom"} << qint64(64)
        << QStringList{"--glyph-height", "14", "--split", "8,2048", "--glyph-bytes", "9"} << 256
        << QStringList{"--offset", "64",     "--glyph-height", "14",  "--glyph-bytes", "9",
                       "--split",  "8,2048", "--glyphs",       "256", "a.rom"};
    // With no font found the offset is 0 and the count is left out, because no glyphs were counted
    // to limit the sheet to. The second --offset lies behind -- and must survive untouched as the
    // file's name.
    QTest::newRow("no font found; a file named like the option after --")
        << QStringList{"--offset", "auto", "--", "--offset"} << qint64(0)
        << QStringList{"--glyph-height", "8"} << 0
        << QStringList{"--offset", "0", "--glyph-height", "8", "--", "--offset"};
}

// The program a user starts searches once; the viewer it becomes is handed the offset, the layout and the
// count found, in place of the options that chose them, and reads the same command line but for them.
void TestCommandLine::viewerGetsTheResolvedOffset() {
    QFETCH(QStringList, arguments);
    QFETCH(qint64, offset);
    QFETCH(QStringList, layout);
    QFETCH(int, glyphs);
    QFETCH(QStringList, expected);
    CommandLine resolved = parseCommandLine(QStringList{"chargaze"} + arguments);
    QVERIFY2(resolved.run, qPrintable(resolved.err));
    // This block plays the part of the search: it fills in the offset, the layout and the count as
    // a finished search would. The layout is obtained by parsing the row's own options, and the
    // file name there is only a companion to them.
    if (resolved.offsetAuto) {
        resolved.offset = offset;
        const CommandLine found = parseCommandLine(QStringList{"chargaze"} + layout + QStringList{"a.rom"});
        QVERIFY2(found.run, qPrintable(found.err));
        resolved.display.layout = found.display.layout;
        // A limit the user gave is kept; the counted glyphs are used only where there is none,
        // that is where the value is 0 or less.
        if (resolved.display.glyphLimit <= 0) resolved.display.glyphLimit = glyphs;
    }
    std::vector<std::string> bytes{"chargaze"};
    for (const QString& a : arguments) bytes.push_back(a.toStdString());
    QStringList handed;
    for (const std::string& a : viewerArguments(bytes, resolved)) handed << QString::fromStdString(a);
    QCOMPARE(handed, QStringList{"chargaze"} + expected);
    // The handed-on list is parsed once more, as the viewer will do it. Comparing the text alone
    // would miss a list that looks right but reads differently, so offset, display options and
    // file must come out equal to the resolved ones.
    const CommandLine viewer = parseCommandLine(handed);
    QVERIFY2(viewer.run, qPrintable(viewer.err));
    // The viewer must not be asked to search again, so auto may not survive in what it is handed.
    QVERIFY(!viewer.offsetAuto);
    QCOMPARE(viewer.offset, resolved.offset);
    QCOMPARE(viewer.display, resolved.display);
    QCOMPARE(viewer.file, resolved.file);
}

// Supplies main() with the application object that the viewers started inside this process need;
// program() starts a process of its own instead. The moc output is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
