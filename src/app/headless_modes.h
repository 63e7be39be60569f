#pragma once
// What the program does without a window. The command line is read under a core application, which needs
// no display, so --help, --version, a wrong command line and the work that ends without a window (the
// font finder, an export) are done even where no window could open; so is the search that --offset auto
// asks for. All of it needs Qt Core alone. It is also where the process is set up, before anything else.
#include <optional>

struct CommandLine;

// The exit code when the run ends here, its output printed; nothing when the viewer is to start, with the
// command line read (and --offset auto resolved) into `commandLine`.
std::optional<int> answerWithoutWindow(int argc, char** argv, CommandLine& commandLine);
