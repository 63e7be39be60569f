#pragma once
// The sheet geometry every part of the viewer uses: cell and sheet sizes, the visible view, the scroller
// and the main window, cell origins, the cell under a point, the bytes of a glyph, the scroll position
// kept across zoom and grid changes and the inspector's magnification. Whole pixels, divisions truncate.
// A glyph is glyphWidth pixels wide and glyphHeight rows high and a sheet row holds `columns` cells (8, 8
// and 32 unless the command line says otherwise).
#include "core/glyph_layout.h"
#include "core/viewer_state.h"

#include <algorithm>
#include <cstdint>

constexpr int glyphsPerRow = 32; // cells a sheet row holds unless the command line says otherwise
constexpr int minColumns = 1;
constexpr int maxColumns = 64;
constexpr int glyphWidth = 8; // pixels a glyph row shows unless the command line says otherwise
constexpr int scrollBarRoom = 18;
constexpr int rowsInView = 8;
constexpr int inspectorPictureSize = 128;

// A cell is a glyph and, with the grid on, the grid line left of it and the one above it.
constexpr int cellSize(int gridOn, int width = glyphWidth) { return width + gridOn; }
constexpr int cellHeight(int gridOn, int glyphHeight) { return glyphHeight + gridOn; }
constexpr int sheetWidthFor(int gridOn, int columns = glyphsPerRow, int width = glyphWidth) {
    return columns * width + (columns + 1) * gridOn;
}
// One pixel row for every 32 bytes, a grid line above every cell row and one closing line at the bottom.
constexpr int sheetHeightFor(int plainHeight, int gridOn, int glyphHeight) {
    return plainHeight + (plainHeight / glyphHeight + 1) * gridOn;
}
constexpr int viewWidth(int zoom, int gridOn, int columns = glyphsPerRow, int width = glyphWidth) {
    return sheetWidthFor(gridOn, columns, width) * zoom;
}
// Eight cell rows and the closing grid line.
constexpr int viewHeight(int zoom, int gridOn, int glyphHeight) {
    return (rowsInView * cellHeight(gridOn, glyphHeight) + gridOn) * zoom;
}
constexpr int scrollerWidth(int zoom, int gridOn, int columns = glyphsPerRow, int width = glyphWidth) {
    return viewWidth(zoom, gridOn, columns, width) + scrollBarRoom;
}
// The main window's area below the title bar: the menu bar over the scroller.
constexpr int windowHeight(int zoom, int gridOn, int menuBarHeight, int glyphHeight) {
    return viewHeight(zoom, gridOn, glyphHeight) + menuBarHeight;
}
constexpr int zoomedCell(int zoom, int gridOn, int width = glyphWidth) {
    return cellSize(gridOn, width) * zoom;
}
constexpr int zoomedCellHeight(int zoom, int gridOn, int glyphHeight) {
    return cellHeight(gridOn, glyphHeight) * zoom;
}
// One zoomed cell row.
constexpr int scrollStepFor(int zoom, int gridOn, int glyphHeight) {
    return zoomedCellHeight(zoom, gridOn, glyphHeight);
}

inline int viewWidth(const ViewerState& s) { return viewWidth(s.zoom, s.gridOn, s.columns, s.layout.width); }
inline int scrollerWidth(const ViewerState& s) {
    return scrollerWidth(s.zoom, s.gridOn, s.columns, s.layout.width);
}
inline int viewHeight(const ViewerState& s) { return viewHeight(s.zoom, s.gridOn, s.glyphHeight()); }

struct Cell {
    int column = 0;
    int row = 0;
    friend constexpr bool operator==(Cell, Cell) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Origin of a cell in zoomed sheet pixels; the glyph's own pixels start gridOn * zoom further in.
constexpr Point cellOrigin(Cell c, int zoom, int gridOn, int glyphHeight, int width = glyphWidth) {
    return {c.column * zoomedCell(zoom, gridOn, width), c.row * zoomedCellHeight(zoom, gridOn, glyphHeight)};
}
constexpr Point glyphOrigin(Cell c, int zoom, int gridOn, int glyphHeight, int width = glyphWidth) {
    const Point o = cellOrigin(c, zoom, gridOn, glyphHeight, width);
    return {o.x + gridOn * zoom, o.y + gridOn * zoom};
}
// The cell holding a point of the zoomed sheet (y counted from the top of the whole sheet).
constexpr Cell cellAt(Point p, int zoom, int gridOn, int glyphHeight, int width = glyphWidth) {
    return {p.x / zoomedCell(zoom, gridOn, width), p.y / zoomedCellHeight(zoom, gridOn, glyphHeight)};
}
constexpr int glyphIndex(Cell c, int columns = glyphsPerRow) { return columns * c.row + c.column; }

// The scroll position after a zoom change to newZoom, or after switching the grid to newGridOn. The top of
// cell row r lies at glyphHeight * zoom * r without the grid and one zoomed line further per row with it,
// so the grid adds a glyphHeight-th going on and takes a (glyphHeight + 1)-th away going off.
constexpr int scrollAfterZoom(int position, int newZoom) {
    return newZoom == 1 ? position / 2 : position * 2;
}
constexpr int scrollAfterGrid(int position, int newGridOn, int glyphHeight) {
    return newGridOn ? position + position / glyphHeight : position - position / (glyphHeight + 1);
}

// The inspector shows a glyph at the largest whole magnification that fits its square picture, centred on
// the background: 8x8 glyphs fill it at 16 times.
constexpr int inspectorMagnification(int glyphHeight, int width = glyphWidth) {
    return inspectorPictureSize / std::max(width, glyphHeight);
}
constexpr Point inspectorGlyphPlacement(int glyphHeight, int width = glyphWidth) {
    const int m = inspectorMagnification(glyphHeight, width);
    return {(inspectorPictureSize - width * m) / 2, (inspectorPictureSize - glyphHeight * m) / 2};
}

// The glyphs a sheet holds for data of romSize bytes: with a glyph limit at most that many; otherwise, in
// the plain layout, every glyph with a byte in the data, and in any other layout every glyph whose bytes
// all lie in it.
std::int64_t sheetGlyphCount(const GlyphLayout& layout, int glyphLimit, int romSize);
// The sheet's pixel rows without the grid. The plain layout with no glyph limit keeps one pixel row for
// every `columns` bytes, so a last cell row the data does not fill is cut where the data ends; every other
// sheet holds whole cell rows, the cells past the last glyph blank.
int plainHeightFor(const GlyphLayout& layout, int columns, int glyphLimit, int romSize);

// The same for the viewer's state: its cells follow its glyph layout and its columns.
inline Point cellOrigin(Cell c, const ViewerState& s) {
    return cellOrigin(c, s.zoom, s.gridOn, s.glyphHeight(), s.layout.width);
}
inline Point glyphOrigin(Cell c, const ViewerState& s) {
    return glyphOrigin(c, s.zoom, s.gridOn, s.glyphHeight(), s.layout.width);
}
inline Cell cellAt(Point p, const ViewerState& s) {
    return cellAt(p, s.zoom, s.gridOn, s.glyphHeight(), s.layout.width);
}
// The lowest and the highest file offset any pixel of the glyph in a cell comes from.
inline ByteRange fileBytesOf(Cell c, const ViewerState& s) {
    const ByteRange r = glyphBytesOf(s.layout, glyphIndex(c, s.columns));
    return {s.romOffset + r.first, s.romOffset + r.last};
}
