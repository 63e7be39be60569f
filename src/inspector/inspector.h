#pragma once
// The character inspector: a second window showing the picked glyph magnified to 128x128 with the range
// of file bytes it occupies, following the sheet's mirrors and background.
#include "core/geometry.h"
#include "core/viewer_state.h"

class Platform;

// The status names the byte range on one line and the glyph's number on the next.
constexpr int inspectorStatusLines = 2;

// A left press on the sheet view at a point of the zoomed sheet.
void pickGlyph(ViewerState& state, Platform& platform, Point click);
void openInspector(ViewerState& state, Platform& platform);
// Magnifies the glyph's 8 * zoom by glyphHeight * zoom pixels at (x, y) of the zoomed sheet into
// glyphImage and shows it.
void showGlyph(ViewerState& state, Platform& platform, int x, int y);
void refreshInspector(ViewerState& state, Platform& platform);
void closeInspector(ViewerState& state, Platform& platform);
bool inspectorOpen(const Platform& platform);

// The picked cell, read in the geometry in force; a zoom or grid change carries it into the new one.
struct PickedCell {
    Cell cell;
};
PickedCell pickedCell(const ViewerState& state);
void followPick(ViewerState& state, Platform& platform, PickedCell picked);
