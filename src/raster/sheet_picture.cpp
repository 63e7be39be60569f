/*
 * Draws the sheet at 1:1, then enlarges it, so above zoom 1 both pictures exist at once.
 */
#include "raster/sheet_picture.h"

#include "raster/image_scale.h"

QImage wholeSheetPicture(std::span<const std::uint8_t> rom, const RasterOptions& options, int zoom) {
    QImage raster = drawSheetRaster(rom, options);
    if (raster.isNull() || zoom == 1) return raster;
    return scaleNearest(raster, raster.width() * zoom, raster.height() * zoom);
}
