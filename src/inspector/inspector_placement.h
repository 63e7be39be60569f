#pragma once
// Where the inspector's frame opens: beside the main window's frame, and always wholly on the screen when
// it can be.
#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner for an inspector frame of the given size next to the main window's frame, inside
// the available area of the screen: beside the right edge with the tops aligned when that fits, else
// beside the left edge when that fits, else whichever of the two needs the shorter move into the area
// (the right one on a tie), moved that least distance. A frame larger than the area keeps its top-left
// corner at the area's top-left on that axis, so its title bar stays within reach.
QPoint inspectorPlacement(const QRect& available, const QRect& mainFrame, const QSize& inspectorFrame);
