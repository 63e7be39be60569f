#pragma once
// Memory for sheet-sized pictures. A fresh block costs the kernel a fault and a clearing for every page
// before a pixel is written, which is more than the writing itself; so a large picture lives in a block of
// huge pages, and the block of the last large picture to go (whoever held it last: the viewer, or a copy on
// the clipboard) is kept to serve the next request it is large enough for (a redraw, the grid switched on
// or off, a recolouring while a copy holds the old picture).
#include "core/huge_pages.h"

#include <QImage>
#include <cstddef>

// An RGB32 picture whose pixels are not yet written; a null one when its memory cannot be had.
QImage newPicture(int width, int height);
// The picture as RGB32: itself, shared, when it is already, else a converted copy (null when that cannot be
// had).
inline QImage asRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}
