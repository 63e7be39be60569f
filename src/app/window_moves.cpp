/*
 * Reads a file's bytes at an offset and puts them on view in place of the present ones. moveTo
 * settles on an offset within the file; showRomWindow then swaps layout and bytes in the shared
 * state, redraws, and restores scroll and pick from values taken before the swap.
 */
#include "app/window_moves.h"

#include "core/file_window.h"
#include "core/geometry.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/sheet_render.h"

#include <utility>

void showRomWindow(ViewerState& s, Platform& p, RomWindow window, std::int64_t offset,
                   const GlyphLayout& layout) {
    // The pick and the top row are read in the geometry in force before the change.
    const PickedCell picked = pickedCell(s);
    const int position = p.verticalPosition();
    const int topRow = position / scrollStepFor(s.zoom, s.gridOn, s.glyphHeight());
    const bool sameHeight = layout.height == s.glyphHeight();
    s.layout = layout;
    holdRomWindow(s, std::move(window), offset);
    renderSheet(s, p);
    const int step = scrollStepFor(s.zoom, s.gridOn, s.glyphHeight());
    p.setScrollStep(step);
    // Another glyph height keeps the row, not the pixel: position 130 at step 20 is row 6, which
    // at step 36 starts at 216.
    p.setVerticalPosition(sameHeight ? position : topRow * step);
    if (picked.cell.row * s.glyphHeight() < s.plainHeight) followPick(s, p, picked);
    else closeInspector(s, p);
    showRomTitle(s, p);
}

void moveTo(ViewerState& s, Platform& p, std::int64_t offset, const GlyphLayout& layout) {
    if (s.romPath.isEmpty()) return;
    auto window = readRomWindow(s.romPath, offset);
    // An empty file has no last byte to move back to, so it keeps the offset asked for.
    if (window && window->fileSize > 0 && offset >= window->fileSize) {
        offset = steppedOffset(offset, 0, window->fileSize);
        window = readRomWindow(s.romPath, offset);
    }
    if (!window) {
        reportUnreadable(p, s.romPath);
        return;
    }
    showRomWindow(s, p, std::move(*window), offset, layout);
}

void moveToOffset(ViewerState& s, Platform& p, std::int64_t offset) { moveTo(s, p, offset, s.layout); }
