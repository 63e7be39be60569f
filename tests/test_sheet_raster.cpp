// The glyph sheet: the raster drawn from the ROM bytes under every grid, mirror and colour setting,
// compared with a slow pixel-by-pixel model; the sheet the viewer shows after loading; a real console
// font; and the window, scroller and image sizes that the layout gives.
#include "console_fonts.h"
#include "geometry_model.h"
#include "pixel_model.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"
#include "raster/sheet_raster.h"
#include "rom/rom_loader.h"
#include "sheet/sheet_render.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Three different channel values, so a mix-up of red, green and blue changes the colour and shows
// in a comparison.
constexpr Colour oddGrid{12, 200, 77};

// Collects the points row by row from the top, left to right within a row. Expected lists must be
// written in that order, since QCOMPARE on lists compares position by position.
QList<QPoint> whitePixels(const QImage& image) {
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y) == inkWhite) points << QPoint(x, y);
    return points;
}

// Brings the viewer's options to the given ones through its commands.
void setOptions(ViewerFixture& v, const DisplayOptions& o, int zoom) {
    // Expects a freshly made viewer: grid and mirrors off, blue background, 2:1. The grid and
    // mirror commands are toggles sent without a look at the current state, so a second call on
    // the same viewer would switch them back off.
    if (o.background == backgroundBlack) v.command(CmdBackgroundBlack);
    if (o.gridColour != v.state.gridColour) {
        // The answer has to be queued before the command, which takes it as the user's choice in
        // the colour dialog.
        v.dialogs->colourAnswers.push_back(o.gridColour);
        v.command(CmdGridColour);
    }
    if (o.gridOn) v.command(CmdGridToggle);
    if (o.mirrorBits) v.command(CmdFlipVertical);
    if (o.mirrorRows) v.command(CmdFlipHorizontal);
    if (zoom == 1) v.command(CmdZoom1);
    // Confirms that the commands really led to the wanted options, so a later pixel difference
    // points at the drawing and not at the menu. A failing QCOMPARE leaves only this helper; the
    // calling test goes on, already marked as failed.
    QCOMPARE(v.state.gridOn, o.gridOn);
    QCOMPARE(v.state.mirrorBits, o.mirrorBits);
    QCOMPARE(v.state.mirrorRows, o.mirrorRows);
    QCOMPARE(v.state.background, o.background);
    QCOMPARE(v.state.gridColour, o.gridColour);
    QCOMPARE(v.state.zoom, zoom);
}

} // namespace

// Checks the sheet along two paths. The first calls drawSheetRaster on plain bytes and looks at
// the 1:1 raster; the second loads a file into a ViewerFixture, sets the options by menu commands
// and looks at the image on view, zoom included. Expected pixels come either from positions worked
// out by hand or from compareWithModel, which is given the same bytes and options. Tests that use
// a viewer build a new one for each data row, so no options carry over between rows.
class TestSheetRaster : public QObject {
    Q_OBJECT

  private slots:
    void firstBitLandsWhere_data();
    void firstBitLandsWhere();
    void secondSheetRowStarts_data();
    void secondSheetRowStarts();
    void allZeroRom_data();
    void allZeroRom();
    void gridInBackgroundColourKeepsGeometry();
    void matchesModel_data();
    void matchesModel();
    void fullRomMatchesModel();
    void shownSheetMatchesModel_data();
    void shownSheetMatchesModel();
    void shownAtOffsetMatchesModel_data();
    void shownAtOffsetMatchesModel();
    void renderTwiceAndMirrorTwice();
    void renderUndoesRecolouring();
    void consoleFontLetters();
    void layout_data();
    void layout();
};

void TestSheetRaster::firstBitLandsWhere_data() {
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("mirrorBits");
    QTest::addColumn<int>("mirrorRows");
    QTest::addColumn<QPoint>("white");

    // Mirroring bits moves the pixel from column 0 to 7, mirroring rows from row 0 to 7. The grid
    // adds 1 to both coordinates, because a line runs along the left and the top edge of the
    // sheet: a half turn with grid gives (8, 8).
    QTest::newRow("plain") << 0 << 0 << 0 << QPoint(0, 0);
    QTest::newRow("grid") << 1 << 0 << 0 << QPoint(1, 1);
    QTest::newRow("mirrored bits") << 0 << 1 << 0 << QPoint(7, 0);
    QTest::newRow("mirrored bits, grid") << 1 << 1 << 0 << QPoint(8, 1);
    QTest::newRow("mirrored rows") << 0 << 0 << 1 << QPoint(0, 7);
    QTest::newRow("mirrored rows, grid") << 1 << 0 << 1 << QPoint(1, 8);
    QTest::newRow("half turn") << 0 << 1 << 1 << QPoint(7, 7);
    QTest::newRow("half turn, grid") << 1 << 1 << 1 << QPoint(8, 8);
}

// Byte 0 = 0x80 and the rest 0: exactly one white pixel in the raster, and its 2x2 block at 2:1 on view.
void TestSheetRaster::firstBitLandsWhere() {
    QFETCH(int, gridOn);
    QFETCH(int, mirrorBits);
    QFETCH(int, mirrorRows);
    QFETCH(QPoint, white);
    QByteArray rom(2048, '\0');
    rom[0] = char(0x80);
    const DisplayOptions o = rasterOptions(gridOn, mirrorBits, mirrorRows, backgroundBlue, defaultGridGreen);
    QCOMPARE(whitePixels(drawSheetRaster(bytesOf(rom), o)), QList<QPoint>{white});

    ViewerFixture v;
    v.load(rom);
    setOptions(v, o, 2);
    // At 2:1 the pixel (7, 0) becomes the block from (14, 0) to (15, 1). Its four points are
    // listed in the order whitePixels() finds them.
    const QPoint z = white * 2;
    QCOMPARE(whitePixels(v.sheet()),
             (QList<QPoint>{z, z + QPoint(1, 0), z + QPoint(0, 1), z + QPoint(1, 1)}));
}

void TestSheetRaster::secondSheetRowStarts_data() {
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QPoint>("white");
    // A cell row holds 32 glyphs of 8 bytes, so byte 256 opens the second one. It starts at y = 8
    // without the grid; with it, a 9-pixel cell and the next line come first, hence 9 + 1 = 10.
    QTest::newRow("without grid") << 0 << QPoint(0, 8);
    QTest::newRow("with grid") << 1 << QPoint(1, 10);
}

void TestSheetRaster::secondSheetRowStarts() {
    QFETCH(int, gridOn);
    QFETCH(QPoint, white);
    QByteArray rom(512, '\0');
    rom[256] = char(0x80);
    rom[255] = char(0x01); // last row of glyph 31, rightmost pixel
    const QImage sheet = drawSheetRaster(bytesOf(rom), rasterOptions(gridOn, 0, 0, backgroundBlack, oddGrid));
    // Glyph 31 is the last in its cell row, so its rightmost pixel is at x = 255, or at 31 * 9 + 1
    // + 7 = 287 with the grid. It lies above the other white pixel in both cases and so comes
    // first in the list.
    const QPoint glyph31 = gridOn ? QPoint(31 * 9 + 1 + 7, 1 + 7) : QPoint(31 * 8 + 7, 7);
    QCOMPARE(whitePixels(sheet), (QList<QPoint>{glyph31, white}));
}

void TestSheetRaster::allZeroRom_data() {
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<Colour>("background");
    QTest::addColumn<int>("romBytes");
    QTest::newRow("blue, no grid") << 0 << backgroundBlue << 2048;
    QTest::newRow("black, no grid") << 0 << backgroundBlack << 4096;
    QTest::newRow("blue, grid") << 1 << backgroundBlue << 2048;
    // 2100 / 32 gives 65 whole pixel rows, one more than eight cell rows take up, so the ninth
    // cell row is cut after its first.
    QTest::newRow("black, grid, cut row") << 1 << backgroundBlack << 2100;
}

void TestSheetRaster::allZeroRom() {
    QFETCH(int, gridOn);
    QFETCH(Colour, background);
    QFETCH(int, romBytes);
    const QByteArray rom(romBytes, '\0');
    const QImage sheet = drawSheetRaster(bytesOf(rom), rasterOptions(gridOn, 0, 0, background, oddGrid));
    QCOMPARE(sheet.size(), modelSize(romBytes, gridOn));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            // Lines fall on every ninth column and row counted from 0. The closing line on the
            // right is column 32 * 9 = 288, which the same test covers.
            const bool lattice = gridOn && (x % 9 == 0 || y % 9 == 0);
            QCOMPARE(pixelAt(sheet, x, y), lattice ? oddGrid : background);
        }
}

// An invisible grid still takes its room: 9-pixel cells, 289 pixels wide.
void TestSheetRaster::gridInBackgroundColourKeepsGeometry() {
    QByteArray rom(2048, '\0');
    rom[0] = char(0x80);
    // The last byte of glyph 33, the second glyph of the second cell row. Its lowest bit is the
    // bottom right pixel, at 9 + 1 + 7 = 17 in both directions, so the test covers the step
    // between cells as well as the first cell.
    rom[8 * 33 + 7] = char(0x01);
    const QImage sheet =
        drawSheetRaster(bytesOf(rom), rasterOptions(1, 0, 0, backgroundBlue, backgroundBlue));
    QCOMPARE(sheet.size(), QSize(289, 73));
    QCOMPARE(whitePixels(sheet), (QList<QPoint>{QPoint(1, 1), QPoint(9 + 1 + 7, 9 + 1 + 7)}));
    // Grid and background share a colour here, so whatever is not ink must have that one colour.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (pixelAt(sheet, x, y) != inkWhite) QCOMPARE(pixelAt(sheet, x, y), backgroundBlue);
}

void TestSheetRaster::matchesModel_data() {
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("mirrorBits");
    QTest::addColumn<int>("mirrorRows");
    QTest::addColumn<Colour>("background");
    QTest::addColumn<Colour>("gridColour");
    QTest::addColumn<int>("glyphHeight");
    // One pixel row of the sheet takes 32 bytes, one from each glyph. So 1 and 31 fall short of a
    // row, 32 is exactly one, 2047 is a byte short of 64 rows, and 4133 is 129 rows with 5 bytes
    // over.
    for (const int size : {0, 1, 31, 32, 100, 256, 2047, 2048, 4133}) {
        for (int bits = 0; bits < 32; ++bits) {
            // Each bit of the counter is one option, so 32 passes cover every combination. For
            // bits = 13, binary 01101, the grid is on, bits are not mirrored, rows are, the
            // background is black and the grid has the odd colour.
            const int g = bits & 1, mb = bits >> 1 & 1, mr = bits >> 2 & 1;
            const Colour bg = bits >> 3 & 1 ? backgroundBlack : backgroundBlue;
            const Colour grid = bits >> 4 & 1 ? bg : oddGrid;
            QTest::addRow("%d bytes, grid %d, bits %d, rows %d, %s, grid %s", size, g, mb, mr,
                          bg == backgroundBlack ? "black" : "blue", grid == bg ? "as background" : "odd")
                << size << g << mb << mr << bg << grid << 8;
        }
    }
    // Glyphs of other heights, including sizes that end inside a glyph and inside a cell row.
    for (const int h : {1, 7, 14, 16, 32}) {
        // 9001 bytes make 281 pixel rows: with 16-row glyphs that is 17 cell rows and 9 rows of a
        // cut one, with 32-row glyphs 8 cell rows and 25 rows.
        for (const int size : {0, 31, 100, 2048, 4133, 9001}) {
            for (int bits = 0; bits < 16; ++bits) {
                const int g = bits & 1, mb = bits >> 1 & 1, mr = bits >> 2 & 1;
                const Colour bg = bits >> 3 & 1 ? backgroundBlack : backgroundBlue;
                QTest::addRow("%d rows, %d bytes, grid %d, bits %d, rows %d, %s", h, size, g, mb, mr,
                              bg == backgroundBlack ? "black" : "blue")
                    << size << g << mb << mr << bg << oddGrid << h;
            }
        }
    }
}

// Random ROMs of whole and odd sizes under every combination of options, pixel for pixel.
void TestSheetRaster::matchesModel() {
    QFETCH(int, romBytes);
    QFETCH(int, gridOn);
    QFETCH(int, mirrorBits);
    QFETCH(int, mirrorRows);
    QFETCH(Colour, background);
    QFETCH(Colour, gridColour);
    QFETCH(int, glyphHeight);
    // The seed comes from the row's own values, so a failing row gives the same bytes when run
    // again. Rows that differ only in mirroring or colours share their bytes.
    const QByteArray rom = ViewerFixture::randomRom(romBytes, quint32(romBytes * 31 + gridOn));
    const DisplayOptions o =
        rasterOptions(gridOn, mirrorBits, mirrorRows, background, gridColour, glyphHeight);
    compareWithModel(drawSheetRaster(bytesOf(rom), o), rom, o, 1);
}

void TestSheetRaster::fullRomMatchesModel() {
    const QByteArray rom = ViewerFixture::randomRom(maxRomSize, 2024);
    for (const DisplayOptions& o : {rasterOptions(1, 1, 0, backgroundBlack, oddGrid),
                                    rasterOptions(0, 0, 1, backgroundBlue, defaultGridGreen)}) {
        const QImage sheet = drawSheetRaster(bytesOf(rom), o);
        // 262144 / 32 is 8192 pixel rows, or 1024 cell rows of 8. The grid adds a line below each
        // of them and one at the top: 8192 + 1024 + 1 = 9217.
        QCOMPARE(sheet.size(), o.gridOn ? QSize(289, 9217) : QSize(256, 8192));
        compareWithModel(sheet, rom, o, 1);
    }
    // Bytes past the limit are never drawn: a longer buffer gives the same sheet.
    const QByteArray longer = rom + QByteArray(1000, char(0xFF));
    // The added bytes have all bits set, so drawing them would show as extra height or extra
    // white.
    QCOMPARE(drawSheetRaster(bytesOf(longer), DisplayOptions{}),
             drawSheetRaster(bytesOf(rom), DisplayOptions{}));
    // Taller glyphs: 8192 pixel rows in 512 cell rows of 16, or 585 of 14 and a cut row of 2.
    for (const DisplayOptions& o : {rasterOptions(1, 0, 1, backgroundBlue, oddGrid, 16),
                                    rasterOptions(1, 1, 0, backgroundBlack, oddGrid, 14)}) {
        const QImage sheet = drawSheetRaster(bytesOf(rom), o);
        // 8192 + 512 + 1 = 8705 for 16-row glyphs and 8192 + 585 + 1 = 8778 for 14. The cut row at
        // the end gets no line below it.
        QCOMPARE(sheet.size(), o.glyphHeight() == 16 ? QSize(289, 8705) : QSize(289, 8778));
        compareWithModel(sheet, rom, o, 1);
    }
}

void TestSheetRaster::shownSheetMatchesModel_data() {
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("mirrorBits");
    QTest::addColumn<int>("mirrorRows");
    QTest::addColumn<Colour>("background");
    for (const int size : {100, 2047, 4096}) {
        for (int bits = 0; bits < 32; ++bits) {
            // Bit 0 chooses the zoom here, so the options sit one bit higher than in
            // matchesModel_data().
            const int zoom = 1 + (bits & 1), g = bits >> 1 & 1, mb = bits >> 2 & 1, mr = bits >> 3 & 1;
            const Colour bg = bits >> 4 & 1 ? backgroundBlack : backgroundBlue;
            QTest::addRow("%d bytes, %d:1, grid %d, bits %d, rows %d, %s", size, zoom, g, mb, mr,
                          bg == backgroundBlack ? "black" : "blue")
                << size << zoom << g << mb << mr << bg;
        }
    }
}

// What the viewer holds in sheetImage after loading a file and choosing the options from its menu.
void TestSheetRaster::shownSheetMatchesModel() {
    QFETCH(int, romBytes);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, mirrorBits);
    QFETCH(int, mirrorRows);
    QFETCH(Colour, background);
    const QByteArray rom = ViewerFixture::randomRom(romBytes, quint32(romBytes + 5));
    const DisplayOptions o = rasterOptions(gridOn, mirrorBits, mirrorRows, background, oddGrid);
    ViewerFixture v;
    v.load(rom);
    setOptions(v, o, zoom);
    // The state keeps the sheet's size before zooming, so the same numbers are expected at 1:1 and
    // at 2:1.
    QCOMPARE(v.state.sheetWidth, modelSize(romBytes, gridOn).width());
    QCOMPARE(v.state.sheetHeight, modelSize(romBytes, gridOn).height());
    compareWithModel(v.sheet(), rom, o, zoom);
}

void TestSheetRaster::shownAtOffsetMatchesModel_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("mirrorBits");
    QTest::addColumn<int>("mirrorRows");
    QTest::addColumn<int>("romSize");

    // The last column is what remains of the file after the offset: 0x1A5 is 421, so 5000 - 421 =
    // 4579 bytes.
    QTest::newRow("8 rows at 0x1A5") << 8 << 5000 << qint64(0x1A5) << 2 << 0 << 0 << 0 << 5000 - 0x1A5;
    QTest::newRow("8 rows at 3, grid, 1:1") << 8 << 4096 << qint64(3) << 1 << 1 << 0 << 0 << 4093;
    QTest::newRow("16 rows at 0x1A5, 2:1") << 16 << 9000 << qint64(0x1A5) << 2 << 0 << 0 << 0 << 9000 - 0x1A5;
    QTest::newRow("16 rows at 7, grid, mirrored") << 16 << 9000 << qint64(7) << 2 << 1 << 1 << 1 << 8993;
    QTest::newRow("14 rows at 1, 1:1 grid") << 14 << 4000 << qint64(1) << 1 << 1 << 0 << 1 << 3999;
    QTest::newRow("1 row at 255") << 1 << 3000 << qint64(255) << 2 << 1 << 1 << 0 << 2745;
    QTest::newRow("32 rows at 33") << 32 << 10000 << qint64(33) << 1 << 0 << 0 << 1 << 9967;
    // 300000 - 12345 leaves 287655 bytes, more than the 262144 the viewer takes, so the size stops
    // at maxRomSize.
    QTest::newRow("7 rows, more than 256 KiB left")
        << 7 << 300000 << qint64(12345) << 1 << 1 << 0 << 0 << maxRomSize;
    QTest::newRow("8 rows at the last byte") << 8 << 2048 << qint64(2047) << 2 << 1 << 0 << 0 << 1;
    QTest::newRow("8 rows at the end: empty") << 8 << 2048 << qint64(2048) << 2 << 1 << 0 << 0 << 0;
    // The offset is 2^32, whose low 32 bits are all zero. Narrowed to an int anywhere on the way,
    // it would turn into 0 and load the whole file.
    QTest::newRow("16 rows past the end: empty") << 16 << 2048 << (qint64(1) << 32) << 2 << 0 << 0 << 0 << 0;
}

// A file opened from an offset on, as the command line opens it: the sheet the viewer shows is that of the
// file's bytes from the offset on, glyphHeight bytes a glyph, pixel for pixel.
void TestSheetRaster::shownAtOffsetMatchesModel() {
    QFETCH(int, glyphHeight);
    QFETCH(int, fileBytes);
    QFETCH(qint64, offset);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, mirrorBits);
    QFETCH(int, mirrorRows);
    QFETCH(int, romSize);
    const QByteArray file = ViewerFixture::randomRom(fileBytes, quint32(fileBytes + glyphHeight));
    // The glyph height goes in when the viewer is made; setOptions() neither sets nor checks it.
    ViewerFixture v(glyphHeight);
    openPath(v.state, v.platform, v.writeFile(QStringLiteral("big.bin"), file), offset);
    // An offset at or past the end of the file counts as an empty ROM, not as an error, so no
    // message may appear in those rows either.
    QVERIFY(v.dialogs->messages.empty());
    QCOMPARE(v.state.romSize, romSize);
    QCOMPARE(v.state.romOffset, offset);
    const DisplayOptions o =
        rasterOptions(gridOn, mirrorBits, mirrorRows, backgroundBlue, defaultGridGreen, glyphHeight);
    setOptions(v, o, zoom);
    const QByteArray rom = modelRom(file, offset);
    // Compares the loaded bytes before the pixels, which tells a wrong offset from a wrong
    // drawing. For an empty ROM both sides have length 0 and compare equal.
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(v.state.romData.data()), qsizetype(v.state.romData.size())),
        rom);
    compareWithModel(v.sheet(), rom, o, zoom);
}

void TestSheetRaster::renderTwiceAndMirrorTwice() {
    ViewerFixture v;
    v.load(ViewerFixture::randomRom(4096, 11));
    v.command(CmdGridToggle);
    const QImage first = v.sheet();
    // Drawing again from an unchanged state must give the same image, so nothing of the earlier
    // drawing may add up.
    renderSheet(v.state, v.platform);
    QCOMPARE(v.sheet(), first);
    for (const int flip : {int(CmdFlipVertical), int(CmdFlipHorizontal)}) {
        v.command(flip);
        // Without this check a flip command that did nothing would pass the comparison after the
        // second flip.
        QVERIFY(v.sheet() != first);
        v.command(flip);
        QCOMPARE(v.sheet(), first);
    }
}

// The next full drawing after an in-place recolouring equals a fresh drawing with that background.
void TestSheetRaster::renderUndoesRecolouring() {
    const QByteArray rom = ViewerFixture::randomRom(2048, 5);
    ViewerFixture v;
    v.load(rom);
    // The grid is made black so that it matches the background between the next two background
    // commands. A recolouring that goes by pixel colour cannot tell the two apart then and may
    // turn the lines blue as well; the full drawing has to bring back a black grid on blue.
    v.dialogs->colourAnswers.push_back(backgroundBlack);
    v.command(CmdGridColour);
    v.command(CmdGridToggle);
    v.command(CmdBackgroundBlack);
    v.command(CmdBackgroundBlue);
    renderSheet(v.state, v.platform);
    compareWithModel(v.sheet(), rom, rasterOptions(1, 0, 0, backgroundBlue, backgroundBlack), 2);
}

// A real 8x8 console font: its letter "A" shows in the cell its glyph number gives, shaped like an A.
void TestSheetRaster::consoleFontLetters() {
    const std::optional<ConsoleFont> font = readConsoleFont(QStringLiteral("Lat15-VGA8"));
    if (!font) QSKIP("Lat15-VGA8 is not installed (console-setup-linux)");
    QCOMPARE(font->height, 8);
    // The second argument is the fallback: a font without an entry for the letter is taken to keep
    // it at its character code.
    const int a = font->glyphOf.value('A', 'A');
    const int b = font->glyphOf.value('B', 'B');
    QCOMPARE(b, a + 1);

    ViewerFixture v;
    v.load(font->glyphs, QStringLiteral("font.psf"));
    // Both passes use the same viewer, and the single toggle in the second pass leaves the grid
    // on.
    for (const int gridOn : {0, 1}) {
        if (gridOn) v.command(CmdGridToggle);
        const QImage sheet = v.sheet();
        // The glyph's top left pixel on the zoomed sheet, past any grid line. From there font
        // pixels are 2 apart, so column c is read at at.x + 2 * c.
        const Point at = glyphOrigin(cellOfGlyph(a), 2, gridOn, 8);
        QList<int> inkPerRow;
        QList<QString> rows;
        for (int r = 0; r < 8; ++r) {
            QString line;
            const quint8 bits = quint8(font->glyphs[a * 8 + r]);
            for (int c = 0; c < 8; ++c) {
                const bool ink = pixelAt(sheet, at.x + 2 * c, at.y + 2 * r) == inkWhite;
                // Each font pixel is a 2x2 block on view.
                QCOMPARE(pixelAt(sheet, at.x + 2 * c + 1, at.y + 2 * r + 1) == inkWhite, ink);
                // The top bit of a byte is the leftmost pixel: 0x80 >> c picks column c.
                QCOMPARE(ink, bool(bits & (0x80 >> c)));
                line += ink ? QLatin1Char('#') : QLatin1Char('.');
            }
            rows << line;
            inkPerRow << int(line.count(QLatin1Char('#')));
        }
        // An A: ink on every row but the last, narrow at the top, symmetric, its crossbar the widest row.
        const QString shape = rows.join(QLatin1Char('\n'));
        // Takes a letter that stands against the top or the bottom of its 8 rows, as long as the
        // other end row is blank.
        QVERIFY2(inkPerRow[7] == 0 || inkPerRow[0] == 0, qPrintable(shape));
        QVERIFY2(inkPerRow[0] + inkPerRow[1] < inkPerRow[3] + inkPerRow[4], qPrintable(shape));
        QVERIFY2(*std::max_element(inkPerRow.begin(), inkPerRow.end()) >= 5, qPrintable(shape));
        for (const QString& line : rows) {
            // Cuts the blank columns off both sides, so a letter that is off centre in its cell
            // can still count as symmetric. ".##.##.." becomes ".##.##" and then "##.##", which
            // reads the same backwards. A blank row has no '#', gives -1 for first and is skipped.
            const QString ink = line.left(line.lastIndexOf(QLatin1Char('#')) + 1);
            const int first = int(line.indexOf(QLatin1Char('#')));
            if (first < 0) continue;
            const QString body = ink.mid(first);
            QString reversed = body;
            std::reverse(reversed.begin(), reversed.end());
            QVERIFY2(body == reversed, qPrintable(shape));
        }
        // Its neighbour "B" sits right of it and differs.
        const Point next = glyphOrigin(cellOfGlyph(b), 2, gridOn, 8);
        // Holds because the letter is not in the last of the 32 columns, where its neighbour would
        // open the next cell row. The step to the right is 16 pixels without the grid and 18 with
        // it.
        QCOMPARE(next.y, at.y);
        QCOMPARE(next.x, at.x + zoomedCell(2, gridOn));
    }
}

void TestSheetRaster::layout_data() {
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QSize>("scroller");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("maxScroll");
    QTest::addColumn<int>("glyphHeight");

    // The scroller is 18 pixels wider than the image and as high as eight cell rows, however long
    // the ROM is. The scroll range is the image height less that height, and never below 0.
    QTest::newRow("2048, 1:1") << 2048 << 1 << 0 << QSize(274, 64) << QSize(256, 64) << 0 << 8;
    QTest::newRow("2048, 1:1 grid") << 2048 << 1 << 1 << QSize(307, 73) << QSize(289, 73) << 0 << 8;
    QTest::newRow("2048, 2:1") << 2048 << 2 << 0 << QSize(530, 128) << QSize(512, 128) << 0 << 8;
    QTest::newRow("2048, 2:1 grid") << 2048 << 2 << 1 << QSize(596, 146) << QSize(578, 146) << 0 << 8;
    QTest::newRow("4096, 1:1") << 4096 << 1 << 0 << QSize(274, 64) << QSize(256, 128) << 64 << 8;
    // 4096 bytes are 16 cell rows: 16 * 9 + 1 = 145 pixels. The view shows 8 * 9 + 1 = 73, which
    // leaves 72 to scroll. The line between the halves is counted in both heights, hence 72 and
    // not 73.
    QTest::newRow("4096, 1:1 grid") << 4096 << 1 << 1 << QSize(307, 73) << QSize(289, 145) << 72 << 8;
    QTest::newRow("4096, 2:1") << 4096 << 2 << 0 << QSize(530, 128) << QSize(512, 256) << 128 << 8;
    QTest::newRow("4096, 2:1 grid") << 4096 << 2 << 1 << QSize(596, 146) << QSize(578, 290) << 144 << 8;
    QTest::newRow("262144, 1:1") << 262144 << 1 << 0 << QSize(274, 64) << QSize(256, 8192) << 8128 << 8;
    QTest::newRow("262144, 1:1 grid") << 262144 << 1 << 1 << QSize(307, 73) << QSize(289, 9217) << 9144 << 8;
    QTest::newRow("262144, 2:1") << 262144 << 2 << 0 << QSize(530, 128) << QSize(512, 16384) << 16256 << 8;
    QTest::newRow("262144, 2:1 grid")
        << 262144 << 2 << 1 << QSize(596, 146) << QSize(578, 18434) << 18288 << 8;
    // 100 / 32 gives 3 pixel rows, 6 at 2:1; the 4 bytes over do not make a row.
    QTest::newRow("100, 2:1 shorter than the view")
        << 100 << 2 << 0 << QSize(530, 128) << QSize(512, 6) << 0 << 8;
    // Without any glyphs the top grid line remains, 2 pixels high at 2:1.
    QTest::newRow("empty, 2:1 grid") << 0 << 2 << 1 << QSize(596, 146) << QSize(578, 2) << 0 << 8;
    // Glyphs of other heights: eight cell rows of them in view.
    QTest::newRow("16 rows, 4096, 2:1") << 4096 << 2 << 0 << QSize(530, 256) << QSize(512, 256) << 0 << 16;
    // 8192 bytes are 256 pixel rows in 16 cell rows: (256 + 16 + 1) * 2 = 546. The view takes (8 *
    // 17 + 1) * 2 = 274, so 272 remain.
    QTest::newRow("16 rows, 8192, 2:1 grid")
        << 8192 << 2 << 1 << QSize(596, 274) << QSize(578, 546) << 272 << 16;
    QTest::newRow("16 rows, full, 1:1 grid")
        << 262144 << 1 << 1 << QSize(307, 137) << QSize(289, 8705) << 8568 << 16;
    QTest::newRow("14 rows, full, 2:1 grid")
        << 262144 << 2 << 1 << QSize(596, 242) << QSize(578, 17556) << 17314 << 14;
    QTest::newRow("7 rows, full, 1:1") << 262144 << 1 << 0 << QSize(274, 56) << QSize(256, 8192) << 8136 << 7;
    // The tallest sheet of the table: each pixel row has its own grid line, (8192 + 8192 + 1) * 2
    // = 32770. That is more than a signed 16-bit number can hold.
    QTest::newRow("1 row, full, 2:1 grid")
        << 262144 << 2 << 1 << QSize(596, 34) << QSize(578, 32770) << 32736 << 1;
    QTest::newRow("32 rows, full, 2:1")
        << 262144 << 2 << 0 << QSize(530, 512) << QSize(512, 16384) << 15872 << 32;
    QTest::newRow("32 rows, 100, 1:1 grid") << 100 << 1 << 1 << QSize(307, 265) << QSize(289, 4) << 0 << 32;
}

// After the sheet is drawn: the window around the menu bar and the scroller, the scroller, its inner area,
// the zoomed image and the scroll range; the window's corner never moves.
void TestSheetRaster::layout() {
    QFETCH(int, romBytes);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(QSize, scroller);
    QFETCH(QSize, image);
    QFETCH(int, maxScroll);
    QFETCH(int, glyphHeight);
    ViewerFixture v(glyphHeight);
    Platform& p = v.platform;
    // Read before loading, because loading and each later command may resize the window.
    const QPoint corner = p.frameGeometry(mainWindow).topLeft();
    v.load(ViewerFixture::patternRom(romBytes));
    if (gridOn) v.command(CmdGridToggle);
    if (zoom == 1) v.command(CmdZoom1);
    // The menu bar's height depends on style and font, so it is read from the platform and not
    // written into the table.
    const int bar = p.menuBarHeight();
    // The scroll area shows or hides its bars in queued work, as the viewer's loop runs it between events.
    QCoreApplication::processEvents();
    QCOMPARE(p.innerSize(mainWindow), QSize(scroller.width(), scroller.height() + bar));
    QCOMPARE(p.frameGeometry(mainWindow).topLeft(), corner);
    QCOMPARE(probe::scrollerSize(p), scroller);
    QCOMPARE(probe::scroller(p)->mapTo(p.widget(mainWindow), QPoint(0, 0)), QPoint(0, bar));
    QCOMPARE(QSize(probe::innerWidth(p), p.innerHeight()), image);
    QCOMPARE(QSize(probe::imageWidth(p.images, sheetImage), probe::imageHeight(p.images, sheetImage)), image);
    QCOMPARE(probe::imageView(p, sheetView)->size(), image);
    // The view must show the very image stored under sheetImage, not one left over from before a
    // redraw.
    QCOMPARE(probe::imageView(p, sheetView)->image(), p.images.handle(sheetImage));
    QCOMPARE(probe::maxVerticalPosition(p), maxScroll);
    // The range worked out by the geometry code, which takes pixel rows and not bytes, has to
    // agree with the one the scroller really has.
    QCOMPARE(maxScrollFor(romBytes / 32, zoom, gridOn, glyphHeight), maxScroll);
    // One scroll step is one cell row with its grid line: (8 + 1) * 2 = 18 for 8-row glyphs with
    // grid at 2:1.
    QCOMPARE(p.scrollStep(), (glyphHeight + gridOn) * zoom);
    // The bar appears only while the sheet is taller than the view, and the sheet fits beside it.
    QCOMPARE(probe::scroller(p)->verticalScrollBar()->isVisible(), maxScroll > 0);
    QVERIFY(!probe::scroller(p)->horizontalScrollBar()->isVisible());

    // A redraw keeps the scroll position; the scroller clamps what it is given.
    p.setVerticalPosition(maxScroll / 2);
    // Mirroring draws the whole sheet again but keeps its size, so the position stays valid and
    // must not jump to the top.
    v.command(CmdFlipVertical);
    QCOMPARE(p.verticalPosition(), maxScroll / 2);
    // Too large a position ends at the last one and a negative one at 0. Where maxScroll is 0,
    // both give 0.
    p.setVerticalPosition(maxScroll + 1000);
    QCOMPARE(p.verticalPosition(), maxScroll);
    p.setVerticalPosition(-5);
    QCOMPARE(p.verticalPosition(), 0);
}

// Unlike a test without an application object, this one shows widgets, which need a running
// QApplication.
QTEST_MAIN(TestSheetRaster)
#include "test_sheet_raster.moc"
