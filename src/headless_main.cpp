// The headless program (see app/helper_programs.h): everything that needs no window is done here with Qt
// Core alone, so an export or a font search loads no widget or display library; for a window (after
// --offset auto, say) it becomes the viewer program.
#include "app/command_line.h"
#include "app/headless_modes.h"
#include "app/viewer_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const auto exitCode = answerWithoutWindow(argc, argv, commandLine)) {
        // The work is done and what it wrote is on disk: the process ends without waiting for the idle
        // worker threads of Qt's pool to be woken and joined one by one.
        std::fflush(nullptr);
        std::_Exit(*exitCode);
    }
    QString err;
    startViewer(viewerArguments(std::vector<std::string>(argv, argv + argc), commandLine), err);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    return 1;
}
