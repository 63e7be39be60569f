// The viewer program, which the program a user starts becomes for a window (see app/viewer_start.h): the
// same command line, answered the same way, but with Qt Widgets and the display loaded.
#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/headless_modes.h"
#include "app/program_icon.h"
#include "app/shell.h"
#include "platform/screen_scale.h"
#include "platform/windowing.h"

#include <QApplication>
#include <memory>
#include <optional>

namespace {

// The application, which opens the display; without one the program ends here with one line and status 1.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
    const DisplayGuard guard;
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const auto exitCode = answerWithoutWindow(argc, argv, commandLine)) return *exitCode;

    settleWholeScaleFactors();
    const std::unique_ptr<QApplication> app = openApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chargaze"));
    QGuiApplication::setDesktopFileName(desktopFileId);
    ViewerState state;
    {
        Platform platform;
        installProgramIcon(platform);
        startUpWith(state, platform, commandLine);
        runEventLoop(state, platform);
        shutDown(state, platform);
    }
    return 0;
}
