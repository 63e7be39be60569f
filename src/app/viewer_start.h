#pragma once
// The hand-over from the headless program to the viewer's: the program that answers the command line
// loads Qt Core alone, and only for a window does it replace itself (same process, same id) with the
// viewer program, which loads Qt Widgets and the display's libraries.
#include <QString>
#include <string>
#include <vector>

struct CommandLine;

// The viewer program's name, beside the headless one in a build and in the install's libexec folder.
inline constexpr char viewerProgramName[] = "chargaze-viewer";

// The arguments for the viewer: those given, byte for byte, but with the offset that --offset auto chose
// in place of "auto" and, where the search chose the glyph height, that height, so the viewer reads the
// file where the search found its font without searching again.
std::vector<std::string> viewerArguments(std::vector<std::string> arguments, const CommandLine& resolved);

// Replaces the process with the viewer program under these arguments (the first is the name it was
// started by); returns only when it cannot, with the one-line reason in err.
void startViewer(const std::vector<std::string>& arguments, QString& err);
