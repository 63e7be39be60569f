// Where "Open" starts: in the current directory until a file has been opened, then in the folder of the
// file last opened or dropped, however it came; a failed open leaves that folder, and one that has gone
// since gives the current directory again.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/shell.h"

#include <QTest>

class TestOpenFolder : public QObject {
    Q_OBJECT

  private slots:
    void firstOpenStartsInTheCurrentDirectory();
    void startsWhereTheLastFileCame_data();
    void startsWhereTheLastFileCame();
    void failedOpenKeepsTheFolder();
    void vanishedFolderGivesTheCurrentDirectory();
};

namespace {

// A ROM in a folder of its own under the temporary folder; returns its path.
QString romIn(const QTemporaryDir& dir, const QString& folder,
              const QString& name = QStringLiteral("font.rom")) {
    if (!QDir(dir.path()).mkpath(folder)) return {};
    const QString path = QDir(dir.filePath(folder)).filePath(name);
    QFile file(path);
    const QByteArray bytes = ViewerFixture::patternRom(2048);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// The folder the next "Open" starts in; the dialog is cancelled.
QString nextStart(ViewerFixture& v) {
    v.command(CmdOpen);
    return v.dialogs->openRequests.empty() ? QStringLiteral("(not asked)")
                                           : v.dialogs->openRequests.back().folder;
}

} // namespace

void TestOpenFolder::firstOpenStartsInTheCurrentDirectory() {
    ViewerFixture v;
    QCOMPARE(nextStart(v), QDir::currentPath());
    // A cancel remembers nothing either.
    QCOMPARE(nextStart(v), QDir::currentPath());
}

void TestOpenFolder::startsWhereTheLastFileCame_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("the dialog") << "dialog";
    QTest::newRow("the command line") << "command line";
    QTest::newRow("a drop") << "drop";
}

void TestOpenFolder::startsWhereTheLastFileCame() {
    QFETCH(QString, way);
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString first = romIn(files, QStringLiteral("first"), QStringLiteral("first.rom"));
    const QString dumps = romIn(files, QStringLiteral("dumps/set b"));
    QVERIFY(!first.isEmpty() && !dumps.isEmpty());

    // Another file came first by the dialog, so each way is seen to replace the folder.
    ViewerFixture v(way == QLatin1String("command line") ? dumps : QString());
    if (way != QLatin1String("command line")) {
        QVERIFY(v.open(first));
        QCOMPARE(nextStart(v), QFileInfo(first).absolutePath());
        if (way == QLatin1String("dialog")) {
            QVERIFY(v.open(dumps));
        } else {
            probe::postEvent(v.platform, DropEvent{dumps});
            v.handleEvents();
        }
    }
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), QStringLiteral("Chargaze V1.82 - font.rom"));
    QCOMPARE(nextStart(v), files.filePath(QStringLiteral("dumps/set b")));
}

void TestOpenFolder::failedOpenKeepsTheFolder() {
    QTemporaryDir files;
    const QString rom = romIn(files, QStringLiteral("roms"));
    QVERIFY(QDir(files.path()).mkpath(QStringLiteral("elsewhere")));
    ViewerFixture v(rom);
    QVERIFY(!v.open(files.filePath(QStringLiteral("elsewhere/missing.rom"))));
    QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
    probe::postEvent(v.platform, DropEvent{files.filePath(QStringLiteral("elsewhere/missing too.rom"))});
    v.handleEvents();
    QCOMPARE(v.dialogs->messages.size(), std::size_t(2));
    QCOMPARE(nextStart(v), files.filePath(QStringLiteral("roms")));
}

void TestOpenFolder::vanishedFolderGivesTheCurrentDirectory() {
    QTemporaryDir files;
    const QString rom = romIn(files, QStringLiteral("gone soon"));
    ViewerFixture v(rom);
    QCOMPARE(nextStart(v), files.filePath(QStringLiteral("gone soon")));
    QVERIFY(QDir(files.filePath(QStringLiteral("gone soon"))).removeRecursively());
    QCOMPARE(nextStart(v), QDir::currentPath());
    // Back again, it is used again: the folder was kept, only not offered while it was missing.
    QVERIFY(!romIn(files, QStringLiteral("gone soon")).isEmpty());
    QCOMPARE(nextStart(v), files.filePath(QStringLiteral("gone soon")));
}

QTEST_MAIN(TestOpenFolder)
#include "test_open_folder.moc"
