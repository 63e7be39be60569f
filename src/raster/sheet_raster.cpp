/*
 * Fills a picture from SheetRows, one row at a time at 1:1 or in bands when zoomed; at 1:1 any
 * sheet but the plain one goes to drawLayoutRaster.
 */
#include "raster/sheet_raster.h"

#include "core/picture_memory.h"
#include "raster/image_scale.h"

QImage drawSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& o) {
    if (!plainSheet(o)) return drawLayoutRaster(rom, o);
    const SheetRows rows(rom, o);
    QImage image = newPicture(rows.width(), rows.height());
    if (image.isNull()) return image;
    for (int y = 0; y < rows.height(); ++y) rows.draw(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

QImage drawZoomedSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& o) {
    if (o.zoom <= 1) return drawSheetRaster(rom, o);
    const SheetRows rows(rom, o);
    // The bands share one SheetRows, which works because draw is const and writes only to the line
    // it is given.
    return zoomedPicture(rows.width(), rows.height(), o.zoom, [&rows](int y, std::uint32_t* scratch) {
        rows.draw(y, scratch);
        return static_cast<const std::uint32_t*>(scratch);
    });
}
