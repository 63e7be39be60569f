#include "codec/dib_writer.h"

#include "core/failure_injection.h"
#include "core/huge_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

void put16(char* at, std::uint16_t v) {
    at[0] = char(v & 0xFF);
    at[1] = char(v >> 8);
}

void put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = char((v >> (8 * i)) & 0xFF);
}

// One row of RGB32 pixels as blue, green, red bytes.
void packRow(const std::uint32_t* in, std::uint8_t* o, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        o[0] = std::uint8_t(p);
        o[1] = std::uint8_t(p >> 8);
        o[2] = std::uint8_t(p >> 16);
        o += 3;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels at a time with one byte shuffle. In the tail each store writes 16 bytes of which 12 are kept;
// that loop stops while at least two pixels remain, so the 4 extra bytes never pass the end of the row's
// data.
__attribute__((target("ssse3"))) void packRowShuffled(const std::uint32_t* in, std::uint8_t* o, int width) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // Sixteen pixels make exactly three 16-byte stores: the four shuffled runs of 12 bytes are joined.
    for (; x + 16 <= width; x += 16, o += 48) {
        const auto* at = reinterpret_cast<const __m128i*>(in + x);
        const __m128i s0 = _mm_shuffle_epi8(_mm_loadu_si128(at), order);
        const __m128i s1 = _mm_shuffle_epi8(_mm_loadu_si128(at + 1), order);
        const __m128i s2 = _mm_shuffle_epi8(_mm_loadu_si128(at + 2), order);
        const __m128i s3 = _mm_shuffle_epi8(_mm_loadu_si128(at + 3), order);
        auto* to = reinterpret_cast<__m128i*>(o);
        _mm_storeu_si128(to, _mm_or_si128(s0, _mm_slli_si128(s1, 12)));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_srli_si128(s1, 4), _mm_slli_si128(s2, 8)));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_srli_si128(s2, 8), _mm_slli_si128(s3, 4)));
    }
    for (; x + 6 <= width; x += 4, o += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(pixels, order));
    }
    packRow(in + x, o, width - x);
}

using RowPacker = void (*)(const std::uint32_t*, std::uint8_t*, int);
RowPacker rowPacker() {
    static const RowPacker chosen = __builtin_cpu_supports("ssse3") ? packRowShuffled : packRow;
    return chosen;
}
#else
using RowPacker = void (*)(const std::uint32_t*, std::uint8_t*, int);
RowPacker rowPacker() { return packRow; }
#endif

// The 40-byte header of a DIB of the zoomed picture.
void writeDibHeader(const PixelRows& src, char* out) {
    const int w = src.zoomedWidth(), h = src.zoomedHeight();
    std::memset(out, 0, dibHeaderSize);
    put32(out, dibHeaderSize);
    put32(out + 4, std::uint32_t(w));
    put32(out + 8, std::uint32_t(h));
    put16(out + 12, 1);
    put16(out + 14, 24);
    put32(out + 20, std::uint32_t(qint64(dibRowBytes(w)) * h));
}

// The 14 bytes a .bmp file holds before the DIB, for a file of `size` bytes.
void writeBmpFileHeader(char* at, qint64 size) {
    at[0] = 'B';
    at[1] = 'M';
    put32(at + 2, std::uint32_t(size));
    put32(at + 6, 0);
    put32(at + 10, bmpFileHeaderSize + dibHeaderSize);
}

// One thread's working memory for packRows: a drawn row, and the row zoomed.
struct RowMemory {
    explicit RowMemory(const PixelRows& src)
        : scratch(src.drawn ? std::size_t(src.width) : 0),
          zoomed(src.zoom > 1 ? std::size_t(src.zoomedWidth()) : 0) {}
    std::vector<std::uint32_t> scratch;
    std::vector<std::uint32_t> zoomed;
};

// Rows [first, end) of the zoomed picture as DIB rows, bottom up as the DIB holds them: row y at
// `at + (end - 1 - y) * rowBytes`.
void packRows(const PixelRows& src, int first, int end, std::uint8_t* at, RowMemory& memory) {
    const int w = src.zoomedWidth();
    const int rowBytes = dibRowBytes(w);
    const RowPacker pack = rowPacker();
    // The picture is read top down, the way the hardware fetches ahead best; its rows land bottom up, so
    // a row the zoom repeats is a copy of the one just written after it.
    for (int y = first; y < end; ++y) {
        std::uint8_t* o = at + qint64(end - 1 - y) * rowBytes;
        if (y > first && y % src.zoom != 0) {
            std::memcpy(o, o + rowBytes, std::size_t(rowBytes));
            continue;
        }
        const std::uint32_t* in = src.row(y / src.zoom, memory.scratch.data());
        if (src.zoom > 1) {
            zoomRow(in, src.width, src.zoom, memory.zoomed.data());
            in = memory.zoomed.data();
        }
        pack(in, o, w);
        for (int pad = w * 3; pad < rowBytes; ++pad) o[pad] = 0;
    }
}

// Writes header and pixels at `out`, which has room for dibHeaderSize + rowBytes * height bytes of the
// zoomed picture.
bool writeDib(const PixelRows& src, char* out, int bands) {
    const int h = src.zoomedHeight();
    const int rowBytes = dibRowBytes(src.zoomedWidth());
    writeDibHeader(src, out);
    auto* pixels = reinterpret_cast<std::uint8_t*>(out + dibHeaderSize);
    // A sheet-sized picture is written by several threads, one band of rows each: the fresh memory it
    // goes into is then faulted in and cleared on all of them at once.
    const qint64 bytes = qint64(rowBytes) * h;
    const int count = bands != automaticBands
                          ? std::clamp(bands, 1, std::max(h, 1))
                          : int(std::clamp<qint64>(bytes / (4 << 20), 1, std::min(usableCores(), 8)));
    return runBands(count, [&](int band) {
        const auto [first, end] = bandRows(h, band, count);
        if (src.needsRowMemory()) allocationCheckpoint(Resource::band);
        RowMemory memory(src);
        packRows(src, first, end, pixels + qint64(h - end) * rowBytes, memory);
    });
}

qint64 dibBytes(const PixelRows& rows) {
    return dibHeaderSize + qint64(dibRowBytes(rows.zoomedWidth())) * rows.zoomedHeight();
}

// An unwritten block for the encoding, or an empty one when it is too large or cannot be had.
QByteArray encodedBuffer(qint64 size) {
    if (size > std::numeric_limits<std::int32_t>::max()) return {};
    try {
        allocationCheckpoint(Resource::encodedBuffer);
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        adviseHugePages(out.data(), std::size_t(size));
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

int dibRowBytes(int width) { return (width * 3 + 3) & ~3; }

QByteArray encodeDib(const PixelRows& rows, int bands) {
    if (rows.zoomedWidth() <= 0 || rows.zoomedHeight() <= 0) return {};
    QByteArray out = encodedBuffer(dibBytes(rows));
    if (out.isEmpty() || !writeDib(rows, out.data(), bands)) return {};
    return out;
}

QByteArray reserveBmp(const PixelRows& rows) {
    if (rows.zoomedWidth() <= 0 || rows.zoomedHeight() <= 0) return {};
    return encodedBuffer(bmpFileHeaderSize + dibBytes(rows));
}

bool writeBmp(const PixelRows& rows, QByteArray& reserved, int bands) {
    if (reserved.size() != bmpFileHeaderSize + dibBytes(rows)) return false;
    writeBmpFileHeader(reserved.data(), reserved.size());
    return writeDib(rows, reserved.data() + bmpFileHeaderSize, bands);
}

QByteArray encodeBmp(const PixelRows& rows, int bands) {
    QByteArray out = reserveBmp(rows);
    if (out.isEmpty() || !writeBmp(rows, out, bands)) return {};
    return out;
}

bool streamBmp(const PixelRows& rows, const ByteSink& sink, qsizetype pieceBytes) {
    const int h = rows.zoomedHeight();
    if (rows.zoomedWidth() <= 0 || h <= 0) return false;
    const qint64 total = bmpFileHeaderSize + dibBytes(rows);
    if (total > std::numeric_limits<std::int32_t>::max()) return false;
    const int rowBytes = dibRowBytes(rows.zoomedWidth());
    const int pieceRows = int(std::clamp<qint64>(pieceBytes / rowBytes, 1, h));
    const int pieces = (h + pieceRows - 1) / pieceRows;
    // Two pieces: one is handed to the sink while the next is packed.
    std::array<std::vector<std::uint8_t>, 2> piece;
    try {
        allocationCheckpoint(Resource::encodedBuffer);
        for (auto& p : piece) p.resize(std::size_t(pieceRows) * std::size_t(rowBytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Piece k holds the file's rows k * pieceRows on: the picture's rows from the bottom up.
    const auto rowsOf = [&](int k) {
        const int fileFirst = k * pieceRows, fileEnd = std::min(h, fileFirst + pieceRows);
        return RowRange{h - fileEnd, h - fileFirst};
    };
    const auto pack = [&](int k) {
        if (rows.needsRowMemory()) allocationCheckpoint(Resource::band);
        RowMemory memory(rows);
        const RowRange r = rowsOf(k);
        packRows(rows, r.first, r.end, piece[std::size_t(k % 2)].data(), memory);
    };
    char headers[bmpFileHeaderSize + dibHeaderSize];
    writeBmpFileHeader(headers, total);
    writeDibHeader(rows, headers + bmpFileHeaderSize);
    if (!runBands(1, [&](int) { pack(0); }) || !sink(headers, sizeof headers)) return false;
    for (int k = 0; k < pieces; ++k) {
        bool taken = false;
        const bool packed = runBands(k + 1 < pieces ? 2 : 1, [&](int band) {
            if (band == 1) return pack(k + 1);
            const RowRange r = rowsOf(k);
            taken = sink(reinterpret_cast<const char*>(piece[std::size_t(k % 2)].data()),
                         qsizetype(r.end - r.first) * rowBytes);
        });
        if (!packed || !taken) return false;
    }
    return true;
}
