// Keys bound to command ids on the main window: pressed with the main window or the inspector active they
// report their id as a key event; a modal dialog keeps them from both; the menu bar carries none of them.
// Ctrl+E writes the font shown to the file the save dialog names, the same file --export writes.
#include "platform_probe.h"
#include "program_run.h"
#include "viewer_fixture.h"

#include "app/font_export.h"
#include "app/key_table.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

namespace {

constexpr int testCommand = 4242;

// The command ids of the key events queued so far, in order; other events are dropped.
QList<int> keyEvents(Platform& platform) {
    QList<int> ids;
    while (const std::optional<Event> event = probe::takeEvent(platform))
        if (const auto* key = std::get_if<KeyEvent>(&*event)) ids << key->commandId;
    return ids;
}

// Every shortcut the menu bar's items carry.
QList<QKeySequence> menuShortcuts(QMenuBar* bar) {
    QList<QKeySequence> keys;
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    for (const QMenu* menu : menus)
        for (const QAction* action : menu->actions())
            if (!action->shortcut().isEmpty()) keys << action->shortcut();
    return keys;
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

  private slots:
    void answeredInEitherWindow_data();
    void answeredInEitherWindow();
    void boundAgainReplaces();
    void notUnderAModalDialog();
    void tableBoundAndOutOfTheMenuBar();
    void exportFontKey_data();
    void exportFontKey();
    void exportFontKeyRefusals_data();
    void exportFontKeyRefusals();
};

void TestKeys::answeredInEitherWindow_data() {
    QTest::addColumn<int>("window");
    QTest::newRow("main window") << int(mainWindow);
    QTest::newRow("inspector") << int(inspectorWindow);
}

void TestKeys::answeredInEitherWindow() {
    QFETCH(int, window);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.click(20, 20);
    QVERIFY(v.platform.widget(inspectorWindow));
    v.platform.bindKey(mainWindow, testCommand, QKeySequence(Qt::CTRL | Qt::Key_J));
    probe::discardEvents(v.platform);
    QVERIFY(pressIn(v.platform.widget(window), Qt::CTRL | Qt::Key_J));
    QCOMPARE(keyEvents(v.platform), QList<int>{testCommand});
    // Another key, or the same letter without Ctrl, reports nothing.
    QVERIFY(pressIn(v.platform.widget(window), Qt::Key_J));
    QVERIFY(pressIn(v.platform.widget(window), Qt::CTRL | Qt::Key_K));
    QCOMPARE(keyEvents(v.platform), QList<int>{});
}

void TestKeys::boundAgainReplaces() {
    ViewerFixture v;
    v.platform.bindKey(mainWindow, testCommand, QKeySequence(Qt::CTRL | Qt::Key_J));
    v.platform.bindKey(mainWindow, testCommand, QKeySequence(Qt::CTRL | Qt::Key_K));
    QCOMPARE(probe::keyAction(v.platform, testCommand)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    probe::discardEvents(v.platform);
    QVERIFY(pressIn(v.platform.widget(mainWindow), Qt::CTRL | Qt::Key_J));
    QCOMPARE(keyEvents(v.platform), QList<int>{});
    QVERIFY(pressIn(v.platform.widget(mainWindow), Qt::CTRL | Qt::Key_K));
    QCOMPARE(keyEvents(v.platform), QList<int>{testCommand});
    // A window that does not exist binds nothing.
    v.platform.bindKey(inspectorWindow, testCommand + 1, QKeySequence(Qt::CTRL | Qt::Key_L));
    QVERIFY(!probe::keyAction(v.platform, testCommand + 1));
}

void TestKeys::notUnderAModalDialog() {
    ViewerFixture v;
    v.platform.bindKey(mainWindow, testCommand, QKeySequence(Qt::CTRL | Qt::Key_J));
    probe::discardEvents(v.platform);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok,
                    v.platform.widget(mainWindow));
    bool pressed = false;
    QTimer::singleShot(0, &box, [&] {
        pressed = pressIn(&box, Qt::CTRL | Qt::Key_J);
        box.accept();
    });
    box.exec();
    QVERIFY(pressed);
    QCOMPARE(keyEvents(v.platform), QList<int>{});
}

void TestKeys::tableBoundAndOutOfTheMenuBar() {
    ViewerFixture v;
    const QList<QKeySequence> inMenus = menuShortcuts(probe::menuBar(v.platform));
    for (const KeyEntry& entry : keyTable()) {
        const QAction* action = probe::keyAction(v.platform, entry.commandId);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), entry.key);
        QVERIFY(!inMenus.contains(entry.key));
    }
    // The bar's items carry no shortcut at all.
    QCOMPARE(inMenus, QList<QKeySequence>{});
}

void TestKeys::exportFontKey_data() {
    QTest::addColumn<int>("window"); // active when Ctrl+E is pressed
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("offered"); // the name the dialog starts with
    for (const char* name : {"shown.psf", "shown.psf1", "shown.bdf", "shown.h"})
        QTest::addRow("%s from the main window", name)
            << int(mainWindow) << name << 16 << qint64(0) << "rom-0x0.psf";
    QTest::newRow("from the inspector, at an offset")
        << int(inspectorWindow) << "shown.bdf" << 8 << qint64(0x3A) << "rom-0x3A.psf";
}

void TestKeys::exportFontKey() {
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(qint64, offset);
    QFETCH(QString, offered);
    ViewerFixture v(height);
    const QString rom = v.writeFile(QStringLiteral("rom.bin"), ViewerFixture::patternRom(4096 + int(offset)));
    openPath(v.state, v.platform, rom, offset);
    v.click(20, 20);
    QVERIFY(v.platform.widget(inspectorWindow));
    const QString out = v.path(name);
    v.dialogs->saveAnswers.push_back(out);
    QVERIFY(pressIn(v.platform.widget(window), Qt::CTRL | Qt::Key_E));
    v.handleEvents();
    QCOMPARE(v.dialogs->saveRequests.size(), std::size_t(1));
    QCOMPARE(v.dialogs->saveRequests[0].title, fontDialogTitle);
    QCOMPARE(v.dialogs->saveRequests[0].defaultName, offered);
    QCOMPARE(v.dialogs->saveRequests[0].folder, v.dir.path());
    QCOMPARE(v.dialogs->messageLines(), QStringList());
    // The same bytes the command line writes for that file, offset and height.
    const QString expected = v.path(QStringLiteral("expected/") + name);
    QVERIFY(QDir(v.dir.path()).mkdir(QStringLiteral("expected")));
    const ProgramRun run = runWithoutDisplay({"--glyph-height", QString::number(height), "--offset",
                                              QString::number(offset), "--export", expected, rom});
    QCOMPARE(run.exitCode, 0);
    QFile written(out), wanted(expected);
    QVERIFY(written.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), wanted.readAll());
}

void TestKeys::exportFontKeyRefusals_data() {
    QTest::addColumn<QString>("answer"); // "" cancels the dialog
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("not a font's name") << "shown.txt"
                                       << "Error: DIR/shown.txt names no font file (.psf, .psf1, .bdf or .h)";
    QTest::newRow("PSF1 of too many glyphs")
        << "shown.psf1"
        << "Error: DIR/shown.psf1: PSF1 holds at most 512 glyphs, not 2048; write .psf for PSF2";
}

void TestKeys::exportFontKeyRefusals() {
    QFETCH(QString, answer);
    QFETCH(QString, message);
    ViewerFixture v(2);
    // With no ROM held there is no font to write: no dialog.
    probe::keyAction(v.platform, KeyExportFont)->trigger();
    v.handleEvents();
    QCOMPARE(v.dialogs->saveRequests.size(), std::size_t(0));
    v.load(ViewerFixture::patternRom(4096));
    if (!answer.isEmpty()) v.dialogs->saveAnswers.push_back(v.path(answer));
    probe::keyAction(v.platform, KeyExportFont)->trigger();
    v.handleEvents();
    QCOMPARE(v.dialogs->saveRequests.size(), std::size_t(1));
    message.replace(QStringLiteral("DIR"), v.dir.path());
    QCOMPARE(v.dialogs->messageLines(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(QDir(v.dir.path()).entryList(QDir::Files), QStringList{"rom.bin"});
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
