#pragma once
// The hand-over from the headless program to the viewer's (see helper_programs.h), after the headless one
// has done what needs no window.
#include <QString>
#include <string>
#include <vector>

struct CommandLine;

// The arguments for the viewer: those given, byte for byte, but with the offset that --offset auto chose
// in place of "auto" and, where the search chose the glyph height, that height, so the viewer reads the
// file where the search found its font without searching again.
std::vector<std::string> viewerArguments(std::vector<std::string> arguments, const CommandLine& resolved);

// Replaces the process with the viewer program under these arguments (the first is the name it was
// started by); returns only when it cannot, with the one-line reason in err.
void startViewer(const std::vector<std::string>& arguments, QString& err);
