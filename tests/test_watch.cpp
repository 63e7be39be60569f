// --watch: the shown file reloads when it changes on disk, keeping the display options, the scroll position
// and the inspector; a file that goes away keeps the last good sheet until it comes back.
#include "hostile_files.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/failure_injection.h"

#include <QTest>
#include <cstdio>

namespace {

bool inspectorOpenIn(const ViewerFixture& f) { return f.platform.windowExists(inspectorWindow); }

constexpr int romBytes = 64 * 256; // 64 character rows: longer than the view at every zoom and grid

CommandLine watching(const QString& file) {
    CommandLine commandLine = ViewerFixture::commandLineFor(file);
    commandLine.watch = true;
    return commandLine;
}

// The options a user would have set before the file changed: 1:1, the grid, black, both mirrors, scrolled
// down and a glyph picked in the inspector.
void setUpView(ViewerFixture& f) {
    f.arrange(1, 1, 90);
    f.command(CmdBackgroundBlack);
    f.command(CmdFlipVertical);
    f.command(CmdFlipHorizontal);
    f.click(5 * 9 + 3, 90 + 4 * 9 + 3);
    QVERIFY(inspectorOpenIn(f));
}

// What the viewer must show after the reload: the same as a viewer that opened the new bytes and was set
// up the same way.
void compareWithFreshViewer(ViewerFixture& watched, const QByteArray& lastBytes) {
    ViewerFixture fresh;
    fresh.load(lastBytes, QStringLiteral("same.rom"));
    setUpView(fresh);
    QCOMPARE(watched.sheet(), fresh.sheet());
    QCOMPARE(watched.platform.verticalPosition(), fresh.platform.verticalPosition());
    QCOMPARE(watched.image(glyphImage), fresh.image(glyphImage));
    QCOMPARE(probe::statusText(watched.platform, inspectorStatus),
             probe::statusText(fresh.platform, inspectorStatus));
    QCOMPARE(watched.state.gridOn, 1);
    QCOMPARE(watched.state.zoom, 1);
    QVERIFY(probe::menuTicked(watched.platform, CmdFlipVertical));
    QVERIFY(probe::menuTicked(watched.platform, CmdBackgroundBlack));
    QVERIFY(watched.dialogs->messages.empty());
}

// Handles the change the watch reports; the test fails when none comes.
void takeChange(ViewerFixture& f) {
    QVERIFY2(QTest::qWaitFor([&] { return probe::hasEvent(f.platform); }, 5000), "no change was reported");
    f.handleEvents();
}

bool overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A viewer started with --watch on a ROM of 64 character rows in a folder of its own.
struct WatchedViewer {
    QTemporaryDir dir;
    QString path = dir.filePath("font.rom");
    std::unique_ptr<ViewerFixture> viewer;
    WatchedViewer() {
        QVERIFY(overwrite(path, ViewerFixture::patternRom(romBytes)));
        viewer = std::make_unique<ViewerFixture>(watching(path));
    }
};

} // namespace

class TestWatch : public QObject {
    Q_OBJECT

  private slots:
    void rewrittenTenTimesShowsTheLastContent() {
        WatchedViewer w;
        ViewerFixture& f = *w.viewer;
        const QString& path = w.path;
        setUpView(f);
        const QString title = probe::windowTitle(f.platform, mainWindow);
        QByteArray last;
        for (int i = 0; i < 10; ++i) QVERIFY(overwrite(path, last = ViewerFixture::randomRom(romBytes, i)));
        takeChange(f);
        compareWithFreshViewer(f, last);
        QCOMPARE(probe::windowTitle(f.platform, mainWindow), title);
    }

    void replacedByRenameShowsTheNewFile() {
        WatchedViewer w;
        ViewerFixture& f = *w.viewer;
        const QString& path = w.path;
        setUpView(f);
        QByteArray last;
        for (int round = 0; round < 2; ++round) {
            const QString saved = w.dir.filePath(QStringLiteral("font.rom~%1").arg(round));
            QVERIFY(overwrite(saved, last = ViewerFixture::randomRom(romBytes, 100 + round)));
            QCOMPARE(std::rename(QFile::encodeName(saved).constData(), QFile::encodeName(path).constData()),
                     0);
            takeChange(f);
            compareWithFreshViewer(f, last);
        }
    }

    void aVanishedFileKeepsTheSheetUntilItReturns() {
        WatchedViewer w;
        ViewerFixture& f = *w.viewer;
        const QString& path = w.path;
        setUpView(f);
        const QImage before = f.sheet();

        QVERIFY(QFile::remove(path));
        takeChange(f);
        QCOMPARE(f.sheet(), before);
        QVERIFY(inspectorOpenIn(f));
        QVERIFY(f.dialogs->messages.empty());

        QVERIFY(overwrite(path, QByteArray())); // empty for now, as while an editor writes it again
        takeChange(f);
        QCOMPARE(f.sheet(), before);

        const QByteArray back = ViewerFixture::randomRom(romBytes, 7);
        QVERIFY(overwrite(path, back));
        takeChange(f);
        compareWithFreshViewer(f, back);
    }

    // A shorter file clamps the scroll position, and a picked glyph it no longer holds closes the inspector;
    // the pick is on the last cell row, 63, whose first pixel row is byte 63 * 256 on.
    void aShorterFileClampsTheViewAndLetsGoOfAGoneGlyph_data() {
        QTest::addColumn<int>("shorterBytes");
        QTest::addColumn<bool>("inspectorStays");
        QTest::newRow("12 rows left") << 12 * 256 << false;
        QTest::newRow("the picked row just gone") << 63 * 256 << false;
        QTest::newRow("one pixel row of the picked row left") << 63 * 256 + 32 << true;
    }
    void aShorterFileClampsTheViewAndLetsGoOfAGoneGlyph() {
        QFETCH(int, shorterBytes);
        QFETCH(bool, inspectorStays);
        WatchedViewer w;
        ViewerFixture& f = *w.viewer;
        const QString& path = w.path;
        f.arrange(2, 0, probe::maxVerticalPosition(f.platform));
        f.click(3, f.platform.verticalPosition() + 7 * 16 + 3);
        QVERIFY(inspectorOpenIn(f));

        QCOMPARE(f.state.pickY / 16, 63);

        const QByteArray shorter = ViewerFixture::patternRom(shorterBytes, 9);
        QVERIFY(overwrite(path, shorter));
        takeChange(f);
        ViewerFixture fresh;
        fresh.load(shorter);
        QCOMPARE(f.sheet(), fresh.sheet());
        QCOMPARE(f.platform.verticalPosition(), probe::maxVerticalPosition(f.platform));
        QVERIFY(f.platform.verticalPosition() > 0);
        QCOMPARE(inspectorOpenIn(f), inspectorStays);
        QCOMPARE(probe::menuEnabled(f.platform, CmdCopyCharacter), inspectorStays);
    }

    // A file opened from an offset reloads from that offset.
    void aReloadReadsFromTheOffset() {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.rom");
        const qint64 offset = 0x1A5;
        QVERIFY(overwrite(path, ViewerFixture::patternRom(romBytes)));
        CommandLine commandLine = watching(path);
        commandLine.offset = offset;
        ViewerFixture f(commandLine);
        const QByteArray changed = ViewerFixture::patternRom(romBytes, 3);
        QVERIFY(overwrite(path, changed));
        takeChange(f);
        QCOMPARE(f.state.romOffset, offset);
        ViewerFixture fresh;
        fresh.load(changed.mid(offset));
        QCOMPARE(f.sheet(), fresh.sheet());
        QCOMPARE(probe::windowTitle(f.platform, mainWindow),
                 programTitle + QStringLiteral(" - font.rom @ 0x1A5"));
    }

    // Started on a file that is not there yet: no "Error" box, an empty window, and the file shown in the
    // options given once it appears.
    void aFileThatAppearsLaterIsShown() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.rom"));
        CommandLine commandLine = watching(path);
        commandLine.display.gridOn = 1;
        ViewerFixture f(commandLine);
        QVERIFY(f.dialogs->messages.empty());
        QCOMPARE(probe::windowTitle(f.platform, mainWindow), QStringLiteral("Chargaze V1.82"));
        QCOMPARE(f.platform.watchedFile(), path);

        const QByteArray bytes = ViewerFixture::patternRom(romBytes, 4);
        QVERIFY(overwrite(path, bytes));
        takeChange(f);
        QCOMPARE(probe::windowTitle(f.platform, mainWindow), QStringLiteral("Chargaze V1.82 - later.rom"));
        ViewerFixture fresh;
        fresh.load(bytes);
        fresh.command(CmdGridToggle);
        QCOMPARE(f.sheet(), fresh.sheet());
        QVERIFY(f.dialogs->messages.empty());
    }

    void aFailingReadKeepsTheLastGoodSheet_data() {
        QTest::addColumn<bool>(
            "sysFile"); // the name pointed at a /sys file that fails with EIO, else the seam
        QTest::newRow("a read the seam fails") << false;
        QTest::newRow("the name swapped to a /sys file that fails with EIO") << true;
    }

    // A file whose read fails is never shown as blank glyphs: the last good sheet stays, without a word.
    void aFailingReadKeepsTheLastGoodSheet() {
        QFETCH(bool, sysFile);
        const QString failing = sysFile ? failingSysFile() : QString();
        if (sysFile && failing.isEmpty()) QSKIP("no /sys file here opens and then fails its read with EIO");
        WatchedViewer w;
        ViewerFixture& f = *w.viewer;
        setUpView(f);
        const QImage before = f.sheet();
        {
            const InjectedFailures failingReads(Resource::fileRead, sysFile ? 0 : -1);
            if (sysFile) {
                const QString link = w.dir.filePath(QStringLiteral("link"));
                QVERIFY(QFile::link(failing, link));
                QCOMPARE(
                    std::rename(QFile::encodeName(link).constData(), QFile::encodeName(w.path).constData()),
                    0);
            } else {
                QVERIFY(overwrite(w.path, ViewerFixture::randomRom(romBytes, 11)));
            }
            takeChange(f);
            QCOMPARE(f.sheet(), before);
            QVERIFY(inspectorOpenIn(f));
            QVERIFY(f.dialogs->messages.empty());
        }
        QVERIFY(QFile::remove(w.path));
        const QByteArray good = ViewerFixture::randomRom(romBytes, 12);
        QVERIFY(overwrite(w.path, good));
        takeChange(f);
        compareWithFreshViewer(f, good);
    }

    // The watch follows the file shown; without --watch nothing is watched.
    void theWatchFollowsTheFileShownAndNeedsTheOption() {
        ViewerFixture plain(QString{});
        plain.load(ViewerFixture::patternRom(256));
        QVERIFY(plain.platform.watchedFile().isEmpty());

        ViewerFixture f(watching(QString{}));
        QVERIFY(f.platform.watchedFile().isEmpty());
        f.load(ViewerFixture::patternRom(256), QStringLiteral("a.rom"));
        QCOMPARE(f.platform.watchedFile(), f.path(QStringLiteral("a.rom")));
        f.load(ViewerFixture::patternRom(512), QStringLiteral("b.rom"));
        QCOMPARE(f.platform.watchedFile(), f.path(QStringLiteral("b.rom")));
        QVERIFY(!f.open(f.path(QStringLiteral("missing.rom"))));
        QCOMPARE(f.platform.watchedFile(), f.path(QStringLiteral("b.rom")));

        const QByteArray changed = ViewerFixture::patternRom(512, 3);
        QVERIFY(overwrite(f.path(QStringLiteral("b.rom")), changed));
        takeChange(f);
        ViewerFixture fresh;
        fresh.load(changed);
        QCOMPARE(f.sheet(), fresh.sheet());
    }
};

QTEST_MAIN(TestWatch)
#include "test_watch.moc"
