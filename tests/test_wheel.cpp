// The wheel: the main window's hook moves whole character rows and ignores what would leave the sheet;
// over the scroller a notch is one step, clamped at the top; Qt's own three-steps-a-notch never adds.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "platform/image_view.h"
#include "platform/windowing.h"
#include "sheet/wheel.h"

#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr int none = -1;

// The first message parameter as the hook receives it: the signed delta in the upper half, the
// key state in the lower.
quint64 wheelParam(int delta, quint16 keys = 0) { return (quint64(quint16(qint16(delta))) << 16) | keys; }

// The scroller shows and hides its bars through queued calls, which the event loop runs between two
// events; the scroll range is final only after them.

} // namespace

class TestWheel : public QObject {
    Q_OBJECT

  private slots:
    void hookRule_data();
    void hookRule();
    void hookOnViewer_data();
    void hookOnViewer();
    void hookIgnoresOtherMessages();
    void scrollerPath_data();
    void scrollerPath();
    void touchpadPiecesMakeANotch();
    void menuBarGoesToHook();
    void realWheelEventMovesOneStep_data();
    void realWheelEventMovesOneStep();
};

void TestWheel::hookRule_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("innerHeight");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("target");

    QTest::newRow("-119 is no notch") << 64 << 16 << 256 << -119 << none;
    QTest::newRow("-1 is no notch") << 64 << 16 << 256 << -1 << none;
    QTest::newRow("0") << 64 << 16 << 256 << 0 << none;
    QTest::newRow("+119 is no notch") << 64 << 16 << 256 << 119 << none;
    QTest::newRow("+240 two steps up") << 64 << 16 << 256 << 240 << 32;
    QTest::newRow("+239 one step up, the rest dropped") << 64 << 16 << 256 << 239 << 48;
    QTest::newRow("-360 three steps down") << 0 << 16 << 256 << -360 << 48;
    QTest::newRow("-360 with grid step 18") << 0 << 18 << 290 << -360 << 54;
    QTest::newRow("up at 0 ignored") << 0 << 16 << 256 << 120 << none;
    QTest::newRow("up from 5 computes -11, ignored") << 5 << 16 << 256 << 120 << none;
    QTest::newRow("up from 16 reaches 0") << 16 << 16 << 256 << 120 << 0;
    QTest::newRow("down below inner height passes") << 120 << 16 << 256 << -120 << 136;
    QTest::newRow("down to exactly inner height ignored") << 240 << 16 << 256 << -120 << none;
    QTest::newRow("down past inner height ignored") << 250 << 16 << 256 << -120 << none;
    QTest::newRow("-32768 is 273 steps, at the inner height ignored") << 0 << 18 << 4914 << -32768 << none;
    QTest::newRow("-32768 is 273 steps") << 0 << 18 << 4915 << -32768 << 4914;
}

void TestWheel::hookRule() {
    QFETCH(int, position);
    QFETCH(int, step);
    QFETCH(int, innerHeight);
    QFETCH(int, delta);
    QFETCH(int, target);
    const std::optional<int> got = hookScrollTarget(position, step, innerHeight, delta);
    QCOMPARE(got.value_or(none), target);
}

// The hook on a real scroller: the position it sets is clamped into the scroller's range.
void TestWheel::hookOnViewer_data() {
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("glyphHeight");

    // 4096 bytes at 2:1: inner height 256, maximum 128, step 16.
    QTest::newRow("down one notch") << 4096 << 2 << 0 << -120 << 16 << 8;
    QTest::newRow("+240 two steps up") << 4096 << 2 << 64 << 240 << 32 << 8;
    QTest::newRow("-360 three steps down") << 4096 << 2 << 0 << -360 << 48 << 8;
    QTest::newRow("partial notch moves nothing") << 4096 << 2 << 64 << -119 << 64 << 8;
    QTest::newRow("up at 0 stays") << 4096 << 2 << 0 << 120 << 0 << 8;
    QTest::newRow("up from 5 stays at 5") << 4096 << 2 << 5 << 120 << 5 << 8;
    QTest::newRow("near the bottom lands on the maximum") << 4096 << 2 << 120 << -120 << 128 << 8;
    QTest::newRow("a result at the inner height is ignored") << 4096 << 2 << 128 << -8 * 120 << 128 << 8;
    QTest::newRow("a result past the inner height is ignored") << 4096 << 2 << 100 << -10 * 120 << 100 << 8;
    // 4096 bytes at 1:1: inner height 128, maximum 64, step 8.
    QTest::newRow("1:1 down one notch") << 4096 << 1 << 0 << -120 << 8 << 8;
    // A 2048-byte ROM fills the view exactly.
    QTest::newRow("2048 bytes down stays at 0") << 2048 << 2 << 0 << -120 << 0 << 8;
    QTest::newRow("2048 bytes up stays at 0") << 2048 << 2 << 0 << 120 << 0 << 8;
    QTest::newRow("2048 bytes at 1:1 down stays at 0") << 2048 << 1 << 0 << -120 << 0 << 8;
    // Glyphs of 16 rows: 4096 bytes at 2:1 fill the view, 8192 bytes scroll by 32 up to 256.
    QTest::newRow("16 rows, 4096 bytes down stays at 0") << 4096 << 2 << 0 << -120 << 0 << 16;
    QTest::newRow("16 rows, down one notch") << 8192 << 2 << 0 << -120 << 32 << 16;
    QTest::newRow("16 rows, -360 three steps down") << 8192 << 2 << 0 << -360 << 96 << 16;
    QTest::newRow("16 rows, near the bottom lands on the maximum") << 8192 << 2 << 250 << -120 << 256 << 16;
    QTest::newRow("16 rows, up from 20 computes -12, stays") << 8192 << 2 << 20 << 120 << 20 << 16;
    QTest::newRow("1 row, 1:1 down two notches") << 4096 << 1 << 0 << -240 << 2 << 1;
    QTest::newRow("14 rows, 1:1 up one notch") << 8192 << 1 << 100 << 120 << 86 << 14;
}

void TestWheel::hookOnViewer() {
    QFETCH(int, romBytes);
    QFETCH(int, zoom);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QFETCH(int, glyphHeight);
    ViewerFixture v(glyphHeight);
    v.load(ViewerFixture::patternRom(romBytes));
    if (zoom == 1) v.command(CmdZoom1);
    settle();
    v.platform.setVerticalPosition(start);
    QCOMPARE(v.platform.verticalPosition(), start);
    const int answer = wheelCallback(v.state, v.platform, mainWindow, WM_MOUSEWHEEL, wheelParam(delta), 0);
    QCOMPARE(answer, hookContinue);
    QCOMPARE(v.platform.verticalPosition(), expected);
}

void TestWheel::hookIgnoresOtherMessages() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.platform.setVerticalPosition(32);
    // Not the wheel message: nothing moves, whatever the parameters say.
    QCOMPARE(wheelCallback(v.state, v.platform, mainWindow, WM_MOUSEWHEEL + 1, wheelParam(-120), 0),
             hookContinue);
    QCOMPARE(v.platform.verticalPosition(), 32);
    // Keys held in the lower half change nothing.
    constexpr quint16 shiftAndControl = 0x0004 | 0x0008;
    wheelCallback(v.state, v.platform, mainWindow, WM_MOUSEWHEEL, wheelParam(-120, shiftAndControl), 0);
    QCOMPARE(v.platform.verticalPosition(), 48);
}

// The scroller's own rule, whichever of its widgets the turn reaches.
void TestWheel::scrollerPath_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("shift");

    QTest::newRow("viewport, one notch down") << "viewport" << 2 << 0 << 0 << -120 << 16 << false;
    QTest::newRow("sheet view, one notch down") << "sheetView" << 2 << 0 << 0 << -120 << 16 << false;
    QTest::newRow("scroll bar, one notch down") << "scrollBar" << 2 << 0 << 0 << -120 << 16 << false;
    QTest::newRow("sheet view, grid at 2:1") << "sheetView" << 2 << 1 << 0 << -120 << 18 << false;
    QTest::newRow("sheet view, 1:1") << "sheetView" << 1 << 0 << 0 << -120 << 8 << false;
    QTest::newRow("two notches up") << "sheetView" << 2 << 0 << 64 << 240 << 32 << false;
    QTest::newRow("from 5 up gives 0") << "sheetView" << 2 << 0 << 5 << 120 << 0 << false;
    QTest::newRow("at 0 up stays 0") << "viewport" << 2 << 0 << 0 << 120 << 0 << false;
    QTest::newRow("clamped at the maximum") << "sheetView" << 2 << 0 << 120 << -360 << 128 << false;
    QTest::newRow("Shift changes nothing") << "sheetView" << 2 << 0 << 0 << -120 << 16 << true;
}

void TestWheel::scrollerPath() {
    QFETCH(QString, target);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QFETCH(bool, shift);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    settle();
    v.platform.setVerticalPosition(start);
    QWidget* widget = target == "viewport" ? probe::scroller(v.platform)->viewport()
                      : target == "scrollBar"
                          ? static_cast<QWidget*>(probe::scroller(v.platform)->verticalScrollBar())
                          : probe::imageView(v.platform, sheetView);
    QVERIFY(widget);
    QVERIFY(probe::handleWheel(widget, delta, shift ? Qt::ShiftModifier : Qt::NoModifier));
    QCOMPARE(v.platform.verticalPosition(), expected);
}

void TestWheel::touchpadPiecesMakeANotch() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    QWidget* view = probe::imageView(v.platform, sheetView);
    probe::handleWheel(view, -40, Qt::NoModifier);
    probe::handleWheel(view, -40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 0);
    probe::handleWheel(view, -40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 16);
    // Turning back starts afresh: two pieces up do not undo the last notch.
    probe::handleWheel(view, 40, Qt::NoModifier);
    probe::handleWheel(view, 40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 16);
    probe::handleWheel(view, 40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 0);
    // A piece left over from one direction does not cancel the first pieces of the other.
    for (int i = 0; i < 4; ++i) probe::handleWheel(view, -40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 16);
    for (int i = 0; i < 3; ++i) probe::handleWheel(view, 40, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 0);
}

// Outside the scroller the turn goes to the hook, whose rule differs at the top: from 5 it stays.
void TestWheel::menuBarGoesToHook() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    QMenuBar* bar = probe::menuBar(v.platform);
    QVERIFY(bar);
    v.platform.setVerticalPosition(5);
    probe::handleWheel(bar, 120, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 5);
    probe::handleWheel(bar, -120, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 21);
    // The hook keeps no remainder of a partial notch.
    probe::handleWheel(bar, -60, Qt::NoModifier);
    probe::handleWheel(bar, -60, Qt::NoModifier);
    QCOMPARE(v.platform.verticalPosition(), 21);
}

// A wheel event delivered where Qt's own handling lives: the scroll area's viewport and its scroll bar
// would move three single steps a notch. The platform consumes the event first, so it moves one.
void TestWheel::realWheelEventMovesOneStep_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    for (const char* target : {"viewport", "scrollBar", "sheetView"}) {
        QTest::addRow("%s, one notch down", target) << QString::fromLatin1(target) << -120 << 48;
        QTest::addRow("%s, one notch up", target) << QString::fromLatin1(target) << 120 << 16;
    }
}

void TestWheel::realWheelEventMovesOneStep() {
    QFETCH(QString, target);
    QFETCH(int, delta);
    QFETCH(int, expected);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    settle();
    v.platform.setVerticalPosition(32);
    QWidget* widget = target == "viewport" ? probe::scroller(v.platform)->viewport()
                      : target == "scrollBar"
                          ? static_cast<QWidget*>(probe::scroller(v.platform)->verticalScrollBar())
                          : probe::imageView(v.platform, sheetView);
    QVERIFY(widget);
    const QPointF local(4, 40);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
    settle();
    QCOMPARE(v.platform.verticalPosition(), expected);
}

QTEST_MAIN(TestWheel)
#include "test_wheel.moc"
