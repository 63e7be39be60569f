#pragma once
// The main window's message hook: a wheel turn moves the sheet by whole character rows.
#include "core/viewer_state.h"

#include <QtGlobal>
#include <optional>

class Platform;

// Where a wheel turn of `delta` (120 a notch, positive away from the user) moves the view, or nothing when
// the hook leaves it: partial notches move nothing, and so does a result below 0 or at or past the inner
// height. The scroller clamps the result to its maximum.
std::optional<int> hookScrollTarget(int position, int step, int innerHeight, int delta);

int wheelCallback(ViewerState& state, Platform& platform, int window, int message, quint64 wParam,
                  qint64 lParam);
