/*
 * Reads the display flags into a DisplayFlags record, which then serves two uses: it becomes
 * raster options, or it is carried over to a running viewer. In the viewer each flag is compared
 * with the current state, and only a difference is acted on, mostly by sending the matching menu
 * command. Choices whose menu item is disabled are passed over, so the file has to be loaded
 * before they are applied.
 */
#include "app/display_flags.h"

#include "app/shell.h"
#include "core/commands.h"
#include "platform/windowing.h"
#include "sheet/display_options.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// The names carry no dashes, as the parser wants them; refusal() adds the dashes for the message.
const QString zoomName = QStringLiteral("zoom");
const QString gridName = QStringLiteral("grid");
const QString gridColourName = QStringLiteral("grid-colour");
const QString backgroundName = QStringLiteral("background");
const QString flipVerticalName = QStringLiteral("flip-vertical");
const QString flipHorizontalName = QStringLiteral("flip-horizontal");

// Gives, for instance, "--zoom wants 1 or 2, not '3'." The three texts go in with one arg() call,
// so a typed value containing "%1" is not itself filled in.
QString refusal(const QString& option, const QString& wanted, const QString& value) {
    return QStringLiteral("--%1 wants %2, not '%3'.").arg(option, wanted, value);
}

// The grid and flip commands name no target state, so the comparison must come first: sending one
// when the state already matches would not leave it alone.
void choose(ViewerState& s, Platform& p, bool differs, int commandId) {
    if (differs && p.menuEnabled(commandId)) dispatchMenu(s, p, commandId);
}

} // namespace

// The defaults in these texts are written out by hand, so a change to those in DisplayFlags has to
// be made here as well.
QList<QCommandLineOption> displayOptions() {
    return {
        {zoomName, QStringLiteral("Shows the sheet at 1:1 or 2:1 (default 2)."), QStringLiteral("1|2")},
        {gridName, QStringLiteral("Draws the grid around every glyph.")},
        {gridColourName, QStringLiteral("Draws the grid in this colour (default 00FF00)."),
         QStringLiteral("RRGGBB")},
        {backgroundName, QStringLiteral("Shows the glyphs on black or blue (default blue)."),
         QStringLiteral("black|blue")},
        {flipVerticalName, QStringLiteral("Mirrors every glyph left to right.")},
        {flipHorizontalName, QStringLiteral("Turns every glyph upside down.")},
    };
}

// Short forms such as "0F0" are refused, since six digits are required.
std::optional<Colour> parseColour(const QString& text) {
    static const QRegularExpression rrggbb(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = rrggbb.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const uint value = match.captured(1).toUInt(nullptr, 16);
    return Colour{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

// Stops at the first value that does not read. What was stored before stays in `flags`: after a
// bad --background, the zoom has already been set.
std::optional<QString> readDisplayFlags(const QCommandLineParser& parser, DisplayFlags& flags) {
    // Worked out before any value is checked, and only ever switched on, so a true value already
    // in the record is kept.
    for (const QCommandLineOption& option : displayOptions())
        flags.given = flags.given || parser.isSet(option.names().first());
    if (parser.isSet(zoomName)) {
        const QString value = parser.value(zoomName);
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return refusal(zoomName, QStringLiteral("1 or 2"), value);
        flags.zoom = value.toInt();
    }
    if (parser.isSet(gridColourName)) {
        const QString value = parser.value(gridColourName);
        const auto colour = parseColour(value);
        if (!colour) return refusal(gridColourName, QStringLiteral("six hexadecimal digits RRGGBB"), value);
        flags.gridColour = *colour;
    }
    if (parser.isSet(backgroundName)) {
        const QString value = parser.value(backgroundName);
        if (value == QLatin1String("black")) flags.background = backgroundBlack;
        else if (value == QLatin1String("blue")) flags.background = backgroundBlue;
        else return refusal(backgroundName, QStringLiteral("black or blue"), value);
    }
    flags.grid = parser.isSet(gridName);
    flags.flipVertical = parser.isSet(flipVerticalName);
    flags.flipHorizontal = parser.isSet(flipHorizontalName);
    return std::nullopt;
}

// The zoom is not carried over, so a caller that needs it takes it from the flags.
RasterOptions rasterOptionsFor(const DisplayFlags& f) {
    RasterOptions o;
    o.gridOn = f.grid ? 1 : 0;
    o.mirrorBits = f.flipVertical ? 1 : 0;
    o.mirrorRows = f.flipHorizontal ? 1 : 0;
    o.background = f.background;
    o.gridColour = f.gridColour;
    return o;
}

void applyDisplayFlags(ViewerState& s, Platform& p, const DisplayFlags& f) {
    // The colour first, so that switching the grid on draws the sheet once, already in it.
    if (f.gridColour != s.gridColour && p.menuEnabled(CmdGridColour)) setGridColour(s, p, f.gridColour);
    // Each comparison reads the state when its turn comes, after the commands before it have run.
    choose(s, p, f.grid != (s.gridOn == 1), CmdGridToggle);
    choose(s, p, f.background != s.background,
           f.background == backgroundBlack ? CmdBackgroundBlack : CmdBackgroundBlue);
    choose(s, p, f.flipVertical != (s.mirrorBits == 1), CmdFlipVertical);
    choose(s, p, f.flipHorizontal != (s.mirrorRows == 1), CmdFlipHorizontal);
    // The id names the wanted zoom: with the flag at 1 and the viewer at 2, CmdZoom1 is sent; with
    // both at 2, nothing is.
    choose(s, p, f.zoom != s.zoom, f.zoom == 1 ? CmdZoom1 : CmdZoom2);
}
