#include "app/command_line.h"

#include "app/command_handlers.h"
#include "app/display_arguments.h"
#include "app/shell.h"
#include "core/program_title.h"

#include "codec/picture_file.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>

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
const QString watchName = QStringLiteral("watch");
const QString findFontsName = QStringLiteral("find-fonts");

// What is wrong with an --export path, or nothing: it must name a .png or .bmp file in a folder that exists.
std::optional<QString> exportPathProblem(const QString& path) {
    if (!pictureFileTypeFor(path))
        return QStringLiteral("--export wants a file name ending in .png or .bmp, not '%1'.").arg(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("--export cannot write into '%1': no such folder.").arg(folder);
    return std::nullopt;
}

// What keeps --find-fonts from running, or nothing: it scans its own file whole and opens nothing.
std::optional<QString> findFontsProblem(const QCommandLineParser& parser, const CommandLine& c) {
    if (!c.file.isEmpty()) return QStringLiteral("--find-fonts scans its own FILE; name no other.");
    if (parser.isSet(exportName)) return QStringLiteral("--find-fonts and --export cannot be combined.");
    if (parser.isSet(QStringLiteral("offset")))
        return QStringLiteral("--find-fonts scans the whole file; --offset does not apply.");
    return std::nullopt;
}

bool allOf(const QString& text, bool (*accepted)(QChar)) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), accepted);
}
bool isDecimal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isHex(QChar c) {
    return isDecimal(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// The options that take a value: each one's name, what the help says, and how its value is read into the
// result; a value that does not read refuses the whole command line.
struct ValueOption {
    QCommandLineOption option;
    bool (*apply)(const QString& value, CommandLine& into);
    QString refusal; // "%1" is the value given
};

std::vector<ValueOption> valueOptions() {
    return {
        {QCommandLineOption(QStringLiteral("offset"),
                            QStringLiteral("Reads FILE from byte N (decimal, 0x hex or auto)."),
                            QStringLiteral("N")),
         [](const QString& value, CommandLine& into) {
             into.offsetAuto = value == QLatin1String("auto");
             const auto offset = into.offsetAuto ? std::optional<std::int64_t>(0) : parseOffset(value);
             if (offset) into.offset = *offset;
             return offset.has_value();
         },
         QStringLiteral("--offset wants a byte offset, decimal or hexadecimal after 0x, or auto, not '%1'.")},
        {QCommandLineOption(QStringLiteral("glyph-height"),
                            QStringLiteral("Reads glyphs of H rows, 1 to 32 (default 8)."),
                            QStringLiteral("H")),
         [](const QString& value, CommandLine& into) {
             const auto height = parseGlyphHeight(value);
             if (height) into.display.layout.height = *height;
             into.glyphHeightGiven = height.has_value();
             return height.has_value();
         },
         QStringLiteral("--glyph-height wants a whole number from 1 to 32, not '%1'.")},
    };
}

} // namespace

std::optional<std::int64_t> parseOffset(const QString& text) {
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (!allOf(digits, hex ? isHex : isDecimal)) return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, hex ? 16 : 10);
    if (!ok) return std::nullopt; // past the largest offset a file can have
    return std::int64_t(value);
}

std::optional<int> parseGlyphHeight(const QString& text) {
    if (!allOf(text, isDecimal)) return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || !isGlyphHeight(value)) return std::nullopt;
    return value;
}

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
    parser.addOptions(displayArguments());
    parser.addOption({watchName, QStringLiteral("Reloads the file whenever it changes on disk.")});
    parser.addOption({exportName, QStringLiteral("Writes the sheet to OUT (.png or .bmp) and exits."),
                      QStringLiteral("OUT")});
    const std::vector<ValueOption> values = valueOptions();
    for (const ValueOption& v : values) parser.addOption(v.option);
    parser.addOption(
        {findFontsName, QStringLiteral("Lists the fonts found in FILE and exits."), QStringLiteral("FILE")});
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
    for (const ValueOption& v : values) {
        if (!parser.isSet(v.option)) continue;
        const QString value = parser.value(v.option);
        if (!v.apply(value, result)) return usageError(v.refusal.arg(value), parser);
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return usageError(QStringLiteral("Only one file can be opened."), parser);
    if (!files.isEmpty()) result.file = files.first();
    result.watch = parser.isSet(watchName);
    if (const auto refused = readDisplayArguments(parser, result.display))
        return usageError(*refused, parser);
    if (parser.isSet(findFontsName)) {
        if (const auto problem = findFontsProblem(parser, result)) return usageError(*problem, parser);
        result.findFontsPath = parser.value(findFontsName);
    }
    if (parser.isSet(exportName)) {
        result.exportPath = parser.value(exportName);
        if (const auto problem = exportPathProblem(result.exportPath)) return usageError(*problem, parser);
        if (result.file.isEmpty())
            return usageError(QStringLiteral("--export needs a FILE to export."), parser);
    }
    if (anyDisplayArgument(parser) && result.file.isEmpty())
        return usageError(QStringLiteral("The display options need a FILE to show."), parser);
    return result;
}

void startUpWith(ViewerState& state, Platform& platform, const CommandLine& commandLine) {
    // The glyph layout is the run's: the first layout already shows eight rows of it.
    state.layout = commandLine.display.layout;
    state.columns = commandLine.display.columns;
    state.glyphLimit = commandLine.display.glyphLimit;
    state.watching = commandLine.watch;
    startUp(state, platform);
    if (commandLine.file.isEmpty()) return;
    showPath(state, platform, commandLine.file, commandLine.offset, commandLine.display);
}
