#pragma once
// The sheet geometry every part of the viewer uses: cell and sheet sizes, the visible view, the scroller
// and the main window, cell origins, the cell under a point and the bytes of a glyph. Whole pixels,
// divisions truncate.
#include "core/viewer_state.h"

constexpr int glyphsPerRow = 32;
constexpr int scrollBarRoom = 18;

constexpr int cellSize(int gridOn) { return 8 + gridOn; }
constexpr int sheetWidthFor(int gridOn) { return 256 + 33 * gridOn; }
constexpr int sheetHeightFor(int plainHeight, int gridOn) {
    return plainHeight + (plainHeight / 8 + 1) * gridOn;
}
constexpr int viewWidth(int zoom, int gridOn) { return sheetWidthFor(gridOn) * zoom; }
constexpr int viewHeight(int zoom, int gridOn) { return (64 + 9 * gridOn) * zoom; }
constexpr int scrollerWidth(int zoom, int gridOn) { return viewWidth(zoom, gridOn) + scrollBarRoom; }
// The main window's area below the title bar: the menu bar over the scroller.
constexpr int windowHeight(int zoom, int gridOn, int menuBarHeight) {
    return viewHeight(zoom, gridOn) + menuBarHeight;
}
constexpr int zoomedCell(int zoom, int gridOn) { return cellSize(gridOn) * zoom; }
constexpr int scrollStepFor(int zoom, int gridOn) { return zoomedCell(zoom, gridOn); }

inline int cellSize(const ViewerState& s) { return cellSize(s.gridOn); }
inline int viewWidth(const ViewerState& s) { return viewWidth(s.zoom, s.gridOn); }
inline int viewHeight(const ViewerState& s) { return viewHeight(s.zoom, s.gridOn); }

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

// Origin of a cell in zoomed sheet pixels; the glyph's own square starts gridOn * zoom further in.
constexpr Point cellOrigin(Cell c, int zoom, int gridOn) {
    return {c.column * zoomedCell(zoom, gridOn), c.row * zoomedCell(zoom, gridOn)};
}
constexpr Point glyphOrigin(Cell c, int zoom, int gridOn) {
    const Point o = cellOrigin(c, zoom, gridOn);
    return {o.x + gridOn * zoom, o.y + gridOn * zoom};
}
// The cell holding a point of the zoomed sheet (y counted from the top of the whole sheet).
constexpr Cell cellAt(Point p, int zoom, int gridOn) {
    return {p.x / zoomedCell(zoom, gridOn), p.y / zoomedCell(zoom, gridOn)};
}
constexpr int glyphIndex(Cell c) { return glyphsPerRow * c.row + c.column; }
constexpr int glyphOffset(Cell c) { return glyphIndex(c) * 8; }
constexpr Cell cellOfGlyph(int glyph) { return {glyph % glyphsPerRow, glyph / glyphsPerRow}; }
// The largest scroll position: the zoomed sheet's height less the view's, or 0.
int maxScrollFor(int plainHeight, int zoom, int gridOn);
