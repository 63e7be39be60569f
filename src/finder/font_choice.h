#pragma once
// Choosing among the readings the scan makes of the fonts in a file: one candidate a font, the best few, as
// the scan goes, so that time stays linear and memory bounded however many fonts the file holds.
#include "finder/font_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The glyph counts most fonts have, counted from code 0 whatever their first code.
inline constexpr std::array<int, 3> usualFontSizes{128, 256, 512};

// Whether `glyphs` glyphs of a font whose first code is `first` end it at a usual size: where a font that
// follows it back to back starts.
inline bool endsAtUsualSize(qint64 glyphs, int first) {
    return std::any_of(usualFontSizes.begin(), usualFontSizes.end(),
                       [&](int size) { return glyphs == size - first; });
}

// One reading of a font: a run in one layout and alignment, with its printable glyphs.
struct FontReading {
    FontCandidate candidate;
    bool aligned = false; // no other alignment of the run's bytes cuts fewer strokes
    qint64 space = 0;     // where its printable glyphs begin, and end
    qint64 printableEnd = 0;
};

class FontChoice {
  public:
    void add(const FontReading& reading);
    // No reading to come has its printable glyphs before `frontier`: what lies wholly before it is settled.
    void settle(qint64 frontier);
    // Settles everything: at most maxFontCandidates candidates scoring fontListingScore or more, best first.
    std::vector<FontCandidate> finish();

  private:
    struct Pending {
        FontReading reading;
        std::uint64_t order = 0; // readings of equal score keep the order they came in
    };
    void choose(Pending* first, Pending* last);
    void keep(FontReading chosen);
    void retire(qint64 before);

    std::vector<Pending> pending_;    // in groups that a reading to come may still join
    std::vector<FontReading> recent_; // chosen, by offset; a font chosen later may still end their runs
    qint64 longestKept_ = 0;          // the most bytes a font chosen has spanned
    std::vector<FontCandidate> best_; // final, best first
    std::uint64_t count_ = 0;
};
