/*
 * Turns a request for an automatic offset into concrete values: the font finder's candidates are
 * narrowed to one font, whose offset, layout, glyph count and first code are written into the
 * command line.
 */
#include "app/auto_offset.h"

#include "app/command_line.h"
#include "core/file_name_part.h"
#include "finder/font_finder.h"
#include "io/file_read.h"

std::optional<AutoFont> autoFontOf(const std::vector<FontCandidate>& candidates, std::optional<int> height) {
    const std::optional<FontCandidate> best = bestOf(candidates, height);
    if (!best) return std::nullopt;
    return AutoFont{best->offset, best->layout, best->glyphs, best->first};
}

bool resolveAutoOffset(CommandLine& c, QString& err) {
    if (!c.offsetAuto || c.file.isEmpty()) return true;
    // Set before the search, so a file without a font, which still counts as success, is read from
    // its start.
    c.offset = 0;
    const std::optional<int> height = givenGlyphHeight(c);
    QString reason;
    const auto found = findFonts(c.file, height, &reason);
    if (!found) {
        err += QStringLiteral("chargaze: ") + readFailure(c.file, reason) + QLatin1Char('\n');
        return false;
    }
    const std::optional<AutoFont> font = autoFontOf(*found, height);
    if (!font) {
        err += QStringLiteral("chargaze: no font found in %1; it is read from offset 0\n")
                   .arg(quotedName(c.file));
        return true;
    }
    c.offset = font->offset;
    c.display.layout = font->layout; // in the height given, when one was: the font is the best of that height
    // Kept even when a limit was given: with a limit of 10 and a font of 96 glyphs, this becomes
    // 96 and the limit stays 10.
    c.foundGlyphs = font->glyphs;
    // The font and nothing after it, unless --glyphs says how many.
    if (c.display.glyphLimit <= 0) c.display.glyphLimit = font->glyphs;
    c.foundFirstCode = std::uint32_t(font->firstCode);
    return true;
}
