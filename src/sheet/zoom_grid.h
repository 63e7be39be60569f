#pragma once
// The zoom and the grid switch on the sheet: each keeps the same character row at the top of the view.
#include "core/viewer_state.h"

class Platform;

// Lays the sheet out at another zoom; false, changing nothing, when it is in force.
bool setZoom(ViewerState& state, Platform& platform, int newZoom);
// Switches the grid on or off and redraws the sheet.
void toggleGrid(ViewerState& state, Platform& platform);
