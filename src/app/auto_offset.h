#pragma once
// --offset auto: where the command-line file is read from, in which glyph layout and how many glyphs, chosen
// by the font finder before any window exists.
#include "core/glyph_layout.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct CommandLine;

// The font --offset auto opens: its first byte, how its glyphs are stored (the glyph height is
// layout.height), how many it has and the code of its first glyph.
struct AutoFont {
    std::int64_t offset = 0;
    GlyphLayout layout;
    int glyphs = 0;
    int firstCode = 0;
};

struct FontCandidate;
// Of the finder's candidates, the font --offset auto opens (of the given height when one is given), if any.
std::optional<AutoFont> autoFontOf(const std::vector<FontCandidate>& candidates, std::optional<int> height);

// Sets the offset and the layout to the best font found in the file (of the glyph height given, when one
// was), and the found glyph count and first code. With none found, the offset stays 0 and err gets a line
// saying so. False, with the line saying why in err, when the file cannot be read: the run ends there.
bool resolveAutoOffset(CommandLine& commandLine, QString& err);
