// The real program where only a whole process shows the fault: under a file size limit, on a full disk,
// with no thread or little memory to spare, on a file whose reads fail, with names that are not UTF-8 and
// with a name swapped between a file and a FIFO. It ends every time, with status 0 and the picture or with
// status 1 and one line, and the old picture stays.
#include "hostile_files.h"
#include "program_run.h"
#include "viewer_fixture.h"

#include <QImageReader>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/mount.h>
#include <thread>

namespace {

const QByteArray oldPicture = "an older picture";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small tmpfs for the length of a test; nothing when this process may not mount one.
struct SmallFileSystem {
    QString path;
    bool mounted = false;
    SmallFileSystem(const QString& at, const char* size) : path(at) {
        const QByteArray options = QByteArray("size=") + size;
        mounted = QDir().mkpath(at) &&
                  ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted) ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
};

// Fills the file system holding the folder until a write fails for want of space.
bool fill(const QString& folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(512, 'f');
    while (filler.write(block) == block.size()) {
    }
    return true;
}

// Either the export was written and is a picture, or it failed with one line and left the old file.
void checkEndedSoundly(const ProgramRun& run, const QString& out, const QString& what) {
    const QString context = what + QStringLiteral(": status %1, ").arg(run.exitCode) + run.err;
    if (run.exitCode == 0) {
        QVERIFY2(!QImageReader(out).read().isNull(), qPrintable(context));
        return;
    }
    QVERIFY2(run.exitCode == 1, qPrintable(context));
    QVERIFY2(run.err.startsWith(QLatin1String("chargaze: ")) && run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(context));
    QVERIFY2(fileBytes(out) == oldPicture, qPrintable(context));
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

} // namespace

class TestHostileRuns : public QObject {
    Q_OBJECT

  private slots:
    void aFailedWriteLeavesTheOldFile_data();
    void aFailedWriteLeavesTheOldFile();
    void noThreadToSpareStillEnds();
    void shortOfMemoryEndsInOneLine();
    void aFailingReadEndsTheRun_data();
    void aFailingReadEndsTheRun();
    void namesThatAreNotUtf8();
    void aNameSwappedWithAFifoNeverHangs();
};

void TestHostileRuns::aFailedWriteLeavesTheOldFile_data() {
    QTest::addColumn<bool>("fullDisk"); // else a file size limit of 1 KiB
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file size limit") << false << "File too large";
    QTest::newRow("a full file system") << true << "No space left on device";
}

void TestHostileRuns::aFailedWriteLeavesTheOldFile() {
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString rom = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(rom, ViewerFixture::randomRom(fullDisk ? 512 : 4096, 7)));
    SmallFileSystem small(dir.filePath(QStringLiteral("small")), "64k");
    if (fullDisk && !small.mounted) QSKIP("this process may not mount a tmpfs");
    const QString folder = fullDisk ? small.path : dir.path();
    const QString out = QDir(folder).filePath(QStringLiteral("sheet.png"));
    QVERIFY(writeFile(out, oldPicture));
    if (fullDisk) QVERIFY(fill(folder));
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    const ProgramRun run = runScriptWithoutDisplay(
        fullDisk ? QStringLiteral("exec \"$CHARGAZE\" --export \"$1\" \"$2\"")
                 : QStringLiteral("ulimit -f 1; exec \"$CHARGAZE\" --export \"$1\" \"$2\""),
        {out, rom});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("chargaze: could not write '%1': %2\n").arg(out, reason));
    QCOMPARE(fileBytes(out), oldPicture);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

// The export asks for worker threads; as an ordinary user allowed four threads in all, most cannot start.
// The bands they would have run are run by the caller, and the process ends.
void TestHostileRuns::noThreadToSpareStillEnds() {
    if (::geteuid() != 0) QSKIP("becoming an ordinary user, to whom ulimit -u applies, needs root");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) QSKIP("setpriv is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString rom = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(rom, ViewerFixture::randomRom(maxRomSize, 3)));
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    QVERIFY(writeFile(out, oldPicture));
    QVERIFY(QFile::setPermissions(out, QFileDevice::Permissions(0x6666)));

    // A user id nobody else runs as, so that the limit counts this process's threads only.
    const ProgramRun run = runScriptWithoutDisplay(
        QStringLiteral("exec timeout -s KILL 60 \"$1\" --reuid=64999 --regid=64999 --clear-groups "
                       "bash -c 'ulimit -u 4 && exec \"$CHARGAZE\" --export \"$0\" \"$1\"' \"$2\" \"$3\""),
        {setpriv, out, rom});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QImageReader(out).read().isNull());
}

// From a little memory to plenty: wherever the memory runs out, thread stacks, the picture, the encoder
// or the toolkit's own, the run ends in one of the two sound ways, neither hanging nor aborting.
void TestHostileRuns::shortOfMemoryEndsInOneLine() {
    if (sanitized()) QSKIP("the sanitizers reserve more address space than any of these limits");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString rom = dir.filePath(QStringLiteral("font.rom"));
    QVERIFY(writeFile(rom, ViewerFixture::randomRom(maxRomSize, 5)));
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    for (int megabytes = 100; megabytes <= 400; megabytes += 15) {
        QVERIFY(writeFile(out, oldPicture));
        const ProgramRun run = runScriptWithoutDisplay(
            QStringLiteral("ulimit -v %1 && exec timeout -s KILL 20 \"$CHARGAZE\" --export \"$1\" \"$2\"")
                .arg(megabytes * 1024),
            {out, rom});
        checkEndedSoundly(run, out, QStringLiteral("%1 MB").arg(megabytes));
        if (QTest::currentTestFailed()) return;
    }
}

void TestHostileRuns::aFailingReadEndsTheRun_data() {
    QTest::addColumn<QStringList>("arguments"); // SYS is the failing file, OUT a picture not yet written
    QTest::newRow("export") << QStringList{"--export", "OUT", "SYS"};
    QTest::newRow("export at the best font") << QStringList{"--offset", "auto", "--export", "OUT", "SYS"};
    QTest::newRow("the viewer at the best font") << QStringList{"--offset", "auto", "SYS"};
    QTest::newRow("find fonts") << QStringList{"--find-fonts", "SYS"};
}

// A file that opens and then fails every read is an error, never a sheet of blank glyphs.
void TestHostileRuns::aFailingReadEndsTheRun() {
    QFETCH(QStringList, arguments);
    const QString failing = failingSysFile();
    if (failing.isEmpty()) QSKIP("no /sys file here opens and then fails its read with EIO");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    arguments.replaceInStrings(QStringLiteral("SYS"), failing).replaceInStrings(QStringLiteral("OUT"), out);

    const ProgramRun run = runWithoutDisplay(arguments);
    QCOMPARE(run.err, QStringLiteral("chargaze: cannot read '%1': Input/output error\n").arg(failing));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY(!QFile::exists(out));
}

// Names are bytes: a ROM named in Latin-1 is read and its picture is written under exactly the name
// given; a missing one is named in the error line, its odd byte shown as U+FFFD.
void TestHostileRuns::namesThatAreNotUtf8() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(!writeNativeFile(folder + "/caf\xe9.rom", ViewerFixture::patternRom(2048)).isEmpty());

    const ProgramRun run = runScriptWithoutDisplay(
        QStringLiteral(
            "export LC_ALL=C.UTF-8; exec \"$CHARGAZE\" --export \"$(printf '%s/caf\\351.png' \"$1\")\" "
            "\"$(printf '%s/caf\\351.rom' \"$1\")\""),
        {dir.path()});
    const QList<QByteArray> written = nativeEntries(dir.path());
    removeNativeEntries(dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(written, (QList<QByteArray>{"caf\xe9.png", "caf\xe9.rom"}));

    const ProgramRun missing =
        runScriptWithoutDisplay(QStringLiteral("export LC_ALL=C; exec \"$CHARGAZE\" --export \"$1/out.png\" "
                                               "\"$(printf '%s/gon\\351.rom' \"$1\")\""),
                                {dir.path()});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.err,
             QStringLiteral("chargaze: cannot read '%1/gon\uFFFD.rom': No such file or directory\n")
                 .arg(dir.path()));
}

// While a loop swaps one name between a regular file and a FIFO, every --find-fonts and --offset auto run
// ends at once: the name is opened without blocking and what was opened is checked.
void TestHostileRuns::aNameSwappedWithAFifoNeverHangs() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("swapped.rom"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(writeFile(name, ViewerFixture::patternRom(4096)));
    QVERIFY(makeFifo(other));
    // The two names trade places atomically, again and again: half of the time the name is the FIFO.
    const QByteArray a = QFile::encodeName(name), b = QFile::encodeName(other);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) != 0)
        QSKIP("this file system cannot exchange two names");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    });
    int fifoRuns = 0, runs = 0;
    QString hung;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    for (; runs < 100 && hung.isEmpty(); ++runs) {
        const QStringList arguments = runs % 2 ? QStringList{"--offset", "auto", "--export", out, name}
                                               : QStringList{"--find-fonts", name};
        const ProgramRun ended = runScriptWithoutDisplay(
            QStringLiteral("exec timeout -s KILL 10 \"$CHARGAZE\" \"$@\""), arguments);
        fifoRuns += ended.err.contains(QLatin1String("not a regular file"));
        if (ended.exitCode != 0 && ended.exitCode != 1)
            hung = QStringLiteral("run %1, status %2: %3").arg(runs + 1).arg(ended.exitCode).arg(ended.err);
    }
    stop = true;
    swapper.join();
    qInfo("%d of %d runs found the FIFO", fifoRuns, runs);
    QVERIFY2(hung.isEmpty(), qPrintable(hung));
}

QTEST_MAIN(TestHostileRuns)
#include "test_hostile_runs.moc"
