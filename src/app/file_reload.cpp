#include "app/file_reload.h"

#include "app/command_handlers.h"
#include "app/window_moves.h"
#include "io/rom_file.h"

#include <utility>

void reloadFile(ViewerState& s, Platform& p, const QString& path) {
    if (s.romPath.isEmpty()) {
        // Watched since start-up, not shown yet: shown the way "Open" shows a file, once it reads.
        if (readRomWindow(path, s.romOffset)) showPath(s, p, path, s.romOffset, s.options());
        return;
    }
    auto window = readRomWindow(path, s.romOffset);
    if (!window || window->bytes.empty() || window->bytes == s.romData) return;
    showRomWindow(s, p, std::move(*window), s.romOffset, s.layout);
}
