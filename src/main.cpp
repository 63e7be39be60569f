#include "app/command_line.h"
#include "app/shell.h"
#include "platform/windowing.h"

#include <QApplication>
#include <cstdio>

namespace {

// The command line is read under a core application, which needs no display, so --help, --version and
// a wrong command line answer even where no window could open.
CommandLine readCommandLine(int argc, char** argv) {
    const QCoreApplication reader(argc, argv);
    return parseCommandLine(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (!commandLine.run) {
        std::fputs(commandLine.out.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.err.toLocal8Bit().constData(), stderr);
        return commandLine.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chargaze"));
    QGuiApplication::setDesktopFileName(desktopFileId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/chargaze/icon.png")));
    ViewerState state;
    {
        Platform platform;
        platform.setIcon(QApplication::windowIcon());
        startUpWith(state, platform, commandLine.file);
        runEventLoop(state, platform);
        shutDown(state, platform);
    }
    return 0;
}
