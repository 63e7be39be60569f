#pragma once
// The menu commands that reach more than one subsystem, and the About box: each composes the steps of the
// subsystems it touches, in the order the user sees them take effect.
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>

class Platform;

// "Open": load, then close the inspector, switch both mirrors off and draw the new ROM.
void openCommand(ViewerState& state, Platform& platform);
// The same switch for a path given without the dialog (the command line, a drop), read from a byte offset
// on (only the command-line file has one).
void openPath(ViewerState& state, Platform& platform, const QString& path, std::int64_t offset = 0);
// Loads the file and, when it loads, draws it once in these display options, the menu showing them.
void showPath(ViewerState& state, Platform& platform, const QString& path, std::int64_t offset,
              const DisplayOptions& options);
void exitCommand(ViewerState& state, Platform& platform);

// The mirrors and the background redraw the sheet, then the inspector shows its character again.
void flipVerticalCommand(ViewerState& state, Platform& platform);
void flipHorizontalCommand(ViewerState& state, Platform& platform);
void backgroundBlackCommand(ViewerState& state, Platform& platform);
void backgroundBlueCommand(ViewerState& state, Platform& platform);

// The zoom and the grid change the geometry; the inspector keeps the same character picked.
void zoom1Command(ViewerState& state, Platform& platform);
void zoom2Command(ViewerState& state, Platform& platform);
void gridToggleCommand(ViewerState& state, Platform& platform);

QString aboutText();
void aboutCommand(ViewerState& state, Platform& platform);
