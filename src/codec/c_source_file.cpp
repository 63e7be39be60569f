/*
 * Builds a C header as text: a description, size macros, one glyph drawn in a comment and a static
 * array. cSourceFile takes codes and pixels from the glyph set but the array from the raw bytes,
 * and glyphsLieApart decides whether these are broken into lines by glyph or by a fixed count.
 */
#include "codec/c_source_file.h"

namespace {

// A byte or a code in hexadecimal, at least two digits.
QString hexByte(std::uint32_t value) {
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// A glyph's bytes lie together, one glyph after another, unless the layout is a strike, a split or one
// whose glyphs overlap.
bool glyphsLieApart(const GlyphLayout& l) {
    if (l.strikePitch > 0 || l.splitRows > 0) return false;
    // The range's last byte is inclusive, hence the + 1: a glyph on bytes 0 to 15 needs a stride
    // of 16 or more, and with 8 the next one would begin inside it.
    const ByteRange first = glyphBytesOf(l, 0);
    return glyphStride(l) >= first.last - first.first + 1;
}

QString byteLine(const QByteArray& bytes, qsizetype from, qsizetype to) {
    // Three spaces here and one before each byte indent the line by four. The comma after the
    // array's last byte is valid in a C initializer.
    QString line = QStringLiteral("   ");
    for (qsizetype i = from; i < to; ++i)
        line += QLatin1Char(' ') + hexByte(std::uint8_t(bytes[i])) + QLatin1Char(',');
    return line;
}

// Glyph 0x41 as rows of '#' for ink and '.' for paper, or the first glyph when the set has no 0x41.
QString drawing(const GlyphSet& glyphs) {
    const int found = glyphOfCode(glyphs, 0x41);
    const int g = found >= 0 ? found : 0;
    QString out = QStringLiteral("/* Glyph %1:\n").arg(hexByte(glyphs.code(g)));
    for (int y = 0; y < glyphs.height; ++y) {
        out += QStringLiteral(" *   ");
        for (int x = 0; x < glyphs.width; ++x)
            out += glyphs.ink(g, x, y) ? QLatin1Char('#') : QLatin1Char('.');
        out += QLatin1Char('\n');
    }
    return out + QStringLiteral(" */\n");
}

// The file's name as a comment may hold it: no control characters.
QString commentSafe(const QString& text) {
    QString out;
    for (const QChar c : text) out += c.unicode() < 0x20 ? QLatin1Char('?') : c;
    return out;
}

} // namespace

QString cIdentifierFor(const QString& name) {
    QString id;
    // isDigit also accepts digits of other scripts, so the 0x80 bound is what keeps the result
    // ASCII. "8x16 VGA" becomes "8x16_vga", then "font_8x16_vga_font".
    for (const QChar c : name.toLower())
        id += (c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) && c.unicode() < 0x80
                  ? c
                  : QLatin1Char('_');
    if (id.isEmpty() || id.front().isDigit()) id.prepend(QStringLiteral("font_"));
    return id + QStringLiteral("_font");
}

QByteArray cSourceFile(const FontSource& font) {
    const GlyphSet& glyphs = font.glyphs;
    const QString id = cIdentifierFor(font.name), macro = id.toUpper();
    // An empty set still asks for index 0 rather than -1.
    const std::uint32_t lastCode = glyphs.code(std::max(glyphs.count, 1) - 1);
    // The file name is joined on outside the arg() templates, so a "%1" in it is not taken for a
    // placeholder.
    QString out = QStringLiteral("/* ") + commentSafe(font.fileName);
    out += QStringLiteral(" from offset 0x%1: %2 glyphs, layout %3, codes %4 to %5.\n")
               .arg(QString::number(font.offset, 16).toUpper())
               .arg(glyphs.count)
               .arg(layoutName(font.layout), hexByte(glyphs.firstCode), hexByte(lastCode));
    out +=
        QStringLiteral(" * The file's %1 bytes as they are, read with that layout; written by Chargaze. */\n")
            .arg(font.bytes.size());
    out += QStringLiteral("#ifndef %1_H\n#define %1_H\n\n").arg(macro);
    out += QStringLiteral(
               "#define %1_WIDTH %2\n#define %1_HEIGHT %3\n#define %1_COUNT %4\n#define %1_FIRST_CODE %5\n\n")
               .arg(macro)
               .arg(glyphs.width)
               .arg(glyphs.height)
               .arg(glyphs.count)
               .arg(hexByte(glyphs.firstCode));
    out += drawing(glyphs);
    out += QStringLiteral("static const unsigned char %1[%2] = {\n").arg(id).arg(font.bytes.size());
    const qsizetype size = font.bytes.size();
    if (glyphsLieApart(font.layout)) {
        const qsizetype stride = qsizetype(glyphStride(font.layout));
        for (int g = 0; g < glyphs.count; ++g) {
            // With a stride of 20, glyph 2 gets bytes 40 to 59, including any gap before the next
            // glyph. The bytes may end with the last glyph's own data, so its line is cut at the
            // size.
            const qsizetype from = qsizetype(g) * stride, to = std::min(from + stride, size);
            out +=
                byteLine(font.bytes, from, to) + QStringLiteral(" /* %1 */\n").arg(hexByte(glyphs.code(g)));
        }
    } else {
        // No line belongs to one glyph here, so each is labelled with its offset in the array: 40
        // bytes give +0x0, +0x10 and +0x20, the last with 8 bytes.
        constexpr qsizetype perLine = 16;
        for (qsizetype from = 0; from < size; from += perLine)
            out += byteLine(font.bytes, from, std::min(from + perLine, size)) +
                   QStringLiteral(" /* +0x%1 */\n").arg(QString::number(from, 16).toUpper());
    }
    out += QStringLiteral("};\n\n#endif\n");
    return out.toUtf8();
}
