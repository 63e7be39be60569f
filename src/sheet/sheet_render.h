#pragma once
// Drawing the glyph sheet from the ROM into sheetImage, and laying out the main window around it.
#include "core/viewer_state.h"

class Platform;

// Draws the whole sheet at its zoom from romData and the display options, then lays it out as applyLayout
// does.
void renderSheet(ViewerState& state, Platform& platform);
// Scales sheetImage by zoom, sizes the main window and the scroller and shows the image. A loaded ROM's
// sheet whose picture could not be had is drawn first.
void applyLayout(ViewerState& state, Platform& platform);
