#pragma once
// The zoom and the grid switch on the sheet: each keeps the same character row at the top of the view.
#include "core/viewer_state.h"

#include <QString>

class Platform;

// Lays the sheet out at another zoom and ticks its item; false, changing nothing, when it is in force.
bool setZoom(ViewerState& state, Platform& platform, int newZoom);
// Switches the grid on or off, redraws the sheet and names the other choice in the menu.
void toggleGrid(ViewerState& state, Platform& platform);

inline const QString gridOnText = QStringLiteral("On");
inline const QString gridOffText = QStringLiteral("Off");
