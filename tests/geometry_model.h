#pragma once
// Geometry the tests ask about and the viewer never needs: the cell of a glyph number and the largest
// scroll position a layout allows, both made of the viewer's own geometry functions.
#include "core/geometry.h"

#include <algorithm>

constexpr Cell cellOfGlyph(int glyph, int columns = glyphsPerRow) {
    return {glyph % columns, glyph / columns};
}

// The zoomed sheet's height less the view's, or 0: what the scroller's range comes to after a layout.
constexpr int maxScrollFor(int plainHeight, int zoom, int gridOn, int glyphHeight) {
    return std::max(0, sheetHeightFor(plainHeight, gridOn, glyphHeight) * zoom -
                           viewHeight(zoom, gridOn, glyphHeight));
}
