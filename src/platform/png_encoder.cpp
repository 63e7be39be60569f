#include "platform/png_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdint>
#include <optional>

namespace {

// Quality 85 selects zlib level 1: the sheet's long runs compress well even at the fastest level.
constexpr int fastPngQuality = 85;

std::optional<QImage> toPalette(const QImage& src) {
    QImage indexed(src.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    std::uint32_t lastPixel = 0;
    int lastIndex = -1;
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        std::uint8_t* out = indexed.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t p = in[x] | 0xFF000000u;
            if (p != lastPixel || lastIndex < 0) {
                lastIndex = int(table.indexOf(p));
                if (lastIndex < 0) {
                    if (table.size() == 256) return std::nullopt;
                    table.append(p);
                    lastIndex = int(table.size() - 1);
                }
                lastPixel = p;
            }
            out[x] = std::uint8_t(lastIndex);
        }
    }
    if (table.isEmpty()) table.append(0xFF000000u);
    indexed.setColorTable(table);
    return indexed;
}

} // namespace

QByteArray encodePng(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::optional<QImage> palette = toPalette(rgb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(fastPngQuality);
    if (!writer.write(palette ? *palette : rgb)) return {};
    return bytes;
}
