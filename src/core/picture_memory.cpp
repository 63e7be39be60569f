#include "core/picture_memory.h"

#include "core/failure_injection.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr std::size_t largePicture = 4 * hugePageBytes;

// A mapping of whole huge pages, aligned to one.
struct Block {
    void* start = nullptr;
    std::size_t bytes = 0;
};

// The one block kept between pictures. A picture's last holder may let it go on any thread.
struct Spare {
    std::mutex mutex;
    Block block;
};

Spare& spare() {
    static Spare kept;
    return kept;
}

void unmap(Block b) {
    if (b.start) ::munmap(b.start, b.bytes);
}

Block mapBlock(std::size_t bytes) {
    const std::size_t rounded = (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
    // One huge page more than asked, so that an aligned run lies inside; the ends outside it are unmapped.
    void* mapped =
        ::mmap(nullptr, rounded + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return {};
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (at + hugePageBytes - 1) & ~std::uintptr_t(hugePageBytes - 1);
    if (aligned > at) ::munmap(mapped, aligned - at);
    if (const std::size_t tail = hugePageBytes - (aligned - at); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    adviseHugePages(reinterpret_cast<void*>(aligned), rounded);
    return {reinterpret_cast<void*>(aligned), rounded};
}

// The spare when it is large enough; otherwise a new block, the spare unmapped first so that the two never
// coexist.
Block takeBlock(std::size_t bytes) {
    Block dropped;
    {
        const std::lock_guard lock(spare().mutex);
        Block& kept = spare().block;
        if (kept.start && kept.bytes >= bytes) return std::exchange(kept, Block{});
        dropped = std::exchange(kept, Block{});
    }
    unmap(dropped);
    return mapBlock(bytes);
}

// A block no picture uses any more: it becomes the spare when it is at least as large, else it is unmapped.
void giveBack(Block returned) {
    {
        const std::lock_guard lock(spare().mutex);
        Block& kept = spare().block;
        if (returned.bytes >= kept.bytes) std::swap(returned, kept);
    }
    unmap(returned);
}

// Called by QImage when the last copy of a picture in a block is gone.
void pictureGone(void* info) {
    const std::unique_ptr<Block> block(static_cast<Block*>(info));
    giveBack(*block);
}

} // namespace

QImage newPicture(int width, int height) {
    if (injectedFailure(Resource::picture)) return QImage();
    if (width <= 0 || height <= 0) return QImage(width, height, QImage::Format_RGB32);
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bytes < largePicture) return QImage(width, height, QImage::Format_RGB32);
    const Block block = takeBlock(bytes);
    if (!block.start) return QImage();
    try {
        auto info = std::make_unique<Block>(block);
        QImage image(static_cast<uchar*>(block.start), width, height, qsizetype(width) * 4,
                     QImage::Format_RGB32, pictureGone, info.get());
        if (image.isNull()) {
            giveBack(block);
            return image;
        }
        info.release(); // the picture owns it now: pictureGone frees it
        return image;
    } catch (const std::bad_alloc&) {
        giveBack(block);
        return QImage();
    }
}
