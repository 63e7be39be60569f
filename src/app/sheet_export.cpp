#include "app/sheet_export.h"

#include "app/command_line.h"
#include "codec/picture_file.h"
#include "core/file_name_part.h"
#include "core/geometry.h"
#include "io/file_write.h"
#include "io/rom_file.h"
#include "raster/sheet_picture.h"

namespace {

int failure(QString& err, const QString& reason) {
    err = QStringLiteral("chargaze: ") + reason + QLatin1Char('\n');
    return exportFailedExitCode;
}

} // namespace

int exportSheet(const CommandLine& c, QString& err) {
    const auto type = pictureFileTypeFor(c.exportPath);
    if (!type) return failure(err, QStringLiteral("%1 is neither .png nor .bmp").arg(c.exportPath));
    const auto rom = readRomFile(c.file, c.offset);
    if (!rom) return failure(err, QStringLiteral("Was not able to open ") + fileNamePart(c.file));
    RasterOptions options = rasterOptionsFor(c.display);
    options.glyphHeight = c.glyphHeight;
    if (sheetHeightFor(int(rom->size()) / 32, options.gridOn, options.glyphHeight) == 0)
        return failure(err, QStringLiteral("%1 holds no sheet row to export").arg(fileNamePart(c.file)));
    const QImage picture = wholeSheetPicture(*rom, options, c.display.zoom);
    if (picture.isNull()) return failure(err, QStringLiteral("no memory for the sheet's picture"));
    const QByteArray bytes = encodePictureFile(picture, *type);
    if (bytes.isEmpty()) return failure(err, QStringLiteral("the sheet could not be encoded"));
    if (const auto reason = replaceFileWith(c.exportPath, bytes))
        return failure(err, QStringLiteral("could not write %1: %2").arg(c.exportPath, *reason));
    return 0;
}
