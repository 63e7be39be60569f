#pragma once
// The scan for fonts in consecutive bytes of a file: runs of glyphs found by their space (a blank glyph
// followed by printable ones), in rows of 8 pixels of the heights asked for, in columns of 8 pixels 5 or 6
// columns wide, each as stored and inverted, and followed to their end. Memory stays bounded by what a
// run and a block need, whatever the file holds.
#include "finder/font_finder.h"

#include <cstdint>
#include <memory>
#include <vector>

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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
