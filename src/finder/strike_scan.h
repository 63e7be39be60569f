#pragma once
// The scan for fonts 8 pixels wide stored as a strike: every glyph's first row, one byte a glyph, then every
// second row, rows P bytes apart, as stored or inverted. Found from the long runs of zeros (of ones when
// inverted) a strike's blank rows leave, its pitch from the rows that repeat at that distance, and scored as
// the glyphs it holds. Memory stays bounded by what the widest strike needs around a run, whatever the file
// holds.
#include "finder/font_finder.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class StrikeScan {
  public:
    // Strikes of each of the heights (1 to 32).
    explicit StrikeScan(const std::vector<int>& heights);
    ~StrikeScan();
    StrikeScan(const StrikeScan&) = delete;
    StrikeScan& operator=(const StrikeScan&) = delete;

    // The result does not depend on how the file is cut into blocks. The zero runs of the bytes are the
    // row scan's (it finds every one of a glyph's bytes or more): those that ended within them, in order,
    // and the start of the one reaching their end, or -1.
    void feed(const std::uint8_t* bytes, std::size_t size,
              const std::vector<std::pair<qint64, qint64>>& zeroRuns, qint64 openZeroRun);
    // Ends the scan, given the zero runs the end of the file ended: the strikes found, best first, each
    // scoring fontScoreThreshold or more; an inverted one has layout.invert set.
    std::vector<FontCandidate> finish(const std::vector<std::pair<qint64, qint64>>& zeroRuns);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The candidates of both scans as one list, best first and at most maxFontCandidates long: where a strike
// and a reading of rows claim the same bytes, the one scoring higher.
std::vector<FontCandidate> withStrikes(std::vector<FontCandidate> rows, std::vector<FontCandidate> strikes);
