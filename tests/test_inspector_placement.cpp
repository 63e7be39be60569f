// Where the inspector's frame opens: beside the main window's right edge when it fits on the screen,
// else beside its left edge, else moved the least distance into the screen's available area.
#include "inspector/inspector_placement.h"

#include <QTest>

class TestInspectorPlacement : public QObject {
    Q_OBJECT

  private slots:
    void placement_data();
    void placement();
};

namespace {

// Frames as a window manager with a one-pixel border and a 20-pixel title bar makes them.
const QSize mainSize(532, 168);
const QSize inspectorSize(130, 168);
const QRect screen(0, 0, 1280, 1024);

QRect mainAt(int x, int y) { return QRect(QPoint(x, y), mainSize); }

} // namespace

void TestInspectorPlacement::placement_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("inspectorFrame");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("centred: right, tops aligned")
        << screen << mainAt(374, 428) << inspectorSize << QPoint(906, 428);
    QTest::newRow("right side fits to the last pixel")
        << screen << mainAt(1280 - 130 - 532, 100) << inspectorSize << QPoint(1150, 100);
    QTest::newRow("one pixel more: left") << screen << mainAt(1280 - 130 - 532 + 1, 100) << inspectorSize
                                          << QPoint(1280 - 130 - 532 + 1 - 130, 100);
    QTest::newRow("at the right edge: left")
        << screen << mainAt(748, 428) << inspectorSize << QPoint(618, 428);
    QTest::newRow("partly off the right edge: left")
        << screen << mainAt(1000, 300) << inspectorSize << QPoint(870, 300);
    QTest::newRow("partly off the left edge: right")
        << screen << mainAt(-200, 300) << inspectorSize << QPoint(332, 300);
    QTest::newRow("bottom-right corner: left")
        << screen << mainAt(748, 856) << inspectorSize << QPoint(618, 856);
    // Neither side fits; the left one needs only the move up by 40, the right one also 130 to the left.
    QTest::newRow("below the bottom-right corner: left, moved up")
        << screen << mainAt(748, 896) << inspectorSize << QPoint(618, 856);
    QTest::newRow("above the top on the left edge: right, moved down")
        << screen << mainAt(0, -50) << inspectorSize << QPoint(532, 0);
    // The inspector is taller than the main window: with the tops aligned it reaches below the screen.
    QTest::newRow("taller inspector at the bottom: right, moved up")
        << screen << mainAt(100, 900) << QSize(130, 200) << QPoint(632, 824);
    // A panel takes the top 30 pixels and the left 40 of the screen.
    QTest::newRow("under a panel: moved down")
        << QRect(40, 30, 1240, 994) << mainAt(100, 10) << inspectorSize << QPoint(632, 30);
    QTest::newRow("beside a left panel: right, not left")
        << QRect(40, 30, 1240, 994) << mainAt(41, 100) << inspectorSize << QPoint(573, 100);
    // The main window on a second screen to the right of the first.
    QTest::newRow("second screen: right")
        << QRect(1280, 0, 1920, 1080) << mainAt(1400, 200) << inspectorSize << QPoint(1932, 200);
    QTest::newRow("second screen's right edge: left")
        << QRect(1280, 0, 1920, 1080) << mainAt(3200 - 532, 200) << inspectorSize << QPoint(2538, 200);
    // Too narrow for both windows side by side: both sides need the same move of 96; the right one is
    // taken and the inspector covers part of the main window.
    QTest::newRow("screen too small for both: right, moved in")
        << QRect(0, 0, 600, 400) << mainAt(34, 116) << inspectorSize << QPoint(470, 116);
    QTest::newRow("screen too small for both, main off centre: the shorter move")
        << QRect(0, 0, 600, 400) << mainAt(60, 116) << inspectorSize << QPoint(0, 116);
    // Smaller than the inspector itself: its top-left corner, and so its title bar, stays on the screen.
    QTest::newRow("screen smaller than the inspector")
        << QRect(0, 0, 100, 120) << mainAt(-216, -24) << inspectorSize << QPoint(0, 0);
}

void TestInspectorPlacement::placement() {
    QFETCH(QRect, available);
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, inspectorFrame);
    QFETCH(QPoint, corner);

    const QPoint placed = inspectorPlacement(available, mainFrame, inspectorFrame);
    QCOMPARE(placed, corner);
    const QRect frame(placed, inspectorFrame);
    if (inspectorFrame.width() <= available.width() && inspectorFrame.height() <= available.height())
        QVERIFY(available.contains(frame));
}

QTEST_APPLESS_MAIN(TestInspectorPlacement)
#include "test_inspector_placement.moc"
