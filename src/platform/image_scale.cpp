/*
 * Scales pictures by nearest neighbour, without blending, so the result holds only colours of the
 * source. The source is brought to 32-bit pixels first; then an equal whole factor both ways takes
 * a quick row-copying path, and any other size goes through a table of source columns. The quick
 * path takes its memory from an allocator that maps large pictures directly and ties the mapping's
 * life to the image.
 */
#include "platform/image_scale.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <vector>

namespace {

struct Mapping {
    void* at = nullptr;
    std::size_t bytes = 0;
};

// QImage calls this when the last copy sharing the pixels goes. It unmaps from the original start
// kept in the record, not from the aligned pixel address, and deletes the record.
void unmapPicture(void* info) {
    const std::unique_ptr<Mapping> mapping(static_cast<Mapping*>(info));
    ::munmap(mapping->at, mapping->bytes);
}

// A sheet-sized picture asks the kernel for huge pages: freshly mapped memory is otherwise faulted in 4 KiB at
// a time, which costs several times the writing of the pixels themselves. Small pictures come from the heap.
QImage newPicture(int width, int height) {
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    const std::size_t bytes = std::size_t(width) * 4 * std::size_t(height);
    // The limit is 8 MiB: 2048 x 1024 pixels at 4 bytes reach it exactly and are mapped, anything
    // smaller is not.
    if (bytes < 4 * hugePage) return QImage(width, height, QImage::Format_RGB32);
    // One huge page more than needed, because rounding the start up to a 2 MiB boundary can skip
    // nearly that much and the pixels must still fit behind it.
    const std::size_t mapped = bytes + hugePage;
    void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return QImage(width, height, QImage::Format_RGB32);
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    auto* aligned = reinterpret_cast<uchar*>((address + hugePage - 1) & ~(hugePage - 1));
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    auto mapping = std::make_unique<Mapping>(Mapping{at, mapped});
    QImage image(aligned, width, height, qsizetype(width) * 4, QImage::Format_RGB32, unmapPicture, mapping.get());
    if (image.isNull()) return QImage(width, height, QImage::Format_RGB32); // the mapping is released below
    mapping.release();
    return image;
}

// Whole-factor enlargement: each source row is widened once and copied factor times.
QImage enlarge(const QImage& src, int factor) {
    QImage dst = newPicture(src.width() * factor, src.height() * factor);
    const int sw = src.width();
    const qsizetype rowBytes = qsizetype(dst.width()) * 4;
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        auto* first = reinterpret_cast<std::uint32_t*>(dst.scanLine(y * factor));
        if (factor == 2) {
            for (int x = 0; x < sw; ++x) first[2 * x] = first[2 * x + 1] = in[x];
        } else {
            for (int x = 0; x < sw; ++x)
                for (int k = 0; k < factor; ++k) first[x * factor + k] = in[x];
        }
        for (int k = 1; k < factor; ++k) std::memcpy(dst.scanLine(y * factor + k), first, rowBytes);
    }
    return dst;
}

QImage general(const QImage& src, int width, int height) {
    QImage dst(width, height, QImage::Format_RGB32);
    std::vector<int> column(width);
    // The product is taken in 64 bits so it cannot overflow before the division. Widening 3
    // columns to 5 gives source columns 0, 0, 1, 1, 2.
    for (int x = 0; x < width; ++x) column[x] = int(qint64(x) * src.width() / width);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = int(qint64(y) * src.height() / height);
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        // When enlarging, neighbouring rows often come from the same source row, so the row just
        // written is copied instead of being looked up again.
        if (sy == previous) {
            std::memcpy(out, dst.constScanLine(y - 1), qsizetype(width) * 4);
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(sy));
        for (int x = 0; x < width; ++x) out[x] = in[column[x]];
        previous = sy;
    }
    return dst;
}

} // namespace

QImage scaleNearest(const QImage& source, int width, int height) {
    if (width <= 0 || height <= 0) return QImage(qMax(width, 0), qMax(height, 0), QImage::Format_RGB32);
    const QImage src = source.format() == QImage::Format_RGB32 ? source
                                                               : source.convertToFormat(QImage::Format_RGB32);
    if (src.isNull() || src.width() == 0 || src.height() == 0) {
        QImage black(width, height, QImage::Format_RGB32);
        black.fill(0xFF000000u);
        return black;
    }
    // From 2 x 3, a size of 6 x 9 has factor 3 both ways and is enlarged; 6 x 6 has factors 3 and
    // 2 and takes the general path, as does shrinking.
    if (width % src.width() == 0 && height % src.height() == 0 && width / src.width() == height / src.height())
        return enlarge(src, width / src.width());
    return general(src, width, height);
}
