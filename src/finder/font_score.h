#pragma once
// How much 95 consecutive glyphs look like the printable ASCII glyphs of a font, space to tilde: letters
// standing on one baseline under one cap line, solid strokes, small marks where they belong, lowercase
// below the cap line, descenders below the baseline, no glyph twice, rows that continue one another.
#include <cstdint>

inline constexpr int printableGlyphs = 95; // 0x20 to 0x7E

// 0 for nothing like a font, 1 for every trait present. `space` points at the glyph of 0x20, followed by
// the other 94 glyphs, `height` bytes each (one byte a row, top row first).
double printableAsciiScore(const std::uint8_t* space, int height);
