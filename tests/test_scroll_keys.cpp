// Home and End in the main window: Home and Ctrl+Home go to the top, End and Ctrl+End to the last
// position, the one the wheel's turns down end on; the inspector's window does not take them.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "platform/image_view.h"
#include "platform/windowing.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

namespace {

// 256 rows of glyphs: far longer than the view at either zoom.
constexpr int longRom = 65536;

// The position the scroller comes to rest at when the wheel over the sheet turns down until it stops.
int wheelBottom(Platform& platform) {
    QWidget* view = probe::imageView(platform, sheetView);
    int last = -1;
    while (platform.verticalPosition() != last) {
        last = platform.verticalPosition();
        probe::handleWheel(view, -120, Qt::NoModifier);
    }
    return last;
}

// Loads a ROM far longer than the view and makes the main window the active one; null when it does not
// become active.
QWidget* activeWithALongRom(ViewerFixture& v) {
    v.load(ViewerFixture::patternRom(longRom));
    QWidget* main = v.platform.widget(mainWindow);
    main->activateWindow();
    return QTest::qWaitForWindowActive(main) ? main : nullptr;
}

} // namespace

class TestScrollKeys : public QObject {
    Q_OBJECT

  private slots:
    void keyFromTheMiddle_data();
    void keyFromTheMiddle();
    void anyFocusInTheMainWindow_data();
    void anyFocusInTheMainWindow();
    void notInTheInspector();
    void stepsOfTheScroller_data();
    void stepsOfTheScroller();
};

void TestScrollKeys::keyFromTheMiddle_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("toEnd");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    const std::pair<const char*, QKeyCombination> keys[] = {
        {"Home", Qt::Key_Home},
        {"Ctrl+Home", Qt::CTRL | Qt::Key_Home},
        {"End", Qt::Key_End},
        {"Ctrl+End", Qt::CTRL | Qt::Key_End},
    };
    for (const auto& [name, key] : keys)
        for (int zoom : {1, 2})
            for (int gridOn : {0, 1})
                QTest::addRow("%s at %d:1, grid %s", name, zoom, gridOn ? "on" : "off")
                    << key << (key.key() == Qt::Key_End) << zoom << gridOn;
}

void TestScrollKeys::keyFromTheMiddle() {
    QFETCH(QKeyCombination, key);
    QFETCH(bool, toEnd);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(longRom));
    v.arrange(zoom, gridOn, 0);
    const int bottom = wheelBottom(v.platform);
    // The last position shows the sheet's last pixel row at the bottom of the view.
    QCOMPARE(bottom, v.platform.innerHeight() - probe::scroller(v.platform)->viewport()->height());
    const int middle = bottom / 2 + 3;
    v.platform.setVerticalPosition(middle);
    QCOMPARE(v.platform.verticalPosition(), middle);

    QVERIFY(pressIn(v.platform.widget(mainWindow), key));
    QCOMPARE(v.platform.verticalPosition(), toEnd ? bottom : 0);
    // Pressed again at that end, it stays.
    QVERIFY(pressIn(v.platform.widget(mainWindow), key));
    QCOMPARE(v.platform.verticalPosition(), toEnd ? bottom : 0);
}

// Whichever widget of the main window has the focus, or none of them.
void TestScrollKeys::anyFocusInTheMainWindow_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the scroller") << "scroller";
    QTest::newRow("the menu bar") << "menuBar";
    QTest::newRow("no widget") << "none";
}

void TestScrollKeys::anyFocusInTheMainWindow() {
    QFETCH(QString, focus);
    ViewerFixture v;
    QWidget* main = activeWithALongRom(v);
    QVERIFY(main);
    if (focus == "scroller") probe::scroller(v.platform)->setFocus();
    else if (focus == "menuBar") probe::menuBar(v.platform)->setFocus();
    else if (QWidget* current = main->focusWidget()) current->clearFocus();
    const int bottom = wheelBottom(v.platform);
    v.platform.setVerticalPosition(bottom / 2);

    QVERIFY(pressIn(main, Qt::Key_End));
    QCOMPARE(v.platform.verticalPosition(), bottom);
    QVERIFY(pressIn(main, Qt::Key_Home));
    QCOMPARE(v.platform.verticalPosition(), 0);
}

void TestScrollKeys::notInTheInspector() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(longRom));
    v.click(20, 20);
    QWidget* inspector = v.platform.widget(inspectorWindow);
    QVERIFY(inspector);
    v.platform.setVerticalPosition(64);
    QVERIFY(pressIn(inspector, Qt::Key_End));
    QVERIFY(pressIn(inspector, Qt::Key_Home));
    QCOMPARE(v.platform.verticalPosition(), 64);
}

// The arrows move the sheet one character row, Page Down and Page Up one view, as the scroller takes them
// when it has the focus (it has it from the start).
void TestScrollKeys::stepsOfTheScroller_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("rows");  // character rows moved, down
    QTest::addColumn<int>("views"); // views moved, down
    QTest::newRow("Down") << QKeyCombination(Qt::Key_Down) << 1 << 0;
    QTest::newRow("Up") << QKeyCombination(Qt::Key_Up) << -1 << 0;
    QTest::newRow("Page Down") << QKeyCombination(Qt::Key_PageDown) << 0 << 1;
    QTest::newRow("Page Up") << QKeyCombination(Qt::Key_PageUp) << 0 << -1;
}

void TestScrollKeys::stepsOfTheScroller() {
    QFETCH(QKeyCombination, key);
    QFETCH(int, rows);
    QFETCH(int, views);
    ViewerFixture v;
    QWidget* main = activeWithALongRom(v);
    QVERIFY(main);
    QCOMPARE(main->focusWidget(), static_cast<QWidget*>(probe::scroller(v.platform)));
    const int middle = wheelBottom(v.platform) / 2;
    v.platform.setVerticalPosition(middle);
    QVERIFY(pressIn(main, key));
    const int view = probe::scroller(v.platform)->viewport()->height();
    QCOMPARE(v.platform.verticalPosition(), middle + rows * v.platform.scrollStep() + views * view);
}

QTEST_MAIN(TestScrollKeys)
#include "test_scroll_keys.moc"
