#include "platform/image_store.h"

#include "platform/image_scale.h"
#include "platform/picture_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QImage blackImage(int width, int height) {
    QImage image = newPicture(width, height);
    if (!image.isNull()) image.fill(0xFF000000u);
    return image;
}

} // namespace

void ImageStore::create(int id, int width, int height) {
    if (!validId(id)) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    drop(id);
    images_[id] = Stored{blackImage(width, height), width, height};
}

bool ImageStore::exists(int id) const { return validId(id) && images_[id].has_value(); }

void ImageStore::free(int id) {
    if (!exists(id)) return;
    if (drawing_ == id) drawing_ = -1;
    drop(id);
}

int ImageStore::width(int id) const { return exists(id) ? images_[id]->width : 0; }
int ImageStore::height(int id) const { return exists(id) ? images_[id]->height : 0; }

void ImageStore::resize(int id, int width, int height) {
    if (!exists(id)) return;
    Stored& s = *images_[id];
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (s.width == width && s.height == height) return;
    QImage old = std::move(s.pixels);
    s.pixels = old.isNull() ? blackImage(width, height) : scaleNearest(old, width, height);
    recyclePicture(std::move(old));
    s.width = width;
    s.height = height;
}

void ImageStore::crop(int source, int dest, int x, int y, int width, int height) {
    if (!exists(source) || !validId(dest)) return;
    const Stored& src = *images_[source];
    Stored out{blackImage(std::max(width, 0), std::max(height, 0)), std::max(width, 0), std::max(height, 0)};
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min<qint64>(qint64(x) + out.width, src.width);
    const int bottom = std::min<qint64>(qint64(y) + out.height, src.height);
    for (int sy = top; sy < bottom && left < right; ++sy) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.pixels.constScanLine(sy)) + left;
        auto* o = reinterpret_cast<std::uint32_t*>(out.pixels.scanLine(sy - y)) + (left - x);
        std::memcpy(o, in, std::size_t(right - left) * 4);
    }
    if (drawing_ == dest) drawing_ = -1;
    drop(dest);
    images_[dest] = std::move(out);
}

void ImageStore::store(int id, QImage pixels) {
    if (!validId(id)) return;
    const int w = pixels.width(), h = pixels.height();
    if (pixels.format() != QImage::Format_RGB32) pixels = pixels.convertToFormat(QImage::Format_RGB32);
    drop(id);
    images_[id] = Stored{std::move(pixels), w, h};
}

void ImageStore::startDrawing(int id) {
    if (exists(id)) drawing_ = id;
}

void ImageStore::stopDrawing() { drawing_ = -1; }

ImageStore::Stored* ImageStore::drawn() {
    if (drawing_ < 0 || !images_[drawing_]) return nullptr;
    Stored* s = &*images_[drawing_];
    return s->pixels.isNull() ? nullptr : s;
}

void ImageStore::fillBox(int x, int y, int width, int height, Colour colour) {
    Stored* s = drawn();
    if (!s) return;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min<qint64>(qint64(x) + width, s->width);
    const int bottom = std::min<qint64>(qint64(y) + height, s->height);
    const std::uint32_t p = packedPixel(colour);
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(s->pixels.scanLine(row));
        std::fill(line + left, line + std::max(left, right), p);
    }
}

void ImageStore::line(int x1, int y1, int x2, int y2, Colour colour) {
    Stored* s = drawn();
    if (!s) return;
    // Bresenham over the whole segment, both end points included, each point clipped.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void ImageStore::plot(int x, int y, Colour colour) {
    Stored* s = drawn();
    // The callers keep plots inside; a stray one is dropped rather than written past the image.
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return;
    reinterpret_cast<std::uint32_t*>(s->pixels.scanLine(y))[x] = packedPixel(colour);
}

Colour ImageStore::readPixel(int x, int y) const {
    if (drawing_ < 0 || !images_[drawing_]) return {};
    const Stored& s = *images_[drawing_];
    if (s.pixels.isNull() || x < 0 || y < 0 || x >= s.width || y >= s.height) return {};
    return colourOfPixel(reinterpret_cast<const std::uint32_t*>(s.pixels.constScanLine(y))[x]);
}

void ImageStore::drop(int id) {
    if (!images_[id]) return;
    recyclePicture(std::move(images_[id]->pixels));
    images_[id].reset();
}

const QImage* ImageStore::handle(int id) const { return exists(id) ? &images_[id]->pixels : nullptr; }

QImage* ImageStore::pixels(int id) { return exists(id) ? &images_[id]->pixels : nullptr; }
