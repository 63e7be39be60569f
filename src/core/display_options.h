#pragma once
// How the sheet is drawn and shown: zoom, grid, colours, mirrors and the glyph layout, in one record with
// one set of defaults. The viewer's state holds it, the command line fills it, and the raster, the export
// and the menu read it.
#include "core/colour.h"
#include "core/glyph_layout.h"

constexpr int defaultGlyphHeight = 8;
constexpr int minGlyphHeight = 1;
constexpr int maxGlyphHeight = 32;

// The one place that says which glyph heights the viewer takes.
constexpr bool isGlyphHeight(int rows) { return rows >= minGlyphHeight && rows <= maxGlyphHeight; }

struct DisplayOptions {
    int zoom = 2; // screen pixels a sheet pixel, 1 or 2
    int gridOn = 0;
    Colour gridColour = defaultGridGreen;
    Colour background = backgroundBlue;
    int mirrorBits = 0; // "Flip vertical": the bits of every glyph row in reverse, left to right mirrored
    int mirrorRows = 0; // "Flip horizontal": the rows of every glyph in reverse, upside down
    GlyphLayout layout; // how a glyph is stored; its height is the run's glyph height
    int columns = 32;   // glyphs a sheet row
    int glyphLimit = 0; // glyphs shown from the first; 0 for all the data holds

    int glyphHeight() const { return layout.height; }
    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};
