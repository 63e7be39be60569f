// Watching the shown file: writes in place, replacement by rename, removal and return each reach the loop as
// one FileChangedEvent once the file is quiet; other files in the folder and an unchanged file give none.
// Whatever happens to the file's place (its folder deleted or renamed and made again, a symlink pointed
// elsewhere, a file that is not there yet, a name that is not UTF-8) the watch arms itself again, so the
// change is seen and so is the next write in place.
#include "hostile_files.h"
#include "platform_probe.h"

#include "platform/file_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int quietMs = 100;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every event posted until the queue has been quiet for several quiet periods after the first one.
int changesSeen(EventQueue& queue, const QString& path, int quiet = quietMs) {
    int seen = 0;
    if (!QTest::qWaitFor([&] { return probe::hasEvent(queue); }, 5000)) return 0;
    do {
        while (auto event = probe::takeEvent(queue)) {
            const auto* change = std::get_if<FileChangedEvent>(&*event);
            if (change && change->path == path) ++seen;
        }
        QTest::qWait(quiet * 4);
    } while (probe::hasEvent(queue));
    return seen;
}

// Writes the file `count` times, `gap` milliseconds apart; false when the machine let a gap grow to `limit`
// or more, so that the writes were no longer one burst.
bool writeBurst(const QString& path, int count, int gap, int limit) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    for (int i = 0; i < count; ++i) {
        writeFile(path, QByteArray(8 * (i + 2), char('a' + i)));
        QTest::qWait(gap);
        const qint64 now = clock.elapsed();
        if (now - last >= limit) return false;
        last = now;
    }
    return true;
}

// A file in a folder of its own, watched from the start.
struct Watched {
    QTemporaryDir dir;
    QString path = dir.filePath("font.rom");
    EventQueue queue;
    FileWatch watch{queue, quietMs};
    Watched() {
        writeFile(path, "first");
        watch.watch(path);
    }
};

} // namespace

namespace {

bool run(const QString& command, const QString& folder) {
    return QProcess::execute(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), command, QStringLiteral("sh"), folder}) == 0;
}

} // namespace

class TestFileWatch : public QObject {
    Q_OBJECT

  private slots:
    void armsItselfAgainWhateverHappensToItsPlace_data() {
        // In DIR/sub the file NAME is watched once the setup ran (by default NAME is written); each step
        // is one change, and a write in place at NAME afterwards is one more.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("steps");
        const QString remade = QStringLiteral("mkdir \"$1/sub\" && printf again > \"$1/sub/font.rom\"");
        QTest::newRow("its folder deleted and made again")
            << QByteArray("font.rom") << "" << QStringList{"rm -r \"$1/sub\"", remade};
        QTest::newRow("its folder renamed away and another put there")
            << QByteArray("font.rom") << "" << QStringList{"mv \"$1/sub\" \"$1/old\"", remade};
        QTest::newRow("a symlink pointed at another file")
            << QByteArray("font.rom")
            << "printf first > \"$1/sub/a.rom\" && printf second > \"$1/sub/b.rom\" && "
               "ln -s a.rom \"$1/sub/font.rom\""
            << QStringList{"ln -s b.rom \"$1/sub/new\" && mv -T \"$1/sub/new\" \"$1/sub/font.rom\""};
        QTest::newRow("a file that is not there yet")
            << QByteArray("font.rom") << ":" << QStringList{"printf 'at last' > \"$1/sub/font.rom\""};
        QTest::newRow("a name that is not UTF-8") << QByteArray("caf\xe9.rom") << "" << QStringList();
    }

    void armsItselfAgainWhateverHappensToItsPlace() {
        QFETCH(QByteArray, name);
        QFETCH(QString, setup);
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sub = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(sub));
        const QByteArray native = QFile::encodeName(sub) + '/' + name;
        if (setup.isEmpty()) QVERIFY(!writeNativeFile(native, "first").isEmpty());
        else QVERIFY(run(setup, dir.path()));
        EventQueue queue;
        FileWatch watch(queue, quietMs);
        watch.watch(nameFromNative(native));

        for (const QString& step : steps) {
            QVERIFY2(run(step, dir.path()), qPrintable(step));
            QCOMPARE(changesSeen(queue, watch.path()), 1);
        }
        // Armed again on what the name leads to now: a write in place there is the next change.
        const int fd = ::open(native.constData(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "+", 1), ssize_t(1));
        ::close(fd);
        QCOMPARE(changesSeen(queue, watch.path()), 1);
        removeNativeEntries(sub);
    }

    void tenWritesInARowAreOneChange() {
        Watched w;
        const QString& path = w.path;
        for (int i = 0; i < 10; ++i) writeFile(path, QByteArray(8 * (i + 1), char(i)));
        QCOMPARE(changesSeen(w.queue, path), 1);
        writeFile(path, "again, later");
        QCOMPARE(changesSeen(w.queue, path), 1);
    }

    // Every write restarts the wait: writes closer together than the quiet period are one change even when
    // the burst lasts several periods. A machine too busy to keep the gaps short tries again.
    void aBurstLongerThanTheQuietPeriodIsOneChange() {
        constexpr int quiet = 300;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTemporaryDir dir;
            const QString path = dir.filePath("font.rom");
            writeFile(path, "first");
            EventQueue queue;
            FileWatch watch{queue, quiet};
            watch.watch(path);
            QElapsedTimer burst;
            burst.start();
            if (!writeBurst(path, 12, quiet / 4, quiet)) continue;
            QVERIFY(burst.elapsed() >= 3 * quiet);
            QCOMPARE(changesSeen(queue, path, quiet), 1);
            return;
        }
        QSKIP("the machine never kept the writes closer together than the quiet period");
    }

    // The watch the viewer makes, with the default quiet period: a save that writes in pieces 40 ms apart
    // is one change, and it is reported well within two seconds of the last write.
    void theDefaultPeriodGathersASaveAndAnswersSoon() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTemporaryDir dir;
            const QString path = dir.filePath("font.rom");
            writeFile(path, "first");
            EventQueue queue;
            FileWatch watch{queue};
            watch.watch(path);
            if (!writeBurst(path, 8, 40, 100)) continue;
            QVERIFY(QTest::qWaitFor([&] { return probe::hasEvent(queue); }, 2000));
            QCOMPARE(changesSeen(queue, path), 1);
            return;
        }
        QSKIP("the machine never kept the writes 40 ms apart");
    }

    void replacementByRenameIsSeenAndStillWatched() {
        Watched w;
        const QString& path = w.path;
        for (int round = 0; round < 2; ++round) {
            const QString temporary = w.dir.filePath(QStringLiteral("font.rom.new%1").arg(round));
            writeFile(temporary, QByteArray(16, char('a' + round)));
            QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) ==
                    0);
            QCOMPARE(changesSeen(w.queue, path), 1);
        }
    }

    void removalAndReturnAreEachAChange() {
        Watched w;
        const QString& path = w.path;
        QVERIFY(QFile::remove(path));
        QCOMPARE(changesSeen(w.queue, path), 1);
        QVERIFY(!FileWatch::stampOf(path).exists);
        writeFile(path, "back again");
        QCOMPARE(changesSeen(w.queue, path), 1);
        writeFile(path, "and written in place after its return");
        QCOMPARE(changesSeen(w.queue, path), 1);
    }

    void otherFilesAndAStoppedWatchGiveNothing() {
        Watched w;
        const QString& path = w.path;
        writeFile(w.dir.filePath("other.rom"), "not the watched one");
        QTest::qWait(quietMs * 4);
        QVERIFY(!probe::hasEvent(w.queue));
        writeFile(path, "changed");
        QCOMPARE(changesSeen(w.queue, path), 1);
        QVERIFY(!probe::hasEvent(w.queue));

        w.watch.watch(w.dir.filePath("other.rom"));
        QCOMPARE(w.watch.path(), QDir(w.dir.path()).absoluteFilePath("other.rom"));
        writeFile(path, "the first file no longer counts");
        writeFile(w.dir.filePath("other.rom"), "but this one does");
        QCOMPARE(changesSeen(w.queue, w.watch.path()), 1);

        w.watch.stop();
        writeFile(w.dir.filePath("other.rom"), "stopped");
        QTest::qWait(quietMs * 4);
        QVERIFY(!probe::hasEvent(w.queue));
    }
};

QTEST_MAIN(TestFileWatch)
#include "test_file_watch.moc"
