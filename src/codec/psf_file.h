#pragma once
// Console fonts: PSF2 (any width) and PSF1 (8 pixels wide), each with a Unicode table mapping every glyph
// to its code, and padded with blank glyphs to 256 or 512 positions, the sizes the console's loader takes.
#include "codec/font_file.h"
#include "core/glyph_set.h"

// Where the glyphs stand: glyph i at position first + i in a font of `length` positions. The glyphs stand
// at their own codes when those fit in 512 positions, else from position 0 on.
struct PsfPlacement {
    int first = 0;
    int length = 0;
};
PsfPlacement psfPlacement(const GlyphSet& glyphs);

QByteArray psf2File(const GlyphSet& glyphs);
// Refused unless the glyphs are 8 pixels wide and fit in 512 positions.
FontBytes psf1File(const GlyphSet& glyphs);
