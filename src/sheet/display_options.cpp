#include "sheet/display_options.h"

#include "platform/windowing.h"
#include "sheet/sheet_render.h"

#include <algorithm>
#include <cstdint>

void swapBackground(ViewerState& s, Platform& p) {
    const Colour replaced = s.background == backgroundBlack ? backgroundBlue : backgroundBlack;
    p.images.replaceColour(sheetImage, replaced, s.background);
    p.setViewImage(sheetView, sheetImage);
}

namespace {

void toggle(int& flag) { flag = flag == 0 ? 1 : 0; }

} // namespace

// The menu's names are kept as they are: "Flip vertical" mirrors each glyph left to right (the bits of a
// row, mirrorBits), "Flip horizontal" turns it upside down (the order of its rows, mirrorRows).
void toggleMirrorBits(ViewerState& s, Platform& p) {
    toggle(s.mirrorBits);
    renderSheet(s, p);
}
void toggleMirrorRows(ViewerState& s, Platform& p) {
    toggle(s.mirrorRows);
    renderSheet(s, p);
}

void chooseBackground(ViewerState& s, Platform& p, Colour background) {
    s.background = background;
    swapBackground(s, p);
}

void gridColourCommand(ViewerState& s, Platform& p) {
    const auto chosen = p.dialogs().chooseColour(p.widget(mainWindow), s.gridColour);
    if (chosen) setGridColour(s, p, *chosen);
}

void setGridColour(ViewerState& s, Platform& p, Colour colour) {
    s.gridColour = colour;
    if (s.gridOn == 1) renderSheet(s, p);
}
