#pragma once
// The three programs of the viewer. chargaze, the one a user starts, links nothing of Qt and only chooses:
// a command line that may end without a window (help, version, --find-fonts, --export, --offset auto)
// goes to chargaze-headless, which needs Qt Core alone, and any other to chargaze-viewer, with Qt Widgets
// and the display. Each answers every command line the same way, so the choice costs speed, never a
// result. The process stays the same throughout: each program replaces the one before it.
#include <string>
#include <vector>

inline constexpr char headlessProgramName[] = "chargaze-headless";
inline constexpr char viewerProgramName[] = "chargaze-viewer";

// Whether the arguments (the program's name first) ask for anything that may end without a window.
bool mayEndWithoutWindow(const std::vector<std::string>& arguments);

// The path of a helper program: beside the running one (a build folder), else where the install puts
// the helpers relative to the folder of programs.
std::string helperProgram(const char* name);

// Replaces the process with the helper program under these arguments (the first is the name the user
// started it by); returns only when it cannot, with the one-line reason.
std::string startHelper(const char* name, const std::vector<std::string>& arguments);
