#include "inspector/inspector.h"

#include "inspector/glyph_pick.h"
#include "inspector/glyph_picture.h"
#include "inspector/inspector_placement.h"
#include "platform/windowing.h"

namespace {

// The picture and the status both follow the pick: a move of the file's window changes the bytes of a cell.
void showPicked(ViewerState& s, Platform& p) {
    const Cell cell = pickedCell(s).cell;
    const Point glyph = glyphOrigin(cell, s);
    showGlyph(s, p, glyph.x, glyph.y);
    p.setStatusText(inspectorStatus, glyphStatusText(fileBytesOf(cell, s), glyphNumber(cell, s)));
}

void setPick(ViewerState& s, Cell cell) {
    const Point origin = cellOrigin(cell, s);
    s.pickX = origin.x;
    s.pickY = origin.y;
}

} // namespace

bool inspectorOpen(const Platform& p) { return p.windowExists(inspectorWindow); }

void pickGlyph(ViewerState& s, Platform& p, Point click) {
    if (s.plainHeight == 0) return;
    if (!inspectorOpen(p)) openInspector(s, p);
    const Cell cell = pickCell(click, s);
    setPick(s, cell);
    showPicked(s, p);
}

void openInspector(ViewerState&, Platform& p) {
    const QRect frame = p.frameGeometry(mainWindow);
    p.openWindow(inspectorWindow, frame.left() + frame.width(), frame.top(), inspectorPictureSize,
                 inspectorPictureSize, QString(), false);
    p.createStatusBar(inspectorWindow, inspectorStatus, inspectorStatusLines);
    p.resizeWindow(inspectorWindow, inspectorPictureSize,
                   inspectorPictureSize + p.statusBarHeight(inspectorStatus));
    p.createImageView(glyphView, inspectorWindow, 0, 0, glyphImage);
    // Placed once its size is final and before it is shown, so it never appears off the screen first.
    const QSize inspectorFrame = p.innerSize(inspectorWindow).grownBy(p.frameMargins(inspectorWindow));
    const QPoint corner = inspectorPlacement(p.availableArea(mainWindow), frame, inspectorFrame);
    p.moveWindow(inspectorWindow, corner.x(), corner.y());
    // The click that opened it was on the main window, whose keys (Home, End) should keep working.
    p.showWindowWithoutFocus(inspectorWindow);
}

void showGlyph(ViewerState& s, Platform& p, int x, int y) {
    const int h = s.glyphHeight(), w = s.layout.width, m = inspectorMagnification(h, w);
    p.images.free(glyphImage);
    p.images.crop(sheetImage, glyphImage, x, y, w * s.zoom, h * s.zoom);
    // Back to one pixel a glyph pixel first, so that a magnification that is no multiple of the zoom still
    // gives every glyph pixel a whole block.
    p.images.resize(glyphImage, w, h);
    p.images.resize(glyphImage, w * m, h * m);
    const QImage* magnified = p.images.handle(glyphImage);
    if (magnified && magnified->size() != QSize(inspectorPictureSize, inspectorPictureSize))
        p.images.store(glyphImage, centredGlyph(*magnified, h, w, s.background));
    p.setViewImage(glyphView, glyphImage);
}

void refreshInspector(ViewerState& s, Platform& p) {
    if (inspectorOpen(p)) showPicked(s, p);
}

void closeInspector(ViewerState&, Platform& p) {
    if (!inspectorOpen(p)) return;
    p.closeWindow(inspectorWindow);
}

PickedCell pickedCell(const ViewerState& s) { return {cellAt(Point{s.pickX, s.pickY}, s)}; }

void followPick(ViewerState& s, Platform& p, PickedCell picked) {
    if (!inspectorOpen(p)) return;
    setPick(s, picked.cell);
    showPicked(s, p);
}
