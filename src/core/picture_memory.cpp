#include "core/picture_memory.h"

#include "core/failure_injection.h"

namespace {

constexpr qsizetype largePicture = qsizetype(4 * hugePageBytes);

QImage& spare() {
    static QImage kept;
    return kept;
}

} // namespace

QImage newPicture(int width, int height) {
    if (injectedFailure(Resource::picture)) return QImage();
    QImage& kept = spare();
    if (!kept.isNull() && kept.width() == width && kept.height() == height) return std::move(kept);
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) adviseHugePages(image.bits(), std::size_t(image.sizeInBytes()));
    return image;
}

void recyclePicture(QImage&& picture) {
    if (picture.isNull() || picture.sizeInBytes() < largePicture || !picture.isDetached() ||
        picture.format() != QImage::Format_RGB32)
        return;
    spare() = std::move(picture);
}
