/*
 * Turns the command line's layout options into a GlyphLayout and back into arguments.
 * readLayoutFlags first refuses options that exclude each other, then parses each value by itself,
 * and last has layoutProblem check the values against one another. The parse functions answer
 * nothing for bad text; what was expected is worded in readLayoutFlags. The glyph height is not
 * read here: the caller must have set it in the layout before, as the check of --split compares
 * with it.
 */
#include "app/layout_flags.h"

#include "app/command_line.h"
#include "app/option_names.h"
#include "core/geometry.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

namespace {

// The most glyphs data of the largest window could hold: one pixel each.
constexpr int mostGlyphs = maxRomSize * 8;

// The arrangements that place a glyph's rows each their own way: any two of them together say nothing.
std::optional<QString> exclusionProblem(const QCommandLineParser& parser) {
    QStringList given;
    for (const QString& name : {option::strike, option::split, option::columnMajor})
        if (parser.isSet(name)) given << QStringLiteral("--") + name;
    // The last name is taken off the list so that three of them read as a comma-separated pair,
    // "and", and the third.
    if (given.size() < 2) return std::nullopt;
    const QString last = given.takeLast();
    return QStringLiteral("%1 and %2 cannot be combined: a glyph is read one of these ways.")
        .arg(given.join(QStringLiteral(", ")), last);
}

// What keeps a layout read from good values from making sense, or nothing.
std::optional<QString> layoutProblem(const GlyphLayout& l) {
    // The pitch is in bytes and the width in pixels: a row of 1 byte holds 8 pixels, too few for a
    // glyph 9 wide. A pitch of 0 means no strike.
    if (l.strikePitch > 0 && std::int64_t(l.strikePitch) * 8 < l.width)
        return QStringLiteral("--strike %1 is narrower than one glyph of %2 pixels.")
            .arg(l.strikePitch)
            .arg(l.width);
    // strikeColumns of 0 means no number was given. At 32 bytes and a width of 8, 32 glyphs fill
    // the 256 pixels exactly and pass; 33 need 264 and are refused.
    if (l.strikeColumns > 0 && std::int64_t(l.strikeColumns) * l.width > std::int64_t(l.strikePitch) * 8)
        return QStringLiteral("--strike %1,%2: %2 glyphs of %3 pixels do not fit in a row of %1 bytes.")
            .arg(l.strikePitch)
            .arg(l.strikeColumns)
            .arg(l.width);
    if (l.strikePitch > 0 && l.glyphBytes > 0)
        return QStringLiteral("--glyph-bytes does not apply to --strike: its glyphs are side by side.");
    // parseSplit cannot check this, as it does not know the height. At least one row must be left
    // to come from further on: for a height of 16, 15 passes and 16 does not.
    if (l.splitRows > 0 && l.splitRows >= l.height)
        return QStringLiteral("--split %1 wants fewer rows than the glyph's %2.")
            .arg(l.splitRows)
            .arg(l.height);
    return std::nullopt;
}

} // namespace

QList<QCommandLineOption> layoutOptions() {
    return {
        {option::glyphWidth, QStringLiteral("Reads glyphs W pixels wide, 1 to 32 (default 8)."),
         QStringLiteral("W")},
        {option::bitOrder, QStringLiteral("The bit of a byte with its first pixel."),
         QStringLiteral("msb|lsb")},
        {option::invert, QStringLiteral("Shows ink where a bit is 0.")},
        {option::columnMajor, QStringLiteral("Reads a byte as a column of 8 pixels.")},
        {option::glyphBytes, QStringLiteral("Bytes from one glyph to the next."), QStringLiteral("N")},
        {option::strike, QStringLiteral("Glyphs side by side in rows of P bytes."), QStringLiteral("P[,C]")},
        {option::split, QStringLiteral("Rows from K on come D bytes further on."), QStringLiteral("K,D")},
        {option::columns, QStringLiteral("Glyphs to a sheet row, 1 to 64 (default 32)."),
         QStringLiteral("N")},
    };
}

std::optional<int> parseWholeNumber(const QString& text, int least, int most) {
    // toInt alone would also take a sign or surrounding spaces. Empty text needs its own test
    // because all_of is true for it.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // ok is false when the digits overflow an int, so a number too long is refused and not cut.
    if (!ok || value < least || value > most) return std::nullopt;
    return value;
}

std::optional<BitOrder> parseBitOrder(const QString& text) {
    if (text == QLatin1String("msb")) return BitOrder::msb;
    if (text == QLatin1String("lsb")) return BitOrder::lsb;
    return std::nullopt;
}

std::optional<StrikeShape> parseStrike(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 2) return std::nullopt;
    const auto pitch = parseWholeNumber(parts[0], 1, maxRomSize);
    // "32" gives no column count, kept as 0; "32,20" gives 20. A typed 0 is refused, so 0 can only
    // mean left out, and "32," fails on its empty second part.
    const auto columns =
        parts.size() == 2 ? parseWholeNumber(parts[1], 1, mostGlyphs) : std::optional<int>(0);
    if (!pitch || !columns) return std::nullopt;
    return StrikeShape{*pitch, *columns};
}

std::optional<SplitShape> parseSplit(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    const auto rows = parseWholeNumber(parts[0], 1, maxGlyphHeight - 1);
    const auto distance = parseOffset(parts[1]);
    if (!rows || !distance || *distance < 1) return std::nullopt;
    return SplitShape{*rows, *distance};
}

std::optional<QString> readLayoutFlags(const QCommandLineParser& parser, GlyphLayout& layout, int& columns) {
    if (const auto problem = exclusionProblem(parser)) return problem;
    // Shared by the optionValue calls and looked at once, after the last. By then good values may
    // already be in layout, so a caller that gets a reason back must not use it.
    std::optional<QString> refused;
    const auto whole = [](int least, int most) {
        return [least, most](const QString& text) { return parseWholeNumber(text, least, most); };
    };
    if (const auto width =
            optionValue(parser, option::glyphWidth, QStringLiteral("a whole number from 1 to 32"),
                        whole(minGlyphWidth, maxGlyphWidth), refused))
        layout.width = *width;
    if (const auto order =
            optionValue(parser, option::bitOrder, QStringLiteral("msb or lsb"), parseBitOrder, refused))
        layout.bitOrder = *order;
    // These two switches are assigned whether set or not, while an option with a value leaves its
    // field as it came when optionValue gives nothing.
    layout.invert = parser.isSet(option::invert);
    layout.columnMajor = parser.isSet(option::columnMajor);
    if (const auto bytes = optionValue(parser, option::glyphBytes,
                                       QStringLiteral("a whole number of bytes from 1 to 262144"),
                                       whole(1, maxRomSize), refused))
        layout.glyphBytes = *bytes;
    if (const auto strike = optionValue(
            parser, option::strike, QStringLiteral("the bytes of a row, 1 to 262144, and optionally ,glyphs"),
            parseStrike, refused)) {
        layout.strikePitch = strike->pitch;
        layout.strikeColumns = strike->columns;
    }
    if (const auto split = optionValue(parser, option::split,
                                       QStringLiteral("rows from 1 to 31, a comma and a distance in bytes"),
                                       parseSplit, refused)) {
        layout.splitRows = split->rows;
        layout.splitDistance = split->distance;
    }
    if (const auto n = optionValue(parser, option::columns, QStringLiteral("a whole number from 1 to 64"),
                                   whole(minColumns, maxColumns), refused))
        columns = *n;
    if (refused) return refused;
    return layoutProblem(layout);
}

QStringList layoutArguments(const GlyphLayout& layout) {
    // The height is written in any case, the other options only where they differ from the default
    // or are in use. The sheet's columns are no part of a GlyphLayout, so they are not among the
    // arguments.
    QStringList a{QStringLiteral("--glyph-height"), QString::number(layout.height)};
    const auto add = [&a](const QString& name, const QString& value = QString()) {
        a << QStringLiteral("--") + name;
        if (!value.isEmpty()) a << value;
    };
    if (layout.width != GlyphLayout().width) add(option::glyphWidth, QString::number(layout.width));
    // parseBitOrder knows msb and lsb alone, so automatic has no word that could be written here.
    if (layout.bitOrder != BitOrder::automatic)
        add(option::bitOrder,
            layout.bitOrder == BitOrder::lsb ? QStringLiteral("lsb") : QStringLiteral("msb"));
    if (layout.invert) add(option::invert);
    if (layout.columnMajor) add(option::columnMajor);
    if (layout.glyphBytes > 0) add(option::glyphBytes, QString::number(layout.glyphBytes));
    // A pitch of 32 without columns becomes "32" and not "32,0", which parseStrike would refuse.
    if (layout.strikePitch > 0)
        add(option::strike, layout.strikeColumns > 0
                                ? QStringLiteral("%1,%2").arg(layout.strikePitch).arg(layout.strikeColumns)
                                : QString::number(layout.strikePitch));
    if (layout.splitRows > 0)
        add(option::split, QStringLiteral("%1,%2").arg(layout.splitRows).arg(layout.splitDistance));
    return a;
}
