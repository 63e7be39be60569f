#include "platform/image_store.h"

#include "core/parallel_bands.h"
#include "core/picture_memory.h"
#include "raster/image_scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

QImage blackImage(int width, int height) {
    QImage image = newPicture(width, height);
    if (!image.isNull()) image.fill(0xFF000000u);
    return image;
}

// A picture with no pixels is what an empty size gives; for any other size it is one that could not be had.
bool madeAsAsked(const QImage& pixels, int width, int height) {
    return !pixels.isNull() || width == 0 || height == 0;
}

} // namespace

void ImageStore::keep(int id, QImage pixels, int width, int height) {
    drop(id);
    ++kept_[id];
    if (madeAsAsked(pixels, width, height)) images_[id] = Stored{std::move(pixels), width, height};
}

void ImageStore::create(int id, int width, int height) {
    if (!validId(id)) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    drop(id); // first, so its memory can serve the new picture
    keep(id, blackImage(width, height), width, height);
}

bool ImageStore::exists(int id) const { return validId(id) && images_[id].has_value(); }

void ImageStore::free(int id) {
    if (!exists(id)) return;
    drop(id);
}

void ImageStore::resize(int id, int width, int height) {
    if (!exists(id)) return;
    Stored& s = *images_[id];
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (s.width == width && s.height == height) return;
    // The old picture goes only once the new one is made from it.
    QImage old = std::move(s.pixels);
    keep(id, old.isNull() ? blackImage(width, height) : scaleNearest(old, width, height), width, height);
}

void ImageStore::crop(int source, int dest, int x, int y, int width, int height) {
    if (!exists(source) || !validId(dest)) return;
    const Stored& src = *images_[source];
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage out = blackImage(width, height);
    if (!out.isNull()) {
        const int left = std::max(x, 0), top = std::max(y, 0);
        const int right = std::min<qint64>(qint64(x) + width, src.width);
        const int bottom = std::min<qint64>(qint64(y) + height, src.height);
        for (int sy = top; sy < bottom && left < right; ++sy) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(src.pixels.constScanLine(sy)) + left;
            auto* o = reinterpret_cast<std::uint32_t*>(out.scanLine(sy - y)) + (left - x);
            std::memcpy(o, in, std::size_t(right - left) * 4);
        }
    }
    keep(dest, std::move(out), width, height);
}

void ImageStore::store(int id, QImage pixels) {
    if (!validId(id)) return;
    const int w = pixels.width(), h = pixels.height();
    pixels = asRgb32(pixels);
    keep(id, std::move(pixels), w, h);
}

void ImageStore::drop(int id) { images_[id].reset(); }

const QImage* ImageStore::handle(int id) const { return exists(id) ? &images_[id]->pixels : nullptr; }

void ImageStore::replaceColour(int id, Colour from, Colour to) {
    if (!exists(id) || from == to) return;
    Stored& s = *images_[id];
    if (s.pixels.isNull()) return;
    // QImage would copy a shared picture on the first write by itself, but into memory it does not check.
    QImage own = s.pixels.isDetached() ? QImage() : newPicture(s.width, s.height);
    if (!s.pixels.isDetached() && own.isNull()) {
        free(id);
        return;
    }
    QImage& out = own.isNull() ? s.pixels : own;
    // Raw rows taken once here: QImage's own accessors are not for several threads at once.
    const uchar* inBits = s.pixels.constBits();
    uchar* outBits = out.bits();
    const qsizetype inStride = s.pixels.bytesPerLine(), outStride = out.bytesPerLine();
    const std::uint32_t a = packedPixel(from), b = packedPixel(to);
    const int width = s.width, height = s.height;
    // A sheet-sized picture is recoloured in bands of rows on several threads, several bands a thread so
    // that a core another process takes for a while holds up little of the picture.
    const int bands = int(std::clamp<qint64>(qint64(outStride) * height / (1 << 20), 1, usableCores() * 4));
    const bool done = runBands(bands, [=](int band) {
        // Locals only: a store through `line` may alias any unsigned the closure holds, which would stop
        // the vectoriser.
        const std::uint32_t replaced = a, by = b;
        const int columns = width;
        const auto [first, end] = bandRows(height, band, bands);
        for (int y = first; y < end; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(inBits + y * inStride);
            auto* line = reinterpret_cast<std::uint32_t*>(outBits + y * outStride);
            // Written without a branch, so the loop runs at memory speed whatever the glyphs look like.
            for (int x = 0; x < columns; ++x) line[x] = in[x] == replaced ? by : in[x];
        }
    });
    // Only a lack of memory for the bands themselves stops them, before any row is written.
    if (!done) {
        free(id);
        return;
    }
    if (!own.isNull()) s.pixels = std::move(own);
}
