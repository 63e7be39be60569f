#include "app/headless_modes.h"

#include "app/auto_offset.h"
#include "app/command_line.h"
#include "app/font_export.h"
#include "app/font_listing.h"
#include "app/sheet_export.h"
#include "codec/font_file.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

void print(const QString& out, const QString& err) {
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
}

int listFonts(const CommandLine& commandLine) {
    QTextStream out(stdout), err(stderr);
    return runFindFonts(commandLine.findFontsPath, givenGlyphHeight(commandLine), out, err);
}

} // namespace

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
