#pragma once
// Moving the window of the file on view: to another offset, in another glyph layout, or the same one read
// again, with the view kept as it was as far as the new bytes reach.
#include "core/glyph_layout.h"
#include "core/viewer_state.h"
#include "io/rom_file.h"

#include <cstdint>

class Platform;

// Shows bytes read from the file held at an offset, in glyphs of that layout: the character row at the top
// of the view stays there as far as the new sheet reaches, an open inspector shows the glyph now in its
// cell with that glyph's bytes (it closes when the new bytes do not reach the cell), and the title names the
// offset and the layout.
void showRomWindow(ViewerState& state, Platform& platform, RomWindow window, std::int64_t offset,
                   const GlyphLayout& layout);
// Reads the file held from the offset on (moved back to its last byte if it has shrunk below it) and shows
// it so; a file that cannot be read keeps the sheet as it is and says so in a message.
void moveToOffset(ViewerState& state, Platform& platform, std::int64_t offset);
void moveTo(ViewerState& state, Platform& platform, std::int64_t offset, const GlyphLayout& layout);
