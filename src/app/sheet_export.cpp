#include "app/sheet_export.h"

#include "app/command_line.h"
#include "codec/dib_writer.h"
#include "codec/picture_file.h"
#include "core/file_name_part.h"
#include "core/geometry.h"
#include "io/file_read.h"
#include "io/file_write.h"
#include "io/rom_file.h"
#include "raster/sheet_rows.h"

namespace {

int failure(QString& err, const QString& reason) {
    err = QStringLiteral("chargaze: ") + reason + QLatin1Char('\n');
    return exportFailedExitCode;
}

int writeFailure(QString& err, const QString& path, const QString& problem) {
    return failure(err, QStringLiteral("could not write %1: %2").arg(quotedName(path), problem));
}

} // namespace

bool writesOverItsInput(const CommandLine& c, QString& err) {
    // The one file an export must never write is the one it reads.
    if (!isSameFile(c.file, c.exportPath)) return false;
    failure(err, QStringLiteral("--export %1 is the file being exported; it is not written over")
                     .arg(quotedName(c.exportPath)));
    return true;
}

int exportSheet(const CommandLine& c, QString& err) {
    const auto type = pictureFileTypeFor(c.exportPath);
    if (!type)
        return failure(err, QStringLiteral("%1 is neither .png nor .bmp").arg(quotedName(c.exportPath)));
    if (writesOverItsInput(c, err)) return exportRefusedExitCode;
    QString reason;
    const auto rom = readRomFile(c.file, c.offset, &reason);
    if (!rom) return failure(err, readFailure(c.file, reason));
    const DisplayOptions& o = c.display;
    if (sheetHeightFor(plainHeightFor(o.layout, o.columns, o.glyphLimit, int(rom->size())), o.gridOn,
                       o.glyphHeight()) == 0)
        return failure(err, QStringLiteral("%1 holds no sheet row to export").arg(quotedName(c.file)));
    // The sheet is drawn a row at a time straight into the encoder, which zooms it as it goes: no picture
    // of the whole sheet is made, at 1:1 or zoomed.
    const SheetRows sheet(*rom, c.display);
    const PixelRows rows{sheet.width(), sheet.height(), c.display.zoom,
                         [&sheet](int y, std::uint32_t* scratch) {
                             sheet.draw(y, scratch);
                             return static_cast<const std::uint32_t*>(scratch);
                         }};
    if (*type == PictureFileType::Bmp) {
        // Written as it is packed, a piece at a time: the disk takes each while the next is made.
        FileReplacement file(c.exportPath);
        const bool packed =
            streamBmp(rows, [&file](const char* data, qsizetype size) { return file.append(data, size); });
        if (!packed && !file.failed()) return failure(err, QStringLiteral("the sheet could not be encoded"));
        if (const auto problem = file.commit()) return writeFailure(err, c.exportPath, *problem);
        return 0;
    }
    const QByteArray bytes = encodePictureFile(rows, *type);
    if (bytes.isEmpty()) return failure(err, QStringLiteral("the sheet could not be encoded"));
    if (const auto problem = replaceFileWith(c.exportPath, bytes))
        return writeFailure(err, c.exportPath, *problem);
    return 0;
}
