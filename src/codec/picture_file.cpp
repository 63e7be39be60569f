/*
 * Maps a path's ending to a picture type, and a type to its encoder.
 */
#include "codec/picture_file.h"

#include "codec/dib_writer.h"
#include "codec/png_writer.h"

std::optional<PictureFileType> pictureFileTypeFor(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return PictureFileType::Png;
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return PictureFileType::Bmp;
    return std::nullopt;
}

QByteArray encodePictureFile(const PixelRows& rows, PictureFileType type) {
    if (type == PictureFileType::Bmp) return encodeBmp(rows);
    // Too many colours (nullopt) and a failed encoding both come out as an empty array.
    return encodePalettePng(rows).value_or(QByteArray());
}
