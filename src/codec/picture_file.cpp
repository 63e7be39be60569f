#include "codec/picture_file.h"

#include "codec/dib_encoder.h"
#include "codec/png_encoder.h"

std::optional<PictureFileType> pictureFileTypeFor(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return PictureFileType::Png;
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return PictureFileType::Bmp;
    return std::nullopt;
}

QByteArray encodePictureFile(const QImage& image, PictureFileType type) {
    return type == PictureFileType::Png ? encodePng(image) : encodeBmp(image);
}

QByteArray encodePictureFile(const PixelRows& rows, PictureFileType type) {
    if (type == PictureFileType::Bmp) return encodeBmp(rows);
    return encodePalettePng(rows).value_or(QByteArray());
}
