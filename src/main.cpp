#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/program_icon.h"
#include "app/shell.h"
#include "platform/windowing.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

// The command line is read under a core application, which needs no display, so --help, --version and
// a wrong command line answer even where no window could open.
CommandLine readCommandLine(int argc, char** argv) {
    const QCoreApplication reader(argc, argv);
    return parseCommandLine(QCoreApplication::arguments());
}

// The application, which opens the display; without one the program ends here with one line and status 1.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
    const DisplayGuard guard;
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (!commandLine.run) {
        std::fputs(commandLine.out.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.err.toLocal8Bit().constData(), stderr);
        return commandLine.exitCode;
    }

    const std::unique_ptr<QApplication> app = openApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chargaze"));
    QGuiApplication::setDesktopFileName(desktopFileId);
    ViewerState state;
    {
        Platform platform;
        installProgramIcon(platform);
        startUpWith(state, platform, commandLine.file);
        runEventLoop(state, platform);
        shutDown(state, platform);
    }
    return 0;
}
