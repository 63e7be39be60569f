#pragma once
// The display options: the two mirrors, the background colour recoloured in place, the grid colour.
#include "core/viewer_state.h"

#include <QImage>

class Platform;

// Each mirror switches on or off and the sheet is drawn again.
void toggleMirrorBits(ViewerState& state, Platform& platform);
void toggleMirrorRows(ViewerState& state, Platform& platform);
// The background becomes one of the two fixed colours and the picture on view is recoloured.
void chooseBackground(ViewerState& state, Platform& platform, Colour background);
// Asks for the grid colour; the sheet is drawn again when the grid is on.
void gridColourCommand(ViewerState& state, Platform& platform);
// The grid takes a colour without asking; the sheet is drawn again when the grid is on.
void setGridColour(ViewerState& state, Platform& platform, Colour colour);
// Recolours the other fixed background colour of the picture on view to the current one.
void swapBackground(ViewerState& state, Platform& platform);
