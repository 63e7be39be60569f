// The character inspector: which cell a click picks and the byte range it names, the 128x128 picture,
// where the window opens, what it follows and when it closes.
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"
#include "platform/windowing.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr Colour red{255, 0, 0};

// A left click where the user sees it: a point of the scroller's viewport, pressed on the sheet view.
void clickInView(ViewerFixture& v, QPoint inViewport) {
    ImageView* view = v.platform.imageView(sheetView);
    QVERIFY(view);
    // Sent by hand: QTest reads a point of (0, 0) as "the centre of the widget".
    const QPointF local = view->mapFrom(v.platform.scroller()->viewport(), inViewport);
    QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
    v.handleEvents();
}

// The inspector's picture worked out from the ROM: glyph n's pixels as 16x16 blocks.
QImage expectedGlyph(const QByteArray& rom, int n, bool mirrorBits, bool mirrorRows, Colour background) {
    QImage out(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int row = mirrorRows ? 7 - y / 16 : y / 16;
            const int index = 8 * n + row;
            const int byte = index < rom.size() ? std::uint8_t(rom[index]) : 0;
            const int mask = mirrorBits ? 1 << (x / 16) : 0x80 >> (x / 16);
            out.setPixel(x, y, packedPixel(byte & mask ? inkWhite : background));
        }
    return out;
}

QImage glyphPicture(const ViewerFixture& v) { return v.image(glyphImage); }

} // namespace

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
};

void TestInspector::hitTest_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QPoint>("cell");

    const QString first = QStringLiteral("0x00000 - 0x00007");
    const QString row2col3 = QStringLiteral("0x00218 - 0x0021F");
    QTest::newRow("first, 1:1") << 1 << 0 << 4096 << 0 << QPoint(3, 3) << first << QPoint(0, 0);
    QTest::newRow("first, 2:1") << 2 << 0 << 4096 << 0 << QPoint(15, 15) << first << QPoint(0, 0);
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
    QTest::newRow("row 2 col 3, 2:1 grid, last pixel")
        << 2 << 1 << 4096 << 0 << QPoint(71, 53) << row2col3 << QPoint(3, 2);
    QTest::newRow("scrolled 2:1, off the step")
        << 2 << 0 << 4096 << 40 << QPoint(20, 10) << QStringLiteral("0x00308 - 0x0030F") << QPoint(1, 3);
    QTest::newRow("scrolled 1:1 grid")
        << 1 << 1 << 4096 << 13 << QPoint(10, 5) << QStringLiteral("0x00208 - 0x0020F") << QPoint(1, 2);
    QTest::newRow("last of a full ROM, 1:1") << 1 << 0 << 262144 << 8128 << QPoint(255, 63)
                                             << QStringLiteral("0x3FFF8 - 0x3FFFF") << QPoint(31, 1023);
    QTest::newRow("last of a full ROM, 2:1 grid") << 2 << 1 << 262144 << 18288 << QPoint(563, 132)
                                                  << QStringLiteral("0x3FFF8 - 0x3FFFF") << QPoint(31, 1023);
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
    QCOMPARE(v.platform.statusText(inspectorStatus), range);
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
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    v.platform.widget(mainWindow)->move(40, 30);
    const Point inCell = glyphOrigin(Cell{3, 2}, zoom, gridOn);
    v.click(inCell.x + 2, inCell.y + 2);

    QCOMPARE(glyphPicture(v), expectedGlyph(rom, 67, false, false, backgroundBlue));
    QCOMPARE(v.platform.imageView(glyphView)->image(), v.platform.images.handle(glyphImage));
    QCOMPARE(v.platform.imageView(glyphView)->size(), QSize(128, 128));

    const QRect main = v.platform.frameGeometry(mainWindow);
    const QRect inspector = v.platform.frameGeometry(inspectorWindow);
    QCOMPARE(inspector.left(), main.left() + main.width());
    QCOMPARE(inspector.top(), main.top());
    QCOMPARE(v.platform.innerSize(inspectorWindow),
             QSize(128, 128 + v.platform.statusBarHeight(inspectorStatus)));
    QCOMPARE(v.platform.windowTitle(inspectorWindow), QString());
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
    const QPoint mainCorner(area.right() + 1 - mainSize.width(),
                            belowBottom ? area.bottom() + 1 - mainSize.height() + belowBottom
                                        : area.top() + 50);
    v.platform.moveWindow(mainWindow, mainCorner.x(), mainCorner.y());
    QCOMPARE(v.platform.frameGeometry(mainWindow).topLeft(), mainCorner);
    v.click(5, 5);

    const QRect main = v.platform.frameGeometry(mainWindow);
    const QRect inspector = v.platform.frameGeometry(inspectorWindow);
    QCOMPARE(inspector.right() + 1, main.left());
    QVERIFY(area.contains(inspector));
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
    const Point at = cellOrigin(Cell{5, 1}, 2, gridOn);
    v.click(at.x, at.y);
    const QString text = v.platform.statusText(inspectorStatus);
    QCOMPARE(text, QStringLiteral("0x00128 - 0x0012F"));

    v.dialogs->colourAnswers.push_back(red);
    for (const int id : commands) v.command(id);
    QCOMPARE(glyphPicture(v), expectedGlyph(rom, 37, mirrorBits, mirrorRows, background));
    QCOMPARE(v.platform.imageView(glyphView)->image(), v.platform.images.handle(glyphImage));
    QCOMPARE(v.platform.statusText(inspectorStatus), text);
}

void TestInspector::closedIgnoresOptions() {
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    v.click(20, 20);
    const QImage shown = glyphPicture(v);
    dispatch(v.state, v.platform, CloseEvent{inspectorWindow});
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    for (const int id : {CmdFlipVertical, CmdFlipHorizontal, CmdBackgroundBlack, CmdZoom1, CmdGridToggle})
        v.command(id);
    QCOMPARE(glyphPicture(v), shown);
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!v.platform.menuEnabled(CmdCopyCharacter));
}

// After a zoom or grid change the inspector still shows the character picked, and its pick lies on
// that character's cell in the new geometry.
void TestInspector::zoomAndGridKeepTheCharacter_data() {
    QTest::addColumn<QList<int>>("commands");
    QTest::newRow("1:1") << QList<int>{CmdZoom1};
    QTest::newRow("grid on") << QList<int>{CmdGridToggle};
    QTest::newRow("1:1, grid on") << QList<int>{CmdZoom1, CmdGridToggle};
    QTest::newRow("grid on, 1:1, 2:1, grid off")
        << QList<int>{CmdGridToggle, CmdZoom1, CmdZoom2, CmdGridToggle};
    QTest::newRow("grid on, then a flip") << QList<int>{CmdGridToggle, CmdFlipVertical};
}

void TestInspector::zoomAndGridKeepTheCharacter() {
    QFETCH(QList<int>, commands);
    ViewerFixture v;
    const QByteArray rom = ViewerFixture::patternRom(4096);
    v.load(rom);
    v.click(3 * 16 + 5, 2 * 16 + 5);
    for (const int id : commands) {
        v.command(id);
        QCOMPARE(QPoint(v.state.pickX, v.state.pickY),
                 QPoint(3, 2) * zoomedCell(v.state.zoom, v.state.gridOn));
        QCOMPARE(glyphPicture(v), expectedGlyph(rom, 67, v.state.mirrorBits, false, backgroundBlue));
        QCOMPARE(v.platform.statusText(inspectorStatus), QStringLiteral("0x00218 - 0x0021F"));
    }
}

// "Copy character" is enabled exactly while the inspector is open; the close box and a successful load
// close it, a cancelled load does not; later picks leave the window where it is.
void TestInspector::openAndClose() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    // Where the inspector has room at the right (the test screen is too narrow at the centre).
    v.platform.widget(mainWindow)->move(40, 30);
    QVERIFY(!v.platform.menuEnabled(CmdCopyCharacter));
    v.click(5, 5);
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QVERIFY(v.platform.menuEnabled(CmdCopyCharacter));

    v.platform.widget(inspectorWindow)->move(700, 400);
    const QPoint moved = v.platform.frameGeometry(inspectorWindow).topLeft();
    v.click(100, 40);
    QCOMPARE(v.platform.frameGeometry(inspectorWindow).topLeft(), moved);
    QCOMPARE(v.platform.statusText(inspectorStatus), QStringLiteral("0x00230 - 0x00237"));

    // The close box asks; the loop closes it.
    v.platform.widget(inspectorWindow)->close();
    v.handleEvents();
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!v.platform.menuEnabled(CmdCopyCharacter));

    // Reopened, it is beside the main window again.
    v.click(5, 5);
    const QRect main = v.platform.frameGeometry(mainWindow);
    QCOMPARE(v.platform.frameGeometry(inspectorWindow).topLeft(),
             QPoint(main.left() + main.width(), main.top()));

    QVERIFY(!v.open(QString()));
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QVERIFY(v.platform.menuEnabled(CmdCopyCharacter));

    QVERIFY(!v.open(v.path(QStringLiteral("missing.bin"))));
    QVERIFY(v.platform.windowExists(inspectorWindow));

    QVERIFY(v.open(v.writeFile(QStringLiteral("other.bin"), ViewerFixture::patternRom(2048))));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!v.platform.menuEnabled(CmdCopyCharacter));
}

QTEST_MAIN(TestInspector)
#include "test_inspector.moc"
