#pragma once
// The scan for fonts in consecutive bytes of a file: runs of glyphs found by their space (a blank glyph
// followed by printable ones), in rows of 8 pixels of the heights asked for, in columns of 8 pixels 5 or 6
// columns wide, each as stored and inverted, and followed to their end. Memory stays bounded by what a
// run and a block need, whatever the file holds.
#include "finder/font_finder.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The shortest zero run the scan tells other scans of.
inline constexpr int zeroRunTold = 16;

class FontScan {
  public:
    // Rows of each of the heights (1 to 32) and columns of 8 pixels.
    explicit FontScan(const std::vector<int>& heights);
    ~FontScan();
    FontScan(const FontScan&) = delete;
    FontScan& operator=(const FontScan&) = delete;

    // The result does not depend on how the file is cut into blocks.
    void feed(const std::uint8_t* bytes, std::size_t size);
    // Ends the scan: at most maxFontCandidates candidates scoring fontListingScore or more, best first.
    std::vector<FontCandidate> finish();
    // The zero runs of the bytes as fed that the last feed or finish saw end, in the file's order: every one
    // of zeroRunTold bytes or more; and where the one reaching the end of the bytes fed so far starts, or
    // -1. Other scans that look for zero runs take them from here.
    const std::vector<std::pair<qint64, qint64>>& zeroRunsEnded() const;
    qint64 openZeroRun() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
