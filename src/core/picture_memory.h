#pragma once
// Memory for sheet-sized pictures. A fresh block costs the kernel a fault and a clearing for every page
// before a pixel is written, which is more than the writing itself; so large pictures ask for huge pages,
// and the last large picture dropped is kept to serve the next request of the same size (a zoom change
// and back, or a redraw at the same size).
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
// Takes a picture that is no longer wanted; a large one nobody else holds is kept for reuse.
void recyclePicture(QImage&& picture);
