#pragma once
// The display options: the two mirrors, the background colour recoloured in place, the grid colour.
#include "core/viewer_state.h"

#include <QImage>

class Platform;

// Every pixel of exactly `from` becomes `to`; no other pixel changes.
void replaceColour(QImage& image, Colour from, Colour to);

void flipVerticalCommand(ViewerState& state, Platform& platform);
void flipHorizontalCommand(ViewerState& state, Platform& platform);
void backgroundBlackCommand(ViewerState& state, Platform& platform);
void backgroundBlueCommand(ViewerState& state, Platform& platform);
void gridColourCommand(ViewerState& state, Platform& platform);
// Recolours the other fixed background colour of the picture on view to the current one.
void swapBackground(ViewerState& state, Platform& platform);
