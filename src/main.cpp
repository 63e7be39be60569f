#include "app/auto_offset.h"
#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/font_export.h"
#include "app/font_listing.h"
#include "app/program_icon.h"
#include "app/sheet_export.h"
#include "app/shell.h"
#include "codec/font_file.h"
#include "finder/font_finder.h"
#include "platform/screen_scale.h"
#include "platform/windowing.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

void print(const QString& out, const QString& err) {
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
}

int listFonts(const CommandLine& commandLine) {
    QTextStream out(stdout), err(stderr);
    return runFindFonts(commandLine.findFontsPath, givenGlyphHeight(commandLine), out, err);
}

// The command line is read under a core application, which needs no display, so --help, --version, a
// wrong command line and the work that ends without a window (the font finder, an export) are done even
// where no window could open; so is the search that --offset auto asks for. Nothing when the viewer is to
// start.
std::optional<int> answerWithoutWindow(int argc, char** argv, CommandLine& commandLine) {
    const QCoreApplication reader(argc, argv);
    commandLine = parseCommandLine(QCoreApplication::arguments());
    if (!commandLine.run) {
        print(commandLine.out, commandLine.err);
        return commandLine.exitCode;
    }
    if (!commandLine.exportAllDir.isEmpty()) {
        QTextStream out(stdout), err(stderr);
        return exportAllFonts(commandLine, out, err);
    }
    if (!commandLine.findFontsPath.isEmpty()) return listFonts(commandLine);
    QString err;
    resolveAutoOffset(commandLine, err);
    print(QString(), err);
    if (!commandLine.exportPath.isEmpty()) {
        err.clear();
        const bool font = fontFileTypeFor(commandLine.exportPath).has_value();
        const int exitCode = font ? exportFont(commandLine, err) : exportSheet(commandLine, err);
        print(QString(), err);
        return exitCode;
    }
    return std::nullopt;
}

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
