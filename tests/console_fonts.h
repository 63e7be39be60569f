#pragma once
// The console fonts Debian installs (console-setup-linux, /usr/share/consolefonts/*.psf.gz), unpacked
// with zlib: glyphs 8 pixels wide, `height` bytes each, in the font's own order.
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
    QHash<uint, int> glyphOf; // code point to glyph, from a PSF1 font's own table; empty without one
};

inline std::optional<ConsoleFont> readConsoleFont(const QString& name) {
    const QString path = QStringLiteral("/usr/share/consolefonts/") + name + QStringLiteral(".psf.gz");
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return std::nullopt;
    QByteArray data;
    char chunk[65536];
    int n = 0;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.append(chunk, n);
    gzclose(file);
    auto word = [&](int at) {
        return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 |
               quint32(quint8(data[at + 2])) << 16 | quint32(quint8(data[at + 3])) << 24;
    };
    ConsoleFont font{name, 0, 0, {}, {}};
    qsizetype first = 0;
    const bool psf1 = data.size() >= 4 && quint8(data[0]) == 0x36 && quint8(data[1]) == 0x04;
    if (psf1) {
        font.height = quint8(data[3]);
        font.glyphCount = (quint8(data[2]) & 1) ? 512 : 256;
        first = 4;
    } else if (data.size() >= 32 && word(0) == 0x864AB572u && word(28) == 8) { // PSF2, 8 wide
        first = qsizetype(word(8));
        font.glyphCount = int(word(16));
        font.height = int(word(24));
        if (int(word(20)) != font.height) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (font.height <= 0 || data.size() < first + qsizetype(font.glyphCount) * font.height)
        return std::nullopt;
    font.glyphs = data.mid(first, qsizetype(font.glyphCount) * font.height);
    // PSF1's table: for each glyph, 16-bit code points up to 0xFFFF (0xFFFE starts a sequence).
    if (psf1 && (quint8(data[2]) & 2)) {
        int glyph = 0;
        for (qsizetype at = first + font.glyphs.size(); at + 1 < data.size() && glyph < font.glyphCount;
             at += 2) {
            const uint unit = quint8(data[at]) | uint(quint8(data[at + 1])) << 8;
            if (unit == 0xFFFF) ++glyph;
            else if (unit != 0xFFFE && !font.glyphOf.contains(unit)) font.glyphOf.insert(unit, glyph);
        }
    }
    return font;
}

// The font's glyphs with its lowercase letters drawn as its capitals: like a font in all but one trait, so
// the finder lists it for a person to look at but does not take it for a font.
inline QByteArray lowercaseAsCapitals(const ConsoleFont& font) {
    QByteArray glyphs = font.glyphs;
    for (int c = 'a'; c <= 'z'; ++c)
        glyphs.replace(qsizetype(c) * font.height, font.height,
                       font.glyphs.mid(qsizetype(c - 0x20) * font.height, font.height));
    return glyphs;
}
