// Keys bound to command ids on the main window: pressed with the main window or the inspector active they
// report their id as a key event; a modal dialog keeps them from both; the menu bar carries none of them.
#include "viewer_fixture.h"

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
    while (const std::optional<Event> event = platform.takeEvent())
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
    v.platform.discardEvents();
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
    QCOMPARE(v.platform.keyAction(testCommand)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    v.platform.discardEvents();
    QVERIFY(pressIn(v.platform.widget(mainWindow), Qt::CTRL | Qt::Key_J));
    QCOMPARE(keyEvents(v.platform), QList<int>{});
    QVERIFY(pressIn(v.platform.widget(mainWindow), Qt::CTRL | Qt::Key_K));
    QCOMPARE(keyEvents(v.platform), QList<int>{testCommand});
    // A window that does not exist binds nothing.
    v.platform.bindKey(inspectorWindow, testCommand + 1, QKeySequence(Qt::CTRL | Qt::Key_L));
    QVERIFY(!v.platform.keyAction(testCommand + 1));
}

void TestKeys::notUnderAModalDialog() {
    ViewerFixture v;
    v.platform.bindKey(mainWindow, testCommand, QKeySequence(Qt::CTRL | Qt::Key_J));
    v.platform.discardEvents();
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
    const QList<QKeySequence> inMenus = menuShortcuts(v.platform.menuBar());
    for (const KeyEntry& entry : keyTable()) {
        const QAction* action = v.platform.keyAction(entry.commandId);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), entry.key);
        QVERIFY(!inMenus.contains(entry.key));
    }
    // The bar's items carry no shortcut at all.
    QCOMPARE(inMenus, QList<QKeySequence>{});
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
