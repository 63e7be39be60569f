// The sheet geometry: the four layouts, sheet sizes for whole and odd ROM sizes, cell origins, the cell
// under a point and the bytes of a glyph; the same for glyphs of 1 to 32 rows, with the scroll position
// kept across zoom and grid changes and the inspector's magnification.
#include "core/geometry.h"
#include "geometry_model.h"
#include "rom/rom_loader.h"

#include <QSize>
#include <QTest>

// Checks the arithmetic that places glyph cells on the sheet and maps them back to file bytes.
// Each test whose name has a twin ending in _data runs once for each row of that table, fetching
// its columns by name. The expected numbers are written out by hand, and several tests also derive
// them again from the formula or run the inverse function. A zoomed cell is the glyph size plus
// gridOn, times zoom, and nearly all other figures follow from that. The tests share no state:
// where a ViewerState is needed it is made on the spot with its defaults.
Q_DECLARE_METATYPE(GlyphLayout)

namespace {

// The first file offset the inspector names for the glyph in a cell, for 8-pixel glyphs of a height read
// from an offset on.
std::int64_t firstByteOf(Cell cell, int glyphHeight, std::int64_t romOffset = 0) {
    // The fields not set here keep their defaults, and the tables rely on these being glyphs 8
    // pixels wide in 32 columns. Column 3 of row 2 is then glyph 67; at 16 rows it starts 67 * 16
    // = 0x430 bytes in, and read from 0x1A5 on the result is 0x5D5.
    ViewerState s;
    s.layout.height = glyphHeight;
    s.romOffset = romOffset;
    // The result is 64 bits wide because romOffset may lie beyond 4 GiB, as one row of
    // glyphBytesByGlyphHeight_data has it.
    return fileBytesOf(cell, s).first;
}

} // namespace

// Qt Test pairs a slot with its table by name alone, so a test and its _data slot must be renamed
// together; otherwise QFETCH finds no columns. There is no init or cleanup slot, so a test must
// set up whatever it needs itself.
class TestGeometry : public QObject {
    Q_OBJECT

  private slots:
    void layouts_data();
    void layouts();
    void sheetSize_data();
    void sheetSize();
    void cellOrigins_data();
    void cellOrigins();
    void cellAtEveryPixelOfACell_data();
    void cellAtEveryPixelOfACell();
    void cellAtPoints_data();
    void cellAtPoints();
    void glyphBytes_data();
    void glyphBytes();
    void glyphAndCellRoundTrip();
    void layoutsByGlyphHeight_data();
    void layoutsByGlyphHeight();
    void sheetSizeByGlyphHeight_data();
    void sheetSizeByGlyphHeight();
    void scrollKeepsTheTopRow_data();
    void scrollKeepsTheTopRow();
    void gridSwitchKeepsEveryPositionInItsRow();
    void glyphBytesByGlyphHeight_data();
    void glyphBytesByGlyphHeight();
    void inspectorMagnification_data();
    void inspectorMagnification();
    void sheetOfALayout_data();
    void sheetOfALayout();
};

void TestGeometry::layouts_data() {
    QTest::addColumn<int>("zoom");
    // The grid state is a number, 0 or 1, since it enters the sums directly: one pixel more for a
    // cell and one closing line for the sheet.
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("zoomedCell");
    // The sheet width is in unzoomed pixels, while the cell, view and scroller figures are zoomed.
    QTest::addColumn<int>("sheetWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<int>("scrollerWidth");

    QTest::newRow("1:1 without grid") << 1 << 0 << 8 << 256 << 256 << 64 << 274;
    QTest::newRow("2:1 without grid") << 2 << 0 << 16 << 256 << 512 << 128 << 530;
    QTest::newRow("1:1 with grid") << 1 << 1 << 9 << 289 << 289 << 73 << 307;
    // Worked through: a cell is (8 + 1) * 2 = 18, the sheet 32 * 9 + 1 = 289, the view 289 * 2 =
    // 578 wide and (8 * 9 + 1) * 2 = 146 high. The scroller is 578 + 18 = 596; those 18 pixels are
    // the same in all four rows and do not grow with the zoom.
    QTest::newRow("2:1 with grid") << 2 << 1 << 18 << 289 << 578 << 146 << 596;
}

void TestGeometry::layouts() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, zoomedCell);
    QFETCH(int, sheetWidth);
    QFETCH(int, viewWidth);
    QFETCH(int, viewHeight);
    QFETCH(int, scrollerWidth);

    // The leading :: is needed because QFETCH has declared a local variable of the same name,
    // which hides the function.
    QCOMPARE(::zoomedCell(zoom, gridOn), zoomedCell);
    // The scroll step equals the cell width only because these glyphs are 8 by 8;
    // layoutsByGlyphHeight covers the heights where the two differ.
    QCOMPARE(scrollStepFor(zoom, gridOn, 8), zoomedCell);
    QCOMPARE(sheetWidthFor(gridOn), sheetWidth);
    QCOMPARE(::viewWidth(zoom, gridOn), viewWidth);
    QCOMPARE(::viewHeight(zoom, gridOn, 8), viewHeight);
    QCOMPARE(::scrollerWidth(zoom, gridOn), scrollerWidth);
    // The view is the zoomed sheet's width exactly and eight cell rows high (plus the closing grid line).
    QCOMPARE(::viewWidth(zoom, gridOn), sheetWidth * zoom);
    QCOMPARE(::viewHeight(zoom, gridOn, 8), (8 * cellSize(gridOn) + gridOn) * zoom);
    // The third argument is added as it is and not zoomed: at 2:1 with the grid, 146 + 19 = 165.
    QCOMPARE(windowHeight(zoom, gridOn, 19, 8), viewHeight + 19);
    QCOMPARE(windowHeight(zoom, gridOn, 25, 8), viewHeight + 25);

    // The overloads taking a state must agree with those taking numbers. The layout is left
    // untouched, so this also pins the default glyph to 8 by 8.
    ViewerState s;
    s.zoom = zoom;
    s.gridOn = gridOn;
    QCOMPARE(cellSize(s.gridOn, s.layout.width), 8 + gridOn);
    QCOMPARE(::viewWidth(s), viewWidth);
    QCOMPARE(::viewHeight(s), viewHeight);
}

// With the grid the height is the pixel rows, plus one line for each complete cell row, plus one.
// 65 pixel rows hold 8 complete cell rows, so 65 + 8 + 1 = 74. The largest scroll position is the
// zoomed sheet height less the view height, and never below 0.
void TestGeometry::sheetSize_data() {
    QTest::addColumn<int>("romSize");
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<int>("heightWithoutGrid");
    QTest::addColumn<int>("heightWithGrid");
    // The largest scroll position at 1:1 and 2:1, without and with the grid.
    QTest::addColumn<QList<int>>("maxScroll");

    // Even an empty sheet has one grid line, hence the height of 1 with the grid on.
    QTest::newRow("empty") << 0 << 0 << 0 << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("31 bytes, no pixel row") << 31 << 0 << 0 << 1 << QList<int>{0, 0, 0, 0};
    // A cell row that is cut off has its upper grid line but no closing one: 1 pixel row gives 2,
    // whereas the 8 of a complete cell row give 10.
    QTest::newRow("32 bytes, one pixel row") << 32 << 1 << 1 << 2 << QList<int>{0, 0, 0, 0};
    QTest::newRow("100 bytes") << 100 << 3 << 3 << 4 << QList<int>{0, 0, 0, 0};
    QTest::newRow("256 bytes, one sheet row") << 256 << 8 << 8 << 10 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2047 bytes") << 2047 << 63 << 63 << 71 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2048 bytes fill the view") << 2048 << 64 << 64 << 73 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2049 bytes") << 2049 << 64 << 64 << 73 << QList<int>{0, 0, 0, 0};
    // The first size that scrolls: 65 rows against a view of 64, and 74 against 73 with the grid,
    // so 1 pixel at 1:1 and 2 at 2:1.
    QTest::newRow("2080 bytes, one pixel row more") << 2080 << 65 << 65 << 74 << QList<int>{1, 1, 2, 2};
    QTest::newRow("4096 bytes") << 4096 << 128 << 128 << 145 << QList<int>{64, 72, 128, 144};
    // One byte short of the next row costs the whole pixel row: 262143 / 32 rounds down to 8191,
    // and 8191 + 1023 + 1 = 9215 with the grid.
    QTest::newRow("262143 bytes") << 262143 << 8191 << 8191 << 9215 << QList<int>{8127, 9142, 16254, 18284};
    QTest::newRow("262144 bytes") << 262144 << 8192 << 8192 << 9217 << QList<int>{8128, 9144, 16256, 18288};
}

void TestGeometry::sheetSize() {
    QFETCH(int, romSize);
    QFETCH(int, plainHeight);
    QFETCH(int, heightWithoutGrid);
    QFETCH(int, heightWithGrid);
    QFETCH(QList<int>, maxScroll);

    // A ROM of romSize bytes, held as a load holds it, has one pixel row for every whole 32 bytes.
    ViewerState held;
    // Only the number of bytes matters here, so they are left zero.
    holdRom(held, std::vector<std::uint8_t>(std::size_t(romSize)), 0);
    QCOMPARE(held.romSize, romSize);
    QCOMPARE(held.plainHeight, plainHeight);
    QCOMPARE(sheetHeightFor(plainHeight, 0, 8), heightWithoutGrid);
    QCOMPARE(sheetHeightFor(plainHeight, 1, 8), heightWithGrid);
    // The list is read by position: 1:1 plain, 1:1 with grid, 2:1 plain, 2:1 with grid. A new
    // table row must keep that order.
    QCOMPARE(maxScrollFor(plainHeight, 1, 0, 8), maxScroll[0]);
    QCOMPARE(maxScrollFor(plainHeight, 1, 1, 8), maxScroll[1]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 0, 8), maxScroll[2]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 1, 8), maxScroll[3]);
}

// The origin is the cell's upper left corner including its grid lines; the glyph starts gridOn *
// zoom pixels further right and down. Column 31 at 2:1 with the grid begins at 31 * 18 = 558 and
// its glyph at 560.
void TestGeometry::cellOrigins_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("originX");
    QTest::addColumn<int>("originY");
    QTest::addColumn<int>("glyphX");
    QTest::addColumn<int>("glyphY");

    QTest::newRow("first cell 1:1") << 1 << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("first cell 1:1 grid") << 1 << 1 << 0 << 0 << 0 << 0 << 1 << 1;
    QTest::newRow("first cell 2:1 grid") << 2 << 1 << 0 << 0 << 0 << 0 << 2 << 2;
    QTest::newRow("col 3 row 2, 1:1") << 1 << 0 << 3 << 2 << 24 << 16 << 24 << 16;
    QTest::newRow("col 3 row 2, 2:1") << 2 << 0 << 3 << 2 << 48 << 32 << 48 << 32;
    QTest::newRow("col 3 row 2, 1:1 grid") << 1 << 1 << 3 << 2 << 27 << 18 << 28 << 19;
    QTest::newRow("col 3 row 2, 2:1 grid") << 2 << 1 << 3 << 2 << 54 << 36 << 56 << 38;
    QTest::newRow("last column, 2:1 grid") << 2 << 1 << 31 << 0 << 558 << 0 << 560 << 2;
    // A full ROM of 262144 bytes has 1024 cell rows, since a row of 32 glyphs takes 256 bytes; the
    // last is row 1023, at 1023 * 16 = 16368.
    QTest::newRow("last cell of a full ROM, 2:1") << 2 << 0 << 31 << 1023 << 496 << 16368 << 496 << 16368;
    QTest::newRow("last cell of a full ROM, 2:1 grid")
        << 2 << 1 << 31 << 1023 << 558 << 18414 << 560 << 18416;
}

void TestGeometry::cellOrigins() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, originX);
    QFETCH(int, originY);
    QFETCH(int, glyphX);
    QFETCH(int, glyphY);

    const Cell cell{column, row};
    // The extra parentheses keep the comma inside the braces from being taken by the QCOMPARE
    // macro as the end of an argument.
    QCOMPARE(cellOrigin(cell, zoom, gridOn, 8), (Point{originX, originY}));
    QCOMPARE(glyphOrigin(cell, zoom, gridOn, 8), (Point{glyphX, glyphY}));
    // The cell's own origin and the glyph square both lie in that cell.
    QCOMPARE(cellAt(Point{originX, originY}, zoom, gridOn, 8), cell);
    // Without the grid both points are the same. With it the first lies on the crossing of two
    // grid lines and the second on the glyph's first pixel, and both must give the same cell.
    QCOMPARE(cellAt(Point{glyphX, glyphY}, zoom, gridOn, 8), cell);
}

void TestGeometry::cellAtEveryPixelOfACell_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("glyphHeight");
    for (const int h : {8, 1, 7, 14, 16, 32}) {
        // The height goes into the row's name so that each row can be told apart in the results
        // and run by itself; 8, the usual height, adds nothing.
        const QByteArray rows = h == 8 ? QByteArray() : " " + QByteArray::number(h) + " rows";
        QTest::newRow("1:1" + rows) << 1 << 0 << h;
        QTest::newRow("2:1" + rows) << 2 << 0 << h;
        QTest::newRow("1:1 grid" + rows) << 1 << 1 << h;
        QTest::newRow("2:1 grid" + rows) << 2 << 1 << h;
    }
}

// Every pixel of the zoomed cell, the grid line above and left of it included, maps to that cell, and the
// first pixel past it to the next one.
void TestGeometry::cellAtEveryPixelOfACell() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, glyphHeight);
    const int width = (8 + gridOn) * zoom, height = (glyphHeight + gridOn) * zoom;
    // With 8192 pixel rows and a height of 7 this is 1170, the cut row at the bottom. Where the
    // height divides evenly, as with 8, it is 1024, one past the last row, which is fine because
    // cellAt does not limit its answer to the sheet.
    const int lastRow = maxRomSize / 32 / glyphHeight;
    for (const Cell cell : {Cell{0, 0}, Cell{5, 3}, Cell{31, lastRow}}) {
        const Point o = cellOrigin(cell, zoom, gridOn, glyphHeight);
        QCOMPARE(o, (Point{cell.column * width, cell.row * height}));
        QCOMPARE(glyphOrigin(cell, zoom, gridOn, glyphHeight),
                 (Point{o.x + gridOn * zoom, o.y + gridOn * zoom}));
        // The whole area is walked because a wrong rounding shows only at its edges. For column 5
        // at 2:1 with the grid, x runs from 90 to 107.
        for (int dy = 0; dy < height; ++dy)
            for (int dx = 0; dx < width; ++dx)
                QCOMPARE(cellAt(Point{o.x + dx, o.y + dy}, zoom, gridOn, glyphHeight), cell);
        // For column 31 the expected answer is 32, a column that does not exist. Whoever calls
        // cellAt must check the range before using the cell as a glyph.
        QCOMPARE(cellAt(Point{o.x + width, o.y}, zoom, gridOn, glyphHeight),
                 (Cell{cell.column + 1, cell.row}));
        QCOMPARE(cellAt(Point{o.x, o.y + height}, zoom, gridOn, glyphHeight),
                 (Cell{cell.column, cell.row + 1}));
    }
}

// The answer is the point divided by the zoomed cell size, rounded down. At 2:1 with the grid (54,
// 40) gives 54 / 18 = 3 and 40 / 18 = 2; at 1:1 with the grid 8 / 9 is still 0 and 9 / 9 is 1.
void TestGeometry::cellAtPoints_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");

    QTest::newRow("2:1 just inside the first cell") << 2 << 0 << 15 << 15 << 0 << 0;
    QTest::newRow("2:1 second cell") << 2 << 0 << 16 << 16 << 1 << 1;
    QTest::newRow("2:1 grid line left of col 3 row 2") << 2 << 1 << 54 << 40 << 3 << 2;
    QTest::newRow("2:1 grid line above col 3 row 2") << 2 << 1 << 60 << 36 << 3 << 2;
    QTest::newRow("1:1 grid, right edge of col 0") << 1 << 1 << 8 << 8 << 0 << 0;
    QTest::newRow("1:1 grid, next lattice line") << 1 << 1 << 9 << 9 << 1 << 1;
    // The closing line at the right edge lies past the last column.
    QTest::newRow("1:1 grid, closing line") << 1 << 1 << 288 << 0 << 32 << 0;
    // The last pixel of the last cell: 511 / 16 = 31 and 16383 / 16 = 1023.
    QTest::newRow("2:1 far down a full ROM") << 2 << 0 << 511 << 16383 << 31 << 1023;
}

void TestGeometry::cellAtPoints() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, column);
    QFETCH(int, row);
    QCOMPARE(cellAt(Point{x, y}, zoom, gridOn, 8), (Cell{column, row}));
}

// Glyphs are numbered along the rows, 32 to a row, and take 8 bytes each: column 3 of row 2 is 2 *
// 32 + 3 = 67, at byte 67 * 8 = 0x218.
void TestGeometry::glyphBytes_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("offset");

    QTest::newRow("first") << 0 << 0 << 0 << 0;
    QTest::newRow("col 31 row 0 holds 248..255") << 31 << 0 << 31 << 248;
    QTest::newRow("col 0 row 1 holds 256..263") << 0 << 1 << 32 << 256;
    QTest::newRow("col 3 row 2") << 3 << 2 << 67 << 0x218;
    QTest::newRow("last of a full ROM") << 31 << 1023 << 32767 << 0x3FFF8;
}

void TestGeometry::glyphBytes() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, glyph);
    QFETCH(int, offset);
    const Cell cell{column, row};
    QCOMPARE(glyphIndex(cell), glyph);
    QCOMPARE(firstByteOf(cell, 8), offset);
    QCOMPARE(cellOfGlyph(glyph), cell);
}

void TestGeometry::glyphAndCellRoundTrip() {
    // Goes through every glyph of the largest ROM at 8 bytes each, so no boundary between rows is
    // left out.
    for (int glyph = 0; glyph < maxRomSize / 8; ++glyph) {
        const Cell cell = cellOfGlyph(glyph);
        // The comparison after this would not be enough alone: glyph 35 given back as column 35 of
        // row 0 also yields index 35. The range check forces column 3 of row 1.
        QVERIFY(cell.column >= 0 && cell.column < 32);
        QCOMPARE(glyphIndex(cell), glyph);
        QCOMPARE(firstByteOf(cell, 8), glyph * 8);
    }
}

// Steps, view heights and the main window's height for glyphs of other heights: a cell is 9 wide and
// H + 1 high with the grid, and the view shows eight cell rows and the closing grid line.
void TestGeometry::layoutsByGlyphHeight_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("scrollStep");
    QTest::addColumn<int>("viewHeight");

    // The glyph height comes first here and the zoom second, so "1 row, 1:1" starts with two ones
    // that mean different things.
    QTest::newRow("1 row, 1:1") << 1 << 1 << 0 << 1 << 8;
    QTest::newRow("1 row, 1:1 grid") << 1 << 1 << 1 << 2 << 17;
    QTest::newRow("1 row, 2:1") << 1 << 2 << 0 << 2 << 16;
    QTest::newRow("1 row, 2:1 grid") << 1 << 2 << 1 << 4 << 34;
    QTest::newRow("7 rows, 1:1") << 7 << 1 << 0 << 7 << 56;
    QTest::newRow("7 rows, 1:1 grid") << 7 << 1 << 1 << 8 << 65;
    QTest::newRow("7 rows, 2:1") << 7 << 2 << 0 << 14 << 112;
    // The cell is (7 + 1) * 2 = 16 high, and the view (8 * 8 + 1) * 2 = 130.
    QTest::newRow("7 rows, 2:1 grid") << 7 << 2 << 1 << 16 << 130;
    QTest::newRow("8 rows, 1:1") << 8 << 1 << 0 << 8 << 64;
    QTest::newRow("8 rows, 1:1 grid") << 8 << 1 << 1 << 9 << 73;
    QTest::newRow("8 rows, 2:1") << 8 << 2 << 0 << 16 << 128;
    QTest::newRow("8 rows, 2:1 grid") << 8 << 2 << 1 << 18 << 146;
    QTest::newRow("14 rows, 1:1") << 14 << 1 << 0 << 14 << 112;
    QTest::newRow("14 rows, 1:1 grid") << 14 << 1 << 1 << 15 << 121;
    QTest::newRow("14 rows, 2:1") << 14 << 2 << 0 << 28 << 224;
    QTest::newRow("14 rows, 2:1 grid") << 14 << 2 << 1 << 30 << 242;
    QTest::newRow("16 rows, 1:1") << 16 << 1 << 0 << 16 << 128;
    QTest::newRow("16 rows, 1:1 grid") << 16 << 1 << 1 << 17 << 137;
    QTest::newRow("16 rows, 2:1") << 16 << 2 << 0 << 32 << 256;
    QTest::newRow("16 rows, 2:1 grid") << 16 << 2 << 1 << 34 << 274;
    QTest::newRow("32 rows, 1:1") << 32 << 1 << 0 << 32 << 256;
    QTest::newRow("32 rows, 1:1 grid") << 32 << 1 << 1 << 33 << 265;
    QTest::newRow("32 rows, 2:1") << 32 << 2 << 0 << 64 << 512;
    QTest::newRow("32 rows, 2:1 grid") << 32 << 2 << 1 << 66 << 530;
}

void TestGeometry::layoutsByGlyphHeight() {
    QFETCH(int, glyphHeight);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, scrollStep);
    QFETCH(int, viewHeight);

    QCOMPARE(scrollStepFor(zoom, gridOn, glyphHeight), scrollStep);
    // One scroll step is one cell row, so the two functions must give the same number for any
    // height; the scroll tests below depend on it.
    QCOMPARE(zoomedCellHeight(zoom, gridOn, glyphHeight), scrollStep);
    QCOMPARE(::viewHeight(zoom, gridOn, glyphHeight), viewHeight);
    QCOMPARE(windowHeight(zoom, gridOn, 19, glyphHeight), viewHeight + 19);
    // The width does not depend on the glyph height.
    QCOMPARE(zoomedCell(zoom, gridOn), (8 + gridOn) * zoom);
    // 33 grid lines: one to the left of each of the 32 columns and one that closes the sheet.
    QCOMPARE(::viewWidth(zoom, gridOn), (256 + 33 * gridOn) * zoom);

    ViewerState s;
    s.zoom = zoom;
    s.gridOn = gridOn;
    s.layout.height = glyphHeight;
    QCOMPARE(::viewHeight(s), viewHeight);
}

void TestGeometry::sheetSizeByGlyphHeight_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("romSize");
    QTest::addColumn<int>("heightWithoutGrid");
    QTest::addColumn<int>("heightWithGrid");
    // The largest scroll position at 1:1 and 2:1, without and with the grid.
    QTest::addColumn<QList<int>>("maxScroll");

    // 256 glyphs are 8 cell rows of 32 whatever their height, which is what the view shows, so
    // these sheets never scroll.
    QTest::newRow("1 row, 256 glyphs fill the view") << 1 << 256 << 8 << 17 << QList<int>{0, 0, 0, 0};
    // At one pixel row a glyph the grid nearly doubles the sheet: 8192 + 8192 + 1 = 16385. Less
    // the view's 17 that leaves 16368, and twice that at 2:1.
    QTest::newRow("1 row, full ROM") << 1 << 262144 << 8192 << 16385 << QList<int>{8184, 16368, 16368, 32736};
    // 3 pixel rows do not complete a cell row of 7, so the grid adds just the top line: 3 + 0 + 1
    // = 4.
    QTest::newRow("7 rows, 100 bytes") << 7 << 100 << 3 << 4 << QList<int>{0, 0, 0, 0};
    // 8192 pixel rows are 1170 cell rows of 7 and a cut row of 2.
    QTest::newRow("7 rows, full ROM") << 7 << 262144 << 8192 << 9363 << QList<int>{8136, 9298, 16272, 18596};
    QTest::newRow("8 rows, 2048 bytes") << 8 << 2048 << 64 << 73 << QList<int>{0, 0, 0, 0};
    QTest::newRow("14 rows, 256 glyphs fill the view") << 14 << 3584 << 112 << 121 << QList<int>{0, 0, 0, 0};
    // 585 cell rows of 14 take 8190 pixel rows and a cut row has the last 2: 8192 + 585 + 1 =
    // 8778, less the view's 121 is 8657.
    QTest::newRow("14 rows, full ROM")
        << 14 << 262144 << 8192 << 8778 << QList<int>{8080, 8657, 16160, 17314};
    QTest::newRow("16 rows, 256 glyphs fill the view") << 16 << 4096 << 128 << 137 << QList<int>{0, 0, 0, 0};
    QTest::newRow("16 rows, 512 glyphs") << 16 << 8192 << 256 << 273 << QList<int>{128, 136, 256, 272};
    QTest::newRow("16 rows, full ROM")
        << 16 << 262144 << 8192 << 8705 << QList<int>{8064, 8568, 16128, 17136};
    QTest::newRow("32 rows, 256 glyphs fill the view") << 32 << 8192 << 256 << 265 << QList<int>{0, 0, 0, 0};
    QTest::newRow("32 rows, full ROM")
        << 32 << 262144 << 8192 << 8449 << QList<int>{7936, 8184, 15872, 16368};
}

void TestGeometry::sheetSizeByGlyphHeight() {
    QFETCH(int, glyphHeight);
    QFETCH(int, romSize);
    QFETCH(int, heightWithoutGrid);
    QFETCH(int, heightWithGrid);
    QFETCH(QList<int>, maxScroll);

    // A pixel row takes one byte from each of 32 columns, whatever the glyph height.
    const int plainHeight = romSize / 32;
    QCOMPARE(sheetHeightFor(plainHeight, 0, glyphHeight), heightWithoutGrid);
    QCOMPARE(sheetHeightFor(plainHeight, 1, glyphHeight), heightWithGrid);
    QCOMPARE(maxScrollFor(plainHeight, 1, 0, glyphHeight), maxScroll[0]);
    QCOMPARE(maxScrollFor(plainHeight, 1, 1, glyphHeight), maxScroll[1]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 0, glyphHeight), maxScroll[2]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 1, glyphHeight), maxScroll[3]);
}

// With cell row r at the top of the view, a zoom change and a grid switch each leave row r at the top:
// the new position is r times the new scroll step.
void TestGeometry::scrollKeepsTheTopRow_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("afterZoom");
    QTest::addColumn<int>("afterGrid");

    QTest::newRow("1 row, 1:1, row 8000") << 1 << 1 << 0 << 8000 << 16000 << 16000;
    QTest::newRow("1 row, 1:1 grid, row 8000") << 1 << 1 << 1 << 16000 << 32000 << 8000;
    QTest::newRow("1 row, 2:1, row 8000") << 1 << 2 << 0 << 16000 << 8000 << 32000;
    // The step here is 4, so row 8000 is at 32000. At 1:1 with the grid the step is 2, and at 2:1
    // without it also 2, hence 16000 for both.
    QTest::newRow("1 row, 2:1 grid, row 8000") << 1 << 2 << 1 << 32000 << 16000 << 16000;
    QTest::newRow("7 rows, 1:1, row 1000") << 7 << 1 << 0 << 7000 << 14000 << 8000;
    QTest::newRow("7 rows, 1:1 grid, row 1000") << 7 << 1 << 1 << 8000 << 16000 << 7000;
    QTest::newRow("7 rows, 2:1, row 1000") << 7 << 2 << 0 << 14000 << 7000 << 16000;
    QTest::newRow("7 rows, 2:1 grid, row 1000") << 7 << 2 << 1 << 16000 << 8000 << 14000;
    QTest::newRow("8 rows, 1:1, row 3") << 8 << 1 << 0 << 24 << 48 << 27;
    QTest::newRow("8 rows, 1:1 grid, row 3") << 8 << 1 << 1 << 27 << 54 << 24;
    QTest::newRow("8 rows, 2:1, row 3") << 8 << 2 << 0 << 48 << 24 << 54;
    QTest::newRow("8 rows, 2:1 grid, row 3") << 8 << 2 << 1 << 54 << 27 << 48;
    QTest::newRow("14 rows, 1:1, row 500") << 14 << 1 << 0 << 7000 << 14000 << 7500;
    QTest::newRow("14 rows, 1:1 grid, row 500") << 14 << 1 << 1 << 7500 << 15000 << 7000;
    QTest::newRow("14 rows, 2:1, row 500") << 14 << 2 << 0 << 14000 << 7000 << 15000;
    QTest::newRow("14 rows, 2:1 grid, row 500") << 14 << 2 << 1 << 15000 << 7500 << 14000;
    QTest::newRow("16 rows, 1:1, row 255") << 16 << 1 << 0 << 4080 << 8160 << 4335;
    QTest::newRow("16 rows, 1:1 grid, row 255") << 16 << 1 << 1 << 4335 << 8670 << 4080;
    QTest::newRow("16 rows, 2:1, row 255") << 16 << 2 << 0 << 8160 << 4080 << 8670;
    QTest::newRow("16 rows, 2:1 grid, row 255") << 16 << 2 << 1 << 8670 << 4335 << 8160;
    QTest::newRow("32 rows, 1:1, row 200") << 32 << 1 << 0 << 6400 << 12800 << 6600;
    QTest::newRow("32 rows, 1:1 grid, row 200") << 32 << 1 << 1 << 6600 << 13200 << 6400;
    QTest::newRow("32 rows, 2:1, row 200") << 32 << 2 << 0 << 12800 << 6400 << 13200;
    QTest::newRow("32 rows, 2:1 grid, row 200") << 32 << 2 << 1 << 13200 << 6600 << 12800;
}

void TestGeometry::scrollKeepsTheTopRow() {
    QFETCH(int, glyphHeight);
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, position);
    QFETCH(int, afterZoom);
    QFETCH(int, afterGrid);

    // The second argument is the new setting, not the old one: 3 - zoom swaps 1 and 2, and 1 -
    // gridOn swaps 0 and 1. Zooming needs no glyph height because it scales all of a cell alike.
    QCOMPARE(scrollAfterZoom(position, 3 - zoom), afterZoom);
    // The zoom is not passed because it cancels out: going from 14 to 15 pixels a row turns 7000
    // into 7500, just as 28 to 30 turns 14000 into 15000.
    QCOMPARE(scrollAfterGrid(position, 1 - gridOn, glyphHeight), afterGrid);
    // Both ways back give the position again.
    QCOMPARE(scrollAfterZoom(afterZoom, zoom), position);
    // The way back is exact because these positions are the tops of rows. A position on the last
    // pixel row of a band would not return, as the next test shows.
    QCOMPARE(scrollAfterGrid(afterGrid, gridOn, glyphHeight), position);
}

// Switching the grid on keeps every position inside the band of the cell row it was in; switching it off
// does too, except on a band's last pixel row, which lands on the top of the next row.
void TestGeometry::gridSwitchKeepsEveryPositionInItsRow() {
    // Covers every permitted height, since the rounding depends on the ratio of h to h + 1.
    for (int h = minGlyphHeight; h <= maxGlyphHeight; ++h)
        for (const int zoom : {1, 2})
            for (int row = 0; row < 40; ++row) {
                const int plain = zoomedCellHeight(zoom, 0, h), grid = zoomedCellHeight(zoom, 1, h);
                // Dividing by the new row height compares only which row is at the top; the exact
                // pixel within the row is left open.
                for (int p = row * plain; p < (row + 1) * plain; ++p)
                    QCOMPARE(scrollAfterGrid(p, 1, h) / grid, row);
                for (int p = row * grid; p < (row + 1) * grid; ++p) {
                    // Held as a number so it can be added to the row. With 8 rows at 1:1 the first
                    // band with the grid is 0 to 8; position 8 is its last and must land in row 1,
                    // while 7 stays in row 0.
                    const int lastOfBand = p == (row + 1) * grid - 1;
                    QCOMPARE(scrollAfterGrid(p, 0, h) / plain, row + lastOfBand);
                }
            }
}

void TestGeometry::glyphBytesByGlyphHeight_data() {
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("romOffset");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("fileOffset");

    QTest::newRow("1 row, col 31 row 0") << 1 << 31 << 0 << qint64(0) << 31 << qint64(31);
    // Glyph 8191 * 32 + 31 = 262143 at one byte each; reading from offset 5 moves it to 262148 in
    // the file.
    QTest::newRow("1 row, last of a full ROM") << 1 << 31 << 8191 << qint64(5) << 262143 << qint64(262148);
    QTest::newRow("7 rows, col 0 row 1") << 7 << 0 << 1 << qint64(0x1A5) << 224 << qint64(0x285);
    QTest::newRow("14 rows, col 3 row 2") << 14 << 3 << 2 << qint64(0) << 938 << qint64(938);
    QTest::newRow("16 rows, col 3 row 2 at an odd offset")
        << 16 << 3 << 2 << qint64(0x1A5) << 0x430 << qint64(0x5D5);
    // The offset is just past what 32 bits can hold, so a cut to int anywhere on the way would
    // lose it. This is also why the columns are qint64.
    QTest::newRow("16 rows, at 4 GiB") << 16 << 1 << 0 << qint64(0x100000000) << 16 << qint64(0x100000010);
    QTest::newRow("32 rows, last of a full ROM")
        << 32 << 31 << 255 << qint64(0) << 0x3FFE0 << qint64(0x3FFE0);
}

void TestGeometry::glyphBytesByGlyphHeight() {
    QFETCH(int, glyphHeight);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(qint64, romOffset);
    QFETCH(int, offset);
    QFETCH(qint64, fileOffset);
    const Cell cell{column, row};
    // First from the start of the file, then from romOffset, so a failure tells whether the
    // glyph's own position or the added offset is wrong.
    QCOMPARE(firstByteOf(cell, glyphHeight), offset);
    QCOMPARE(firstByteOf(cell, glyphHeight, romOffset), fileOffset);
}

// The largest whole magnification that fits 128 x 128 and where the glyph sits, centred, in the picture.
void TestGeometry::inspectorMagnification_data() {
    // The height is the first column, as in the calls, though the row names give width by height:
    // "5x7" is 7, then 5.
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<int>("glyphWidth");
    QTest::addColumn<int>("magnification");
    QTest::addColumn<QPoint>("placement");

    QTest::newRow("1 row") << 1 << 8 << 16 << QPoint(0, 56);
    QTest::newRow("7 rows") << 7 << 8 << 16 << QPoint(0, 8);
    QTest::newRow("8 rows fill it") << 8 << 8 << 16 << QPoint(0, 0);
    // 128 / 9 rounds down to 14. The glyph is then 112 by 126, and half of what is left over gives
    // 8 and 1.
    QTest::newRow("9 rows") << 9 << 8 << 14 << QPoint(8, 1);
    QTest::newRow("14 rows") << 14 << 8 << 9 << QPoint(28, 1);
    QTest::newRow("16 rows") << 16 << 8 << 8 << QPoint(32, 0);
    QTest::newRow("32 rows") << 32 << 8 << 4 << QPoint(48, 0);
    QTest::newRow("16x16 fills it") << 16 << 16 << 8 << QPoint(0, 0);
    QTest::newRow("5x7") << 7 << 5 << 18 << QPoint(19, 1);
    QTest::newRow("12x16") << 16 << 12 << 8 << QPoint(16, 0);
    // Here the width sets the limit: 128 / 32 = 4, the glyph is 32 pixels high, and (128 - 32) / 2
    // = 48.
    QTest::newRow("32x8, as wide as it can be") << 8 << 32 << 4 << QPoint(0, 48);
    QTest::newRow("1x1") << 1 << 1 << 128 << QPoint(0, 0);
}

void TestGeometry::inspectorMagnification() {
    QFETCH(int, glyphHeight);
    QFETCH(int, glyphWidth);
    QFETCH(int, magnification);
    QFETCH(QPoint, placement);
    QCOMPARE(::inspectorMagnification(glyphHeight, glyphWidth), magnification);
    const Point at = inspectorGlyphPlacement(glyphHeight, glyphWidth);
    QCOMPARE(QPoint(at.x, at.y), placement);
    // Leaving out the width must mean 8, so the short call can be compared only on those rows.
    if (glyphWidth == 8) QCOMPARE(::inspectorMagnification(glyphHeight), magnification);
}

void TestGeometry::sheetOfALayout_data() {
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("glyphLimit");
    QTest::addColumn<int>("romSize");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<qint64>("glyphs");
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<QSize>("sheet");

    // Sets just the size and leaves the other fields at their defaults, so the result is a plain
    // layout until a field is changed.
    const auto layout = [](int width, int height) {
        GlyphLayout l;
        l.width = width;
        l.height = height;
        return l;
    };
    // The glyph count is written with LL because the column is qint64, and Qt Test refuses a value
    // of another type.
    QTest::newRow("plain") << layout(8, 8) << 32 << 0 << 2048 << 0 << 256LL << 64 << QSize(256, 64);
    // 2100 bytes are 262 glyphs and a half: the plain layout counts the partial one, giving 263,
    // yet shows only the 65 full pixel rows.
    QTest::newRow("plain, a cut row, grid")
        << layout(8, 8) << 32 << 0 << 2100 << 1 << 263LL << 65 << QSize(289, 74);
    QTest::newRow("plain, 20 columns")
        << layout(8, 8) << 20 << 0 << 2048 << 0 << 256LL << 102 << QSize(160, 102);
    // A limit makes even the plain layout use whole cell rows: 100 glyphs need 4 rows of 32, so 4
    // * 14 = 56, and 56 + 4 + 1 = 61 with the grid.
    QTest::newRow("plain 8x14, at most 100 glyphs, grid")
        << layout(8, 14) << 32 << 100 << 9000 << 1 << 100LL << 56 << QSize(289, 61);
    GlyphLayout l = layout(8, 8);
    l.bitOrder = BitOrder::lsb;
    // Unlike the plain layout this one drops the partial glyph: 2047 / 8 gives 255, and these
    // still take 8 cell rows.
    QTest::newRow("8x8 lsb: whole glyphs in whole rows")
        << l << 32 << 0 << 2047 << 0 << 255LL << 64 << QSize(256, 64);
    QTest::newRow("8x8 lsb, a limit past the data")
        << l << 32 << 1000 << 2048 << 0 << 256LL << 64 << QSize(256, 64);
    // Starting again from a new layout also clears the bit order set above; the next one clears
    // columnMajor likewise.
    l = layout(5, 7);
    l.columnMajor = true;
    // A glyph takes 5 bytes, one for each pixel column, so 1000 bytes hold 200. In 7 columns these
    // need 29 rows: 29 * 7 = 203, plus 30 lines is 233. The width is 7 * 6 + 1 = 43.
    QTest::newRow("5x7 column, 7 columns, grid")
        << l << 7 << 0 << 1000 << 1 << 200LL << 203 << QSize(43, 233);
    // A row of 16 pixels takes 2 bytes, so a glyph is 32 bytes; 1000 bytes hold 31 whole ones, in
    // 2 rows.
    QTest::newRow("16x16, 16 columns")
        << layout(16, 16) << 16 << 0 << 1000 << 0 << 31LL << 32 << QSize(256, 32);
    l = layout(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    // The upper 8 rows of 256 glyphs fill the first 0x800 bytes and the lower 6 rows are read
    // 0x800 further on. With fewer than 0x800 bytes no glyph is complete, so the next row expects
    // none and a sheet of height 0 that keeps its width.
    QTest::newRow("MDA split") << l << 32 << 0 << 0x1000 << 0 << 256LL << 112 << QSize(256, 112);
    QTest::newRow("MDA split, no lower half") << l << 32 << 0 << 0x7FF << 0 << 0LL << 0 << QSize(256, 0);
}

// How many glyphs a sheet of each layout holds and how large it is; with the defaults, as always.
void TestGeometry::sheetOfALayout() {
    QFETCH(GlyphLayout, layout);
    QFETCH(int, columns);
    QFETCH(int, glyphLimit);
    QFETCH(int, romSize);
    QFETCH(int, gridOn);
    QFETCH(qint64, glyphs);
    QFETCH(int, plainHeight);
    QFETCH(QSize, sheet);
    QCOMPARE(sheetGlyphCount(layout, glyphLimit, romSize), glyphs);
    QCOMPARE(plainHeightFor(layout, columns, glyphLimit, romSize), plainHeight);
    QCOMPARE(QSize(sheetWidthFor(gridOn, columns, layout.width),
                   sheetHeightFor(plainHeight, gridOn, layout.height)),
             sheet);
    // The plain layout keeps a pixel row for every 32 bytes, a last row the data does not fill cut off.
    if (isPlainLayout(layout) && columns == 32 && glyphLimit == 0)
        QCOMPARE(plainHeightFor(layout, columns, glyphLimit, romSize), romSize / 32);
}

// Runs without an application object, which is enough for plain arithmetic and value types; a test
// added here that needs an event loop or a window would need another main macro.
QTEST_APPLESS_MAIN(TestGeometry)
#include "test_geometry.moc"
