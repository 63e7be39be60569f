#pragma once
// The inspector's square picture of a glyph taller or shorter than it is wide: the magnified glyph centred
// on the background colour.
#include "core/colour.h"
#include "core/geometry.h"

#include <QImage>

// A square of inspectorPictureSize on a side in the background colour, the glyph's picture (already
// magnified) drawn into it at inspectorGlyphPlacement. Null when no memory is left for it.
QImage centredGlyph(const QImage& magnified, int glyphHeight, int glyphWidth, Colour background);
