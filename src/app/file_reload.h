#pragma once
// Reloading the shown file after it changed on disk, in place: the display options, the scroll position and
// an open inspector stay as they were.
#include "core/viewer_state.h"

#include <QString>

class Platform;

// Reads the file again at the offset it was opened at and shows it in the current zoom, grid, background and
// mirrors, at the same scroll position as far as the new sheet reaches, with the inspector on the same glyph
// while the ROM still holds it. A file that has gone, cannot be read or reads empty (as while an editor
// writes it anew) keeps the last good sheet without a word: the next change tries again. A file watched
// before it could be read is shown, as "Open" shows a file, the first time it reads.
void reloadFile(ViewerState& state, Platform& platform, const QString& path);
