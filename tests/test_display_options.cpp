// The display options: mirrors turn every glyph inside its own cell, the background is recoloured in
// place (the grid too where it has the replaced colour), "Color" only redraws with the grid on, and the
// menu always mirrors the state.
#include "pixel_model.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"
#include "platform/windowing.h"
#include "raster/image_scale.h"
#include "raster/sheet_raster.h"

#include <QAction>
#include <QRandomGenerator>
#include <QTest>
#include <span>

// Drives a viewer through its commands and compares the resulting sheet picture, pixel by pixel,
// with one the test works out itself. Each test builds its own ViewerFixture and loads a generated
// ROM, so no state passes from one test to the next. Most take a snapshot of the sheet once the
// starting zoom and grid are set, send the commands under test, and derive the expected picture
// from that snapshot with mirrorGlyphs or recoloured. The random test has no snapshot to lean on
// and draws its expectation afresh from the viewer state after each step. Answers for the colour
// dialog are queued in the fixture before the command that asks for them.
Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr Colour red{255, 0, 0};

// Glyphs with no symmetry: row r of glyph n holds n + r in its upper bits and a single pixel in column r.
QByteArray asymmetricRom(int bytes) {
    QByteArray rom(bytes, Qt::Uninitialized);
    // Bit 0 is set in every row, so no row is blank. Glyph 2, row 3 gives (5 << 4) | 0x01 | 0x10 =
    // 0x51. The cast to char keeps the low eight bits, so n + r wraps at 16 and glyphs far apart
    // can repeat.
    for (int i = 0; i < bytes; ++i) rom[i] = char(((i / 8 + i % 8) << 4) | 0x01 | (0x80 >> (i % 8)));
    return rom;
}

// The sheet with every glyph square mirrored inside its cell; grid lines and cells stay where they are.
QImage mirrorGlyphs(const QImage& sheet, int zoom, int gridOn, bool leftRight, bool upsideDown) {
    // Starting from a full copy keeps the grid lines, since the loops below write to glyph squares
    // only.
    QImage out = sheet.copy();
    const int glyph = 8 * zoom;
    // The division drops the closing grid line: a 145-pixel sheet with 9-pixel cells gives 16
    // rows, remainder 1.
    const int rows = sheet.height() / zoomedCell(zoom, gridOn);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < glyphsPerRow; ++column) {
            const Point o = glyphOrigin(Cell{column, row}, zoom, gridOn, 8);
            for (int y = 0; y < glyph; ++y)
                for (int x = 0; x < glyph; ++x) {
                    // At 2:1 a glyph is 16 pixels wide, so x = 0 and 1 read 15 and 14: doubled
                    // pixels stay together in pairs.
                    const int sx = leftRight ? glyph - 1 - x : x;
                    const int sy = upsideDown ? glyph - 1 - y : y;
                    // Reads come from the untouched sheet, not from out; mirroring within one
                    // image would read pixels already overwritten.
                    out.setPixel(o.x + x, o.y + y, sheet.pixel(o.x + sx, o.y + sy));
                }
        }
    return out;
}

// The image is taken by value, so the caller's snapshot stays as it was. With from equal to to,
// the result is the input unchanged.
QImage recoloured(QImage image, Colour from, Colour to) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == packedPixel(from)) image.setPixel(x, y, packedPixel(to));
    return image;
}

int countOf(const QImage& image, Colour colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == packedPixel(colour);
    return n;
}

// Checks ticks and texts against the state rather than against fixed values, so it can be called
// after any command sequence.
void checkMenuMirrorsState(const ViewerFixture& v) {
    const ViewerState& s = v.state;
    const Platform& p = v.platform;
    // The vertical flip goes with mirrorBits, the left-to-right mirror, and the horizontal flip
    // with mirrorRows, which turns glyphs upside down.
    QCOMPARE(probe::menuAction(p, CmdFlipVertical)->isChecked(), s.mirrorBits == 1);
    QCOMPARE(probe::menuAction(p, CmdFlipHorizontal)->isChecked(), s.mirrorRows == 1);
    QCOMPARE(probe::menuAction(p, CmdBackgroundBlack)->isChecked(), s.background == backgroundBlack);
    QCOMPARE(probe::menuAction(p, CmdBackgroundBlue)->isChecked(), s.background == backgroundBlue);
    QCOMPARE(probe::menuAction(p, CmdZoom1)->isChecked(), s.zoom == 1);
    QCOMPARE(probe::menuAction(p, CmdZoom2)->isChecked(), s.zoom == 2);
    // The text names what the next choice will do, so it reads "Off" while the grid is on.
    QCOMPARE(probe::menuText(p, CmdGridToggle), s.gridOn ? QStringLiteral("Off") : QStringLiteral("On"));
    QCOMPARE(probe::menuText(p, CmdFlipVertical), QStringLiteral("Flip vertical"));
    QCOMPARE(probe::menuText(p, CmdFlipHorizontal), QStringLiteral("Flip horizontal"));
    // Choosing a grid colour is an action, not a mode, so its item must never stay ticked.
    QVERIFY(!probe::menuAction(p, CmdGridColour)->isChecked());
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The name pairs must therefore be kept
// when renaming.
class TestDisplayOptions : public QObject {
    Q_OBJECT

  private slots:
    void mirrors_data();
    void mirrors();
    void backgroundSwap_data();
    void backgroundSwap();
    void recolouredGridLastsUntilNextDrawing_data();
    void recolouredGridLastsUntilNextDrawing();
    void colourCancelledChangesNothing();
    void colourWithGridOffShowsOnNextGridOn();
    void randomCommandsKeepMenuAndPicture();
};

void TestDisplayOptions::mirrors_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<bool>("leftRight");
    QTest::addColumn<bool>("upsideDown");

    const QList<int> v{CmdFlipVertical}, h{CmdFlipHorizontal};
    const QList<int> vh{CmdFlipVertical, CmdFlipHorizontal}, hv{CmdFlipHorizontal, CmdFlipVertical};
    const QList<int> vv{CmdFlipVertical, CmdFlipVertical}, hh{CmdFlipHorizontal, CmdFlipHorizontal};
    // Two zooms, two grid settings and six command lists make 24 rows; the tag prefix keeps their
    // names distinct.
    for (const int zoom : {1, 2})
        for (const int grid : {0, 1}) {
            const QByteArray tag = QByteArray::number(zoom) + ":1 grid " + QByteArray::number(grid) + ": ";
            QTest::newRow(tag + "vertical mirrors left to right") << zoom << grid << v << true << false;
            QTest::newRow(tag + "horizontal turns upside down") << zoom << grid << h << false << true;
            QTest::newRow(tag + "vertical then horizontal is a half turn")
                << zoom << grid << vh << true << true;
            QTest::newRow(tag + "horizontal then vertical is a half turn")
                << zoom << grid << hv << true << true;
            QTest::newRow(tag + "vertical twice restores") << zoom << grid << vv << false << false;
            QTest::newRow(tag + "horizontal twice restores") << zoom << grid << hh << false << false;
        }
}

void TestDisplayOptions::mirrors() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(QList<int>, commands);
    QFETCH(bool, leftRight);
    QFETCH(bool, upsideDown);
    ViewerFixture v;
    v.load(asymmetricRom(4096));
    // The fixture starts at 2:1 with the grid off, so commands are sent only for the other
    // settings.
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    // The snapshot is taken after zoom and grid are set, so only the flips can account for a
    // difference.
    const QImage before = *v.platform.images.handle(sheetImage);
    for (const int id : commands) v.command(id);

    QCOMPARE(*v.platform.images.handle(sheetImage),
             mirrorGlyphs(before, zoom, gridOn, leftRight, upsideDown));
    QCOMPARE(v.state.mirrorBits, leftRight ? 1 : 0);
    QCOMPARE(v.state.mirrorRows, upsideDown ? 1 : 0);
    checkMenuMirrorsState(v);
}

// Each row draws the sheet with the given grid, runs the commands and expects the first picture with
// every pixel of `from` turned `to` (nothing changed when they are equal).
void TestDisplayOptions::backgroundSwap_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<Colour>("grid");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<Colour>("from");
    QTest::addColumn<Colour>("to");

    const QList<int> black{CmdBackgroundBlack}, blue{CmdBackgroundBlue};
    const QList<int> blackBlue{CmdBackgroundBlack, CmdBackgroundBlue};
    const Colour b = backgroundBlue, k = backgroundBlack, g = defaultGridGreen;
    QTest::newRow("green grid, Black") << 1 << g << black << b << k;
    // Black turns blue pixels black and Blue turns them back. The green grid matches neither
    // colour, so the picture ends as it began, written as an equal pair.
    QTest::newRow("green grid, Black then Blue restores") << 1 << g << blackBlue << b << b;
    QTest::newRow("green grid, Blue on blue changes nothing") << 1 << g << blue << b << b;
    QTest::newRow("black grid, Black") << 1 << k << black << b << k;
    // After Black, grid and background are both black and can't be told apart, so Blue turns both
    // blue. Against the first picture, only the grid's black pixels have changed.
    QTest::newRow("black grid, Black then Blue turns the grid blue") << 1 << k << blackBlue << k << b;
    // Choosing Blue replaces black pixels even when the background is already blue, which catches
    // the black grid.
    QTest::newRow("black grid, Blue on blue turns the grid blue") << 1 << k << blue << k << b;
    QTest::newRow("blue grid, Black turns the grid black") << 1 << b << black << b << k;
    QTest::newRow("2:1 green grid, Black covers every pixel") << 2 << g << black << b << k;
    QTest::newRow("2:1 black grid, Black then Blue") << 2 << k << blackBlue << k << b;
}

void TestDisplayOptions::backgroundSwap() {
    QFETCH(int, zoom);
    QFETCH(Colour, grid);
    QFETCH(QList<int>, commands);
    QFETCH(Colour, from);
    QFETCH(Colour, to);
    ViewerFixture v;
    v.load(asymmetricRom(4096));
    if (zoom == 1) v.command(CmdZoom1);
    // The answer must be queued before the command that opens the dialog. The grid is still off
    // here, so the colour first shows when the toggle draws it.
    v.dialogs->colourAnswers.push_back(grid);
    v.command(CmdGridColour);
    v.command(CmdGridToggle);
    const QImage before = *v.platform.images.handle(sheetImage);
    // With the grid on, 32 columns of 9 pixels and one closing line make 289, and 16 rows make
    // 145.
    QCOMPARE(before.size(), QSize(289 * zoom, 145 * zoom));
    for (const int id : commands) v.command(id);

    const QImage after = *v.platform.images.handle(sheetImage);
    QCOMPARE(after, recoloured(before, from, to));
    // Skipped for equal pairs, where the colour is expected to remain in the picture.
    if (!(from == to)) QCOMPARE(countOf(after, from), 0);
    // Compares the image objects, not their pixels: the view must still show the very image that
    // was recoloured.
    QCOMPARE(probe::imageView(v.platform, sheetView)->image(), v.platform.images.handle(sheetImage));
    checkMenuMirrorsState(v);
}

// A grid recoloured with the background stays so through zoom changes and comes back with the next drawing.
void TestDisplayOptions::recolouredGridLastsUntilNextDrawing_data() {
    QTest::addColumn<QList<int>>("redraw");
    // Each row ends in the state it started from, so the redrawn sheet can be compared with the
    // first picture.
    QTest::newRow("two flips") << QList<int>{CmdFlipVertical, CmdFlipVertical};
    QTest::newRow("grid off and on") << QList<int>{CmdGridToggle, CmdGridToggle};
    QTest::newRow("the same grid colour again") << QList<int>{CmdGridColour};
}

void TestDisplayOptions::recolouredGridLastsUntilNextDrawing() {
    QFETCH(QList<int>, redraw);
    ViewerFixture v;
    v.load(asymmetricRom(4096));
    v.dialogs->colourAnswers.push_back(backgroundBlack);
    v.command(CmdGridColour);
    v.command(CmdGridToggle);
    const QImage first = *v.platform.images.handle(sheetImage);
    v.command(CmdBackgroundBlack);
    v.command(CmdBackgroundBlue);
    // Black merges the background into the black grid, then Blue turns both blue, so the first
    // picture with black replaced is expected.
    const QImage allBlue = recoloured(first, backgroundBlack, backgroundBlue);
    QCOMPARE(*v.platform.images.handle(sheetImage), allBlue);
    v.command(CmdZoom1);
    v.command(CmdZoom2);
    QCOMPARE(*v.platform.images.handle(sheetImage), allBlue);

    // Only the row that sends CmdGridColour uses this answer; the other rows leave it in the
    // queue.
    v.dialogs->colourAnswers.push_back(backgroundBlack);
    for (const int id : redraw) v.command(id);
    // The grid is black again because recolouring changed only pixels, while the grid colour in
    // the state stayed black.
    QCOMPARE(*v.platform.images.handle(sheetImage), first);
}

void TestDisplayOptions::colourCancelledChangesNothing() {
    ViewerFixture v;
    v.load(asymmetricRom(4096));
    v.command(CmdGridToggle);
    const QImage before = *v.platform.images.handle(sheetImage);
    // An empty answer stands for a cancelled dialog.
    v.dialogs->colourAnswers.push_back(std::nullopt);
    v.command(CmdGridColour);
    QCOMPARE(v.state.gridColour, defaultGridGreen);
    QCOMPARE(*v.platform.images.handle(sheetImage), before);
    // The dialog was offered the grid colour in force.
    QCOMPARE(v.dialogs->colourPresets.back(), defaultGridGreen);
}

void TestDisplayOptions::colourWithGridOffShowsOnNextGridOn() {
    ViewerFixture v;
    v.load(asymmetricRom(4096));
    const QImage before = *v.platform.images.handle(sheetImage);
    v.dialogs->colourAnswers.push_back(red);
    v.command(CmdGridColour);
    QCOMPARE(v.state.gridColour, red);
    QCOMPARE(*v.platform.images.handle(sheetImage), before);
    // No red before the toggle means that red found afterwards comes from the grid.
    QCOMPARE(countOf(before, red), 0);

    v.command(CmdGridToggle);
    const QImage grid = *v.platform.images.handle(sheetImage);
    // At 2:1 each grid line is two pixels: columns 0,1 and rows 0,1 of every 18-pixel cell.
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 50), QPoint(18, 100), QPoint(577, 289), QPoint(300, 36)})
        QCOMPARE(grid.pixel(at), packedPixel(red));
    QCOMPARE(countOf(grid, defaultGridGreen), 0);
}

// Any sequence of commands, chosen through the real menu actions: the ticks and texts follow the state,
// and the picture is what a fresh drawing of that state gives (the grid colours here are never a
// background colour, so no recolouring lasts).
void TestDisplayOptions::randomCommandsKeepMenuAndPicture() {
    ViewerFixture v;
    // The extra 96 bytes add 12 glyphs, 524 in all, so the last row of 32 is only partly filled.
    const QByteArray rom = asymmetricRom(4096 + 96);
    v.load(rom);
    const int commands[] = {CmdFlipVertical, CmdFlipHorizontal, CmdBackgroundBlack, CmdBackgroundBlue,
                            CmdZoom1,        CmdZoom2,          CmdGridToggle,      CmdGridColour};
    // The fixed seed gives the same sequence on every run, so a reported step can be reached
    // again.
    QRandomGenerator random(20261222);
    for (int i = 0; i < 150; ++i) {
        const int id = commands[random.bounded(int(std::size(commands)))];
        // One answer is queued for each colour command, before the trigger. About a third are
        // cancellations, and the rest split evenly between red and the default green.
        if (id == CmdGridColour) {
            if (random.bounded(3) == 0) v.dialogs->colourAnswers.push_back(std::nullopt);
            else v.dialogs->colourAnswers.push_back(random.bounded(2) ? red : defaultGridGreen);
        }
        // Triggering a checkable QAction flips its tick by itself, so this path also shows that
        // the viewer sets the ticks back to match its state, for example when Blue is chosen
        // twice.
        probe::menuAction(v.platform, id)->trigger();
        v.handleEvents();
        checkMenuMirrorsState(v);
        const ViewerState& s = v.state;
        const QImage raster = drawSheetRaster(
            bytesOf(rom), rasterOptions(s.gridOn, s.mirrorBits, s.mirrorRows, s.background, s.gridColour));
        // The expected sheet is drawn at 1:1 and then enlarged, so one drawing call serves both
        // zooms.
        const QImage expected = scaleNearest(raster, raster.width() * s.zoom, raster.height() * s.zoom);
        if (*v.platform.images.handle(sheetImage) != expected)
            QFAIL(qPrintable(QStringLiteral("picture differs after step %1 (command %2)").arg(i).arg(id)));
    }
}

// Supplies main and the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestDisplayOptions)
#include "test_display_options.moc"
