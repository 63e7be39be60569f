/*
 * Adapts QImage to the row-based DIB and BMP writers by converting it to RGB32 first; a null image
 * or failed conversion gives an empty array or false.
 */
#include "codec/dib_encoder.h"

#include "core/picture_memory.h"

QByteArray encodeDib(const QImage& image, int bands) {
    if (image.isNull()) return {};
    const QImage rgb = asRgb32(image);
    return rgb.isNull() ? QByteArray() : encodeDib(rowsOfImage(rgb), bands);
}

QByteArray reserveBmp(const QImage& image) {
    if (image.isNull()) return {};
    // Reserving needs only the dimensions, so no row reader is passed.
    return reserveBmp(PixelRows{image.width(), image.height(), 1, {}});
}

bool writeBmp(const QImage& image, QByteArray& reserved, int bands) {
    const QImage rgb = asRgb32(image);
    return !rgb.isNull() && writeBmp(rowsOfImage(rgb), reserved, bands);
}

QByteArray encodeBmp(const QImage& image, int bands) {
    QByteArray out = reserveBmp(image);
    if (out.isEmpty() || !writeBmp(image, out, bands)) return {};
    return out;
}
