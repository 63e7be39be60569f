#include "sheet/sheet_render.h"

#include "core/geometry.h"
#include "platform/windowing.h"
#include "raster/sheet_raster.h"

namespace {

// Draws the whole sheet at its zoom into sheetImage. When its memory cannot be had the image stays missing
// and the view empty; the next layout of a loaded ROM tries again.
void drawSheet(ViewerState& s, Platform& p) {
    // The glyph layout may have changed since the ROM was read (the keys change the glyph height).
    s.plainHeight = plainHeightFor(s.layout, s.columns, s.glyphLimit, s.romSize);
    s.sheetWidth = sheetWidthFor(s.gridOn, s.columns, s.layout.width);
    s.sheetHeight = sheetHeightFor(s.plainHeight, s.gridOn, s.glyphHeight());
    const auto bytes = std::span<const std::uint8_t>(
        s.romData.data(), std::min<std::size_t>(s.romData.size(), std::size_t(s.romSize)));
    // The old picture is dropped before the new one is drawn, so two full sheets never coexist and its
    // memory serves the new one.
    p.images.free(sheetImage);
    QImage raster = drawZoomedSheetRaster(bytes, s.options());
    if (!raster.isNull()) p.images.store(sheetImage, std::move(raster));
    else if (s.sheetWidth == 0 || s.sheetHeight == 0)
        p.images.create(sheetImage, s.sheetWidth, s.sheetHeight);
}

void layOut(ViewerState& s, Platform& p) {
    const int width = scrollerWidth(s);
    const int height = viewHeight(s);
    p.resizeWindow(mainWindow, width, windowHeight(s.zoom, s.gridOn, p.menuBarHeight(), s.glyphHeight()));
    p.resizeScroller(width, height);
    p.images.resize(sheetImage, s.sheetWidth * s.zoom, s.sheetHeight * s.zoom);
    p.setInnerHeight(s.sheetHeight * s.zoom);
    p.setInnerWidth(s.sheetWidth * s.zoom);
    p.setViewImage(sheetView, sheetImage);
}

} // namespace

void renderSheet(ViewerState& s, Platform& p) {
    drawSheet(s, p);
    layOut(s, p);
}

void applyLayout(ViewerState& s, Platform& p) {
    if (!p.images.exists(sheetImage) && s.romSize > 0) drawSheet(s, p);
    layOut(s, p);
}
