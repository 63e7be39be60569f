// The sheet geometry: the four layouts, sheet sizes for whole and odd ROM sizes, cell origins, the cell
// under a point and the bytes of a glyph.
#include "core/geometry.h"

#include <QTest>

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
};

void TestGeometry::layouts_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("zoomedCell");
    QTest::addColumn<int>("sheetWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<int>("scrollerWidth");

    QTest::newRow("1:1 without grid") << 1 << 0 << 8 << 256 << 256 << 64 << 274;
    QTest::newRow("2:1 without grid") << 2 << 0 << 16 << 256 << 512 << 128 << 530;
    QTest::newRow("1:1 with grid") << 1 << 1 << 9 << 289 << 289 << 73 << 307;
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

    QCOMPARE(::zoomedCell(zoom, gridOn), zoomedCell);
    QCOMPARE(scrollStepFor(zoom, gridOn), zoomedCell);
    QCOMPARE(sheetWidthFor(gridOn), sheetWidth);
    QCOMPARE(::viewWidth(zoom, gridOn), viewWidth);
    QCOMPARE(::viewHeight(zoom, gridOn), viewHeight);
    QCOMPARE(::scrollerWidth(zoom, gridOn), scrollerWidth);
    // The view is the zoomed sheet's width exactly and eight cell rows high (plus the closing grid line).
    QCOMPARE(::viewWidth(zoom, gridOn), sheetWidth * zoom);
    QCOMPARE(::viewHeight(zoom, gridOn), (8 * cellSize(gridOn) + gridOn) * zoom);
    QCOMPARE(windowHeight(zoom, gridOn, 19), viewHeight + 19);
    QCOMPARE(windowHeight(zoom, gridOn, 25), viewHeight + 25);

    ViewerState s;
    s.zoom = zoom;
    s.gridOn = gridOn;
    QCOMPARE(cellSize(s), 8 + gridOn);
    QCOMPARE(::viewWidth(s), viewWidth);
    QCOMPARE(::viewHeight(s), viewHeight);
}

void TestGeometry::sheetSize_data() {
    QTest::addColumn<int>("romSize");
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<int>("heightWithoutGrid");
    QTest::addColumn<int>("heightWithGrid");
    // The largest scroll position at 1:1 and 2:1, without and with the grid.
    QTest::addColumn<QList<int>>("maxScroll");

    QTest::newRow("empty") << 0 << 0 << 0 << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("31 bytes, no pixel row") << 31 << 0 << 0 << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("32 bytes, one pixel row") << 32 << 1 << 1 << 2 << QList<int>{0, 0, 0, 0};
    QTest::newRow("100 bytes") << 100 << 3 << 3 << 4 << QList<int>{0, 0, 0, 0};
    QTest::newRow("256 bytes, one sheet row") << 256 << 8 << 8 << 10 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2047 bytes") << 2047 << 63 << 63 << 71 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2048 bytes fill the view") << 2048 << 64 << 64 << 73 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2049 bytes") << 2049 << 64 << 64 << 73 << QList<int>{0, 0, 0, 0};
    QTest::newRow("2080 bytes, one pixel row more") << 2080 << 65 << 65 << 74 << QList<int>{1, 1, 2, 2};
    QTest::newRow("4096 bytes") << 4096 << 128 << 128 << 145 << QList<int>{64, 72, 128, 144};
    QTest::newRow("262143 bytes") << 262143 << 8191 << 8191 << 9215 << QList<int>{8127, 9142, 16254, 18284};
    QTest::newRow("262144 bytes") << 262144 << 8192 << 8192 << 9217 << QList<int>{8128, 9144, 16256, 18288};
}

void TestGeometry::sheetSize() {
    QFETCH(int, romSize);
    QFETCH(int, plainHeight);
    QFETCH(int, heightWithoutGrid);
    QFETCH(int, heightWithGrid);
    QFETCH(QList<int>, maxScroll);

    QCOMPARE(romSize / 32, plainHeight);
    QCOMPARE(sheetHeightFor(plainHeight, 0), heightWithoutGrid);
    QCOMPARE(sheetHeightFor(plainHeight, 1), heightWithGrid);
    QCOMPARE(maxScrollFor(plainHeight, 1, 0), maxScroll[0]);
    QCOMPARE(maxScrollFor(plainHeight, 1, 1), maxScroll[1]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 0), maxScroll[2]);
    QCOMPARE(maxScrollFor(plainHeight, 2, 1), maxScroll[3]);
}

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
    QCOMPARE(cellOrigin(cell, zoom, gridOn), (Point{originX, originY}));
    QCOMPARE(glyphOrigin(cell, zoom, gridOn), (Point{glyphX, glyphY}));
    // The cell's own origin and the glyph square both lie in that cell.
    QCOMPARE(cellAt(Point{originX, originY}, zoom, gridOn), cell);
    QCOMPARE(cellAt(Point{glyphX, glyphY}, zoom, gridOn), cell);
}

void TestGeometry::cellAtEveryPixelOfACell_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::newRow("1:1") << 1 << 0;
    QTest::newRow("2:1") << 2 << 0;
    QTest::newRow("1:1 grid") << 1 << 1;
    QTest::newRow("2:1 grid") << 2 << 1;
}

// Every pixel of the zoomed cell, the grid line above and left of it included, maps to that cell, and the
// first pixel past it to the next one.
void TestGeometry::cellAtEveryPixelOfACell() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    const int size = zoomedCell(zoom, gridOn);
    for (const Cell cell : {Cell{0, 0}, Cell{5, 3}, Cell{31, 1023}}) {
        const Point o = cellOrigin(cell, zoom, gridOn);
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) QCOMPARE(cellAt(Point{o.x + dx, o.y + dy}, zoom, gridOn), cell);
        QCOMPARE(cellAt(Point{o.x + size, o.y}, zoom, gridOn), (Cell{cell.column + 1, cell.row}));
        QCOMPARE(cellAt(Point{o.x, o.y + size}, zoom, gridOn), (Cell{cell.column, cell.row + 1}));
    }
}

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
    QTest::newRow("2:1 far down a full ROM") << 2 << 0 << 511 << 16383 << 31 << 1023;
}

void TestGeometry::cellAtPoints() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, column);
    QFETCH(int, row);
    QCOMPARE(cellAt(Point{x, y}, zoom, gridOn), (Cell{column, row}));
}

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
    QCOMPARE(glyphOffset(cell), offset);
    QCOMPARE(cellOfGlyph(glyph), cell);
}

void TestGeometry::glyphAndCellRoundTrip() {
    for (int glyph = 0; glyph < maxRomSize / 8; ++glyph) {
        const Cell cell = cellOfGlyph(glyph);
        QVERIFY(cell.column >= 0 && cell.column < 32);
        QCOMPARE(glyphIndex(cell), glyph);
        QCOMPARE(glyphOffset(cell), glyph * 8);
    }
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "test_geometry.moc"
