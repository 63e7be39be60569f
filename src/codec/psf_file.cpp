#include "codec/psf_file.h"

#include <QtEndian>

namespace {

constexpr int psfSmall = 256, psfLarge = 512;

bool isSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

void appendLe32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendUtf8(QByteArray& out, std::uint32_t code) {
    const char32_t one[1] = {char32_t(code)};
    out.append(QString::fromUcs4(one, 1).toUtf8());
}

// Every position's rows, blank where no glyph stands.
QByteArray glyphRows(const GlyphSet& glyphs, const PsfPlacement& place) {
    const int rowBytes = (glyphs.width + 7) / 8;
    QByteArray out(qsizetype(place.length) * glyphs.height * rowBytes, '\0');
    for (int g = 0; g < glyphs.count; ++g)
        for (int y = 0; y < glyphs.height; ++y) {
            const std::vector<std::uint8_t> row = glyphs.rowBytes(g, y);
            const qsizetype at = (qsizetype(place.first + g) * glyphs.height + y) * rowBytes;
            for (int b = 0; b < rowBytes; ++b) out[at + b] = char(row[std::size_t(b)]);
        }
    return out;
}

} // namespace

PsfPlacement psfPlacement(const GlyphSet& glyphs) {
    const bool atOwnCodes = std::int64_t(glyphs.firstCode) + glyphs.count <= psfLarge;
    PsfPlacement place{atOwnCodes ? int(glyphs.firstCode) : 0, 0};
    const int needed = place.first + glyphs.count;
    place.length = needed <= psfSmall ? psfSmall : needed <= psfLarge ? psfLarge : needed;
    return place;
}

QByteArray psf2File(const GlyphSet& glyphs) {
    const PsfPlacement place = psfPlacement(glyphs);
    const int glyphSize = glyphs.height * ((glyphs.width + 7) / 8);
    QByteArray out;
    appendLe32(out, 0x864AB572u); // the magic
    appendLe32(out, 0);           // version
    appendLe32(out, 32);          // header size
    appendLe32(out, 1);           // flags: a Unicode table follows the glyphs
    appendLe32(out, std::uint32_t(place.length));
    appendLe32(out, std::uint32_t(glyphSize));
    appendLe32(out, std::uint32_t(glyphs.height));
    appendLe32(out, std::uint32_t(glyphs.width));
    out.append(glyphRows(glyphs, place));
    // One entry a position: the code of the glyph there in UTF-8, then 0xFF; a blank position maps nothing.
    for (int position = 0; position < place.length; ++position) {
        const int g = position - place.first;
        if (g >= 0 && g < glyphs.count && !isSurrogate(glyphs.code(g))) appendUtf8(out, glyphs.code(g));
        out.append(char(0xFF));
    }
    return out;
}

FontBytes psf1File(const GlyphSet& glyphs) {
    if (glyphs.width != 8)
        return {{},
                QStringLiteral("PSF1 holds glyphs 8 pixels wide only, not %1; write .psf for PSF2")
                    .arg(glyphs.width)};
    const PsfPlacement place = psfPlacement(glyphs);
    if (place.length > psfLarge)
        return {
            {},
            QStringLiteral("PSF1 holds at most 512 glyphs, not %1; write .psf for PSF2").arg(glyphs.count)};
    QByteArray out;
    out.append(char(0x36)).append(char(0x04));
    // Mode: 512 positions (bit 0) and a Unicode table (bit 1).
    out.append(char((place.length == psfLarge ? 1 : 0) | 2));
    out.append(char(glyphs.height));
    out.append(glyphRows(glyphs, place));
    // The table in 16-bit units: codes past 0xFFFD cannot be written in it (0xFFFE and 0xFFFF are its own
    // marks) and are left out.
    for (int position = 0; position < place.length; ++position) {
        const int g = position - place.first;
        if (g >= 0 && g < glyphs.count && glyphs.code(g) < 0xFFFE && !isSurrogate(glyphs.code(g)))
            appendLe16(out, std::uint16_t(glyphs.code(g)));
        appendLe16(out, 0xFFFF);
    }
    return {out, {}};
}
