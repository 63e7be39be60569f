#include "app/display_arguments.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString zoomName = QStringLiteral("zoom");
const QString gridName = QStringLiteral("grid");
const QString gridColourName = QStringLiteral("grid-colour");
const QString backgroundArgument = QStringLiteral("background");
const QString flipVerticalName = QStringLiteral("flip-vertical");
const QString flipHorizontalName = QStringLiteral("flip-horizontal");

QString refusal(const QString& option, const QString& wanted, const QString& value) {
    return QStringLiteral("--%1 wants %2, not '%3'.").arg(option, wanted, value);
}

QString backgroundName(Colour c) {
    return c == backgroundBlack ? QStringLiteral("black") : QStringLiteral("blue");
}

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
        {zoomName, QStringLiteral("Shows the sheet at 1:1 or 2:1 (default %1).").arg(defaults.zoom),
         QStringLiteral("1|2")},
        {gridName, QStringLiteral("Draws the grid around every glyph.")},
        {gridColourName,
         QStringLiteral("Draws the grid in this colour (default %1).").arg(hexColour(defaults.gridColour)),
         QStringLiteral("RRGGBB")},
        {backgroundArgument,
         QStringLiteral("Shows the glyphs on black or blue (default %1).")
             .arg(backgroundName(defaults.background)),
         QStringLiteral("black|blue")},
        {flipVerticalName, QStringLiteral("Mirrors every glyph left to right.")},
        {flipHorizontalName, QStringLiteral("Turns every glyph upside down.")},
    };
}

std::optional<Colour> parseColour(const QString& text) {
    static const QRegularExpression rrggbb(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = rrggbb.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const uint value = match.captured(1).toUInt(nullptr, 16);
    return Colour{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

bool anyDisplayArgument(const QCommandLineParser& parser) {
    const QList<QCommandLineOption> arguments = displayArguments();
    return std::any_of(arguments.begin(), arguments.end(),
                       [&parser](const QCommandLineOption& o) { return parser.isSet(o.names().first()); });
}

std::optional<QString> readDisplayArguments(const QCommandLineParser& parser, DisplayOptions& options) {
    if (parser.isSet(zoomName)) {
        const QString value = parser.value(zoomName);
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return refusal(zoomName, QStringLiteral("1 or 2"), value);
        options.zoom = value.toInt();
    }
    if (parser.isSet(gridColourName)) {
        const QString value = parser.value(gridColourName);
        const auto colour = parseColour(value);
        if (!colour) return refusal(gridColourName, QStringLiteral("six hexadecimal digits RRGGBB"), value);
        options.gridColour = *colour;
    }
    if (parser.isSet(backgroundArgument)) {
        const QString value = parser.value(backgroundArgument);
        if (value == QLatin1String("black")) options.background = backgroundBlack;
        else if (value == QLatin1String("blue")) options.background = backgroundBlue;
        else return refusal(backgroundArgument, QStringLiteral("black or blue"), value);
    }
    options.gridOn = parser.isSet(gridName) ? 1 : 0;
    options.mirrorBits = parser.isSet(flipVerticalName) ? 1 : 0;
    options.mirrorRows = parser.isSet(flipHorizontalName) ? 1 : 0;
    return std::nullopt;
}
