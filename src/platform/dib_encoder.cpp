/*
 * Turns a QImage into the bytes of a 24-bit bitmap, with or without a file header in front. Both
 * entry points work out the whole size first and give an empty array when it exceeds the signed
 * 32-bit maximum. One shared writer then fills the uninitialised buffer, so it has to set every
 * byte, padding included.
 */
#include "platform/dib_encoder.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Shifts put the low byte first whatever the host's own byte order.
void put16(char* at, std::uint16_t v) {
    at[0] = char(v & 0xFF);
    at[1] = char(v >> 8);
}

void put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = char((v >> (8 * i)) & 0xFF);
}

// Writes header and pixels at `out`, which has room for dibHeaderSize + rowBytes * height bytes.
void writeDib(const QImage& src, char* out) {
    const int w = src.width(), h = src.height();
    const int rowBytes = dibRowBytes(w);
    // Header fields not set below stay 0, among them the compression, where 0 means plain
    // uncompressed pixels.
    std::memset(out, 0, dibHeaderSize);
    put32(out, dibHeaderSize);
    put32(out + 4, std::uint32_t(w));
    put32(out + 8, std::uint32_t(h));
    put16(out + 12, 1);
    put16(out + 14, 24);
    put32(out + 20, std::uint32_t(qint64(rowBytes) * h));
    auto* pixels = reinterpret_cast<std::uint8_t*>(out + dibHeaderSize);
    // A positive height in the header means bottom-up rows, so row 0 takes scan line h - 1.
    for (int row = 0; row < h; ++row) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(h - 1 - row));
        std::uint8_t* o = pixels + qint64(row) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            o[0] = std::uint8_t(p);
            o[1] = std::uint8_t(p >> 8);
            o[2] = std::uint8_t(p >> 16);
            o += 3;
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) *o++ = 0;
    }
}

qint64 dibBytes(const QImage& image) { return dibHeaderSize + qint64(dibRowBytes(image.width())) * image.height(); }

QImage asRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Rounds the row up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16.
int dibRowBytes(int width) { return (width * 3 + 3) & ~3; }

QByteArray encodeDib(const QImage& image) {
    const qint64 size = dibBytes(image);
    if (size > std::numeric_limits<std::int32_t>::max()) return {};
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    writeDib(asRgb32(image), out.data());
    return out;
}

QByteArray encodeBmp(const QImage& image) {
    const qint64 size = bmpFileHeaderSize + dibBytes(image);
    if (size > std::numeric_limits<std::int32_t>::max()) return {};
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    char* at = out.data();
    at[0] = 'B';
    at[1] = 'M';
    put32(at + 2, std::uint32_t(size));
    put32(at + 6, 0);
    // The pixels start after both headers, at byte 14 + 40 = 54.
    put32(at + 10, bmpFileHeaderSize + dibHeaderSize);
    writeDib(asRgb32(image), at + bmpFileHeaderSize);
    return out;
}
