#pragma once
// What the viewer knows of the fonts in the file on view: the finder's candidates, once its one search of
// the file has ended, the search while it runs, and the jump asked for meanwhile.
#include <QString>
#include <cstdint>
#include <vector>

// A font the finder found: where it starts, its glyph height and how much it looks like a font (0 to 1).
struct FontPlace {
    std::int64_t offset = 0;
    int height = 0;
    double score = 0;
    friend bool operator==(const FontPlace&, const FontPlace&) = default;
};

// Where F3, Shift+F3 and the offset "auto" go.
enum class FontJump { none, next, previous, best };

struct FoundFonts {
    QString path;                 // the file searched or being searched; empty for none
    bool searched = false;        // the search of that file has ended and `fonts` holds what it found
    std::vector<FontPlace> fonts; // best first
    int search = 0;               // the number of the search under way, 0 when none runs
    int percent = -1;             // its progress as the title shows it, -1 where the title shows none
    FontJump pending = FontJump::none;
};
