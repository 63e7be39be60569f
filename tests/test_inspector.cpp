// The character inspector: which cell a click picks and the byte range it names, the 128x128 picture,
// where the window opens, what it follows and when it closes.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

// Drives the viewer through a fixture that holds its state and platform, then compares what the
// inspector shows with values worked out here from the ROM bytes. A test loads a pattern ROM, sets
// zoom, grid and scroll, clicks the sheet, and reads back the status text, the picked cell and the
// glyph image. Tables carry literal ranges and cells, so the expected results do not come from the
// hit test being checked. Later commands, closing and loading act on the same open inspector,
// which is why the order of steps within a test matters.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The colour the followsOptions test hands to the colour dialog. It differs from the glyph's white
// ink and from both backgrounds, so if it leaked into the picture the comparison would fail.
constexpr Colour red{255, 0, 0};

// The status for a byte range: the range, then the number of its glyph counted from the file's first byte in
// glyphs of that many rows.
QString statusFor(const QString& range, int glyphHeight) {
    // Base 16 accepts the 0x prefix, so the first word of the range parses as it stands. "0x00218
    // - 0x0021F" gives 536, and with 8 rows glyph 67.
    const qint64 first = range.section(QLatin1Char(' '), 0, 0).toLongLong(nullptr, 16);
    // The count starts at the file's first byte even when the sheet starts at an offset. The
    // sheet's glyph 35 at 0x3D5, with 16 rows, is reported as 981 / 16 = 61.
    return range + QStringLiteral("\nglyph ") + QString::number(first / glyphHeight);
}

// A left click where the user sees it: a point of the scroller's viewport, pressed on the sheet view.
void clickInView(ViewerFixture& v, QPoint inViewport) {
    // A failed QVERIFY in this helper returns from the helper alone and the calling test goes on,
    // so callers check the window themselves afterwards.
    ImageView* view = probe::imageView(v.platform, sheetView);
    QVERIFY(view);
    // Sent by hand: QTest reads a point of (0, 0) as "the centre of the widget".
    const QPointF local = view->mapFrom(probe::scroller(v.platform)->viewport(), inViewport);
    // The last button argument is the set held after the event: left for the press, none for the
    // release. Both events carry the same point, so they make a click and not a drag.
    QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so both halves of the click have reached the view before
    // handleEvents runs and the caller starts comparing.
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
    v.handleEvents();
}

// The inspector's picture worked out from the ROM: glyph n of h rows, each of its pixels a block of m x m,
// m the largest that fits 128 x 128, the glyph centred on the background; 8 rows fill it as 16x16 blocks.
QImage expectedGlyph(const QByteArray& rom, int n, int h, bool mirrorBits, bool mirrorRows,
                     Colour background) {
    // A glyph is 8 pixels wide whatever its height, so the larger of 8 and h limits the
    // magnification. With 14 rows m is 128 / 14 = 9; with 1 or 7 rows the width holds it at 16.
    const int m = 128 / std::max(8, h);
    // With 14 rows the glyph covers 72 x 126, so left is 28 and top is 1. With 1 row it covers 128
    // x 16, so left is 0 and top is 56.
    const int left = (128 - 8 * m) / 2, top = (128 - h * m) / 2;
    QImage out(128, 128, QImage::Format_RGB32);
    out.fill(packedPixel(background));
    // The loops visit the glyph's own area and leave the margins as filled. This also keeps y -
    // top and x - left from being negative, which the divisions by m below rely on.
    for (int y = top; y < top + h * m; ++y)
        for (int x = left; x < left + 8 * m; ++x) {
            // Mirrored rows are read from the bottom up: with 8 rows the top block takes byte 7 of
            // the glyph and the bottom block byte 0.
            const int row = mirrorRows ? h - 1 - (y - top) / m : (y - top) / m;
            const qsizetype index = qsizetype(h) * n + row;
            // A glyph that reaches past the end of the ROM reads as zero bytes there, so the part
            // without data shows plain background.
            const int byte = index < rom.size() ? std::uint8_t(rom[index]) : 0;
            // Bit 7 is the leftmost pixel. Column 2 tests 0x20 normally and 0x04 with mirrored
            // bits, which swaps left and right.
            const int mask = mirrorBits ? 1 << ((x - left) / m) : 0x80 >> ((x - left) / m);
            out.setPixel(x, y, packedPixel(byte & mask ? inkWhite : background));
        }
    return out;
}
// The short form for the tests that run with 8-row glyphs, where m is 16 and the picture has no
// margin.
QImage expectedGlyph(const QByteArray& rom, int n, bool mirrorBits, bool mirrorRows, Colour background) {
    return expectedGlyph(rom, n, 8, mirrorBits, mirrorRows, background);
}

QImage glyphPicture(const ViewerFixture& v) { return v.image(glyphImage); }

} // namespace

// Qt Test runs a slot once per row of the table built by the slot of the same name with _data
// added. Each test function builds its own ViewerFixture, so no row sees the zoom, grid or window
// left by another.
class TestInspector : public QObject {
    Q_OBJECT

  private slots:
    void hitTest_data();
    void hitTest();
    void pictureAndPlace_data();
    void pictureAndPlace();
    void opensOnTheScreen_data();
    void opensOnTheScreen();
    void followsOptions_data();
    void followsOptions();
    void closedIgnoresOptions();
    void zoomAndGridKeepTheCharacter_data();
    void zoomAndGridKeepTheCharacter();
    void openAndClose();
    void hitTestByGlyphHeight_data();
    void hitTestByGlyphHeight();
    void pictureByGlyphHeight_data();
    void pictureByGlyphHeight();
};

void TestInspector::hitTest_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QPoint>("cell");

    // The sheet has 32 glyphs to a row, so row 2, column 3 is glyph 2 * 32 + 3 = 67, and its bytes
    // start at 67 * 8 = 536 = 0x218.
    const QString first = QStringLiteral("0x00000 - 0x00007");
    const QString row2col3 = QStringLiteral("0x00218 - 0x0021F");
    QTest::newRow("first, 1:1") << 1 << 0 << 4096 << 0 << QPoint(3, 3) << first << QPoint(0, 0);
    QTest::newRow("first, 2:1") << 2 << 0 << 4096 << 0 << QPoint(15, 15) << first << QPoint(0, 0);
    // With the grid a cell is 9 units wide and starts with its line, so a click on a line belongs
    // to the cell to its right or below it. At 2:1 the line is two pixels thick, and the next row
    // clicks the second of them.
    QTest::newRow("first, 1:1 grid, on the corner line")
        << 1 << 1 << 4096 << 0 << QPoint(0, 0) << first << QPoint(0, 0);
    QTest::newRow("first, 2:1 grid, second line pixel")
        << 2 << 1 << 4096 << 0 << QPoint(1, 1) << first << QPoint(0, 0);
    QTest::newRow("row 2 col 3, 1:1, top-left pixel")
        << 1 << 0 << 4096 << 0 << QPoint(24, 16) << row2col3 << QPoint(3, 2);
    QTest::newRow("row 2 col 3, 2:1, bottom-right pixel")
        << 2 << 0 << 4096 << 0 << QPoint(63, 47) << row2col3 << QPoint(3, 2);
    QTest::newRow("row 2 col 3, 1:1 grid, left line")
        << 1 << 1 << 4096 << 0 << QPoint(27, 22) << row2col3 << QPoint(3, 2);
    QTest::newRow("row 2 col 3, 2:1 grid, top line")
        << 2 << 1 << 4096 << 0 << QPoint(63, 37) << row2col3 << QPoint(3, 2);
    // A cell is 18 pixels wide and high here: 71 = 4 * 18 - 1 and 53 = 3 * 18 - 1, the last pixel
    // before the lines of column 4 and row 3.
    QTest::newRow("row 2 col 3, 2:1 grid, last pixel")
        << 2 << 1 << 4096 << 0 << QPoint(71, 53) << row2col3 << QPoint(3, 2);
    // The scroll position is added before the division: (40 + 10) / 16 = 3 and 20 / 16 = 1, so the
    // glyph is 3 * 32 + 1 = 97 at 0x308. A scroll of 40 is no multiple of 16, so the view starts
    // in mid-cell.
    QTest::newRow("scrolled 2:1, off the step")
        << 2 << 0 << 4096 << 40 << QPoint(20, 10) << QStringLiteral("0x00308 - 0x0030F") << QPoint(1, 3);
    QTest::newRow("scrolled 1:1 grid")
        << 1 << 1 << 4096 << 13 << QPoint(10, 5) << QStringLiteral("0x00208 - 0x0020F") << QPoint(1, 2);
    QTest::newRow("last of a full ROM, 1:1") << 1 << 0 << 262144 << 8128 << QPoint(255, 63)
                                             << QStringLiteral("0x3FFF8 - 0x3FFFF") << QPoint(31, 1023);
    QTest::newRow("last of a full ROM, 2:1 grid") << 2 << 1 << 262144 << 18288 << QPoint(563, 132)
                                                  << QStringLiteral("0x3FFF8 - 0x3FFFF") << QPoint(31, 1023);
    // The closing line at x = 32 * 9 = 288 would divide to column 32, which does not exist, so the
    // pick is held at column 31. The 2:1 row does the same with 577 / 18 = 32.
    QTest::newRow("right border, 1:1 grid")
        << 1 << 1 << 4096 << 0 << QPoint(288, 5) << QStringLiteral("0x000F8 - 0x000FF") << QPoint(31, 0);
    QTest::newRow("right border, 2:1 grid")
        << 2 << 1 << 4096 << 0 << QPoint(577, 20) << QStringLiteral("0x001F8 - 0x001FF") << QPoint(31, 1);
    QTest::newRow("bottom border, 2:1 grid, full ROM")
        << 2 << 1 << 262144 << 18288 << QPoint(100, 145) << QStringLiteral("0x3FF28 - 0x3FF2F")
        << QPoint(5, 1023);
    QTest::newRow("bottom border, 1:1 grid, 2048 bytes")
        << 1 << 1 << 2048 << 0 << QPoint(9, 72) << QStringLiteral("0x00708 - 0x0070F") << QPoint(1, 7);
    // 2080 bytes: a last row of one pixel row; its cells lie past the end of the file.
    QTest::newRow("past the end in a short last row")
        << 1 << 0 << 2080 << 1 << QPoint(255, 63) << QStringLiteral("0x008F8 - 0x008FF") << QPoint(31, 8);
}

void TestInspector::hitTest() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, romBytes);
    QFETCH(int, scroll);
    QFETCH(QPoint, click);
    QFETCH(QString, range);
    QFETCH(QPoint, cell);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(romBytes));
    v.arrange(zoom, gridOn, scroll);

    clickInView(v, click);
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QCOMPARE(probe::statusText(v.platform, inspectorStatus), statusFor(range, 8));
    // The state keeps the picked cell's corner in sheet pixels and not the clicked point. At 2:1
    // with the grid, cell (3, 2) is kept as (54, 36) wherever in it the click fell.
    const int pitch = (8 + gridOn) * zoom;
    QCOMPARE(QPoint(v.state.pickX, v.state.pickY), cell * pitch);
}

// The picture is the glyph as 16x16 blocks at either zoom, without grid lines; the window opens with
// its frame against the main window's right edge, tops aligned.
void TestInspector::pictureAndPlace_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::newRow("1:1") << 1 << 0;
    QTest::newRow("1:1 grid") << 1 << 1;
    QTest::newRow("2:1") << 2 << 0;
    QTest::newRow("2:1 grid") << 2 << 1;
}

void TestInspector::pictureAndPlace() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    // A 2:1 row sends no zoom command, so these rows rely on the fixture starting at 2:1 with the
    // grid off.
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    // The main window goes near the top left so that the inspector has room at its right.
    // Otherwise the placement checks below would meet the left-hand fallback.
    v.platform.widget(mainWindow)->move(40, 30);
    const Point inCell = glyphOrigin(Cell{3, 2}, zoom, gridOn, 8);
    v.click(inCell.x + 2, inCell.y + 2);

    QCOMPARE(glyphPicture(v), expectedGlyph(rom, 67, false, false, backgroundBlue));
    // Redrawing the stored image is not enough: the view on the screen must hold that same image,
    // so the two are compared as well.
    QCOMPARE(probe::imageView(v.platform, glyphView)->image(), v.platform.images.handle(glyphImage));
    QCOMPARE(probe::imageView(v.platform, glyphView)->size(), QSize(128, 128));

    const QRect main = v.platform.frameGeometry(mainWindow);
    const QRect inspector = v.platform.frameGeometry(inspectorWindow);
    // Frames are compared here, so borders and title bars count. The size check below uses the
    // inner size, which has to hold the picture and the status bar exactly.
    QCOMPARE(inspector.left(), main.left() + main.width());
    QCOMPARE(inspector.top(), main.top());
    QCOMPARE(v.platform.innerSize(inspectorWindow),
             QSize(128, 128 + v.platform.statusBarHeight(inspectorStatus)));
    QCOMPARE(probe::windowTitle(v.platform, inspectorWindow), QString());
    QVERIFY(v.platform.widget(inspectorWindow)->parentWidget() == nullptr);
}

// With the main window at the edge of its screen the inspector opens wholly on the screen: at the left
// when the right has no room, and moved up when the main window reaches below the screen.
void TestInspector::opensOnTheScreen_data() {
    QTest::addColumn<int>("belowBottom");
    QTest::newRow("at the right edge") << 0;
    QTest::newRow("past the bottom-right corner") << 40;
}

void TestInspector::opensOnTheScreen() {
    QFETCH(int, belowBottom);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    const QRect area = v.platform.availableArea(mainWindow);
    QVERIFY(!area.isEmpty());
    const QSize mainSize = v.platform.frameGeometry(mainWindow).size();
    // QRect::right() is left + width - 1, hence the + 1. The frame ends flush with the right edge
    // of the area, and with belowBottom at 40 its bottom lies 40 pixels under the area's bottom.
    const QPoint mainCorner(area.right() + 1 - mainSize.width(),
                            belowBottom ? area.bottom() + 1 - mainSize.height() + belowBottom
                                        : area.top() + 50);
    v.platform.moveWindow(mainWindow, mainCorner.x(), mainCorner.y());
    // The expectations below build on this position, so the test stops here if the window did not
    // land where it was sent.
    QCOMPARE(v.platform.frameGeometry(mainWindow).topLeft(), mainCorner);
    v.click(5, 5);

    const QRect main = v.platform.frameGeometry(mainWindow);
    const QRect inspector = v.platform.frameGeometry(inspectorWindow);
    QCOMPARE(inspector.right() + 1, main.left());
    QVERIFY(area.contains(inspector));
    // When moved up, the inspector stands with its frame's bottom on the area's bottom; otherwise
    // the tops stay aligned as at the right-hand side.
    QCOMPARE(inspector.top(), belowBottom ? area.bottom() + 1 - inspector.height() : main.top());
}

// Flips and background changes show the same character again from the changed sheet; "Color" leaves
// the picture alone. The text never changes.
void TestInspector::followsOptions_data() {
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<bool>("mirrorBits");
    QTest::addColumn<bool>("mirrorRows");
    QTest::addColumn<Colour>("background");

    // CmdFlipVertical mirrors the bits, swapping left and right, while CmdFlipHorizontal mirrors
    // the rows, swapping top and bottom. The two expected flags follow that pairing.
    QTest::newRow("flip vertical") << 0 << QList<int>{CmdFlipVertical} << true << false << backgroundBlue;
    QTest::newRow("flip horizontal, grid")
        << 1 << QList<int>{CmdFlipHorizontal} << false << true << backgroundBlue;
    QTest::newRow("both flips") << 0 << QList<int>{CmdFlipVertical, CmdFlipHorizontal} << true << true
                                << backgroundBlue;
    QTest::newRow("black, grid") << 1 << QList<int>{CmdBackgroundBlack} << false << false << backgroundBlack;
    QTest::newRow("black then blue") << 0 << QList<int>{CmdBackgroundBlack, CmdBackgroundBlue} << false
                                     << false << backgroundBlue;
    QTest::newRow("flip on black") << 0 << QList<int>{CmdBackgroundBlack, CmdFlipVertical} << true << false
                                   << backgroundBlack;
    QTest::newRow("color, grid") << 1 << QList<int>{CmdGridColour} << false << false << backgroundBlue;
}

void TestInspector::followsOptions() {
    QFETCH(int, gridOn);
    QFETCH(QList<int>, commands);
    QFETCH(bool, mirrorBits);
    QFETCH(bool, mirrorRows);
    QFETCH(Colour, background);
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    if (gridOn) v.command(CmdGridToggle);
    // The click falls on the cell's corner, which with the grid on is a line pixel. Row 1, column
    // 5 is glyph 37, whose bytes start at 37 * 8 = 296 = 0x128.
    const Point at = cellOrigin(Cell{5, 1}, 2, gridOn, 8);
    v.click(at.x, at.y);
    const QString text = probe::statusText(v.platform, inspectorStatus);
    QCOMPARE(text, statusFor(QStringLiteral("0x00128 - 0x0012F"), 8));

    // The answer has to be queued before the commands run, because CmdGridColour asks for a
    // colour. The rows without that command leave it unused.
    v.dialogs->colourAnswers.push_back(red);
    for (const int id : commands) v.command(id);
    QCOMPARE(glyphPicture(v), expectedGlyph(rom, 37, mirrorBits, mirrorRows, background));
    QCOMPARE(probe::imageView(v.platform, glyphView)->image(), v.platform.images.handle(glyphImage));
    QCOMPARE(probe::statusText(v.platform, inspectorStatus), text);
}

void TestInspector::closedIgnoresOptions() {
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    v.click(20, 20);
    const QImage shown = glyphPicture(v);
    // The close event goes straight to dispatch, so this test does not depend on the window's
    // close box; openAndClose covers that path.
    dispatch(v.state, v.platform, CloseEvent{inspectorWindow});
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    for (const int id : {CmdFlipVertical, CmdFlipHorizontal, CmdBackgroundBlack, CmdZoom1, CmdGridToggle})
        v.command(id);
    // The stored picture outlives the window. Comparing it with the one taken before closing shows
    // that the commands redrew nothing, and the next check that they did not open the window
    // again.
    QCOMPARE(glyphPicture(v), shown);
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
}

// After a zoom or grid change the inspector still shows the character picked, and its pick lies on
// that character's cell in the new geometry.
void TestInspector::zoomAndGridKeepTheCharacter_data() {
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<QString>("range"); // of glyph 67, row 2 and column 3
    const QString range8 = QStringLiteral("0x00218 - 0x0021F");
    QTest::newRow("1:1") << QList<int>{CmdZoom1} << 8 << range8;
    QTest::newRow("grid on") << QList<int>{CmdGridToggle} << 8 << range8;
    QTest::newRow("1:1, grid on") << QList<int>{CmdZoom1, CmdGridToggle} << 8 << range8;
    QTest::newRow("grid on, 1:1, 2:1, grid off")
        << QList<int>{CmdGridToggle, CmdZoom1, CmdZoom2, CmdGridToggle} << 8 << range8;
    QTest::newRow("grid on, then a flip") << QList<int>{CmdGridToggle, CmdFlipVertical} << 8 << range8;
    // Glyph 67 with 16 rows starts at 67 * 16 = 1072 = 0x430; with 14 rows it starts at 938 =
    // 0x3AA, and with 1 row at 67 = 0x43.
    QTest::newRow("16 rows, grid on, 1:1, 2:1, grid off")
        << QList<int>{CmdGridToggle, CmdZoom1, CmdZoom2, CmdGridToggle} << 16 << "0x00430 - 0x0043F";
    QTest::newRow("14 rows, 1:1, grid on, a flip")
        << QList<int>{CmdZoom1, CmdGridToggle, CmdFlipVertical} << 14 << "0x003AA - 0x003B7";
    QTest::newRow("1 row, grid on, 1:1") << QList<int>{CmdGridToggle, CmdZoom1} << 1 << "0x00043 - 0x00043";
}

void TestInspector::zoomAndGridKeepTheCharacter() {
    QFETCH(QList<int>, commands);
    QFETCH(int, glyphHeight);
    QFETCH(QString, range);
    ViewerFixture v(glyphHeight);
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    // The point is worked out for 2:1 without the grid, where a cell is 16 wide and 2 *
    // glyphHeight high. The + 1 is the most that still fits a 1-row glyph: row 2 then covers y = 4
    // and 5.
    v.click(3 * 16 + 5, 2 * 2 * glyphHeight + 1);
    QCOMPARE(probe::statusText(v.platform, inspectorStatus), statusFor(range, glyphHeight));
    for (const int id : commands) {
        v.command(id);
        // Zoom and grid are read again after each command, so the pick is checked at every step of
        // a sequence. For 8 rows it goes from (48, 32) to (54, 36) when the grid comes on, and to
        // (27, 18) at 1:1.
        const int zoom = v.state.zoom, gridOn = v.state.gridOn;
        QCOMPARE(QPoint(v.state.pickX, v.state.pickY),
                 QPoint(3 * (8 + gridOn) * zoom, 2 * (glyphHeight + gridOn) * zoom));
        // Mirrored rows are fixed at false because no command list in the table flips them. A new
        // row with CmdFlipHorizontal would need the state's mirrorRows here.
        QCOMPARE(glyphPicture(v),
                 expectedGlyph(rom, 67, glyphHeight, v.state.mirrorBits, false, backgroundBlue));
        QCOMPARE(probe::statusText(v.platform, inspectorStatus), statusFor(range, glyphHeight));
    }
}

// "Copy character" is enabled exactly while the inspector is open; the close box and a successful load
// close it, a cancelled load does not; later picks leave the window where it is.
void TestInspector::openAndClose() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    // Where the inspector has room at the right (the test screen is too narrow at the centre).
    v.platform.widget(mainWindow)->move(40, 30);
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
    QVERIFY(v.inspect(5, 5));
    QVERIFY(probe::menuEnabled(v.platform, CmdCopyCharacter));

    // The window is moved away from where it opened, so that a later pick that placed it again
    // would show up in the comparison.
    v.platform.widget(inspectorWindow)->move(700, 400);
    const QPoint moved = v.platform.frameGeometry(inspectorWindow).topLeft();
    // At 2:1 without the grid this is column 100 / 16 = 6 and row 40 / 16 = 2: glyph 70, at 70 * 8
    // = 0x230.
    v.click(100, 40);
    QCOMPARE(v.platform.frameGeometry(inspectorWindow).topLeft(), moved);
    QCOMPARE(probe::statusText(v.platform, inspectorStatus),
             statusFor(QStringLiteral("0x00230 - 0x00237"), 8));

    // The close box asks; the loop closes it.
    v.platform.widget(inspectorWindow)->close();
    v.handleEvents();
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));

    // Reopened, it is beside the main window again.
    v.click(5, 5);
    const QRect main = v.platform.frameGeometry(mainWindow);
    QCOMPARE(v.platform.frameGeometry(inspectorWindow).topLeft(),
             QPoint(main.left() + main.width(), main.top()));

    QVERIFY(!v.open(QString()));
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QVERIFY(probe::menuEnabled(v.platform, CmdCopyCharacter));

    // A file that cannot be opened counts as no load, so the inspector keeps showing the character
    // of the ROM that is still loaded.
    QVERIFY(!v.open(v.path(QStringLiteral("missing.bin"))));
    QVERIFY(v.platform.windowExists(inspectorWindow));

    QVERIFY(v.open(v.writeFile(QStringLiteral("other.bin"), ViewerFixture::patternRom(2048))));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
}

void TestInspector::hitTestByGlyphHeight_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QPoint>("cell");

    // 16 rows from 0x1A5 on: glyph 35 (row 1, column 3) is file bytes 0x1A5 + 35 * 16 = 0x3D5 on.
    const QString glyph35 = QStringLiteral("0x003D5 - 0x003E4");
    QTest::newRow("16 rows at 0x1A5, 2:1, bottom-right pixel")
        << 16 << 9000 << qint64(0x1A5) << 2 << 0 << 0 << QPoint(63, 63) << glyph35 << QPoint(3, 1);
    QTest::newRow("16 rows at 0x1A5, 2:1, first pixel")
        << 16 << 9000 << qint64(0x1A5) << 2 << 0 << 0 << QPoint(48, 32) << glyph35 << QPoint(3, 1);
    QTest::newRow("16 rows at 0x1A5, 2:1 grid, top line")
        << 16 << 9000 << qint64(0x1A5) << 2 << 1 << 0 << QPoint(60, 34) << glyph35 << QPoint(3, 1);
    QTest::newRow("16 rows at 0x1A5, 2:1 grid, left line")
        << 16 << 9000 << qint64(0x1A5) << 2 << 1 << 0 << QPoint(54, 50) << glyph35 << QPoint(3, 1);
    QTest::newRow("16 rows at 0x1A5, 2:1 grid, last pixel")
        << 16 << 9000 << qint64(0x1A5) << 2 << 1 << 0 << QPoint(71, 67) << glyph35 << QPoint(3, 1);
    // The closing line at x = 288 is held at column 31. Its bytes start at 0x1A5 + 31 * 16 = 421 +
    // 496 = 917 = 0x395.
    QTest::newRow("16 rows at 0x1A5, 1:1 grid, right border")
        << 16 << 9000 << qint64(0x1A5) << 1 << 1 << 0 << QPoint(288, 5) << QStringLiteral("0x00395 - 0x003A4")
        << QPoint(31, 0);
    QTest::newRow("16 rows, 1:1 grid, scrolled, off the step")
        << 16 << 9000 << qint64(0) << 1 << 1 << 20 << QPoint(10, 0) << QStringLiteral("0x00210 - 0x0021F")
        << QPoint(1, 1);
    // 3584 bytes of 14-row glyphs: eight full rows, the closing line under the last at y = 120.
    QTest::newRow("14 rows, 1:1 grid, bottom border")
        << 14 << 3584 << qint64(0) << 1 << 1 << 0 << QPoint(9, 120) << QStringLiteral("0x00C4E - 0x00C5B")
        << QPoint(1, 7);
    QTest::newRow("14 rows at 1, 2:1, second row") << 14 << 3584 << qint64(1) << 2 << 0 << 0 << QPoint(0, 28)
                                                   << QStringLiteral("0x001C1 - 0x001CE") << QPoint(0, 1);
    QTest::newRow("1 row at 5, 2:1") << 1 << 4096 << qint64(5) << 2 << 0 << 0 << QPoint(20, 10)
                                     << QStringLiteral("0x000A6 - 0x000A6") << QPoint(1, 5);
    QTest::newRow("1 row, 1:1 grid, on the line above row 3")
        << 1 << 4096 << qint64(0) << 1 << 1 << 0 << QPoint(0, 6) << QStringLiteral("0x00060 - 0x00060")
        << QPoint(0, 3);
    // The cell is 18 wide but (7 + 1) * 2 = 16 high, so x and y need different divisors: 575 / 18
    // = 31 and 32 / 16 = 2. Glyph 95 starts at 95 * 7 = 665 = 0x299.
    QTest::newRow("7 rows, 2:1 grid, row 2 col 31")
        << 7 << 4096 << qint64(0) << 2 << 1 << 0 << QPoint(575, 32) << QStringLiteral("0x00299 - 0x0029F")
        << QPoint(31, 2);
    QTest::newRow("32 rows, last of a full ROM, 1:1")
        << 32 << 262144 << qint64(0) << 1 << 0 << 7936 << QPoint(255, 255)
        << QStringLiteral("0x3FFE0 - 0x3FFFF") << QPoint(31, 255);
    QTest::newRow("32 rows, 2:1 grid, bottom border of a full ROM")
        << 32 << 262144 << qint64(0) << 2 << 1 << 16368 << QPoint(40, 529)
        << QStringLiteral("0x3FC40 - 0x3FC5F") << QPoint(2, 255);
    // Offsets past 0xFFFFF take the digits they need.
    QTest::newRow("8 rows, last glyph below 0x100000")
        << 8 << 0x100800 << qint64(0xFFFF8) << 2 << 0 << 0 << QPoint(3, 3)
        << QStringLiteral("0xFFFF8 - 0xFFFFF") << QPoint(0, 0);
    QTest::newRow("8 rows, first glyph past 0xFFFFF")
        << 8 << 0x100800 << qint64(0xFFFF8) << 2 << 0 << 0 << QPoint(20, 3)
        << QStringLiteral("0x100000 - 0x100007") << QPoint(1, 0);
    QTest::newRow("16 rows straddling 0x100000")
        << 16 << 0x100800 << qint64(0xFFFF8) << 1 << 0 << 0 << QPoint(3, 3)
        << QStringLiteral("0xFFFF8 - 0x100007") << QPoint(0, 0);
}

// A click picks the cell under it in the lattice of cells 9 wide and glyphHeight + 1 high (with the grid),
// and the status names the glyph's glyphHeight bytes as offsets in the file.
void TestInspector::hitTestByGlyphHeight() {
    QFETCH(int, glyphHeight);
    QFETCH(int, fileBytes);
    QFETCH(qint64, offset);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, scroll);
    QFETCH(QPoint, click);
    QFETCH(QString, range);
    QFETCH(QPoint, cell);
    ViewerFixture v(glyphHeight);
    // The file is opened through openPath because the offset has to be given with it; cell (0, 0)
    // then shows the bytes from that offset on.
    openPath(v.state, v.platform,
             v.writeFile(QStringLiteral("rom.bin"), ViewerFixture::patternRom(fileBytes)), offset);
    QCOMPARE(v.state.romOffset, offset);
    v.arrange(zoom, gridOn, scroll);

    clickInView(v, click);
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QCOMPARE(probe::statusText(v.platform, inspectorStatus), statusFor(range, glyphHeight));
    // Width and height have separate pitches. With 16 rows at 2:1 and the grid on, cell (3, 1) is
    // kept as (3 * 18, 1 * 34) = (54, 34).
    QCOMPARE(QPoint(v.state.pickX, v.state.pickY),
             QPoint(cell.x() * (8 + gridOn) * zoom, cell.y() * (glyphHeight + gridOn) * zoom));
}

void TestInspector::pictureByGlyphHeight_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QList<int>>("commands");
    // The heights lie on both sides of 8, where the limit passes from width to height: 7 and 8
    // rows are magnified 16 times, 9 rows 14 times and 32 rows 4 times.
    for (const int h : {1, 7, 8, 9, 14, 16, 32})
        for (const int zoom : {1, 2})
            for (const int gridOn : {0, 1})
                QTest::addRow("%d rows, %d:1, grid %d", h, zoom, gridOn)
                    << h << zoom << gridOn << QList<int>{};
    QTest::newRow("14 rows, black") << 14 << 2 << 1 << QList<int>{CmdBackgroundBlack};
    QTest::newRow("16 rows, flipped both ways")
        << 16 << 1 << 0 << QList<int>{CmdFlipVertical, CmdFlipHorizontal};
    QTest::newRow("1 row, black then flipped")
        << 1 << 2 << 1 << QList<int>{CmdBackgroundBlack, CmdFlipVertical};
    QTest::newRow("32 rows, 1:1 then grid") << 32 << 2 << 0 << QList<int>{CmdZoom1, CmdGridToggle};
}

// The picture is the glyph at the largest whole magnification that fits, centred on the background, at
// either zoom and in either grid state, after the pick and after every refresh.
void TestInspector::pictureByGlyphHeight() {
    QFETCH(int, glyphHeight);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(QList<int>, commands);
    const qint64 offset = 3;
    const QByteArray file = ViewerFixture::patternRom(9000);
    ViewerFixture v(glyphHeight);
    openPath(v.state, v.platform, v.writeFile(QStringLiteral("rom.bin"), file), offset);
    v.arrange(zoom, gridOn, 0);
    const Point inCell = glyphOrigin(Cell{3, 2}, zoom, gridOn, glyphHeight);
    v.click(inCell.x, inCell.y);
    // The sheet starts 3 bytes into the file, so those bytes are cut off before glyph 67 is
    // counted out for the expected picture.
    const QByteArray rom = file.mid(offset);
    QCOMPARE(glyphPicture(v), expectedGlyph(rom, 67, glyphHeight, false, false, backgroundBlue));
    for (const int id : commands) v.command(id);
    // Flips and background come from the state, so this checks that the picture agrees with the
    // state. That the commands set the right state is checked in followsOptions, whose table has
    // fixed values.
    QCOMPARE(glyphPicture(v),
             expectedGlyph(rom, 67, glyphHeight, v.state.mirrorBits, v.state.mirrorRows, v.state.background));
    QCOMPARE(probe::imageView(v.platform, glyphView)->image(), v.platform.images.handle(glyphImage));
    QCOMPARE(probe::imageView(v.platform, glyphView)->size(), QSize(128, 128));
}

// This main function creates the QApplication that the widgets in these tests need before the
// first fixture is built.
QTEST_MAIN(TestInspector)
#include "test_inspector.moc"
