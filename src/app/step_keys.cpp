/*
 * Turns step keys into a new offset and layout. steppedPlace works out one step on a copy, without
 * touching the viewer; stepKey chains it over the queued keys and moves the view once at the end.
 */
#include "app/step_keys.h"

#include "app/window_moves.h"
#include "core/commands.h"
#include "core/display_options.h"
#include "core/file_window.h"
#include "platform/windowing.h"

#include <algorithm>

// Relies on the step commands being numbered without a gap from KeyByteOn to KeyColumnMajor.
// Another key's id in that range would be taken off the queue by stepKey and have no effect.
bool isStepKey(int commandId) { return commandId >= KeyByteOn && commandId <= KeyColumnMajor; }

ViewPlace steppedPlace(ViewPlace from, int commandId, std::int64_t fileSize) {
    const auto move = [&](std::int64_t delta) { from.offset = steppedOffset(from.offset, delta, fileSize); };
    const auto height = [&](int delta) {
        from.layout.height = std::clamp(from.layout.height + delta, minGlyphHeight, maxGlyphHeight);
    };
    const auto width = [&](int delta) {
        from.layout.width = std::clamp(from.layout.width + delta, minGlyphWidth, maxGlyphWidth);
    };
    switch (commandId) {
    case KeyByteOn: move(1); break;
    case KeyByteBack: move(-1); break;
    // The stride comes from the layout as it stands at this step, so a glyph step queued after a
    // height change uses the new height.
    case KeyGlyphOn: move(glyphStride(from.layout)); break;
    case KeyGlyphBack: move(-glyphStride(from.layout)); break;
    case KeyWindowOn: move(windowStep); break;
    case KeyWindowBack: move(-windowStep); break;
    case KeyHeightLess: height(-1); break;
    case KeyHeightMore: height(1); break;
    case KeyWidthLess: width(-1); break;
    case KeyWidthMore: width(1); break;
    // The order not in force now, named: from the convention of rows or columns it becomes the other one.
    case KeyBitOrder: from.layout.bitOrder = lsbFirst(from.layout) ? BitOrder::msb : BitOrder::lsb; break;
    case KeyInvert: from.layout.invert = !from.layout.invert; break;
    case KeyColumnMajor: from.layout.columnMajor = !from.layout.columnMajor; break;
    default: break;
    }
    return from;
}

void stepKey(ViewerState& s, Platform& p, int commandId) {
    if (s.romPath.isEmpty()) return;
    const ViewPlace here{s.romOffset, s.layout};
    ViewPlace there = steppedPlace(here, commandId, s.fileSize);
    // Each step is limited before the next is applied, so the result can differ from the sum: at
    // height 32, one more and then one less gives 31, not 32.
    while (const auto queued = p.takeKeyEventIf([](const KeyEvent& e) { return isStepKey(e.commandId); }))
        there = steppedPlace(there, queued->commandId, s.fileSize);
    // Steps that cancel out, or that stop at a limit, leave the place unchanged, and nothing is
    // moved.
    if (there != here) moveTo(s, p, there.offset, there.layout);
}
