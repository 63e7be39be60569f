#include "codec/bdf_file.h"

#include <map>

namespace {

// The lowest inked row of a glyph, or -1 for a blank one.
int lowestInkRow(const GlyphSet& glyphs, int g) {
    for (int y = glyphs.height - 1; y >= 0; --y)
        for (int x = 0; x < glyphs.width; ++x)
            if (glyphs.ink(g, x, y)) return y;
    return -1;
}

// A family name the XLFD can carry: its fields are split at hyphens, and its patterns use '*' and '?'.
QString xlfdFamily(const QString& family) {
    QString name;
    for (const QChar c : family)
        name += (c.unicode() < 0x20 || c.unicode() > 0x7E || QStringLiteral("-*?,\"").contains(c))
                    ? QLatin1Char('_')
                    : c;
    return name.isEmpty() ? QStringLiteral("font") : name;
}

QString glyphName(std::uint32_t code) {
    const QString hex =
        QString::number(code, 16).toUpper().rightJustified(code <= 0xFFFF ? 4 : 5, QLatin1Char('0'));
    return (code <= 0xFFFF ? QStringLiteral("uni") : QStringLiteral("u")) + hex;
}

} // namespace

int baselineRow(const GlyphSet& glyphs) {
    std::map<int, int> votes; // lowest inked row to how many capitals and digits end on it
    const auto vote = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t code = from; code <= to; ++code) {
            const int g = glyphOfCode(glyphs, code);
            const int row = g < 0 ? -1 : lowestInkRow(glyphs, g);
            if (row >= 0) ++votes[row];
        }
    };
    vote('0', '9');
    vote('A', 'Z');
    int best = glyphs.height - 1, most = 0;
    // On a tie the lower row wins: a descender row below it would otherwise count as the body.
    for (const auto& [row, count] : votes)
        if (count >= most) best = row, most = count;
    return best;
}

QByteArray bdfFile(const GlyphSet& glyphs, const QString& family) {
    const int w = glyphs.width, h = glyphs.height;
    const int ascent = baselineRow(glyphs) + 1, descent = h - ascent;
    const int spaceGlyph = glyphOfCode(glyphs, 0x20);
    const std::uint32_t defaultChar = spaceGlyph >= 0 ? 0x20 : glyphs.firstCode;
    const QString name = xlfdFamily(family);
    // 72 dots an inch: the point size in decipoints is then ten times the pixel size.
    // The name goes in by concatenation: a "%1" in it must stay as it is.
    const QString xlfd =
        QStringLiteral("-Chargaze-") + name +
        QStringLiteral("-Medium-R-Normal--%1-%2-72-72-C-%3-ISO10646-1").arg(h).arg(h * 10).arg(w * 10);
    QString out = QStringLiteral("STARTFONT 2.1\nFONT ") + xlfd;
    out += QStringLiteral("\nSIZE %1 72 72\nFONTBOUNDINGBOX %2 %1 0 %3\n").arg(h).arg(w).arg(-descent);
    out += QStringLiteral("STARTPROPERTIES 17\nFOUNDRY \"Chargaze\"\nFAMILY_NAME \"") + name +
           QStringLiteral("\"\n");
    out +=
        QStringLiteral("WEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\n"
                       "PIXEL_SIZE %1\nPOINT_SIZE %2\nRESOLUTION_X 72\nRESOLUTION_Y 72\nSPACING \"C\"\n"
                       "AVERAGE_WIDTH %3\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n")
            .arg(h)
            .arg(h * 10)
            .arg(w * 10);
    out += QStringLiteral("FONT_ASCENT %1\nFONT_DESCENT %2\nDEFAULT_CHAR %3\nENDPROPERTIES\nCHARS %4\n")
               .arg(ascent)
               .arg(descent)
               .arg(defaultChar)
               .arg(glyphs.count);
    // The scalable width in thousandths of the point size: the cell's width over its height.
    const int swidth = (1000 * w + h / 2) / h;
    for (int g = 0; g < glyphs.count; ++g) {
        out += QStringLiteral("STARTCHAR %1\nENCODING %2\nSWIDTH %3 0\nDWIDTH %4 0\nBBX %4 %5 0 %6\nBITMAP\n")
                   .arg(glyphName(glyphs.code(g)))
                   .arg(glyphs.code(g))
                   .arg(swidth)
                   .arg(w)
                   .arg(h)
                   .arg(-descent);
        for (int y = 0; y < h; ++y) {
            for (const std::uint8_t byte : glyphs.rowBytes(g, y))
                out += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            out += QLatin1Char('\n');
        }
        out += QStringLiteral("ENDCHAR\n");
    }
    out += QStringLiteral("ENDFONT\n");
    return out.toUtf8();
}
