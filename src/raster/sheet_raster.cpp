#include "raster/sheet_raster.h"

#include "core/geometry.h"
#include "core/picture_memory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Row8 = std::array<std::uint32_t, 8>;

// The eight pixels of every byte value, leftmost first, with the mirror applied.
std::array<Row8, 256> pixelRows(const RasterOptions& o) {
    std::array<Row8, 256> table{};
    const std::uint32_t ink = packedPixel(inkWhite), paper = packedPixel(o.background);
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j) {
            const int mask = o.mirrorBits ? (1 << j) : (0x80 >> j);
            table[b][j] = (b & mask) ? ink : paper;
        }
    return table;
}

} // namespace

QImage drawSheetRaster(std::span<const std::uint8_t> rom, const RasterOptions& o) {
    const int g = o.gridOn ? 1 : 0;
    const int romSize = int(std::min<std::size_t>(rom.size(), maxRomSize));
    const int h = std::clamp(o.glyphHeight, minGlyphHeight, maxGlyphHeight);
    const int width = sheetWidthFor(g);
    const int height = sheetHeightFor(romSize / 32, g, h);
    QImage image = newPicture(width, height);
    if (image.isNull()) return image;
    const auto table = pixelRows(o);
    const std::uint32_t grid = packedPixel(o.gridColour);
    const int cell = cellHeight(g, h);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        if (g && y % cell == 0) {
            std::fill(line, line + width, grid);
            continue;
        }
        const int sheetRow = y / cell;
        const int v = y % cell - g;
        const int r = o.mirrorRows ? h - 1 - v : v;
        const int rowStart = sheetRow * glyphsPerRow * h + r;
        std::uint32_t* px = line;
        for (int k = 0; k < glyphsPerRow; ++k) {
            const int index = rowStart + h * k;
            const std::uint8_t b = index < romSize ? rom[std::size_t(index)] : 0;
            if (g) *px++ = grid;
            std::memcpy(px, table[b].data(), sizeof(Row8));
            px += 8;
        }
        if (g) *px = grid;
    }
    return image;
}
