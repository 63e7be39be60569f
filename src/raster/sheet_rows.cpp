/*
 * Turns ROM bytes into pixel rows through a table of eight ready pixels per byte value, built once
 * in the constructor so that draw only looks up and copies. For any sheet but the plain one the
 * constructor makes a LayoutRows instead, and draw hands every row to it. The plain sheet keeps a
 * view of the ROM, not a copy, so the bytes must outlive the object.
 */
#include "raster/sheet_rows.h"

#include "core/geometry.h"
#include "core/viewer_state.h"

#include <algorithm>
#include <cstring>

SheetRows::SheetRows(std::span<const std::uint8_t> rom, const DisplayOptions& o)
    : rom_(rom.first(std::min<std::size_t>(rom.size(), maxRomSize))), options_(o), grid_(o.gridOn ? 1 : 0),
      glyphHeight_(isGlyphHeight(o.glyphHeight()) ? o.glyphHeight() : defaultGlyphHeight),
      cell_(cellHeight(grid_, glyphHeight_)), width_(sheetWidthFor(grid_)),
      height_(sheetHeightFor(int(rom_.size()) / 32, grid_, glyphHeight_)),
      gridPixel_(packedPixel(o.gridColour)) {
    if (!plainSheet(o)) {
        layoutRows_ = std::make_shared<const LayoutRows>(rom, o);
        width_ = layoutRows_->width();
        height_ = layoutRows_->height();
        return;
    }
    const std::uint32_t ink = packedPixel(inkWhite), paper = packedPixel(o.background);
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j) {
            // Mirroring is built into the table: byte 0x01 inks the last pixel normally and the
            // first when mirrored.
            const int mask = o.mirrorBits ? (1 << j) : (0x80 >> j);
            pixels_[std::size_t(b)][std::size_t(j)] = (b & mask) ? ink : paper;
        }
}

void SheetRows::draw(int y, std::uint32_t* line) const {
    if (layoutRows_) return layoutRows_->draw(y, line);
    const int g = grid_, h = glyphHeight_;
    if (g && y % cell_ == 0) {
        std::fill(line, line + width_, gridPixel_);
        return;
    }
    const int romSize = int(rom_.size());
    const int sheetRow = y / cell_;
    const int v = y % cell_ - g;
    const int r = options_.mirrorRows ? h - 1 - v : v;
    // Byte of row r in the first glyph of this sheet row. With h 16, the grid on and no mirroring,
    // y 20 gives sheetRow 1, v 2 and byte 514; the next glyph's is 530.
    const int rowStart = sheetRow * glyphsPerRow * h + r;
    std::uint32_t* px = line;
    for (int k = 0; k < glyphsPerRow; ++k) {
        const int index = rowStart + h * k;
        const std::uint8_t b = index < romSize ? rom_[std::size_t(index)] : 0;
        if (g) *px++ = gridPixel_;
        std::memcpy(px, pixels_[b].data(), sizeof pixels_[b]);
        px += 8;
    }
    if (g) *px = gridPixel_;
}
