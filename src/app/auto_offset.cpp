#include "app/auto_offset.h"

#include "app/command_line.h"
#include "core/file_name_part.h"
#include "finder/font_finder.h"
#include "io/file_read.h"

bool resolveAutoOffset(CommandLine& c, QString& err) {
    if (!c.offsetAuto || c.file.isEmpty()) return true;
    c.offset = 0;
    const std::optional<int> height = givenGlyphHeight(c);
    QString reason;
    const auto found = findFonts(c.file, height, &reason);
    if (!found) {
        err += QStringLiteral("chargaze: ") + readFailure(c.file, reason) + QLatin1Char('\n');
        return false;
    }
    const std::optional<FontCandidate> best = bestOf(*found, height);
    if (!best) {
        err += QStringLiteral("chargaze: no font found in %1; it is read from offset 0\n")
                   .arg(quotedName(c.file));
        return true;
    }
    c.offset = best->offset;
    c.foundGlyphs = best->glyphs;
    if (!height) c.display.layout.height = best->height;
    return true;
}
