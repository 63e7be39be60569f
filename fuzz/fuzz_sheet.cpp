// Fuzzes the pure picture path of the viewer: the sheet raster, the layout formulas, zooming, the hit
// test and byte range, cropping (window and glyph), the glyph magnification and the DIB encoding. Every
// result is compared with a slow per-pixel model written out here from the sheet's definition.
//
// Input: a 24-byte header (missing bytes read as 0), then the ROM bytes.
//   0      flags: 1 grid, 2 mirror bits, 4 mirror rows, 8 black background, 16 zoom 2, 32 long ROM,
//          64 long ROM near the 262144-byte cap
//   1..3   grid colour r, g, b
//   4..6   scroll position (folded into -viewHeight .. maxScroll + viewHeight)
//   7..8   click x, 9..10 click y (folded into a band 20 pixels around the zoomed sheet)
//   11..13 long ROM length (flag 32): the payload repeated up to that many bytes
//   14..15 free crop x, 16..17 free crop y, 18 crop width, 19 crop height
//   20..21 free scale width, 22..23 free scale height
#include "codec/dib_encoder.h"
#include "core/colour.h"
#include "core/geometry.h"
#include "inspector/glyph_pick.h"
#include "platform/image_store.h"
#include "raster/image_scale.h"
#include "raster/sheet_raster.h"
#include "sheet/display_options.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr int headerSize = 24;
// Beyond this many zoomed pixels the zoomed sheet and its DIB are checked on a band of rows only, which
// keeps every input well under a second also at the largest sheet.
constexpr qint64 fullCheckPixels = 1 << 21;

[[noreturn]] void fail(const char* what, long a = 0, long b = 0, long c = 0) {
    std::fprintf(stderr, "MISMATCH: %s (%ld, %ld, %ld)\n", what, a, b, c);
    std::abort();
}

void expect(bool ok, const char* what, long a = 0, long b = 0, long c = 0) {
    if (!ok) fail(what, a, b, c);
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    unsigned byte(std::size_t i) const { return i < size ? data[i] : 0; }
    unsigned u16(std::size_t i) const { return byte(i) | byte(i + 1) << 8; }
    unsigned u24(std::size_t i) const { return u16(i) | byte(i + 2) << 16; }
};

struct Case {
    std::vector<std::uint8_t> rom;
    int grid = 0, mirrorBits = 0, mirrorRows = 0, zoom = 1;
    Colour background, gridColour;
};

std::uint32_t px(Colour c) { return 0xFF000000u | c.r << 16 | c.g << 8 | c.b; }

// The colour of pixel (x, y) of the 1:1 sheet, straight from the definition of the picture.
std::uint32_t modelPixel(const Case& c, int x, int y) {
    const int g = c.grid;
    if (g && (x % 9 == 0 || y % 9 == 0)) return px(c.gridColour);
    const int s = 8 + g;
    const int k = x / s, m = y / s, u = x % s - g, v = y % s - g;
    const long n = 32L * m + k;
    const int r = c.mirrorRows ? 7 - v : v;
    const long index = 8 * n + r;
    const long shown = std::min<long>(long(c.rom.size()), 262144);
    const unsigned b = index < shown ? c.rom[std::size_t(index)] : 0;
    const unsigned mask = c.mirrorBits ? 1u << u : 0x80u >> u;
    return (b & mask) ? 0xFFFFFFFFu : px(c.background);
}

std::uint32_t pixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// The zoomed sheet's pixel, or black outside it: what every crop must hold.
std::uint32_t modelZoomed(const Case& c, int sheetW, int sheetH, qint64 x, qint64 y) {
    if (x < 0 || y < 0 || x >= qint64(sheetW) * c.zoom || y >= qint64(sheetH) * c.zoom) return 0xFF000000u;
    return modelPixel(c, int(x / c.zoom), int(y / c.zoom));
}

std::uint32_t readLe32(const QByteArray& a, int at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(a.constData()) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// Checks the DIB bytes of `image` field by field and, for the rows in [firstRow, lastRow), pixel by pixel
// in blue, green, red order, bottom row first, each row zero-filled to a multiple of four bytes.
void checkDib(const QImage& image, int firstRow, int lastRow) {
    const QByteArray dib = encodeDib(image);
    const int w = image.width(), h = image.height();
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    expect(dib.size() == 40 + qint64(rowBytes) * h, "dib size", dib.size(), w, h);
    expect(readLe32(dib, 0) == 40 && readLe32(dib, 4) == std::uint32_t(w) &&
               readLe32(dib, 8) == std::uint32_t(h),
           "dib header size/width/height", w, h);
    expect(readLe32(dib, 12) == (1u | 24u << 16) && readLe32(dib, 16) == 0, "dib planes/bits/compression");
    expect(readLe32(dib, 20) == std::uint32_t(rowBytes * h), "dib image size", rowBytes, h);
    for (int at = 24; at < 40; at += 4) expect(readLe32(dib, at) == 0, "dib resolution/colours", at);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(dib.constData());
    for (int y = std::max(firstRow, 0); y < std::min(lastRow, h); ++y) {
        const std::uint8_t* row = bytes + 40 + qint64(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixelAt(image, x, y);
            expect(row[3 * x] == (p & 0xFF) && row[3 * x + 1] == (p >> 8 & 0xFF) &&
                       row[3 * x + 2] == (p >> 16 & 0xFF),
                   "dib pixel", x, y);
        }
        for (int pad = 3 * w; pad < rowBytes; ++pad) expect(row[pad] == 0, "dib padding", pad, y);
    }
}

Case decodeCase(const Input& in) {
    Case c;
    const unsigned flags = in.byte(0);
    c.grid = flags & 1;
    c.mirrorBits = flags >> 1 & 1;
    c.mirrorRows = flags >> 2 & 1;
    c.background = flags & 8 ? backgroundBlack : backgroundBlue;
    c.zoom = flags & 16 ? 2 : 1;
    c.gridColour = Colour{std::uint8_t(in.byte(1)), std::uint8_t(in.byte(2)), std::uint8_t(in.byte(3))};
    const std::span<const std::uint8_t> payload = in.size > headerSize
                                                      ? std::span(in.data + headerSize, in.size - headerSize)
                                                      : std::span<const std::uint8_t>();
    if (flags & 32) {
        // Long ROMs up to 64 KiB, or (with flag 64) within 1 KiB either side of the 262144-byte cap.
        const std::size_t length = flags & 64 ? 262144 - 1024 + in.u16(11) % 2048 : in.u24(11) % 65536;
        c.rom.resize(length, 0);
        if (!payload.empty())
            for (std::size_t i = 0; i < length; ++i) c.rom[i] = payload[i % payload.size()];
    } else {
        c.rom.assign(payload.begin(), payload.end());
    }
    return c;
}

void checkLayout(const Case& c, int plainHeight) {
    const int g = c.grid, z = c.zoom;
    expect(cellSize(g) == (g ? 9 : 8), "cell size", g);
    expect(viewWidth(z, g) == (g ? 289 : 256) * z, "view width", z, g);
    expect(viewHeight(z, g, 8) == (g ? 73 : 64) * z, "view height", z, g);
    expect(scrollerWidth(z, g) == viewWidth(z, g) + 18, "scroller width", z, g);
    expect(scrollStepFor(z, g, 8) == (g ? 9 : 8) * z, "scroll step", z, g);
    const int zoomedHeight = (plainHeight + (plainHeight / 8 + 1) * g) * z;
    expect(sheetHeightFor(plainHeight, g, 8) * z == zoomedHeight, "zoomed sheet height", plainHeight, z, g);
}

// The cell the hit test must pick: per axis, the cell whose span holds the coordinate, or the nearest one
// when the coordinate lies off the sheet's cells.
int nearestSpan(int coordinate, int pitch, int count) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long lo = long(i) * pitch, hi = lo + pitch - 1;
        const long distance = coordinate < lo ? lo - coordinate : coordinate > hi ? coordinate - hi : 0;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input in{data, size};
    const Case c = decodeCase(in);
    const int g = c.grid, z = c.zoom;
    const int romSize = int(std::min<std::size_t>(c.rom.size(), 262144));
    const int plainHeight = romSize / 32;
    const int sheetW = 256 + 33 * g;
    const int sheetH = plainHeight + (plainHeight / 8 + 1) * g;

    checkLayout(c, plainHeight);

    DisplayOptions options;
    options.gridOn = g;
    options.mirrorBits = c.mirrorBits;
    options.mirrorRows = c.mirrorRows;
    options.background = c.background;
    options.gridColour = c.gridColour;
    const QImage raster = drawSheetRaster(c.rom, options);
    expect(raster.width() == (sheetH ? sheetW : 0) && raster.height() == sheetH, "raster size",
           raster.width(), raster.height(), sheetH);
    // Small sheets are checked whole; a large one on its first and last rows and the rows around the
    // scroll position and the click, which the header chooses anywhere on the sheet.
    const bool fullRaster = qint64(sheetW) * sheetH <= fullCheckPixels / 4;
    auto checkRasterRows = [&](int from, int to) {
        for (int y = std::max(from, 0); y < std::min(to, sheetH); ++y)
            for (int x = 0; x < sheetW; ++x)
                if (pixelAt(raster, x, y) != modelPixel(c, x, y)) fail("raster pixel", x, y, romSize);
    };
    if (fullRaster) {
        checkRasterRows(0, sheetH);
    } else {
        checkRasterRows(0, 24);
        checkRasterRows(sheetH - 24, sheetH);
        const int around = int(in.u24(4) % unsigned(sheetH));
        checkRasterRows(around - 80, around + 80);
        const int clicked = int(in.u16(9) % unsigned(sheetH));
        checkRasterRows(clicked - 10, clicked + 10);
    }

    // The viewer's own path: the raster goes into the store and is zoomed there.
    ImageStore store;
    if (raster.isNull()) store.create(sheetImage, sheetW, sheetH);
    else store.store(sheetImage, raster);
    store.resize(sheetImage, sheetW * z, sheetH * z);
    // The size of a stored picture as its view is given it; a picture with no pixels has none.
    const auto sizeOf = [&store](int id) {
        const QImage* pixels = store.handle(id);
        return pixels ? pixels->size() : QSize(-1, -1);
    };
    const auto sizeIs = [&sizeOf](int id, int width, int height) {
        return width > 0 && height > 0 ? sizeOf(id) == QSize(width, height) : sizeOf(id) == QSize(0, 0);
    };
    expect(sizeIs(sheetImage, sheetW * z, sheetH * z), "zoomed size", sizeOf(sheetImage).width(),
           sizeOf(sheetImage).height());
    const QImage& zoomed = *store.handle(sheetImage);
    const int zoomedW = sheetW * z, zoomedH = sheetH * z;
    const bool full = qint64(zoomedW) * zoomedH <= fullCheckPixels;

    const int vw = viewWidth(z, g), vh = viewHeight(z, g, 8);
    const int maxScroll = std::max(0, zoomedH - vh);
    const int rawScroll = int(in.u24(4) % unsigned(maxScroll + 2 * vh + 1)) - vh;
    const int scroll = std::clamp(rawScroll, 0, maxScroll);

    // Zoomed pixels: all of them on small sheets, otherwise the band around the view plus the last rows.
    auto checkZoomedRows = [&](const QImage& image, int from, int to, bool swapped) {
        const std::uint32_t other = px(c.background == backgroundBlack ? backgroundBlue : backgroundBlack);
        for (int y = std::max(from, 0); y < std::min(to, zoomedH); ++y)
            for (int x = 0; x < zoomedW; ++x) {
                std::uint32_t want = modelZoomed(c, sheetW, sheetH, x, y);
                if (swapped && want == px(c.background)) want = other;
                if (pixelAt(image, x, y) != want)
                    fail(swapped ? "recoloured pixel" : "zoomed pixel", x, y, z);
            }
    };
    const int bandFrom = full ? 0 : scroll - vh, bandTo = full ? zoomedH : scroll + 2 * vh;
    checkZoomedRows(zoomed, bandFrom, bandTo, false);
    if (!full) checkZoomedRows(zoomed, zoomedH - 2 * z, zoomedH, false);

    // Halving the zoomed picture gives the 1:1 raster back.
    if (z == 2 && full && sheetH > 0) {
        const QImage halved = scaleNearest(zoomed, sheetW, sheetH);
        expect(halved == raster, "halved zoomed sheet differs from the raster");
    }

    // "Copy window": the view's rectangle at the scroll position, black below the sheet's end.
    store.crop(sheetImage, clipImage, 0, scroll, vw, vh);
    const QImage& clip = *store.handle(clipImage);
    expect(clip.width() == vw && clip.height() == vh, "window crop size", clip.width(), clip.height());
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x)
            if (pixelAt(clip, x, y) != modelZoomed(c, sheetW, sheetH, x, qint64(scroll) + y))
                fail("window crop pixel", x, y, scroll);
    checkDib(clip, 0, vh);

    // A free rectangle anywhere around the sheet, also partly or wholly outside it.
    const int fx = int(in.u16(14) % unsigned(zoomedW + 128)) - 64;
    const int fy = int(in.u16(16) % unsigned(zoomedH + 128)) - 64 + (full ? 0 : scroll);
    const int fw = int(in.byte(18) % 96), fh = int(in.byte(19) % 96);
    store.crop(sheetImage, clipImage, fx, fy, fw, fh);
    expect(sizeIs(clipImage, fw, fh), "free crop size", fw, fh);
    if (fw > 0 && fh > 0) {
        const QImage& free = *store.handle(clipImage);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                if (pixelAt(free, x, y) != modelZoomed(c, sheetW, sheetH, qint64(fx) + x, qint64(fy) + y))
                    fail("free crop pixel", fx + x, fy + y);
        checkDib(free, 0, fh);
    }
    store.free(clipImage);
    expect(!store.exists(clipImage) && store.handle(clipImage) == nullptr, "freed image still stored");

    // A click: the picked cell, its byte range and the magnified glyph, all from the ROM bytes directly.
    const int pitch = (8 + g) * z;
    const int clickX = int(in.u16(7) % unsigned(zoomedW + 40)) - 20;
    const int clickY = int(in.u16(9) % unsigned(zoomedH + 40)) - 20;
    const int cellRows = std::max(1, (plainHeight + 7) / 8);
    ViewerState picking;
    picking.zoom = z;
    picking.gridOn = g;
    picking.plainHeight = plainHeight;
    const Cell cell = pickCell(Point{clickX, clickY}, picking);
    expect(cell.column == nearestSpan(clickX, pitch, 32) && cell.row == nearestSpan(clickY, pitch, cellRows),
           "picked cell", cell.column, cell.row, long(clickX) << 20 | (clickY & 0xFFFFF));
    const auto offset = fileBytesOf(cell, picking).first;
    expect(offset == 8 * (32 * cell.row + cell.column), "glyph offset", offset);
    char range[32];
    std::snprintf(range, sizeof range, "0x%05X - 0x%05X", unsigned(offset), unsigned(offset + 7));
    expect(byteRangeText(fileBytesOf(cell, picking)) == QLatin1String(range), "byte range text", offset);

    const Point glyph = glyphOrigin(cell, z, g, 8);
    expect(glyph.x == cell.column * pitch + g * z && glyph.y == cell.row * pitch + g * z, "glyph origin",
           glyph.x, glyph.y);
    store.crop(sheetImage, glyphImage, glyph.x, glyph.y, 8 * z, 8 * z);
    store.resize(glyphImage, 128, 128);
    const QImage& magnified = *store.handle(glyphImage);
    expect(magnified.width() == 128 && magnified.height() == 128, "glyph picture size");
    const int glyphTop = glyph.y / z; // first 1:1 pixel row of the glyph
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            std::uint32_t want = 0xFF000000u; // below the sheet's last row
            if (glyphTop + v < sheetH) {
                const int r = c.mirrorRows ? 7 - v : v;
                const long index = long(offset) + r;
                const unsigned b = index < romSize ? c.rom[std::size_t(index)] : 0;
                const unsigned mask = c.mirrorBits ? 1u << u : 0x80u >> u;
                want = (b & mask) ? 0xFFFFFFFFu : px(c.background);
            }
            for (int dy = 0; dy < 16; ++dy)
                for (int dx = 0; dx < 16; ++dx)
                    if (pixelAt(magnified, 16 * u + dx, 16 * v + dy) != want)
                        fail("glyph picture pixel", u, v, offset);
        }
    checkDib(magnified, 0, 128);

    // The whole sheet as "Copy all" encodes it, and the background recoloured in place.
    if (full && zoomedH > 0) {
        checkDib(zoomed, 0, zoomedH);
        ImageStore store;
        store.store(sheetImage, zoomed.copy());
        const Colour other = c.background == backgroundBlack ? backgroundBlue : backgroundBlack;
        store.replaceColour(sheetImage, c.background, other);
        checkZoomedRows(*store.handle(sheetImage), 0, zoomedH, true);
    }

    // Nearest-neighbour scaling to any size: every target pixel comes from the source pixel it covers.
    if (sheetH > 0) {
        const int tw = int(in.u16(20) % 640), th = int(in.u16(22) % 640);
        const QImage scaled = scaleNearest(raster, tw, th);
        const bool empty = tw == 0 || th == 0;
        expect(empty ? scaled.isNull() : scaled.width() == tw && scaled.height() == th, "scaled size", tw,
               th);
        for (int y = 0; y < (empty ? 0 : th); ++y)
            for (int x = 0; x < tw; ++x)
                if (pixelAt(scaled, x, y) !=
                    pixelAt(raster, int(qint64(x) * sheetW / tw), int(qint64(y) * sheetH / th)))
                    fail("scaled pixel", x, y, long(tw) << 16 | th);
    }
    return 0;
}
