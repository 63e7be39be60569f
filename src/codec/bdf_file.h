#pragma once
// X11's bitmap font source, BDF 2.1: one character cell W x H for every glyph, encoded by its code in
// ISO 10646, with the properties bdftopcf, FreeType and bdf2psf read.
#include "core/glyph_set.h"

#include <QByteArray>
#include <QString>

// The row most capitals and digits of the set end on (their lowest inked row); the last row when the set
// holds none of them inked.
int baselineRow(const GlyphSet& glyphs);

// The font named `family` (the XLFD's family name, in printable ASCII: a hyphen, '*', '?', ',' or '"' in it,
// or any other character, becomes '_').
QByteArray bdfFile(const GlyphSet& glyphs, const QString& family);
