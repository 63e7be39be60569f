// Files dropped on the main window load as if chosen in "Open"; anything else is refused.
#include "app/shell.h"
#include "core/commands.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/display_options.h"

#include "recording_dialogs.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

void writeFile(const QString& path, int size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, '\x5a')), qint64(size));
}

} // namespace

class TestDrop : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void onlyTheMainWindowTakesDrops();
    void drop_data();
    void drop();
    void dropReplacesTheViewedRom();

  private:
    // Sends a drag entering the main window and then the drop, as the toolkit delivers them, and runs
    // the events the drop posted through the viewer's dispatch. Answers whether the drag entering and
    // the drop were accepted.
    std::pair<bool, bool> dragAndDrop(const QList<QUrl>& urls, const QString& text = {});

    QTemporaryDir dir_;
    QStringList messages_;
    std::unique_ptr<ViewerState> state_;
    std::unique_ptr<Platform> platform_;
};

void TestDrop::init() {
    QVERIFY(dir_.isValid());
    writeFile(dir_.filePath(QStringLiteral("small.rom")), 2048);
    writeFile(dir_.filePath(QStringLiteral("large.rom")), 4096);
    messages_.clear();
    state_ = std::make_unique<ViewerState>();
    platform_ = std::make_unique<Platform>();
    platform_->setDialogs(std::make_unique<RecordingDialogs>(messages_));
    startUp(*state_, *platform_);
}

void TestDrop::cleanup() {
    shutDown(*state_, *platform_);
    platform_.reset();
    state_.reset();
}

std::pair<bool, bool> TestDrop::dragAndDrop(const QList<QUrl>& urls, const QString& text) {
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    QWidget* window = platform_->widget(mainWindow);
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    while (const auto event = platform_->takeEvent()) dispatch(*state_, *platform_, *event);
    return {enter.isAccepted(), drop.isAccepted()};
}

void TestDrop::onlyTheMainWindowTakesDrops() {
    QVERIFY(platform_->widget(mainWindow)->acceptDrops());
    openPath(*state_, *platform_, dir_.filePath(QStringLiteral("small.rom")));
    pickGlyph(*state_, *platform_, Point{20, 20});
    QVERIFY(inspectorOpen(*platform_));
    QVERIFY(!platform_->widget(inspectorWindow)->acceptDrops());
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
        dropped << (u.startsWith('@') ? QUrl::fromLocalFile(dir_.filePath(u.mid(1))) : QUrl(u));
    // A refused drag is refused again by a drop that arrives anyway.
    QCOMPARE(dragAndDrop(dropped, text), std::pair(accepted, accepted));
    QCOMPARE(platform_->windowTitle(mainWindow), title);
    QCOMPARE(state_->plainHeight, plainHeight);
    QCOMPARE(state_->romSize, plainHeight * 32);
    QCOMPARE(platform_->menuEnabled(CmdCopyAll), plainHeight != 0);
    QCOMPARE(messages_, messages);
}

void TestDrop::dropReplacesTheViewedRom() {
    openPath(*state_, *platform_, dir_.filePath(QStringLiteral("small.rom")));
    flipVerticalCommand(*state_, *platform_);
    flipHorizontalCommand(*state_, *platform_);
    pickGlyph(*state_, *platform_, Point{20, 20});
    QVERIFY(inspectorOpen(*platform_));
    QCOMPARE(state_->mirrorBits, 1);

    QCOMPARE(dragAndDrop({QUrl::fromLocalFile(dir_.filePath(QStringLiteral("large.rom")))}),
             std::pair(true, true));
    QCOMPARE(platform_->windowTitle(mainWindow), programTitle + " - large.rom");
    QVERIFY(!inspectorOpen(*platform_));
    QCOMPARE(state_->mirrorBits, 0);
    QCOMPARE(state_->mirrorRows, 0);
    QVERIFY(!platform_->menuTicked(CmdFlipVertical));
    QVERIFY(!platform_->menuTicked(CmdFlipHorizontal));
    // The new sheet is drawn: 16 character rows at 2:1.
    QCOMPARE(platform_->images.handle(sheetImage)->size(), QSize(512, 256));
}

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
