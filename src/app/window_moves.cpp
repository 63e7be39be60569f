#include "app/window_moves.h"

#include "core/file_window.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/sheet_render.h"

#include <utility>

void showRomWindow(ViewerState& s, Platform& p, RomWindow window, std::int64_t offset) {
    const PickedCell picked = pickedCell(s);
    const int position = p.verticalPosition();
    holdRomWindow(s, std::move(window), offset);
    renderSheet(s, p);
    p.setVerticalPosition(position);
    if (picked.cell.row * s.glyphHeight() < s.plainHeight) followPick(s, p, picked);
    else closeInspector(s, p);
    showRomTitle(s, p);
}

void moveToOffset(ViewerState& s, Platform& p, std::int64_t offset) {
    if (s.romPath.isEmpty()) return;
    auto window = readRomWindow(s.romPath, offset);
    if (window && window->fileSize > 0 && offset >= window->fileSize) {
        offset = steppedOffset(offset, 0, window->fileSize);
        window = readRomWindow(s.romPath, offset);
    }
    if (!window) {
        reportUnreadable(p, s.romPath);
        return;
    }
    showRomWindow(s, p, std::move(*window), offset);
}
