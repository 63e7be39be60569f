/*
 * Turns the argument list into one CommandLine record, or into a refusal that carries its own text
 * and exit code. The steps run in a fixed order: parsing, help and version, the options with
 * values, the layout flags, then the files and the rules on which options go together. The first
 * problem ends the reading, so one run reports one mistake. The small number readers check the
 * characters before converting, so that signs, spaces and stray letters do not get through.
 */
#include "app/command_line.h"

#include "app/layout_flags.h"

#include "app/display_arguments.h"
#include "app/option_names.h"
#include "core/file_name_part.h"
#include "core/native_name.h"
#include "core/program_title.h"

#include "codec/font_file.h"
#include "codec/picture_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Shared by both kinds of refusal; help and version leave the record's exit code at 0.
constexpr int usageExitCode = 2;

// The parser's help, its usage line naming the program as a user types it rather than by the path it was
// started by.
QString helpText(const QCommandLineParser& parser) {
    // The name is replaced only where the text opens with exactly this prefix, the first argument
    // and a space. For example, "Usage: ./build/viewer [options]" becomes "Usage: chargaze
    // [options]"; a text that opens in another way comes back as it was.
    QString text = parser.helpText();
    const QStringList arguments = QCoreApplication::arguments();
    const QString usage = QStringLiteral("Usage: ");
    if (!arguments.isEmpty() && text.startsWith(usage + arguments.first() + QLatin1Char(' ')))
        text.replace(usage.size(), arguments.first().size(), QStringLiteral("chargaze"));
    return text;
}

// Starts from a fresh record, so nothing read before the mistake reaches the caller along with the
// refusal.
CommandLine usageError(const QString& message, const QCommandLineParser& parser) {
    CommandLine result;
    result.run = false;
    result.exitCode = usageExitCode;
    result.err = message + QStringLiteral("\n\n") + helpText(parser);
    return result;
}

// A value that names something the system does not have: one line says so, with no usage after it.
CommandLine badValue(const QString& message) {
    CommandLine result;
    result.run = false;
    result.exitCode = usageExitCode;
    result.err = message + QLatin1Char('\n');
    return result;
}

// stat() follows symbolic links, so a link to a folder counts as one. When stat() fails, for a
// missing path or a parent that cannot be searched, the answer is false.
bool isFolder(const QString& path) {
    struct stat info {};
    return ::stat(nativeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What is wrong with an --export path, or nothing: it must name a picture (.png, .bmp) or a font (.psf,
// .psf1, .bdf, .h) in a folder that exists.
std::optional<CommandLine> exportPathProblem(const QString& path, const QCommandLineParser& parser) {
    // Either kind is enough; the path is refused only when neither lookup knows its ending.
    if (!pictureFileTypeFor(path) && !fontFileTypeFor(path))
        return usageError(
            QStringLiteral(
                "--export wants a file name ending in .png, .bmp, .psf, .psf1, .bdf or .h, not %1.")
                .arg(quotedName(path)),
            parser);
    // The path is made absolute first, so a bare "out.png" is checked against the current folder.
    // Only the folder is looked at here, not whether the file already exists or can be written.
    const QString folder = QFileInfo(path).absolutePath();
    if (!isFolder(folder))
        return badValue(
            QStringLiteral("--export cannot write into %1: no such folder.").arg(quotedName(folder)));
    return std::nullopt;
}

// What keeps --find-fonts from running, or nothing: it scans its own file whole and opens nothing.
std::optional<QString> findFontsProblem(const QCommandLineParser& parser, const CommandLine& c) {
    // Reads c.file, so the caller has to store the positional file before asking.
    if (!c.file.isEmpty()) return QStringLiteral("--find-fonts scans its own FILE; name no other.");
    if (parser.isSet(option::exportTo))
        return QStringLiteral("--find-fonts and --export cannot be combined.");
    if (parser.isSet(option::offset))
        return QStringLiteral("--find-fonts scans the whole file; --offset does not apply.");
    return std::nullopt;
}

// What keeps --export-all from running, or nothing: it goes with --find-fonts, which then scans every FILE.
std::optional<QString> exportAllProblem(const QCommandLineParser& parser, const CommandLine& c) {
    // Reads c.exportAllFiles, so the caller has to store the positional files before asking. The
    // order of the tests decides which message is shown when several apply.
    if (!parser.isSet(option::findFonts)) return QStringLiteral("--export-all goes with --find-fonts.");
    if (c.exportAllFiles.isEmpty()) return QStringLiteral("--find-fonts --export-all needs a FILE to scan.");
    if (parser.isSet(option::exportTo))
        return QStringLiteral("--export-all and --export cannot be combined.");
    if (parser.isSet(option::offset))
        return QStringLiteral("--find-fonts scans the whole file; --offset does not apply.");
    return std::nullopt;
}

// With --export-all, --find-fonts takes no file of its own: the files follow the options. A bare
// --find-fonts is then given an empty value, so the parser does not take the next argument for its file.
QStringList withFindFontsAsSwitch(QStringList arguments) {
    // This looks at the raw text because it has to be settled before the parser runs; both
    // "--export-all DIR" and "--export-all=DIR" count.
    const bool exportAll = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        return a == QLatin1String("--export-all") || a.startsWith(QLatin1String("--export-all="));
    });
    if (!exportAll) return arguments;
    // For example, "--find-fonts --export-all out a.rom b.rom" starts as "--find-fonts=" after
    // this, leaving a.rom and b.rom as positional files. Without the "=", the parser would take
    // "--export-all" as the value of --find-fonts.
    for (QString& a : arguments)
        if (a == QLatin1String("--") + option::findFonts) a += QLatin1Char('=');
    return arguments;
}

// The empty text needs its own test, because std::all_of is true for an empty range.
bool allOf(const QString& text, bool (*accepted)(QChar)) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), accepted);
}
// Compares with the ASCII digits, since QChar::isDigit() would also accept the digits of other
// scripts.
bool isDecimal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isHex(QChar c) {
    return isDecimal(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// The options that take a value: each one's name, what the help says, and how its value is read into the
// result; a value that does not read refuses the whole command line.
struct ValueOption {
    // One row per option. parseCommandLine declares the rows to the parser and later applies them
    // in the order of the table, not in the order typed.
    QCommandLineOption option;
    // A plain function pointer, so a reader can capture nothing and hands its result over through
    // `into` alone; false means the value was refused.
    bool (*apply)(const QString& value, CommandLine& into);
    QString refusal; // "%1" is the value given
};

// A new option with a value needs only a new row here: declaring, reading and refusing it all work
// from the table.
std::vector<ValueOption> valueOptions() {
    return {
        {QCommandLineOption(QStringLiteral("offset"),
                            QStringLiteral("Reads FILE from byte N: 010 (ten), 0x1A or auto."),
                            QStringLiteral("N")),
         [](const QString& value, CommandLine& into) {
             // The word has to match exactly: "Auto" goes on to parseOffset, which refuses it.
             // With "auto" the offset is 0 for now and the flag tells the caller that it is still
             // to be found.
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
             // Keeps a typed 8 apart from the default 8, which the height alone cannot show;
             // givenGlyphHeight depends on it.
             into.glyphHeightGiven = height.has_value();
             return height.has_value();
         },
         QStringLiteral("--glyph-height wants a whole number from 1 to 32, not '%1'.")},
        {QCommandLineOption(QStringLiteral("glyphs"), QStringLiteral("Shows or writes at most N glyphs."),
                            QStringLiteral("N")),
         [](const QString& value, CommandLine& into) {
             const auto count = parseGlyphCount(value);
             if (count) into.display.glyphLimit = *count;
             return count.has_value();
         },
         QStringLiteral("--glyphs wants a whole number from 1 on, not '%1'.")},
        {QCommandLineOption(QStringLiteral("first-code"),
                            QStringLiteral("Gives the font's first glyph code C (default 0)."),
                            QStringLiteral("C")),
         [](const QString& value, CommandLine& into) {
             into.firstCode = parseFirstCode(value);
             return into.firstCode.has_value();
         },
         QStringLiteral(
             "--first-code wants a code from 0 to 0x10FFFF, decimal or hexadecimal after 0x, not '%1'.")},
    };
}

} // namespace

// "0x1A" loses its prefix and gives 26, while "0x" alone leaves no digits and is refused. As a
// minus sign is not a digit, a result is never negative.
std::optional<std::int64_t> parseOffset(const QString& text) {
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (!allOf(digits, hex ? isHex : isDecimal)) return std::nullopt;
    bool ok = false;
    // The base is passed explicitly; with base 0 a leading zero would mean octal, and "010" would
    // give 8 instead of ten.
    const qlonglong value = digits.toLongLong(&ok, hex ? 16 : 10);
    if (!ok) return std::nullopt; // past the largest offset a file can have
    return std::int64_t(value);
}

// Takes decimal digits only, so "0x10" is refused while "08" gives 8. A number too large for an
// int fails through `ok` before the range is tested.
std::optional<int> parseGlyphHeight(const QString& text) {
    if (!allOf(text, isDecimal)) return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || !isGlyphHeight(value)) return std::nullopt;
    return value;
}

// The limit is tested on the 64-bit value, before narrowing. Otherwise 0x100000041 would lose its
// top bits and pass as 0x41.
std::optional<std::uint32_t> parseFirstCode(const QString& text) {
    const auto value = parseOffset(text);
    if (!value || *value > std::int64_t(maxFontCode)) return std::nullopt;
    return std::uint32_t(*value);
}

// Zero has the right form but is refused by the range test, and 2147483648, one more than an int
// holds, is refused through `ok`.
std::optional<int> parseGlyphCount(const QString& text) {
    if (!allOf(text, isDecimal)) return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1) return std::nullopt;
    return value;
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows a character-generator ROM dump as a sheet of glyphs of any height, 1 to 32 rows."));
    // Declared by hand: the stock help option also offers --help-all, which lists toolkit options that
    // this command line does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOptions(displayArguments());
    parser.addOption({option::watch, QStringLiteral("Reloads the file whenever it changes on disk.")});
    parser.addOption({option::exportTo, QStringLiteral("Writes the sheet or the font to OUT and exits."),
                      QStringLiteral("OUT")});
    // Kept for the whole function, so the options declared here are the same ones that are looked
    // up after parsing.
    const std::vector<ValueOption> values = valueOptions();
    for (const ValueOption& v : values) parser.addOption(v.option);
    parser.addOptions(layoutOptions());
    parser.addOption({option::findFonts, QStringLiteral("Lists the fonts found in FILE and exits."),
                      QStringLiteral("FILE")});
    parser.addOption({option::exportAll, QStringLiteral("With --find-fonts: every font found into DIR."),
                      QStringLiteral("DIR")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The ROM file to open."),
                                 QStringLiteral("[FILE]"));

    // parse() only reports failure, where process() would print and exit by itself; the caller
    // therefore gets every outcome as a record. An unknown option is refused here even beside
    // --help.
    if (!parser.parse(withFindFontsAsSwitch(arguments))) return usageError(parser.errorText(), parser);

    CommandLine result;
    // Help and version are answered before any value is checked, so "--help --glyph-height 99"
    // still prints the help. Help wins when both are given.
    if (parser.isSet(help)) {
        result.run = false;
        result.out = helpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.run = false;
        result.out = programTitle + QLatin1Char('\n');
        return result;
    }
    for (const ValueOption& v : values) {
        // An option left out is skipped, which leaves the record's default in place.
        if (!parser.isSet(v.option)) continue;
        // When an option is repeated, value() gives the last one.
        const QString value = parser.value(v.option);
        if (!v.apply(value, result)) return usageError(v.refusal.arg(value), parser);
    }
    // After --glyph-height, which a split is checked against.
    if (const auto refused = readLayoutFlags(parser, result.display.layout, result.display.columns))
        return usageError(*refused, parser);
    const QStringList files = parser.positionalArguments();
    // This has to come before the limit of one file, since any number of files may follow
    // --export-all. It also returns before the display options are read.
    if (parser.isSet(option::exportAll)) {
        result.exportAllDir = parser.value(option::exportAll);
        result.exportAllFiles = files;
        if (const auto problem = exportAllProblem(parser, result)) return usageError(*problem, parser);
        return result;
    }
    if (files.size() > 1) return usageError(QStringLiteral("Only one file can be opened."), parser);
    // Stored before the checks below, which test result.file to see whether a file was named.
    if (!files.isEmpty()) result.file = files.first();
    result.watch = parser.isSet(option::watch);
    if (const auto refused = readDisplayArguments(parser, result.display))
        return usageError(*refused, parser);
    if (parser.isSet(option::findFonts)) {
        if (const auto problem = findFontsProblem(parser, result)) return usageError(*problem, parser);
        result.findFontsPath = parser.value(option::findFonts);
        // Catches "--find-fonts=" with nothing after it, which the parser accepts as an empty
        // value.
        if (result.findFontsPath.isEmpty())
            return usageError(QStringLiteral("--find-fonts wants the name of a file, not ''."), parser);
    }
    // The path is judged before the missing FILE, so a bad ending is reported first when both are
    // wrong.
    if (parser.isSet(option::exportTo)) {
        result.exportPath = parser.value(option::exportTo);
        if (auto problem = exportPathProblem(result.exportPath, parser)) return std::move(*problem);
        if (result.file.isEmpty())
            return usageError(QStringLiteral("--export needs a FILE to export."), parser);
    }
    // Comes last, so that the more specific messages above win. It also refuses a display option
    // beside --find-fonts, because result.file is empty by then.
    if (anyDisplayArgument(parser) && result.file.isEmpty())
        return usageError(QStringLiteral("The display options need a FILE to show."), parser);
    return result;
}
