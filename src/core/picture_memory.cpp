#include "core/picture_memory.h"

#include "core/failure_injection.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;
constexpr qsizetype largePicture = qsizetype(4 * hugePage);

QImage& spare() {
    static QImage kept;
    return kept;
}

} // namespace

void adviseHugePages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < 4 * hugePage) return;
    // Only the whole huge pages inside the block are advised; the block's ends keep small pages.
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + hugePage - 1) & ~(hugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(hugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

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
