/*
 * Resizes RGB32 pictures by nearest neighbour. scaleNearest rejects sizes below 1, then scaled
 * picks one of three routes: a whole-factor enlargement through zoomedPicture, a whole-factor
 * reduction, or a sampled resize for everything else. zoomedPicture also serves callers that
 * produce their rows on demand; it splits the source rows into bands, widens each row once and
 * copies the widened line down. On every route a null picture reports that memory could not be
 * had.
 */
#include "raster/image_scale.h"

#include "core/parallel_bands.h"
#include "core/picture_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Whole-factor enlargement: each source row is widened once and copied factor times.
QImage enlarge(const QImage& src, int factor) {
    // Raw rows taken once: QImage's own accessors are not for several threads at once.
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    // The row pointers lead straight into src, so scratch stays unused and src has to live until
    // zoomedPicture returns.
    return zoomedPicture(src.width(), src.height(), factor, [bits, stride](int y, std::uint32_t*) {
        return reinterpret_cast<const std::uint32_t*>(bits + y * stride);
    });
}

// Whole-factor reduction: the top-left pixel of every block, so halving a doubled image gives it back.
QImage reduce(const QImage& src, int factor) {
    const int width = src.width() / factor, height = src.height() / factor;
    QImage dst = newPicture(width, height);
    if (dst.isNull()) return dst;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y * factor));
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = in[x * factor];
    }
    return dst;
}

QImage general(const QImage& src, int width, int height) {
    QImage dst = newPicture(width, height);
    if (dst.isNull()) return dst;
    std::vector<int> column(std::size_t(width), 0);
    // The source column for each target column, rounded down; 3 pixels widened to 5 read columns
    // 0, 0, 1, 1, 2. The product is taken in 64 bits, and x < width keeps the result below
    // src.width().
    for (int x = 0; x < width; ++x) column[x] = int(qint64(x) * src.width() / width);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = int(qint64(y) * src.height() / height);
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        // sy never decreases as y grows, so a repeated source row is always the line just drawn
        // and can be copied whole. Starting previous at -1 makes row 0 be sampled.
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

QImage scaled(const QImage& source, int width, int height) {
    // An empty source still gives a picture of the size asked for, opaque black.
    if (source.isNull() || source.width() == 0 || source.height() == 0) {
        QImage black = newPicture(width, height);
        if (!black.isNull()) black.fill(0xFF000000u);
        return black;
    }
    const QImage src = asRgb32(source);
    if (src.isNull()) return src;
    // Both axes must share one factor: 8x8 to 16x16 goes to enlarge with 2, but 8x8 to 16x24 falls
    // through to general. An unchanged size comes here with factor 1.
    if (width % src.width() == 0 && height % src.height() == 0 &&
        width / src.width() == height / src.height())
        return enlarge(src, width / src.width());
    if (src.width() % width == 0 && src.height() % height == 0 &&
        src.width() / width == src.height() / height)
        return reduce(src, src.width() / width);
    return general(src, width, height);
}

} // namespace

QImage zoomedPicture(int width, int height, int zoom, const RowSource& row) {
    QImage image = newPicture(width * zoom, height * zoom);
    if (image.isNull() || height == 0) return image;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const std::size_t rowBytes = std::size_t(width) * zoom * 4;
    // Several bands a core, so a core another process takes for a while holds up little of the picture.
    const int bands = std::clamp(int(qint64(stride) * height * zoom / (1 << 20)), 1, usableCores() * 4);
    const bool drawn = runBands(bands, [&](int band) {
        std::vector<std::uint32_t> scratch(static_cast<std::size_t>(width));
        const auto [first, end] = bandRows(height, band, bands);
        for (int y = first; y < end; ++y) {
            // Source row y owns target lines y * zoom to y * zoom + zoom - 1, so bands of
            // different rows never write the same line.
            auto* line = reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * zoom * stride);
            if (zoom == 1) {
                // At zoom 1 the target line itself serves as scratch; a copy is needed only when
                // the row source points elsewhere.
                const std::uint32_t* in = row(y, line);
                if (in != line) std::memcpy(line, in, rowBytes);
                continue;
            }
            const std::uint32_t* in = row(y, scratch.data());
            if (zoom == 2) {
                for (int x = 0; x < width; ++x) line[2 * x] = line[2 * x + 1] = in[x];
            } else {
                for (int x = 0; x < width; ++x)
                    for (int k = 0; k < zoom; ++k) line[x * zoom + k] = in[x];
            }
            for (int k = 1; k < zoom; ++k)
                std::memcpy(bits + (qsizetype(y) * zoom + k) * stride, line, rowBytes);
        }
    });
    return drawn ? image : QImage();
}

QImage scaleNearest(const QImage& source, int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    // The column table in general can throw std::bad_alloc; it becomes the same null result as a
    // failed picture.
    try {
        return scaled(source, width, height);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}
