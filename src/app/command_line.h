#pragma once
// The command line, `chargaze [options] [FILE]`, read before any window exists, and the start-up that
// follows it.
#include "app/display_flags.h"
#include "core/viewer_state.h"

#include <QString>
#include <QStringList>

class Platform;

// The id under which the desktop entry, the AppStream metainfo and the icon are installed.
inline const QString desktopFileId = QStringLiteral("io.github.chargaze.Chargaze");

struct CommandLine {
    bool run = true; // false: print out and err and end with exitCode, without opening a window
    int exitCode = 0;
    QString file; // the ROM to open after start-up; empty for none
    QString out;
    QString err;
    DisplayFlags display;
    QString exportPath; // --export: write the sheet there instead of opening a window
};

// Reads the arguments, the program's name first. Needs no display.
CommandLine parseCommandLine(const QStringList& arguments);

// Starts up exactly as without arguments, then loads the file, if any, as a file chosen in "Open" is loaded,
// and makes the display flags' choices in it.
void startUpWith(ViewerState& state, Platform& platform, const CommandLine& commandLine);
