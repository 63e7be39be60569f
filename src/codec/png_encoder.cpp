#include "codec/png_encoder.h"

#include "core/failure_injection.h"
#include "core/picture_memory.h"

#include <QBuffer>
#include <QImageWriter>
#include <new>

namespace {

// Pictures of more than 256 colours never come from the sheet; Qt writes them as true colour.
QByteArray writeTrueColourPng(const QImage& image) {
    allocationCheckpoint(Resource::encodedBuffer);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

QByteArray encodePng(const QImage& image, int bands) {
    if (image.isNull()) return {};
    try {
        const QImage rgb = asRgb32(image);
        if (rgb.isNull()) return {};
        if (const auto palette = encodePalettePng(rowsOfImage(rgb), bands)) return *palette;
        return writeTrueColourPng(rgb);
    } catch (const std::bad_alloc&) {
        return {};
    }
}
