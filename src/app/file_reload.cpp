#include "app/file_reload.h"

#include "app/window_moves.h"
#include "io/rom_file.h"

#include <utility>

void reloadFile(ViewerState& s, Platform& p, const QString& path) {
    auto window = readRomWindow(path, s.romOffset);
    if (!window || window->bytes.empty() || window->bytes == s.romData) return;
    showRomWindow(s, p, std::move(*window), s.romOffset, s.layout);
}
