#pragma once
// Loading a ROM: the "Open" dialog and reading at most the first 262144 bytes of a regular file into the
// state, with the menu and the title that go with a loaded ROM.
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Platform;

inline const QString openDialogTitle = QStringLiteral("Choose CG ROM to view");
inline const QString openDialogFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// Reads the first min(length, 262144) bytes of a regular file; bytes the read does not deliver stay 0.
// Nothing when the file cannot be opened or is not a regular file. Needs no display.
std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path);

// Asks for a file and loads it: 1 when loaded, 0 when cancelled or when it cannot be opened.
int loadRom(ViewerState& state, Platform& platform);
// Loads the file at a path as if it had been chosen in the dialog.
int loadRomPath(ViewerState& state, Platform& platform, const QString& path);
