/*
 * Both changes save the scroll position before the sheet is laid out anew, then set the matching
 * position and scroll step.
 */
#include "sheet/zoom_grid.h"

#include "core/geometry.h"
#include "platform/windowing.h"
#include "sheet/sheet_render.h"

bool setZoom(ViewerState& s, Platform& p, int newZoom) {
    if (s.zoom == newZoom) return false;
    s.zoom = newZoom;
    s.savedScrollY = p.verticalPosition();
    applyLayout(s, p);
    p.setVerticalPosition(scrollAfterZoom(s.savedScrollY, newZoom));
    p.setScrollStep(scrollStepFor(s.zoom, s.gridOn, s.glyphHeight()));
    return true;
}

void toggleGrid(ViewerState& s, Platform& p) {
    s.gridOn = s.gridOn ? 0 : 1;
    s.savedScrollY = p.verticalPosition();
    // Grid lines change the sheet's pixels and size, so it is redrawn, where a zoom rescales the
    // image held.
    renderSheet(s, p);
    p.setVerticalPosition(scrollAfterGrid(s.savedScrollY, s.gridOn, s.glyphHeight()));
    p.setScrollStep(scrollStepFor(s.zoom, s.gridOn, s.glyphHeight()));
}
