#pragma once
// --find-fonts: the finder's candidates for a file as a table on standard output.
#include <QString>
#include <QTextStream>
#include <optional>

// The command-line listing: a header line, then one tab-separated line a candidate (offset in hexadecimal
// with 0x, height, glyphs, the code of the first glyph as two hexadecimal digits after 0x, the layout as the
// title names it, score with two decimals). 0 when the file was read, 1 when it could not be.
int runFindFonts(const QString& path, std::optional<int> extraHeight, QTextStream& out, QTextStream& err);
