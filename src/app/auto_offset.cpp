#include "app/auto_offset.h"

#include "app/command_line.h"
#include "rom/file_name_part.h"
#include "rom/font_finder.h"

#include <algorithm>

void resolveAutoOffset(CommandLine& c, QString& err) {
    if (!c.offsetAuto || c.file.isEmpty()) return;
    c.offset = 0;
    const std::optional<int> height = givenGlyphHeight(c);
    const auto found = findFonts(c.file, height);
    if (!found) return;
    // Best first: the first that is taken for a font, of the height asked for if one was.
    const auto best = std::find_if(found->begin(), found->end(), [&](const FontCandidate& f) {
        return f.score >= fontScoreThreshold && (!height || f.height == *height);
    });
    if (best == found->end()) {
        err += QStringLiteral("chargaze: no font found in %1; it is read from offset 0\n")
                   .arg(fileNamePart(c.file));
        return;
    }
    c.offset = best->offset;
    if (!height) c.glyphHeight = best->height;
}
