#include "app/command_line.h"

#include "app/command_handlers.h"
#include "app/shell.h"
#include "core/program_title.h"

#include <QCommandLineParser>

namespace {

constexpr int usageExitCode = 2;

CommandLine usageError(const QString& message, const QCommandLineParser& parser) {
    CommandLine result;
    result.run = false;
    result.exitCode = usageExitCode;
    result.err = message + QStringLiteral("\n\n") + parser.helpText();
    return result;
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
    return result;
}

void startUpWith(ViewerState& state, Platform& platform, const QString& file) {
    startUp(state, platform);
    if (!file.isEmpty()) openPath(state, platform, file);
}
