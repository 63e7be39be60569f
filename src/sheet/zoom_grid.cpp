#include "sheet/zoom_grid.h"

#include "core/commands.h"
#include "core/geometry.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "sheet/sheet_render.h"

namespace {

void changeZoom(ViewerState& s, Platform& p, int newZoom) {
    if (s.zoom == newZoom) return;
    const PickedCell picked = pickedCell(s);
    s.zoom = newZoom;
    s.savedScrollY = p.verticalPosition();
    p.setMenuTicked(CmdZoom1, newZoom == 1);
    p.setMenuTicked(CmdZoom2, newZoom == 2);
    applyLayout(s, p);
    p.setVerticalPosition(scrollAfterZoom(s.savedScrollY, newZoom));
    p.setScrollStep(scrollStepFor(s.zoom, s.gridOn));
    followPick(s, p, picked);
}

} // namespace

void zoom1Command(ViewerState& s, Platform& p) { changeZoom(s, p, 1); }
void zoom2Command(ViewerState& s, Platform& p) { changeZoom(s, p, 2); }

void gridToggleCommand(ViewerState& s, Platform& p) {
    const PickedCell picked = pickedCell(s);
    s.gridOn = s.gridOn ? 0 : 1;
    s.savedScrollY = p.verticalPosition();
    p.setMenuText(CmdGridToggle, s.gridOn ? gridOffText : gridOnText);
    renderSheet(s, p);
    p.setVerticalPosition(scrollAfterGrid(s.savedScrollY, s.gridOn));
    p.setScrollStep(scrollStepFor(s.zoom, s.gridOn));
    followPick(s, p, picked);
}
