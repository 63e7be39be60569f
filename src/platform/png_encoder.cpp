#include "platform/png_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint32_t noColour = 0xFFFFFFFFu; // never equal to a pixel, whose top byte is masked off
constexpr std::uint32_t rgbMask = 0x00FFFFFFu;

// The picture's colours, in order of first appearance, when there are at most 256 of them. The first four
// are checked without a branch per pixel, which keeps random glyphs from stalling the loop.
std::optional<std::vector<std::uint32_t>> paletteOf(const QImage& src) {
    std::vector<std::uint32_t> colours;
    std::array<std::uint32_t, 4> first{noColour, noColour, noColour, noColour};
    const int width = src.width(), height = src.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        const std::uint32_t c0 = first[0], c1 = first[1], c2 = first[2], c3 = first[3];
        std::uint32_t unknown = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x] & rgbMask;
            unknown |= std::uint32_t(p != c0) & std::uint32_t(p != c1) & std::uint32_t(p != c2) & std::uint32_t(p != c3);
        }
        if (unknown == 0) continue;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x] & rgbMask;
            if (std::find(colours.begin(), colours.end(), p) != colours.end()) continue;
            if (colours.size() == 256) return std::nullopt;
            if (colours.size() < first.size()) first[colours.size()] = p;
            colours.push_back(p);
        }
    }
    return colours;
}

int depthFor(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

// One row of the picture as palette indices packed `depth` bits each, leftmost pixel in the high bits.
class RowPacker {
public:
    RowPacker(const std::vector<std::uint32_t>& colours, int depth, int width)
        : colours_(colours), depth_(depth), width_(width), row_(std::size_t(rowBytes(depth, width))),
          indices_(row_.size() * std::size_t(8 / depth), 0) {
        for (std::size_t i = 0; i < first_.size(); ++i) first_[i] = i < colours.size() ? colours[i] : noColour;
    }

    static int rowBytes(int depth, int width) { return (width * depth + 7) / 8; }

    const std::uint8_t* pack(const std::uint32_t* in) {
        if (depth_ == 1) packFew<1>(in);
        else if (depth_ == 2) packFew<2>(in);
        else packMany(in);
        return row_.data();
    }

private:
    // Up to four colours: the indices come from comparisons alone, in a loop the compiler vectorises, and
    // are then gathered into whole bytes.
    template <int Depth> void packFew(const std::uint32_t* in) {
        constexpr int perByte = 8 / Depth;
        // Locals throughout: byte stores may alias any member, which would stop the vectoriser.
        const std::uint32_t c1 = first_[1], c2 = first_[2], c3 = first_[3];
        const int width = width_;
        std::uint8_t* const index = indices_.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x] & rgbMask;
            index[x] = std::uint8_t(unsigned(p == c1) + 2 * unsigned(p == c2) + 3 * unsigned(p == c3));
        }
        std::uint8_t* const row = row_.data();
        const std::size_t bytes = row_.size();
        for (std::size_t b = 0; b < bytes; ++b) {
            unsigned byte = 0;
            for (int k = 0; k < perByte; ++k) byte = (byte << Depth) | index[b * perByte + std::size_t(k)];
            row[b] = std::uint8_t(byte);
        }
    }

    void packMany(const std::uint32_t* in) {
        std::fill(row_.begin(), row_.end(), 0);
        const int perByte = 8 / depth_;
        for (int x = 0; x < width_; ++x) {
            const auto index = unsigned(std::find(colours_.begin(), colours_.end(), in[x] & rgbMask) - colours_.begin());
            row_[std::size_t(x / perByte)] |= std::uint8_t(index << (8 - depth_ * (x % perByte + 1)));
        }
    }

    const std::vector<std::uint32_t>& colours_;
    std::array<std::uint32_t, 4> first_{};
    int depth_;
    int width_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> indices_; // one row's indices, padded with 0 to whole bytes
};

void appendToArray(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

// The libpng calls. libpng reports errors by a long jump back here, so nothing in this function has a
// destructor to skip.
bool writeWith(png_structp png, png_infop info, const QImage& image, const std::vector<std::uint32_t>& colours,
               int depth, RowPacker& packer, QByteArray& bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &bytes, appendToArray, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> palette{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t c = colours[i];
        palette[i] = png_color{png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
    }
    png_set_PLTE(png, info, palette.data(), int(colours.size()));
    // A zoomed sheet repeats every row; filtered "up", a repeated row is all zeros, which run-length
    // compression turns into almost nothing at a fraction of the cost of a full search.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, packer.pack(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))));
    png_write_end(png, info);
    return true;
}

QByteArray writePalettePng(const QImage& image, const std::vector<std::uint32_t>& colours) {
    const int depth = depthFor(colours.size());
    RowPacker packer(colours, depth, image.width());
    QByteArray bytes;
    bytes.reserve(qsizetype(RowPacker::rowBytes(depth, image.width())) * image.height() / 8 + 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    const bool written = info && writeWith(png, info, image, colours, depth, packer, bytes);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written ? bytes : QByteArray();
}

// Pictures of more than 256 colours never come from the sheet; Qt writes them as true colour.
QByteArray writeTrueColourPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

QByteArray encodePng(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::optional<std::vector<std::uint32_t>> colours = paletteOf(rgb);
    return colours ? writePalettePng(rgb, *colours) : writeTrueColourPng(rgb);
}
