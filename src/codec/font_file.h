#pragma once
// Fonts as files: the format a file name asks for by its extension, what every writer is given, and the
// bytes of the file or why the font cannot be written in that format.
#include "core/glyph_set.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class FontFileType { Psf2, Psf1, Bdf, CSource };

// PSF2 for ".psf", PSF1 for ".psf1", BDF for ".bdf", C for ".h", in any case; nothing for any other name.
std::optional<FontFileType> fontFileTypeFor(const QString& path);

struct FontSource {
    GlyphSet glyphs;         // the glyphs as plain pixels, each with its code
    QByteArray bytes;        // the region they span, from the first glyph's first byte to the last's last
    std::int64_t offset = 0; // where the region starts in the file
    GlyphLayout layout;      // the layout the glyphs were read with, counted from the region's first byte
    QString fileName;        // the file the region was read from
    QString name;            // the font's name (its family, the stem of its C identifiers)
};

struct FontBytes {
    QByteArray bytes;
    QString refusal; // empty when the bytes are the file
};

FontBytes encodeFontFile(const FontSource& font, FontFileType type);
