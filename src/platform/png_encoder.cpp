#include "platform/png_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <thread>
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
            unknown |= std::uint32_t(p != c0) & std::uint32_t(p != c1) & std::uint32_t(p != c2) &
                       std::uint32_t(p != c3);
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
        for (std::size_t i = 0; i < first_.size(); ++i)
            first_[i] = i < colours.size() ? colours[i] : noColour;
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
            const auto index =
                unsigned(std::find(colours_.begin(), colours_.end(), in[x] & rgbMask) - colours_.begin());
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

constexpr int filterUp = 2;

// A run of rows, filtered and compressed on its own thread into a piece of one deflate stream: every band
// but the last ends on a byte boundary without closing the stream, so the pieces join end to end.
struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    uLong adler = 0;
    uLong length = 0;
    bool ok = false;
};

void compressBand(const QImage& image, const std::vector<std::uint32_t>& colours, int depth, Band& band) {
    RowPacker packer(colours, depth, image.width());
    const auto rowBytes = std::size_t(RowPacker::rowBytes(depth, image.width()));
    const auto scan = [&](int y) { return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)); };
    std::vector<std::uint8_t> prior(rowBytes, 0);
    if (band.firstRow > 0) {
        const std::uint8_t* above = packer.pack(scan(band.firstRow - 1));
        std::copy(above, above + rowBytes, prior.begin());
    }
    // Filtered "up", a row equal to the one above (every other row of a zoomed sheet) is all zeros, which
    // run-length compression turns into almost nothing at a fraction of the cost of a full search.
    std::vector<std::uint8_t> filtered((rowBytes + 1) * std::size_t(band.endRow - band.firstRow));
    std::uint8_t* out = filtered.data();
    for (int y = band.firstRow; y < band.endRow; ++y) {
        const std::uint8_t* raw = packer.pack(scan(y));
        *out++ = filterUp;
        for (std::size_t i = 0; i < rowBytes; ++i) out[i] = std::uint8_t(raw[i] - prior[i]);
        out += rowBytes;
        std::copy(raw, raw + rowBytes, prior.begin());
    }
    band.length = uLong(filtered.size());
    band.adler = adler32(adler32(0, nullptr, 0), filtered.data(), uInt(filtered.size()));

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) return;
    band.deflated.resize(deflateBound(&z, uLong(filtered.size())) + 64);
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = band.deflated.data();
    z.avail_out = uInt(band.deflated.size());
    const int result = deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = band.last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    band.deflated.resize(z.total_out);
    deflateEnd(&z);
}

void appendBigEndian(QByteArray& out, std::uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, std::uint32_t(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + start);
    appendBigEndian(png, std::uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(data.size() + 4))));
}

QByteArray writePalettePng(const QImage& image, const std::vector<std::uint32_t>& colours) {
    const int width = image.width(), height = image.height();
    const int depth = depthFor(colours.size());
    const qint64 filteredBytes = qint64(RowPacker::rowBytes(depth, width) + 1) * height;
    if (filteredBytes > 0x7FFFFFFF) return {};

    // Bands of about 512 KiB of filtered rows each, one thread a band, as many as the machine has cores.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bandCount = int(std::clamp<qint64>(filteredBytes / (512 * 1024), 1, std::min(cores, 8)));
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        bands[std::size_t(i)].firstRow = int(qint64(height) * i / bandCount);
        bands[std::size_t(i)].endRow = int(qint64(height) * (i + 1) / bandCount);
        bands[std::size_t(i)].last = i == bandCount - 1;
    }
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < bands.size(); ++i)
        workers.emplace_back(compressBand, std::cref(image), std::cref(colours), depth, std::ref(bands[i]));
    compressBand(image, colours, depth, bands[0]);
    for (std::thread& worker : workers) worker.join();

    QByteArray idat;
    idat.append("\x78\x01", 2); // deflate with a 32 KiB window, fastest level
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        if (!band.ok) return {};
        idat.append(reinterpret_cast<const char*>(band.deflated.data()), qsizetype(band.deflated.size()));
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    appendBigEndian(idat, std::uint32_t(adler));

    QByteArray header;
    appendBigEndian(header, std::uint32_t(width));
    appendBigEndian(header, std::uint32_t(height));
    header.append(char(depth)).append(char(3)).append(char(0)).append(char(0)).append(char(0));
    QByteArray palette;
    for (const std::uint32_t c : colours) palette.append(char(c >> 16)).append(char(c >> 8)).append(char(c));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(idat.size() + palette.size() + 64);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", palette);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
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
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::optional<std::vector<std::uint32_t>> colours = paletteOf(rgb);
    return colours ? writePalettePng(rgb, *colours) : writeTrueColourPng(rgb);
}
