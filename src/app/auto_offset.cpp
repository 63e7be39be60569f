#include "app/auto_offset.h"

#include "app/command_line.h"
#include "core/file_name_part.h"
#include "finder/font_finder.h"

void resolveAutoOffset(CommandLine& c, QString& err) {
    if (!c.offsetAuto || c.file.isEmpty()) return;
    c.offset = 0;
    const std::optional<int> height = givenGlyphHeight(c);
    const auto found = findFonts(c.file, height);
    if (!found) return;
    // A file that cannot be read opens at 0 and says so as any file does; one without a font says that.
    const std::optional<FontCandidate> best = bestOf(*found, height);
    if (!best) {
        err += QStringLiteral("chargaze: no font found in %1; it is read from offset 0\n")
                   .arg(fileNamePart(c.file));
        return;
    }
    c.offset = best->offset;
    c.foundGlyphs = best->glyphs;
    if (!height) c.display.layout.height = best->height;
}
