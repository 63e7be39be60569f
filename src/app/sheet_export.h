#pragma once
// --export OUT: the command-line file's whole sheet, as "Copy all" would put it on the clipboard, written to
// OUT as PNG or BMP by its extension. Needs no display: nothing here opens a window or asks the toolkit's
// GUI for anything.
#include <QString>

struct CommandLine;

constexpr int exportFailedExitCode = 1;
// OUT is the file being exported (by its name or through a link): a bad value, as on the command line.
constexpr int exportRefusedExitCode = 2;

// Whether OUT is the command-line file itself (by its name or through a link); err then says so.
bool writesOverItsInput(const CommandLine& commandLine, QString& err);
// Writes the picture and returns 0, or returns exportFailedExitCode (exportRefusedExitCode) with the
// one-line reason in err; OUT is then as it was.
int exportSheet(const CommandLine& commandLine, QString& err);
