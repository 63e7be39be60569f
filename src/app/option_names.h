#pragma once
// The long names of the command-line options, each written once for the parser, for reading the value and
// for the refusal that names it; and that refusal's one wording.
#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace option {
inline const QString zoom = QStringLiteral("zoom");
inline const QString grid = QStringLiteral("grid");
inline const QString gridColour = QStringLiteral("grid-colour");
inline const QString background = QStringLiteral("background");
inline const QString flipVertical = QStringLiteral("flip-vertical");
inline const QString flipHorizontal = QStringLiteral("flip-horizontal");
inline const QString glyphWidth = QStringLiteral("glyph-width");
inline const QString bitOrder = QStringLiteral("bit-order");
inline const QString invert = QStringLiteral("invert");
inline const QString columnMajor = QStringLiteral("column-major");
inline const QString glyphBytes = QStringLiteral("glyph-bytes");
inline const QString strike = QStringLiteral("strike");
inline const QString split = QStringLiteral("split");
inline const QString columns = QStringLiteral("columns");
inline const QString exportTo = QStringLiteral("export");
inline const QString watch = QStringLiteral("watch");
inline const QString findFonts = QStringLiteral("find-fonts");
inline const QString exportAll = QStringLiteral("export-all");
inline const QString offset = QStringLiteral("offset");
} // namespace option

// "--NAME wants WANTED, not 'VALUE'.": a value given that does not read.
inline QString optionRefusal(const QString& name, const QString& wanted, const QString& value) {
    return QStringLiteral("--%1 wants %2, not '%3'.").arg(name, wanted, value);
}

// The option's value as `parse` reads it (into an optional), or nothing when it was not given. A value that
// does not read is nothing too and says why in `refused`, where the first refusal stays: after it, nothing
// more is read.
template <class Parse>
auto optionValue(const QCommandLineParser& parser, const QString& name, const QString& wanted, Parse parse,
                 std::optional<QString>& refused) -> decltype(parse(QString())) {
    if (refused || !parser.isSet(name)) return {};
    const QString value = parser.value(name);
    auto read = parse(value);
    if (!read) refused = optionRefusal(name, wanted, value);
    return read;
}
