#pragma once
// "1:1", "2:1" and the grid switch: each keeps the same character row at the top of the view.
#include "core/viewer_state.h"

#include <QString>

class Platform;

// The scroll position after a zoom change to newZoom, or after switching the grid to newGridOn.
constexpr int scrollAfterZoom(int position, int newZoom) {
    return newZoom == 1 ? position / 2 : position * 2;
}
constexpr int scrollAfterGrid(int position, int newGridOn) {
    return newGridOn ? position + position / 8 : position - position / 9;
}

void zoom1Command(ViewerState& state, Platform& platform);
void zoom2Command(ViewerState& state, Platform& platform);
void gridToggleCommand(ViewerState& state, Platform& platform);

inline const QString gridOnText = QStringLiteral("On");
inline const QString gridOffText = QStringLiteral("Off");
