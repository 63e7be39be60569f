#include "app/command_line.h"

#include "app/command_handlers.h"
#include "app/shell.h"
#include "core/program_title.h"

#include "platform/picture_file.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

constexpr int usageExitCode = 2;

CommandLine usageError(const QString& message, const QCommandLineParser& parser) {
    CommandLine result;
    result.run = false;
    result.exitCode = usageExitCode;
    result.err = message + QStringLiteral("\n\n") + parser.helpText();
    return result;
}

const QString exportName = QStringLiteral("export");

// What is wrong with an --export path, or nothing: it must name a .png or .bmp file in a folder that exists.
std::optional<QString> exportPathProblem(const QString& path) {
    if (!pictureFileTypeFor(path))
        return QStringLiteral("--export wants a file name ending in .png or .bmp, not '%1'.").arg(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("--export cannot write into '%1': no such folder.").arg(folder);
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows a character-generator ROM dump as a sheet of 8x8 glyphs."));
    // Declared by hand: the stock help option also offers --help-all, which lists toolkit options that
    // this command line does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOptions(displayOptions());
    parser.addOption({exportName, QStringLiteral("Writes the sheet to OUT (.png or .bmp) and exits."),
                      QStringLiteral("OUT")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The ROM file to open."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments)) return usageError(parser.errorText(), parser);

    CommandLine result;
    if (parser.isSet(help)) {
        result.run = false;
        result.out = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.run = false;
        result.out = programTitle + QLatin1Char('\n');
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return usageError(QStringLiteral("Only one file can be opened."), parser);
    if (!files.isEmpty()) result.file = files.first();
    if (const auto refused = readDisplayFlags(parser, result.display)) return usageError(*refused, parser);
    if (parser.isSet(exportName)) {
        result.exportPath = parser.value(exportName);
        if (const auto problem = exportPathProblem(result.exportPath)) return usageError(*problem, parser);
        if (result.file.isEmpty())
            return usageError(QStringLiteral("--export needs a FILE to export."), parser);
    }
    if (result.display.given && result.file.isEmpty())
        return usageError(QStringLiteral("The display options need a FILE to show."), parser);
    return result;
}

void startUpWith(ViewerState& state, Platform& platform, const CommandLine& commandLine) {
    startUp(state, platform);
    if (commandLine.file.isEmpty()) return;
    openPath(state, platform, commandLine.file);
    applyDisplayFlags(state, platform, commandLine.display);
}
