/*
 * Picks a font format from a file name's ending and hands the font to that format's writer, which
 * gets the glyph set alone, the name as well, or the whole source.
 */
#include "codec/font_file.h"

#include "codec/bdf_file.h"
#include "codec/c_source_file.h"
#include "codec/psf_file.h"

std::optional<FontFileType> fontFileTypeFor(const QString& path) {
    const auto endsWith = [&](const char* suffix) {
        return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    if (endsWith(".psf")) return FontFileType::Psf2;
    if (endsWith(".psf1")) return FontFileType::Psf1;
    if (endsWith(".bdf")) return FontFileType::Bdf;
    if (endsWith(".h")) return FontFileType::CSource;
    return std::nullopt;
}

FontBytes encodeFontFile(const FontSource& font, FontFileType type) {
    switch (type) {
    case FontFileType::Psf2: return {psf2File(font.glyphs), {}};
    // psf1File returns a FontBytes itself, so it can refuse a font; the other writers' bytes are
    // wrapped with an empty refusal.
    case FontFileType::Psf1: return psf1File(font.glyphs);
    case FontFileType::Bdf: return {bdfFile(font.glyphs, font.name), {}};
    case FontFileType::CSource: return {cSourceFile(font), {}};
    }
    return {};
}
