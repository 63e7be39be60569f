#pragma once
// An RGB32 image as the encoders read it, its rows where they are.
#include "codec/pixel_rows.h"

#include <QImage>

// The rows of an RGB32 image, read where they are; the image must outlive them.
inline PixelRows rowsOfImage(const QImage& rgb32) {
    return {rgb32.width(), rgb32.height(), 1,
            [&rgb32](int y, std::uint32_t*) {
                return reinterpret_cast<const std::uint32_t*>(rgb32.constScanLine(y));
            },
            false};
}
