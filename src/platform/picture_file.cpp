/*
 * Picks the format from the path's ending, encodes the picture and replaces the file as a whole.
 * The replacement returns the error text on failure and an empty optional on success.
 */
#include "platform/picture_file.h"

#include "platform/dib_encoder.h"
#include "platform/png_encoder.h"

#include <QSaveFile>

std::optional<PictureFileType> pictureFileTypeFor(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return PictureFileType::Png;
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return PictureFileType::Bmp;
    return std::nullopt;
}

QByteArray encodePictureFile(const QImage& image, PictureFileType type) {
    return type == PictureFileType::Png ? encodePng(image) : encodeBmp(image);
}

std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never write into path itself: a failure part way must leave what was there.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Taken first, because cancelWriting() sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // The new content takes the place of path only here, and this step can still fail.
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}
