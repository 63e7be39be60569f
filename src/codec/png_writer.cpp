#include "codec/png_writer.h"

#include "core/failure_injection.h"
#include "core/parallel_bands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint32_t noColour = 0xFFFFFFFFu; // never equal to a pixel, whose top byte is masked off
constexpr std::uint32_t rgbMask = 0x00FFFFFFu;
constexpr std::size_t paletteSize = 256;

// Reads the rows of a picture for one thread, keeping the last two, so that a row can be compared with the
// one above it without drawing either again.
class RowReader {
  public:
    explicit RowReader(const PixelRows& rows)
        : rows_(rows), scratch_{std::vector<std::uint32_t>(std::size_t(rows.width)),
                                std::vector<std::uint32_t>(std::size_t(rows.width))} {}

    const std::uint32_t* row(int y) { return rowKeeping(y, y - 1); }

    // A row the same as the one above it: every row of a sheet's grid lattice, and rows of equal glyph bytes.
    bool repeatsRowAbove(int y) {
        if (y <= 0) return false;
        const std::uint32_t* above = rowKeeping(y - 1, y);
        const std::uint32_t* here = rowKeeping(y, y - 1);
        return std::memcmp(here, above, std::size_t(rows_.width) * 4) == 0;
    }

  private:
    // Row y, read into the slot that does not hold row `keep`.
    const std::uint32_t* rowKeeping(int y, int keep) {
        for (const Slot& slot : slots_)
            if (slot.y == y) return slot.at;
        Slot& slot = slots_[0].y == keep ? slots_[1] : slots_[0];
        const std::size_t i = std::size_t(&slot - slots_.data());
        slot.y = y;
        slot.at = rows_.row(y, scratch_[i].data());
        return slot.at;
    }

    struct Slot {
        int y = -1;
        const std::uint32_t* at = nullptr;
    };
    const PixelRows& rows_;
    std::array<std::vector<std::uint32_t>, 2> scratch_;
    std::array<Slot, 2> slots_{};
};

// The colours of rows [first, end), in order of first appearance, stopping once there are more than a
// palette holds. The first four are checked without a branch per pixel, which keeps random glyphs from
// stalling the loop.
std::vector<std::uint32_t> coloursOfRows(const PixelRows& src, int first, int end) {
    std::vector<std::uint32_t> colours;
    std::array<std::uint32_t, 4> known{noColour, noColour, noColour, noColour};
    const int width = src.width;
    RowReader reader(src);
    for (int y = first; y < end; ++y) {
        if (y > first && reader.repeatsRowAbove(y)) continue; // its colours were seen in the row above
        const std::uint32_t* in = reader.row(y);
        const std::uint32_t c0 = known[0], c1 = known[1], c2 = known[2], c3 = known[3];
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
            if (colours.size() < known.size()) known[colours.size()] = p;
            colours.push_back(p);
            if (colours.size() > paletteSize) return colours;
        }
    }
    return colours;
}

std::vector<RowRange> splitRows(int height, int bands) {
    std::vector<RowRange> ranges(static_cast<std::size_t>(bands));
    for (int i = 0; i < bands; ++i) ranges[std::size_t(i)] = bandRows(height, i, bands);
    return ranges;
}

// The picture's colours in order of first appearance, each band's found on its own thread and joined in
// band order, which gives the same order whatever the band count; none when there are more than 256. The
// zoom repeats pixels and rows, so the rows before it are read.
std::optional<std::vector<std::uint32_t>> paletteOf(const PixelRows& src, int bandCount) {
    const std::vector<RowRange> ranges = splitRows(src.height, std::min(bandCount, std::max(src.height, 1)));
    std::vector<std::vector<std::uint32_t>> found(ranges.size());
    if (!runBands(int(ranges.size()), [&](int i) {
            const RowRange rows = ranges[std::size_t(i)];
            found[std::size_t(i)] = coloursOfRows(src, rows.first, rows.end);
        }))
        throw std::bad_alloc();
    std::vector<std::uint32_t> colours;
    for (const std::vector<std::uint32_t>& band : found)
        for (const std::uint32_t c : band) {
            if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
            if (colours.size() == paletteSize) return std::nullopt;
            colours.push_back(c);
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

constexpr std::uint8_t filterNone = 0, filterUp = 2;
// Rows are filtered a few at a time into a buffer that stays in the core's cache while zlib reads it.
constexpr std::size_t chunkBytes = 64 * 1024;

// Output memory that is only touched where zlib writes: the bound is far above what rows compress to.
struct Deflated {
    std::unique_ptr<Bytef[]> bytes;
    std::size_t size = 0;
};

// A run of rows, filtered and compressed on its own thread into a piece of one deflate stream: every band
// but the last ends on a byte boundary without closing the stream, so the pieces join end to end.
struct Band {
    RowRange rows;
    bool last = false;
    Deflated deflated;
    uLong adler = 0;
    uLong length = 0;
};

// Filters rows of the zoomed picture into a reused buffer. A row equal to the one above is filtered "up",
// which makes it all zeros: run-length compression turns those into almost nothing, and such a row is not
// even packed. Any other row goes unfiltered: a sheet's rows then hold a handful of byte values that
// compress better than their differences to the row above, and at no cost.
class RowFilter {
  public:
    RowFilter(const PixelRows& rows, const std::vector<std::uint32_t>& colours, int depth)
        : rows_(rows), reader_(rows), packer_(colours, depth, rows.zoomedWidth()),
          rowBytes_(std::size_t(RowPacker::rowBytes(depth, rows.zoomedWidth()))),
          rowsPerChunk_(std::max<std::size_t>(1, chunkBytes / (rowBytes_ + 1))),
          chunk_((rowBytes_ + 1) * rowsPerChunk_),
          zoomed_(rows.zoom > 1 ? std::size_t(rows.zoomedWidth()) : 0) {}

    // Rows [first, first + count) filtered, at most one chunk of them; `count` is cut to what fits.
    std::pair<const std::uint8_t*, std::size_t> filter(int first, int& count) {
        count = int(std::min<std::size_t>(std::size_t(count), rowsPerChunk_));
        std::uint8_t* out = chunk_.data();
        const int zoom = rows_.zoom;
        for (int y = first; y < first + count; ++y, out += rowBytes_) {
            const bool repeated = y % zoom != 0 || reader_.repeatsRowAbove(y / zoom);
            if (repeated) {
                *out++ = filterUp;
                std::fill(out, out + rowBytes_, 0);
                continue;
            }
            *out++ = filterNone;
            const std::uint32_t* in = reader_.row(y / zoom);
            if (zoom > 1) {
                zoomRow(in, rows_.width, zoom, zoomed_.data());
                in = zoomed_.data();
            }
            const std::uint8_t* raw = packer_.pack(in);
            std::copy(raw, raw + rowBytes_, out);
        }
        return {chunk_.data(), std::size_t(out - chunk_.data())};
    }

    std::size_t filteredBytes(int rows) const { return (rowBytes_ + 1) * std::size_t(rows); }

  private:
    const PixelRows& rows_;
    RowReader reader_;
    RowPacker packer_;
    std::size_t rowBytes_;
    std::size_t rowsPerChunk_;
    std::vector<std::uint8_t> chunk_;
    std::vector<std::uint32_t> zoomed_;
};

void compressBand(const PixelRows& rows, const std::vector<std::uint32_t>& colours, int depth, Band& band) {
    allocationCheckpoint(Resource::band);
    RowFilter filter(rows, colours, depth);
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
    const struct End {
        z_stream& z;
        ~End() { deflateEnd(&z); }
    } end{z};
    const std::size_t bound =
        deflateBound(&z, uLong(filter.filteredBytes(band.rows.end - band.rows.first))) + 64;
    band.deflated.bytes.reset(new Bytef[bound]);
    z.next_out = band.deflated.bytes.get();
    z.avail_out = uInt(bound);
    band.adler = adler32(0, nullptr, 0);
    // The bound leaves room for all of it, so a call that does not take everything can only be short of
    // memory.
    for (int y = band.rows.first; y < band.rows.end;) {
        int count = band.rows.end - y;
        const auto [filtered, size] = filter.filter(y, count);
        y += count;
        band.adler = adler32(band.adler, filtered, uInt(size));
        z.next_in = const_cast<Bytef*>(filtered);
        z.avail_in = uInt(size);
        if (deflate(&z, Z_NO_FLUSH) != Z_OK || z.avail_in != 0) throw std::bad_alloc();
    }
    band.length = z.total_in;
    const int result = deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    if (band.last ? result != Z_STREAM_END : result != Z_OK) throw std::bad_alloc();
    band.deflated.size = z.total_out;
}

// Writes into a block of memory sized beforehand.
class Writer {
  public:
    explicit Writer(char* at) : at_(at) {}
    void bytes(const void* data, std::size_t size) {
        std::memcpy(at_, data, size);
        at_ += size;
    }
    void bigEndian(std::uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        bytes(b, 4);
    }
    void byte(std::uint8_t v) { *at_++ = char(v); }
    char* position() const { return at_; }

  private:
    char* at_;
};

constexpr std::size_t chunkOverhead = 12; // length, type, CRC

void beginChunk(Writer& w, const char* type, std::size_t length) {
    w.bigEndian(std::uint32_t(length));
    w.bytes(type, 4);
}

// The CRC covers the type and the data, which end where the writer stands.
void endChunk(Writer& w, std::size_t length) {
    const auto* typed = reinterpret_cast<const Bytef*>(w.position() - length - 4);
    w.bigEndian(std::uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(length + 4))));
}

QByteArray assemblePng(int width, int height, int depth, const std::vector<std::uint32_t>& colours,
                       const std::vector<Band>& bands) {
    std::size_t deflated = 0;
    for (const Band& band : bands) deflated += band.deflated.size;
    const std::size_t idat = 2 + deflated + 4, palette = 3 * colours.size();
    const std::size_t total =
        8 + (chunkOverhead + 13) + (chunkOverhead + palette) + (chunkOverhead + idat) + chunkOverhead;
    if (total > 0x7FFFFFFF) return {};
    allocationCheckpoint(Resource::encodedBuffer);
    QByteArray png(qsizetype(total), Qt::Uninitialized);
    Writer w(png.data());
    w.bytes("\x89PNG\r\n\x1a\n", 8);

    beginChunk(w, "IHDR", 13);
    w.bigEndian(std::uint32_t(width));
    w.bigEndian(std::uint32_t(height));
    for (const std::uint8_t v :
         {std::uint8_t(depth), std::uint8_t(3), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0)})
        w.byte(v);
    endChunk(w, 13);

    beginChunk(w, "PLTE", palette);
    for (const std::uint32_t c : colours) {
        w.byte(std::uint8_t(c >> 16));
        w.byte(std::uint8_t(c >> 8));
        w.byte(std::uint8_t(c));
    }
    endChunk(w, palette);

    beginChunk(w, "IDAT", idat);
    w.bytes("\x78\x01", 2); // deflate with a 32 KiB window, fastest level
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        w.bytes(band.deflated.bytes.get(), band.deflated.size);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    w.bigEndian(std::uint32_t(adler));
    endChunk(w, idat);

    beginChunk(w, "IEND", 0);
    endChunk(w, 0);
    return png;
}

// Bands of about 512 KiB of filtered rows each, as many as the process has cores (at most 8), unless the
// caller asks for a count.
int bandCountFor(const PixelRows& rows, int asked) {
    const int height = rows.zoomedHeight();
    if (asked != automaticBands) return std::clamp(asked, 1, std::max(height, 1));
    const qint64 filteredBytes = qint64(rows.zoomedWidth() + 1) * height;
    return int(std::clamp<qint64>(filteredBytes / (512 * 1024), 1, std::min(usableCores(), 8)));
}

QByteArray writePalettePng(const PixelRows& rows, const std::vector<std::uint32_t>& colours, int bandCount) {
    const int width = rows.zoomedWidth(), height = rows.zoomedHeight();
    const int depth = depthFor(colours.size());
    if (qint64(RowPacker::rowBytes(depth, width) + 1) * height > 0x7FFFFFFF) return {};
    const std::vector<RowRange> ranges = splitRows(height, bandCount);
    std::vector<Band> bands(ranges.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].rows = ranges[i];
        bands[i].last = i + 1 == bands.size();
    }
    if (!runBands(int(bands.size()),
                  [&](int i) { compressBand(rows, colours, depth, bands[std::size_t(i)]); }))
        return {};
    return assemblePng(width, height, depth, colours, bands);
}

} // namespace

std::optional<QByteArray> encodePalettePng(const PixelRows& rows, int bands) {
    if (rows.width <= 0 || rows.height <= 0) return QByteArray();
    try {
        const int count = bandCountFor(rows, bands);
        const std::optional<std::vector<std::uint32_t>> colours = paletteOf(rows, count);
        if (!colours) return std::nullopt;
        return writePalettePng(rows, *colours, count);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}
