#include "raster/sheet_raster.h"

#include "core/picture_memory.h"

QImage drawSheetRaster(std::span<const std::uint8_t> rom, const DisplayOptions& o) {
    if (!plainSheet(o)) return drawLayoutRaster(rom, o);
    const SheetRows rows(rom, o);
    QImage image = newPicture(rows.width(), rows.height());
    if (image.isNull()) return image;
    for (int y = 0; y < rows.height(); ++y) rows.draw(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}
