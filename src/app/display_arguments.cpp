/*
 * Declares the display options to the parser and reads what was typed back into a DisplayOptions
 * record. The list from displayArguments() serves both for declaring them and for asking whether
 * one was given, so an option added there counts in both places. Values pass through a small
 * reader each, while the switches are read by their presence alone. A refusal comes back as text,
 * and the record may by then be partly filled.
 */
#include "app/display_arguments.h"

#include "app/option_names.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Anything that is not the black background is called blue.
QString backgroundName(Colour c) {
    return c == backgroundBlack ? QStringLiteral("black") : QStringLiteral("blue");
}

// Padded to six digits so that leading zeros survive: red 0, green 255, blue 0 makes 0xFF00 and is
// written "00FF00", which parseColour reads back.
QString hexColour(Colour c) {
    return QStringLiteral("%1")
        .arg((uint(c.r) << 16) | (uint(c.g) << 8) | c.b, 6, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

// The defaults the help names are the record's own.
QList<QCommandLineOption> displayArguments() {
    const DisplayOptions defaults;
    return {
        {option::zoom, QStringLiteral("Shows the sheet at 1:1 or 2:1 (default %1).").arg(defaults.zoom),
         QStringLiteral("1|2")},
        {option::grid, QStringLiteral("Draws the grid around every glyph.")},
        {option::gridColour,
         QStringLiteral("Draws the grid in this colour (default %1).").arg(hexColour(defaults.gridColour)),
         QStringLiteral("RRGGBB")},
        {option::background,
         QStringLiteral("Shows the glyphs on black or blue (default %1).")
             .arg(backgroundName(defaults.background)),
         QStringLiteral("black|blue")},
        {option::flipVertical, QStringLiteral("Mirrors every glyph left to right.")},
        {option::flipHorizontal, QStringLiteral("Turns every glyph upside down.")},
    };
}

// The pattern is built once and kept between calls.
std::optional<Colour> parseColour(const QString& text) {
    static const QRegularExpression rrggbb(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = rrggbb.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // The six captured digits always fit, so no error flag is asked for. From "FF8000" the shifts
    // give 0xFF, then 0xFF80 cut to its low byte 0x80, then 0x00.
    const uint value = match.captured(1).toUInt(nullptr, 16);
    return Colour{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

bool anyDisplayArgument(const QCommandLineParser& parser) {
    const QList<QCommandLineOption> arguments = displayArguments();
    return std::any_of(arguments.begin(), arguments.end(),
                       [&parser](const QCommandLineOption& o) { return parser.isSet(o.names().first()); });
}

std::optional<QString> readDisplayArguments(const QCommandLineParser& parser, DisplayOptions& options) {
    std::optional<QString> refused;
    const auto zoom = [](const QString& v) {
        // Compares the text itself, because toInt() alone would also accept "01" or "+2".
        return v == QLatin1String("1") || v == QLatin1String("2") ? std::optional<int>(v.toInt())
                                                                  : std::nullopt;
    };
    // Each return spells out the optional type, as a lambda without a declared return type needs
    // them all to agree.
    const auto background = [](const QString& v) {
        if (v == QLatin1String("black")) return std::optional<Colour>(backgroundBlack);
        if (v == QLatin1String("blue")) return std::optional<Colour>(backgroundBlue);
        return std::optional<Colour>();
    };
    if (const auto z = optionValue(parser, option::zoom, QStringLiteral("1 or 2"), zoom, refused))
        options.zoom = *z;
    if (const auto colour =
            optionValue(parser, option::gridColour, QStringLiteral("six hexadecimal digits RRGGBB"),
                        parseColour, refused))
        options.gridColour = *colour;
    if (const auto colour =
            optionValue(parser, option::background, QStringLiteral("black or blue"), background, refused))
        options.background = *colour;
    // Unlike the values above, the switches are written either way: one left out sets 0 whatever
    // the record held. Flip vertical mirrors the bits within a row, flip horizontal the order of
    // the rows.
    options.gridOn = parser.isSet(option::grid) ? 1 : 0;
    options.mirrorBits = parser.isSet(option::flipVertical) ? 1 : 0;
    options.mirrorRows = parser.isSet(option::flipHorizontal) ? 1 : 0;
    return refused;
}
