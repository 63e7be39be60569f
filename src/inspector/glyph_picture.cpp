/*
 * Copies a magnified glyph row by row onto a square of background colour, cutting off what would
 * pass its right or bottom edge.
 */
#include "inspector/glyph_picture.h"

#include "core/picture_memory.h"

#include <cstdint>
#include <cstring>

QImage centredGlyph(const QImage& magnified, int glyphHeight, int glyphWidth, Colour background) {
    QImage square = newPicture(inspectorPictureSize, inspectorPictureSize);
    if (square.isNull()) return square;
    square.fill(packedPixel(background));
    const Point at = inspectorGlyphPlacement(glyphHeight, glyphWidth);
    const int width = std::min(magnified.width(), inspectorPictureSize - at.x);
    const int height = std::min(magnified.height(), inspectorPictureSize - at.y);
    // Rows are copied raw, so magnified must hold 4 bytes a pixel; memcpy checks no bounds and
    // relies on the clipped width.
    for (int y = 0; y < height; ++y)
        std::memcpy(reinterpret_cast<std::uint32_t*>(square.scanLine(at.y + y)) + at.x,
                    magnified.constScanLine(y), std::size_t(width) * 4);
    return square;
}
