#pragma once
// The keys that step the view through the file: the offset a byte, a glyph or a window on or back, the glyph
// height one row less or more, the width one pixel less or more, the bit order, the ink and the column
// order switched. A held key repeats
// faster than a sheet is drawn: the steps queued behind the one in hand are all made at once, in order, and
// the sheet is drawn once.
#include "core/glyph_layout.h"
#include "core/viewer_state.h"

#include <cstdint>

class Platform;

// Where the view is in the file: the offset and the layout its glyphs are read in.
struct ViewPlace {
    std::int64_t offset = 0;
    GlyphLayout layout;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};

bool isStepKey(int commandId);
// Where a step leads from a place in a file of that length: the offset stops at the file's first and last
// byte, the glyph height and width at 1 and 32; a glyph is the layout's stride.
ViewPlace steppedPlace(ViewPlace from, int commandId, std::int64_t fileSize);
// Makes the step and every step queued behind it, then shows the place they lead to.
void stepKey(ViewerState& state, Platform& platform, int commandId);
// The handler of one step key in the key table.
template <int commandId> void stepKeyOf(ViewerState& state, Platform& platform) {
    stepKey(state, platform, commandId);
}
