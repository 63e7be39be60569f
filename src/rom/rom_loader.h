#pragma once
// Loading a ROM: the "Open" dialog and reading at most the first 262144 bytes of a regular file into the
// state, with the menu and the title that go with a loaded ROM.
#include "core/viewer_state.h"

#include <QString>

class Platform;

inline const QString openDialogTitle = QStringLiteral("Choose CG ROM to view");
inline const QString openDialogFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// Asks for a file and loads it: 1 when loaded, 0 when cancelled or when it cannot be opened.
int loadRom(ViewerState& state, Platform& platform);
// Loads the file at a path as if it had been chosen in the dialog.
int loadRomPath(ViewerState& state, Platform& platform, const QString& path);
