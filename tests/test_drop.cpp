// Files dropped on the main window load as if chosen in "Open"; anything else is refused.
#include "viewer_fixture.h"

#include "inspector/inspector.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestDrop : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void onlyTheMainWindowTakesDrops();
    void drop_data();
    void drop();
    void dropReplacesTheViewedRom();
    void dropStartsAtZero();

  private:
    // Sends a drag entering the main window and then the drop, as the toolkit delivers them, and runs
    // the events the drop posted through the viewer's dispatch. Answers whether the drag entering and
    // the drop were accepted.
    std::pair<bool, bool> dragAndDrop(const QList<QUrl>& urls, const QString& text = {});

    std::unique_ptr<ViewerFixture> viewer_;
};

void TestDrop::init() {
    viewer_ = std::make_unique<ViewerFixture>();
    QVERIFY(viewer_->dir.isValid());
    QVERIFY(!viewer_->writeFile(QStringLiteral("small.rom"), QByteArray(2048, '\x5a')).isEmpty());
    QVERIFY(!viewer_->writeFile(QStringLiteral("large.rom"), QByteArray(4096, '\x5a')).isEmpty());
}

void TestDrop::cleanup() { viewer_.reset(); }

std::pair<bool, bool> TestDrop::dragAndDrop(const QList<QUrl>& urls, const QString& text) {
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    QWidget* window = viewer_->platform.widget(mainWindow);
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    while (const auto event = viewer_->platform.takeEvent())
        dispatch(viewer_->state, viewer_->platform, *event);
    return {enter.isAccepted(), drop.isAccepted()};
}

void TestDrop::onlyTheMainWindowTakesDrops() {
    QVERIFY(viewer_->platform.widget(mainWindow)->acceptDrops());
    openPath(viewer_->state, viewer_->platform, viewer_->path(QStringLiteral("small.rom")));
    pickGlyph(viewer_->state, viewer_->platform, Point{20, 20});
    QVERIFY(inspectorOpen(viewer_->platform));
    QVERIFY(!viewer_->platform.widget(inspectorWindow)->acceptDrops());
}

void TestDrop::drop_data() {
    QTest::addColumn<QStringList>("urls"); // "@name" is a file in the test folder, others are URLs
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<QStringList>("messages");

    const QString none = programTitle;
    QTest::newRow("one file") << QStringList{"@small.rom"} << QString() << true << none + " - small.rom" << 64
                              << QStringList();
    QTest::newRow("two files: the first") << QStringList{"@large.rom", "@small.rom"} << QString() << true
                                          << none + " - large.rom" << 128 << QStringList();
    QTest::newRow("a web address before a file")
        << QStringList{"https://example.org/a.rom", "@small.rom"} << QString() << true
        << none + " - small.rom" << 64 << QStringList();
    QTest::newRow("a missing file: the error box")
        << QStringList{"@gone.rom"} << QString() << true << none << 0
        << QStringList{"Error: Was not able to open gone.rom"};
    QTest::newRow("a web address") << QStringList{"https://example.org/a.rom"} << QString() << false << none
                                   << 0 << QStringList();
    QTest::newRow("a folder") << QStringList{"@"} << QString() << false << none << 0 << QStringList();
    QTest::newRow("text") << QStringList() << QString("small.rom") << false << none << 0 << QStringList();
}

void TestDrop::drop() {
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, title);
    QFETCH(int, plainHeight);
    QFETCH(QStringList, messages);

    QList<QUrl> dropped;
    for (const QString& u : urls)
        dropped << (u.startsWith('@') ? QUrl::fromLocalFile(viewer_->path(u.mid(1))) : QUrl(u));
    // A refused drag is refused again by a drop that arrives anyway.
    QCOMPARE(dragAndDrop(dropped, text), std::pair(accepted, accepted));
    QCOMPARE(viewer_->platform.windowTitle(mainWindow), title);
    QCOMPARE(viewer_->state.plainHeight, plainHeight);
    QCOMPARE(viewer_->state.romSize, plainHeight * 32);
    QCOMPARE(viewer_->platform.menuEnabled(CmdCopyAll), plainHeight != 0);
    QCOMPARE(viewer_->dialogs->messageLines(), messages);
}

void TestDrop::dropReplacesTheViewedRom() {
    openPath(viewer_->state, viewer_->platform, viewer_->path(QStringLiteral("small.rom")));
    flipVerticalCommand(viewer_->state, viewer_->platform);
    flipHorizontalCommand(viewer_->state, viewer_->platform);
    pickGlyph(viewer_->state, viewer_->platform, Point{20, 20});
    QVERIFY(inspectorOpen(viewer_->platform));
    QCOMPARE(viewer_->state.mirrorBits, 1);

    QCOMPARE(dragAndDrop({QUrl::fromLocalFile(viewer_->path(QStringLiteral("large.rom")))}),
             std::pair(true, true));
    QCOMPARE(viewer_->platform.windowTitle(mainWindow), programTitle + " - large.rom");
    QVERIFY(!inspectorOpen(viewer_->platform));
    QCOMPARE(viewer_->state.mirrorBits, 0);
    QCOMPARE(viewer_->state.mirrorRows, 0);
    QVERIFY(!viewer_->platform.menuTicked(CmdFlipVertical));
    QVERIFY(!viewer_->platform.menuTicked(CmdFlipHorizontal));
    // The new sheet is drawn: 16 character rows at 2:1.
    QCOMPARE(viewer_->platform.images.handle(sheetImage)->size(), QSize(512, 256));
}

// The command line's offset is the command-line file's alone: a dropped file shows from its first byte.
void TestDrop::dropStartsAtZero() {
    const QByteArray bytes = ViewerFixture::patternRom(4096);
    const QString path = viewer_->writeFile(QStringLiteral("pattern.rom"), bytes);
    openPath(viewer_->state, viewer_->platform, path, 100);
    QCOMPARE(viewer_->state.romOffset, 100);
    QCOMPARE(viewer_->platform.windowTitle(mainWindow), programTitle + " - pattern.rom @ 0x64");

    QCOMPARE(dragAndDrop({QUrl::fromLocalFile(path)}), std::pair(true, true));
    QCOMPARE(viewer_->state.romOffset, 0);
    QCOMPARE(viewer_->state.romSize, 4096);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(viewer_->state.romData.data()), 4096), bytes);
    QCOMPARE(viewer_->platform.windowTitle(mainWindow), programTitle + " - pattern.rom");
}

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
