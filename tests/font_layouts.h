#pragma once
// A console font stored as real character ROMs store theirs: the first pixel in the least significant bit,
// inverted, in columns of 8 pixels 5 or 6 wide (from an 8x8 font, its columns merged), and the glyphs of a
// home computer's screen codes or internal order (stand-ins from the font for the graphics they hold).
#include "console_fonts.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

struct LaidOutFont {
    QByteArray bytes;
    int glyphs = 0; // as the finder counts them: the screen codes' inverted half is a font of its own
};

namespace font_layouts {

inline QByteArray glyph(const ConsoleFont& f, int code) {
    return f.glyphs.mid(qsizetype(code) * f.height, f.height);
}

inline QByteArray reversedBits(QByteArray bytes) {
    for (char& b : bytes) {
        unsigned v = quint8(b), r = 0;
        for (int i = 0; i < 8; ++i) r |= ((v >> i) & 1u) << (7 - i);
        b = char(r);
    }
    return bytes;
}

inline QByteArray inverted(QByteArray bytes) {
    for (char& b : bytes) b = char(~b);
    return bytes;
}

// An 8x8 glyph as `width` column bytes, bit y the pixel of row y (the top one in bit 7 with msbTop), of
// `rows` rows (7: without its top row); its 7 inked columns merged into 5 (the outer two pairs) or 6 (the
// last pair).
inline QByteArray columns(const QByteArray& rows8, int width, int rows, bool msbTop) {
    static const int five[8] = {0, 0, 1, 2, 3, 4, 4, 4}, six[8] = {0, 1, 2, 3, 4, 5, 5, 5};
    QByteArray out(width, '\0');
    const int skip = 8 - rows;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 8; ++x)
            if (quint8(rows8[y + skip]) & (0x80 >> x)) {
                const int to = width == 5 ? five[x] : six[x];
                out[to] = char(quint8(out[to]) | (1u << (msbTop ? 7 - y : y)));
            }
    return out;
}

// Screen codes: '@', the capitals, '[', a stand-in for the pound sign, ']' and two arrows at 0x00 to 0x1F,
// ASCII's 0x20 to 0x3F, 32 graphics, a second space at 0x60 and 31 graphics more; the upper 128 the lower
// inverted.
inline QByteArray screenCodes(const ConsoleFont& f) {
    QByteArray lower;
    for (int c = '@'; c <= '_'; ++c) lower += glyph(f, c);
    for (int c = 0x20; c < 0x40; ++c) lower += glyph(f, c);
    for (int c = 0xC0; c < 0xE0; ++c) lower += glyph(f, c);
    lower += glyph(f, 0x20);
    for (int c = 0xB0; c < 0xBF; ++c) lower += glyph(f, c);
    for (int c = 0x01; c < 0x11; ++c) lower += glyph(f, c);
    return lower + inverted(lower);
}

// The internal order: ASCII's 0x20 to 0x5F at 0x00 to 0x3F, 32 graphics, a symbol, the lowercase at 0x61 to
// 0x7A, and five symbols; 128 glyphs.
inline QByteArray internalOrder(const ConsoleFont& f) {
    QByteArray bytes;
    for (int c = 0x20; c < 0x60; ++c) bytes += glyph(f, c);
    for (int c = 0xC0; c < 0xE0; ++c) bytes += glyph(f, c);
    bytes += glyph(f, 0x04);
    for (int c = 'a'; c <= 'z'; ++c) bytes += glyph(f, c);
    for (const int c : {0x06, int('|'), 0x05, 0x1B, 0x1A}) bytes += glyph(f, c);
    return bytes;
}

// A strike `pitch` bytes a row: glyph g's row y at y * pitch + g, for the `count` glyphs from `first`; the
// rest of each row, the strike's padding, blank.
inline QByteArray strike(const ConsoleFont& f, int pitch, int first, int count) {
    QByteArray bytes(qsizetype(pitch) * f.height, '\0');
    for (int g = 0; g < count; ++g)
        for (int y = 0; y < f.height; ++y)
            bytes[qsizetype(y) * pitch + g] = f.glyphs[qsizetype(first + g) * f.height + y];
    return bytes;
}

} // namespace font_layouts

// The font in one of the layouts by the name the finder gives it ("8x8 lsb", "8x16 inverted", "5x7 column",
// "6x8 column msb"), or in an order ("8x8 screen codes", "8x8 internal order"), or as a strike of some of its
// glyphs ("8x8 strike 256", "8x8 strike 160 of 128", "8x8 strike 96 of 96 from the space", "8x8 strike 256
// inverted": the padding inverted too), in an order or not ("8x8 screen codes strike 160 of 128").
inline LaidOutFont laidOut(const ConsoleFont& f, const QString& name) {
    using namespace font_layouts;
    const QRegularExpressionMatch struck =
        QRegularExpression(QStringLiteral(" strike (\\d+)(?: of (\\d+))?( from the space)?( inverted)?$"))
            .match(name);
    if (struck.hasMatch()) {
        const int pitch = struck.captured(1).toInt(), first = struck.capturedLength(3) > 0 ? 0x20 : 0;
        ConsoleFont ordered = f;
        if (name.contains(QLatin1String("screen codes")))
            ordered.glyphs = screenCodes(f), ordered.glyphCount = 256;
        if (name.contains(QLatin1String("internal order")))
            ordered.glyphs = internalOrder(f), ordered.glyphCount = 128;
        const int count =
            struck.capturedLength(2) > 0 ? struck.captured(2).toInt() : ordered.glyphCount - first;
        const QByteArray bytes = strike(ordered, pitch, first, count);
        return {struck.capturedLength(4) > 0 ? inverted(bytes) : bytes, count};
    }
    if (name.endsWith(QLatin1String(" lsb"))) return {reversedBits(f.glyphs), f.glyphCount};
    if (name.endsWith(QLatin1String(" inverted"))) return {inverted(f.glyphs), f.glyphCount};
    if (name.contains(QLatin1String("column"))) {
        const int width = name.startsWith(QLatin1Char('5')) ? 5 : 6;
        const int rows = name.mid(2, 1).toInt();
        QByteArray bytes;
        for (int g = 0; g < f.glyphCount; ++g)
            bytes += columns(glyph(f, g), width, rows, name.endsWith(QLatin1String(" msb")));
        return {bytes, f.glyphCount};
    }
    if (name.endsWith(QLatin1String("screen codes"))) return {screenCodes(f), 128};
    if (name.endsWith(QLatin1String("internal order"))) return {internalOrder(f), 128};
    return {f.glyphs, f.glyphCount};
}
