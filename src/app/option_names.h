#pragma once
// The long names of the command-line options, each written once for the parser, for reading the value and
// for the refusal that names it; and that refusal's one wording.
#include <QString>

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
