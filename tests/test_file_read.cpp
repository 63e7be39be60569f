// Reading hostile files: the ROM reader and the font finder's reader open without blocking, check what they
// opened, read no further than its size and report every failure with the system's reason; a name that is
// not UTF-8 opens as the bytes it is.
#include "hostile_files.h"

#include "core/failure_injection.h"
#include "core/file_name_part.h"
#include "core/native_name.h"
#include "finder/font_finder.h"
#include "io/rom_file.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// Runs two readers, readRomFile and findFonts, over the same paths and compares their results and
// error texts; the remaining tests check how native name bytes turn into a QString and then into
// displayed text. Qt Test calls each test slot once per row built by the slot of the same name
// ending in _data. Rows may hold placeholders instead of real paths, since the temporary folder
// exists only once the test body runs. The tests that read files make their own folder, which is
// removed when the body returns, so rows share no files.
class TestFileRead : public QObject {
    Q_OBJECT

  private slots:
    void hostileFiles_data();
    void hostileFiles();
    void aFailingReadIsAnError_data();
    void aFailingReadIsAnError();
    void namesSurviveTheTripThroughQString_data();
    void namesSurviveTheTripThroughQString();
    void shownNamesKeepTheLineWhole_data();
    void shownNamesKeepTheLineWhole();
};

void TestFileRead::hostileFiles_data() {
    // DIR holds good.rom (300 bytes), a folder, a FIFO and caf\xE9.rom (64 bytes).
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("romBytes"); // what readRomFile gives, -1 for nothing
    // Expected from both readers alike; empty means that both succeed.
    QTest::addColumn<QString>("error");

    QTest::newRow("a regular file") << "DIR/good.rom" << 300 << "";
    QTest::newRow("missing") << "DIR/absent.rom" << -1 << "No such file or directory";
    QTest::newRow("empty name") << "" << -1 << "No such file or directory";
    QTest::newRow("a folder") << "DIR/folder" << -1 << "not a regular file";
    // A plain blocking open for reading waits on a FIFO until a writer comes, so a reader that
    // lost its non-blocking open would hang here rather than fail a comparison.
    QTest::newRow("a FIFO nobody writes") << "DIR/fifo" << -1 << "not a regular file";
    // Reading this device gives end of file at once, so the error has to come from a check of the
    // file type, not from a failed read.
    QTest::newRow("a terminal-like device") << "/dev/null" << -1 << "not a regular file";
    QTest::newRow("a name that is not UTF-8") << "NATIVE" << 64 << "";
    // /proc files say they hold nothing: read as the size says, they are empty and never block.
    QTest::newRow("a /proc file of size 0") << "/proc/self/status" << 0 << "";
    // The row expects an open that succeeds, which an ordinary user may be refused, so it is added
    // for root alone.
    if (QFile::exists(QStringLiteral("/proc/kmsg")) && ::geteuid() == 0)
        QTest::newRow("/proc/kmsg, which blocks a plain read") << "/proc/kmsg" << 0 << "";
}

void TestFileRead::hostileFiles() {
    QFETCH(QString, path);
    QFETCH(int, romBytes);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!writeNativeFile(QFile::encodeName(dir.filePath("good.rom")), QByteArray(300, 'x')).isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(makeFifo(dir.filePath(QStringLiteral("fifo"))));
    const QString native =
        writeNativeFile(QFile::encodeName(dir.path()) + "/caf\xe9.rom", QByteArray(64, 'y'));
    QVERIFY(!native.isEmpty());
    path.replace(QStringLiteral("DIR"), dir.path());
    // The row cannot spell this path itself: the byte E9 alone is not UTF-8, so only the QString
    // made from the native bytes leads back to the file.
    if (path == QLatin1String("NATIVE")) path = native;

    // Starts with a text that no row expects, so a failure that leaves the error unwritten is
    // caught.
    QString romError = QStringLiteral("unset");
    const auto rom = readRomFile(path, 0, &romError);
    // -1 keeps "no result" apart from an empty ROM: the missing file gives -1, while
    // /proc/self/status gives 0.
    QCOMPARE(rom ? int(rom->size()) : -1, romBytes);
    if (!rom) QCOMPARE(romError, error);
    QString finderError;
    const auto fonts = findFonts(path, std::nullopt, &finderError);
    QCOMPARE(fonts.has_value(), error.isEmpty());
    QCOMPARE(finderError, error);
    // Success without a font is an empty list, not a missing value.
    if (fonts) QVERIFY(fonts->empty());
}

void TestFileRead::aFailingReadIsAnError_data() {
    QTest::addColumn<bool>("sysFile"); // a real /sys file that fails with EIO, else the failure seam
    QTest::newRow("a read the seam fails") << false;
    QTest::newRow("a /sys file that fails with EIO") << true;
}

// A read that fails is never taken for the end of the file: both readers say why, and nothing is returned.
void TestFileRead::aFailingReadIsAnError() {
    QFETCH(bool, sysFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = writeNativeFile(QFile::encodeName(dir.filePath("font.rom")), QByteArray(4096, '\x18'));
    if (sysFile) {
        path = failingSysFile();
        if (path.isEmpty()) QSKIP("no /sys file here opens and then fails its read with EIO");
    }
    // Must outlive both reader calls below. The /sys row passes 0, since its error is to come from
    // the kernel.
    const InjectedFailures failing(Resource::fileRead, sysFile ? 0 : -1);
    QString romError, finderError;
    QVERIFY(!readRomFile(path, 0, &romError));
    QCOMPARE(romError, QStringLiteral("Input/output error"));
    QVERIFY(!findFonts(path, std::nullopt, &finderError, 1024));
    QCOMPARE(finderError, QStringLiteral("Input/output error"));
}

void TestFileRead::namesSurviveTheTripThroughQString_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("font.rom") << "font.rom";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.rom") << "caf\u00e9.rom";
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.rom") << "caf\uFFFD.rom";
    QTest::newRow("a cut sequence at the end") << QByteArray("a\xe2\x82") << "a\uFFFD\uFFFD";
    // C0 AF is an overlong form of "/"; decoding it as one would turn a file name into a path.
    QTest::newRow("an overlong slash") << QByteArray("a\xc0\xaf") << "a\uFFFD\uFFFD";
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xb3\xa9") << "\uFFFD\uFFFD\uFFFD";
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80.rom") << "\U0001F600.rom";
    QTest::newRow("a control byte") << QByteArray("a\x1b[2J\n.rom") << "a\\x1B[2J\\n.rom";
}

void TestFileRead::namesSurviveTheTripThroughQString() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // Opening the file needs the exact bytes back, while the shown text loses them: E9 becomes
    // U+FFFD. Hence two separate checks.
    QCOMPARE(nativeName(nameFromNative(bytes)), bytes);
    QCOMPARE(shownName(nameFromNative(bytes)), shown);
}

void TestFileRead::shownNamesKeepTheLineWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "font.rom"
                           << "font.rom";
    QTest::newRow("newline, tab, return") << "a\nb\tc\r.rom"
                                          << "a\\nb\\tc\\r.rom";
    QTest::newRow("escape and delete") << "\x1b\x7f.rom"
                                       << "\\x1B\\x7F.rom";
    // The escape gives the code point, 85, not its UTF-8 bytes C2 85.
    QTest::newRow("a C1 control") << "a\u0085b"
                                  << "a\\x85b";
    QTest::newRow("quotes stay") << "it's \"x\".rom"
                                 << "it's \"x\".rom";
    QTest::newRow("right-to-left mark stays") << "\u200Fabc"
                                              << "\u200Fabc";
}

void TestFileRead::shownNamesKeepTheLineWhole() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownName(name), shown);
    // Quotes inside the name are not escaped: it's "x".rom simply gains one more quote at either
    // end.
    QCOMPARE(quotedName(name), QLatin1Char('\'') + shown + QLatin1Char('\''));
}

// Starts a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestFileRead)
#include "test_file_read.moc"
