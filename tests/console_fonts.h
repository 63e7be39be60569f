#pragma once
// Console fonts read for the tests: those Debian installs (console-setup-linux,
// /usr/share/consolefonts/*.psf.gz) and those the real tools write, PSF1 or PSF2, plain or gzipped (zlib
// reads both): `height` rows of (width + 7) / 8 bytes a glyph, in the font's own order, and its Unicode
// table.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <optional>
#include <zlib.h>

struct ConsoleFont {
    QString name;
    int height = 0;
    int glyphCount = 0;
    QByteArray glyphs;
    QHash<uint, int> glyphOf; // code point to glyph, from the font's own table; empty without one
    int width = 8;

    int glyphSize() const { return height * ((width + 7) / 8); }
    QByteArray glyph(int g) const { return glyphs.mid(qsizetype(g) * glyphSize(), glyphSize()); }
};

// The table of a PSF2 font: for each glyph, code points in UTF-8 up to 0xFF (0xFE starts a sequence,
// which maps no single code point and is skipped).
inline void readPsf2Table(const QByteArray& data, qsizetype at, ConsoleFont& font) {
    int glyph = 0;
    bool inSequence = false;
    while (at < data.size() && glyph < font.glyphCount) {
        const quint8 lead = quint8(data[at]);
        if (lead == 0xFF) {
            ++glyph, ++at, inSequence = false;
            continue;
        }
        if (lead == 0xFE) {
            ++at, inSequence = true;
            continue;
        }
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const QString text = QString::fromUtf8(data.mid(at, length));
        at += length;
        const QList<uint> codes = text.toUcs4();
        if (!inSequence && codes.size() == 1 && !font.glyphOf.contains(codes[0]))
            font.glyphOf.insert(codes[0], glyph);
    }
}

inline std::optional<ConsoleFont> parseConsoleFont(const QString& name, const QByteArray& data) {
    auto word = [&](int at) {
        return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 |
               quint32(quint8(data[at + 2])) << 16 | quint32(quint8(data[at + 3])) << 24;
    };
    ConsoleFont font{name, 0, 0, {}, {}, 8};
    qsizetype first = 0;
    const bool psf1 = data.size() >= 4 && quint8(data[0]) == 0x36 && quint8(data[1]) == 0x04;
    bool psf2Table = false;
    if (psf1) {
        font.height = quint8(data[3]);
        font.glyphCount = (quint8(data[2]) & 1) ? 512 : 256;
        first = 4;
    } else if (data.size() >= 32 && word(0) == 0x864AB572u) {
        first = qsizetype(word(8));
        psf2Table = word(12) & 1;
        font.glyphCount = int(word(16));
        font.height = int(word(24));
        font.width = int(word(28));
        if (font.width < 1 || int(word(20)) != font.glyphSize()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (font.height <= 0 || data.size() < first + qsizetype(font.glyphCount) * font.glyphSize())
        return std::nullopt;
    font.glyphs = data.mid(first, qsizetype(font.glyphCount) * font.glyphSize());
    const qsizetype table = first + font.glyphs.size();
    if (psf2Table) readPsf2Table(data, table, font);
    // PSF1's table: for each glyph, 16-bit code points up to 0xFFFF (0xFFFE starts a sequence).
    if (psf1 && (quint8(data[2]) & 2)) {
        int glyph = 0;
        for (qsizetype at = table; at + 1 < data.size() && glyph < font.glyphCount; at += 2) {
            const uint unit = quint8(data[at]) | uint(quint8(data[at + 1])) << 8;
            if (unit == 0xFFFF) ++glyph;
            else if (unit != 0xFFFE && !font.glyphOf.contains(unit)) font.glyphOf.insert(unit, glyph);
        }
    }
    return font;
}

// A font file, gzipped or not.
inline std::optional<ConsoleFont> readConsoleFontFile(const QString& path, const QString& name) {
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return std::nullopt;
    QByteArray data;
    char chunk[65536];
    int n = 0;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.append(chunk, n);
    gzclose(file);
    return parseConsoleFont(name, data);
}

// One of the console fonts Debian installs, by name.
inline std::optional<ConsoleFont> readConsoleFont(const QString& name) {
    const auto font = readConsoleFontFile(
        QStringLiteral("/usr/share/consolefonts/") + name + QStringLiteral(".psf.gz"), name);
    // Those fonts are 8 pixels wide; the tests that read them count on it.
    if (!font || font->width != 8) return std::nullopt;
    return font;
}

// The font's first 128 glyphs with its lowercase letters drawn as its capitals: like a font in all but one
// trait, in any order of its glyphs, so the finder lists it for a person to look at but does not take it for
// a font.
inline QByteArray lowercaseAsCapitals(const ConsoleFont& font) {
    QByteArray glyphs = font.glyphs.left(128 * font.height);
    for (int c = 'a'; c <= 'z'; ++c)
        glyphs.replace(qsizetype(c) * font.height, font.height,
                       font.glyphs.mid(qsizetype(c - 0x20) * font.height, font.height));
    return glyphs;
}
