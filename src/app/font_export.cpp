/*
 * Cuts a run of glyphs out of data read from a ROM, encodes it and puts it in place of the output
 * file. fontSourceFor checks the request against the data and fills a FontSource; writeFont picks
 * the format, encodes and writes, and both exports here end in it. Problems travel back as an
 * optional string, where nothing means success. The data starts at the request's offset, so glyph
 * positions count from there and not from the start of the file.
 */
#include "app/font_export.h"

#include "app/command_line.h"
#include "app/sheet_export.h"
#include "codec/font_file.h"
#include "core/file_name_part.h"
#include "core/glyph_set.h"
#include "finder/font_finder.h"
#include "io/file_read.h"
#include "io/file_write.h"
#include "io/rom_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString hex(std::int64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

// The font the request asks for out of the data, or the reason there is none.
std::optional<QString> fontSourceFor(const FontRequest& r, const std::vector<std::uint8_t>& data,
                                     FontSource& font) {
    // whole is tested before count is used: past that test a count left out is at least 1, so
    // count - 1 names a glyph that exists. A count given has to be 1 or more for the same reason.
    const std::int64_t size = std::int64_t(data.size());
    const std::int64_t whole = wholeGlyphs(r.layout, size);
    const std::int64_t count = r.count ? *r.count : whole;
    const QString where = QStringLiteral("%1 from offset %2").arg(fileNamePart(r.file), hex(r.offset));
    if (whole == 0) return QStringLiteral("%1 holds no whole glyph of %2").arg(where, layoutName(r.layout));
    if (count > whole)
        return QStringLiteral("%1 holds %2 whole glyphs of %3, not %4")
            .arg(where)
            .arg(whole)
            .arg(layoutName(r.layout))
            .arg(count);
    // Added in 64 bits so the sum cannot wrap. 256 glyphs from 0x10FF00 end at 0x10FFFF and pass;
    // 257 are refused.
    if (std::int64_t(r.firstCode) + count - 1 > std::int64_t(maxFontCode))
        return QStringLiteral("%1 glyphs from code %2 would pass the last code, 0x10FFFF")
            .arg(count)
            .arg(hex(r.firstCode));
    font.glyphs = glyphSetOf(r.layout, data.data(), size, int(count), r.firstCode);
    // The region the glyphs span; for a strike or a split layout the bytes between their parts too.
    const std::int64_t first = glyphBytesOf(r.layout, 0).first, last = glyphBytesOf(r.layout, count - 1).last;
    // last is the final byte itself, hence the + 1: 256 glyphs of 16 bytes in a row span 0 to
    // 4095, so 4096 bytes. QByteArray copies them.
    font.bytes = QByteArray(reinterpret_cast<const char*>(data.data() + first), qsizetype(last - first + 1));
    font.offset = r.offset + first;
    font.layout = r.layout;
    font.fileName = fileNamePart(r.file);
    return std::nullopt;
}

int failure(QString& err, const QString& reason) {
    err = QStringLiteral("chargaze: ") + reason + QLatin1Char('\n');
    return exportFailedExitCode;
}

} // namespace

std::optional<QString> writeFont(const FontRequest& request, const std::vector<std::uint8_t>& data,
                                 const QString& out) {
    const auto type = fontFileTypeFor(out);
    if (!type) return QStringLiteral("%1 names no font file (.psf, .psf1, .bdf or .h)").arg(out);
    FontSource font;
    if (const auto problem = fontSourceFor(request, data, font)) return problem;
    font.name = QFileInfo(out).completeBaseName();
    const FontBytes file = encodeFontFile(font, *type);
    if (!file.refusal.isEmpty()) return QStringLiteral("%1: %2").arg(out, file.refusal);
    // Reached only once the format, the request and the encoding have passed, so a refusal leaves
    // a file already there untouched.
    if (const auto reason = replaceFileWith(out, file.bytes))
        return QStringLiteral("could not write %1: %2").arg(quotedName(out), *reason);
    return std::nullopt;
}

int exportFont(const CommandLine& c, QString& err) {
    if (writesOverItsInput(c, err)) return exportRefusedExitCode;
    QString reason;
    const auto rom = readRomFile(c.file, c.offset, &reason);
    if (!rom) return failure(err, readFailure(c.file, reason));
    // A limit given wins over foundGlyphs, and with neither the font takes every whole glyph. A
    // limit past the data is refused in fontSourceFor, whereas the window's key first cuts it down
    // to what the data holds.
    const std::optional<int> limit =
        c.display.glyphLimit > 0 ? std::optional<int>(c.display.glyphLimit) : c.foundGlyphs;
    FontRequest request{c.file, c.offset, c.display.layout, limit,
                        c.firstCode.value_or(c.foundFirstCode.value_or(0))};
    if (const auto problem = writeFont(request, *rom, c.exportPath)) return failure(err, *problem);
    return 0;
}

int exportAllFonts(const CommandLine& c, QTextStream& out, QTextStream& err) {
    if (!QDir().mkpath(c.exportAllDir)) {
        err << QStringLiteral("chargaze: could not make the folder %1").arg(c.exportAllDir) << Qt::endl;
        return exportFailedExitCode;
    }
    // A failure is kept in status and the loops go on, so one unreadable file or refused font does
    // not cost the others their output.
    int status = 0;
    for (const QString& file : c.exportAllFiles) {
        QString error;
        const auto found = findFonts(file, givenGlyphHeight(c), &error);
        if (!found) {
            err << QStringLiteral("chargaze: ") << readFailure(file, error) << Qt::endl;
            status = exportFailedExitCode;
            continue;
        }
        for (const FontCandidate& candidate : *found) {
            if (candidate.score < fontScoreThreshold) continue;
            // Read again for each font, because writeFont wants data that starts at the font's own
            // offset. When this fails, both paths below are reported.
            const auto rom = readRomFile(file, candidate.offset);
            FontRequest request{file, candidate.offset, candidate.layout, candidate.glyphs,
                                c.firstCode.value_or(std::uint32_t(candidate.first))};
            // completeBaseName drops only the last extension: a font at 0x1A00 in bios.v2.bin goes
            // to bios.v2-0x1A00.psf and .bdf.
            const QString stem =
                QDir(c.exportAllDir)
                    .filePath(QFileInfo(file).completeBaseName() + QLatin1Char('-') + hex(candidate.offset));
            for (const char* extension : {".psf", ".bdf"}) {
                const QString path = stem + QLatin1String(extension);
                const auto problem = rom ? writeFont(request, *rom, path)
                                         : std::optional<QString>(QStringLiteral("cannot read ") + file);
                if (problem) {
                    err << QStringLiteral("chargaze: ") << *problem << Qt::endl;
                    status = exportFailedExitCode;
                } else {
                    out << path << Qt::endl;
                }
            }
        }
    }
    return status;
}
