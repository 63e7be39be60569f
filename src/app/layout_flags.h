#pragma once
// The glyph layout and the sheet's shape as command-line options, set for the whole run: --glyph-width,
// --bit-order, --invert, --column-major, --glyph-bytes, --strike, --split and --columns. Left
// out, each keeps the plain layout's value, so the options left out change nothing.
#include "core/glyph_layout.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QCommandLineParser;

QList<QCommandLineOption> layoutOptions();
// Reads the options the parser found into the layout (whose height --glyph-height has already set) and
// the cells a sheet row holds; the one-line refusal when a value does not read or the options do not go
// together. (--glyphs, the glyph limit, is the command line's own.)
std::optional<QString> readLayoutFlags(const QCommandLineParser& parser, GlyphLayout& layout, int& columns);

// The options that read the layout back, height first, each part that is not the default after it.
QStringList layoutArguments(const GlyphLayout& layout);

// A whole number in decimal digits from `least` to `most`.
std::optional<int> parseWholeNumber(const QString& text, int least, int most);
// "msb" or "lsb".
std::optional<BitOrder> parseBitOrder(const QString& text);

struct StrikeShape {
    int pitch = 0;   // bytes a row of the strike
    int columns = 0; // glyphs to a strip; 0 for as many as a row holds
};
// P or P,C.
std::optional<StrikeShape> parseStrike(const QString& text);

struct SplitShape {
    int rows = 0;              // rows read where the glyph starts
    std::int64_t distance = 0; // bytes further on for the rows after them
};
// K,D with D in decimal or hexadecimal after 0x.
std::optional<SplitShape> parseSplit(const QString& text);
