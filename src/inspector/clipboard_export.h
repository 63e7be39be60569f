#pragma once
// "Copy all", "Copy window" and "Copy character": pictures exactly as displayed, onto the clipboard.
#include "core/viewer_state.h"

class Platform;

void copyAll(ViewerState& state, Platform& platform);
// The rows in view: the full zoomed width, eight character rows high, black below a short sheet.
void copyVisible(ViewerState& state, Platform& platform);
void copyCharacter(ViewerState& state, Platform& platform);
