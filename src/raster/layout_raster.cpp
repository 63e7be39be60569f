#include "raster/layout_raster.h"

#include "core/parallel_bands.h"
#include "core/picture_memory.h"

#include <algorithm>

QImage drawLayoutRaster(std::span<const std::uint8_t> rom, const DisplayOptions& options) {
    const LayoutRows rows(rom, options);
    QImage image = newPicture(rows.width(), rows.height());
    if (image.isNull() || rows.height() == 0) return image;
    const std::int64_t cellRows = rows.cellRows();
    const int bands = int(std::min<std::int64_t>(cellRows, std::int64_t(usableCores()) * 4));
    // The picture's memory is taken once: asking the picture for a line from several threads would have
    // each of them touch its shared bookkeeping.
    std::uint8_t* bits = image.bits();
    const std::ptrdiff_t bytesPerLine = image.bytesPerLine();
    const bool drawn = runBands(bands, [&](int band) {
        rows.drawCellRows(cellRows * band / bands, cellRows * (band + 1) / bands, bits, bytesPerLine);
    });
    return drawn ? image : QImage();
}
