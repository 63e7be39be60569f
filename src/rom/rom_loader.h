#pragma once
// Loading a ROM: the "Open" dialog and reading at most 262144 bytes of a regular file, from its start or
// from a byte offset on, into the state, with the title that goes with a loaded ROM.
#include "core/viewer_state.h"
#include "io/rom_file.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Platform;

inline const QString openDialogTitle = QStringLiteral("Choose CG ROM to view");
inline const QString openDialogFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// Asks for a file in the "Open" dialog, started in the folder: its path as the file system holds it (see
// io/lossy_name.h), or an empty one when cancelled.
QString chooseRomFile(Platform& platform, const QString& folder);
// Loads the file at a path as if it had been chosen in the dialog, its bytes from the offset on: at most
// 262144 of them, none when the offset lies at or past the end.
int loadRomPath(ViewerState& state, Platform& platform, const QString& path, std::int64_t offset = 0);
// The box that says a file could not be read.
void reportUnreadable(Platform& platform, const QString& path);
// Puts bytes read from a file at an offset in place of the ROM held; the menu and the title stay.
void holdRom(ViewerState& state, std::vector<std::uint8_t> data, std::int64_t offset);
// The same for a window read from the file held, whose length it also takes.
void holdRomWindow(ViewerState& state, RomWindow window, std::int64_t offset);
// The main window's title for the file held: its name, and its offset and glyph height where they are not
// the defaults; while the fonts of a large file are searched, how far the search has come.
void showRomTitle(ViewerState& state, Platform& platform);
