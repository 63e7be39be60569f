// "1:1", "2:1" and the grid switch: the same character row stays on top, the layout fits the new
// geometry, a zoom change rescales the picture already drawn, and the menu mirrors the state.
#include "geometry_model.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"
#include "platform/windowing.h"
#include "raster/image_scale.h"
#include "raster/sheet_raster.h"
#include "sheet/zoom_grid.h"

#include <QAction>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {

// The scroller shows and hides its bars through queued calls, which the event loop runs between two
// events; the scroll range is final only after them.

} // namespace

class TestZoomGrid : public QObject {
    Q_OBJECT

  private slots:
    void scrollKeepsTopRow_data();
    void scrollKeepsTopRow();
    void sameZoomChangesNothing_data();
    void sameZoomChangesNothing();
    void maxima_data();
    void maxima();
    void layoutInForce_data();
    void layoutInForce();
    void zoomRescalesWithoutRedrawing();
    void ticksFollowTriggeredActions_data();
    void ticksFollowTriggeredActions();
};

// Each row starts at 2:1 without the grid, optionally switches the grid on, scrolls to `start` and then
// runs the commands.
void TestZoomGrid::scrollKeepsTopRow_data() {
    QTest::addColumn<bool>("gridFirst");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("glyphHeight");

    QTest::newRow("1:1 from 48") << false << 48 << QList<int>{CmdZoom1} << 24 << 8;
    QTest::newRow("1:1 then 2:1 from 48") << false << 48 << QList<int>{CmdZoom1, CmdZoom2} << 48 << 8;
    QTest::newRow("grid on from 48") << false << 48 << QList<int>{CmdGridToggle} << 54 << 8;
    QTest::newRow("grid on then off from 48")
        << false << 48 << QList<int>{CmdGridToggle, CmdGridToggle} << 48 << 8;
    QTest::newRow("grid off at 2:1 from 17") << true << 17 << QList<int>{CmdGridToggle} << 16 << 8;
    QTest::newRow("grid off at 2:1 from 18") << true << 18 << QList<int>{CmdGridToggle} << 16 << 8;
    QTest::newRow("1:1 from an odd position truncates") << false << 49 << QList<int>{CmdZoom1} << 24 << 8;
    QTest::newRow("1:1, grid on, 2:1 from 48")
        << false << 48 << QList<int>{CmdZoom1, CmdGridToggle, CmdZoom2} << 54 << 8;
    // Glyphs of other heights: row 3 of 16-row cells starts at 96 at 2:1, at 102 with the grid.
    QTest::newRow("16 rows, 1:1 from 96") << false << 96 << QList<int>{CmdZoom1} << 48 << 16;
    QTest::newRow("16 rows, grid on from 96") << false << 96 << QList<int>{CmdGridToggle} << 102 << 16;
    QTest::newRow("16 rows, grid off at 2:1 from 35") << true << 35 << QList<int>{CmdGridToggle} << 33 << 16;
    QTest::newRow("14 rows, 1:1, grid on, 2:1 from 56")
        << false << 56 << QList<int>{CmdZoom1, CmdGridToggle, CmdZoom2} << 60 << 14;
    QTest::newRow("1 row, grid on from 10") << false << 10 << QList<int>{CmdGridToggle} << 20 << 1;
    QTest::newRow("32 rows, grid on and off from 128")
        << false << 128 << QList<int>{CmdGridToggle, CmdGridToggle} << 128 << 32;
}

void TestZoomGrid::scrollKeepsTopRow() {
    QFETCH(bool, gridFirst);
    QFETCH(int, start);
    QFETCH(QList<int>, commands);
    QFETCH(int, expected);
    QFETCH(int, glyphHeight);
    ViewerFixture v(glyphHeight);
    v.load(ViewerFixture::patternRom(32768)); // tall enough to scroll at every glyph height
    if (gridFirst) v.command(CmdGridToggle);
    v.platform.setVerticalPosition(start);
    QCOMPARE(v.platform.verticalPosition(), start);
    for (const int id : commands) {
        const int before = v.platform.verticalPosition();
        v.command(id);
        settle();
        QCOMPARE(v.state.savedScrollY, before);
    }
    QCOMPARE(v.platform.verticalPosition(), expected);
    QCOMPARE(v.platform.scrollStep(), (glyphHeight + v.state.gridOn) * v.state.zoom);
}

// Choosing the zoom in force is no change: nothing is laid out, saved, scrolled or ticked.
void TestZoomGrid::sameZoomChangesNothing_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("command");
    QTest::newRow("1:1 at zoom 1") << 1 << int(CmdZoom1);
    QTest::newRow("2:1 at zoom 2") << 2 << int(CmdZoom2);
}

void TestZoomGrid::sameZoomChangesNothing() {
    QFETCH(int, zoom);
    QFETCH(int, command);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(8192));
    if (zoom == 1) v.command(CmdZoom1);
    v.platform.setVerticalPosition(24);
    v.state.savedScrollY = 777;
    // Sizes a layout would put right again.
    v.platform.resizeScroller(100, 50);
    v.platform.setInnerHeight(90);
    const QImage before = *v.platform.images.handle(sheetImage);

    probe::menuAction(v.platform, command)->trigger();
    v.handleEvents();

    QCOMPARE(v.state.zoom, zoom);
    QCOMPARE(v.state.savedScrollY, 777);
    QCOMPARE(probe::scrollerSize(v.platform), QSize(100, 50));
    QCOMPARE(v.platform.innerHeight(), 90);
    QCOMPARE(*v.platform.images.handle(sheetImage), before);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom1), zoom == 1);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom2), zoom == 2);
}

void TestZoomGrid::maxima_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("maximum");
    QTest::newRow("1:1 without grid") << 1 << 0 << 64;
    QTest::newRow("1:1 with grid") << 1 << 1 << 72;
    QTest::newRow("2:1 without grid") << 2 << 0 << 128;
    QTest::newRow("2:1 with grid") << 2 << 1 << 144;
}

void TestZoomGrid::maxima() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, maximum);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    settle();
    QCOMPARE(maxScrollFor(v.state.plainHeight, zoom, gridOn, 8), maximum);
    QCOMPARE(probe::maxVerticalPosition(v.platform), maximum);
    v.platform.setVerticalPosition(100000);
    QCOMPARE(v.platform.verticalPosition(), maximum);
    // Eight scroll steps each.
    QCOMPARE(maximum, 8 * v.platform.scrollStep());
}

// Every object has the size of the layout in force, however it was reached.
void TestZoomGrid::layoutInForce_data() {
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QSize>("scroller");
    QTest::addColumn<QSize>("sheet");

    // 4096 bytes: plainHeight 128, 145 pixel rows with the grid.
    QTest::newRow("2:1 without grid") << QList<int>{} << 2 << 0 << QSize(530, 128) << QSize(512, 256);
    QTest::newRow("1:1 without grid") << QList<int>{CmdZoom1} << 1 << 0 << QSize(274, 64) << QSize(256, 128);
    QTest::newRow("1:1 with grid") << QList<int>{CmdZoom1, CmdGridToggle} << 1 << 1 << QSize(307, 73)
                                   << QSize(289, 145);
    QTest::newRow("2:1 with grid") << QList<int>{CmdGridToggle} << 2 << 1 << QSize(596, 146)
                                   << QSize(578, 290);
    QTest::newRow("grid on, 1:1, 2:1")
        << QList<int>{CmdGridToggle, CmdZoom1, CmdZoom2} << 2 << 1 << QSize(596, 146) << QSize(578, 290);
    QTest::newRow("grid on and off at 1:1")
        << QList<int>{CmdZoom1, CmdGridToggle, CmdGridToggle} << 1 << 0 << QSize(274, 64) << QSize(256, 128);
}

void TestZoomGrid::layoutInForce() {
    QFETCH(QList<int>, commands);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(QSize, scroller);
    QFETCH(QSize, sheet);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    for (const int id : commands) v.command(id);

    QCOMPARE(v.state.zoom, zoom);
    QCOMPARE(v.state.gridOn, gridOn);
    QCOMPARE(v.platform.innerSize(mainWindow),
             QSize(scroller.width(), scroller.height() + v.platform.menuBarHeight()));
    QCOMPARE(probe::scrollerSize(v.platform), scroller);
    QCOMPARE(QSize(probe::innerWidth(v.platform), v.platform.innerHeight()), sheet);
    QCOMPARE(QSize(probe::imageWidth(v.platform.images, sheetImage),
                   probe::imageHeight(v.platform.images, sheetImage)),
             sheet);
    QCOMPARE(v.platform.images.handle(sheetImage)->size(), sheet);
    QCOMPARE(probe::imageView(v.platform, sheetView)->size(), sheet);
    QCOMPARE(v.platform.scrollStep(), (8 + gridOn) * zoom);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom1), zoom == 1);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom2), zoom == 2);
    QCOMPARE(probe::menuText(v.platform, CmdGridToggle),
             gridOn ? QStringLiteral("Off") : QStringLiteral("On"));
}

// A zoom change works on the picture on view, not on the ROM: bytes changed behind the sheet's back
// show up only with the next drawing.
void TestZoomGrid::zoomRescalesWithoutRedrawing() {
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    const QImage oneToOne = drawSheetRaster(
        {reinterpret_cast<const std::uint8_t*>(rom.constData()), std::size_t(rom.size())}, DisplayOptions{});
    QCOMPARE(*v.platform.images.handle(sheetImage), scaleNearest(oneToOne, 512, 256));

    std::fill(v.state.romData.begin(), v.state.romData.end(), std::uint8_t(0xFF));
    v.command(CmdZoom1);
    QCOMPARE(*v.platform.images.handle(sheetImage), oneToOne);
    v.command(CmdZoom2);
    QCOMPARE(*v.platform.images.handle(sheetImage), scaleNearest(oneToOne, 512, 256));
    // The view shows the rescaled storage.
    QCOMPARE(probe::imageView(v.platform, sheetView)->image(), v.platform.images.handle(sheetImage));
}

// The real menu actions: a checkable QAction flips its own check when triggered, and the tick must
// still come out of the state.
void TestZoomGrid::ticksFollowTriggeredActions_data() {
    QTest::addColumn<QList<int>>("commands");
    QTest::newRow("1:1") << QList<int>{CmdZoom1};
    QTest::newRow("1:1 twice") << QList<int>{CmdZoom1, CmdZoom1};
    QTest::newRow("2:1 at start") << QList<int>{CmdZoom2};
    QTest::newRow("1:1, 2:1, 2:1") << QList<int>{CmdZoom1, CmdZoom2, CmdZoom2};
    QTest::newRow("grid three times") << QList<int>{CmdGridToggle, CmdGridToggle, CmdGridToggle};
    QTest::newRow("mixed") << QList<int>{CmdGridToggle, CmdZoom1, CmdZoom1, CmdGridToggle, CmdZoom2};
}

void TestZoomGrid::ticksFollowTriggeredActions() {
    QFETCH(QList<int>, commands);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    for (const int id : commands) {
        QAction* action = probe::menuAction(v.platform, id);
        QVERIFY(action);
        action->trigger();
        v.handleEvents();
        QCOMPARE(probe::menuAction(v.platform, CmdZoom1)->isChecked(), v.state.zoom == 1);
        QCOMPARE(probe::menuAction(v.platform, CmdZoom2)->isChecked(), v.state.zoom == 2);
        QCOMPARE(probe::menuText(v.platform, CmdGridToggle),
                 v.state.gridOn ? QStringLiteral("Off") : QStringLiteral("On"));
        QVERIFY(!probe::menuAction(v.platform, CmdGridToggle)->isChecked());
    }
}

QTEST_MAIN(TestZoomGrid)
#include "test_zoom_grid.moc"
