#pragma once
// Finds fonts in a file of any size, in one pass in blocks with memory bounded by the block and time linear
// in the file: glyphs 8 pixels wide in rows of heights 8, 14 and 16 and one more height if asked, and 5 and
// 6 columns of 8 pixels; stored with the first pixel in either bit, inverted or not; the printable
// characters in ASCII's order or a home computer's. The scan is font_scan's, the score font_score's, the
// choice among the runs found font_choice's.
#include "core/glyph_layout.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

struct FontCandidate {
    qint64 offset = 0;  // the first byte of its first glyph
    GlyphLayout layout; // how its glyphs are stored; the glyph height is layout.height
    int glyphs = 0;     // how many glyphs the font has from there
    int first = 0;      // the code of its first glyph: 0 when the font has its glyphs 0x00 to 0x1F, else 0x20
    double score = 0;   // 0 to 1: how much the printable glyphs look like a font's
};

// At or above this score a candidate is taken for a font; code, compressed data, text and zeros stay below.
inline constexpr double fontScoreThreshold = 0.6;
// Weaker candidates down to this score are still listed, for a person to look at.
inline constexpr double fontListingScore = 0.4;
inline constexpr int maxFontCandidates = 10;

// 8, 14 and 16, and the extra height (1 to 32) when it is not one of them.
std::vector<int> fontHeights(std::optional<int> extraHeight);

// Told after each block how many of the file's bytes have been scanned and how many it has; false stops the
// scan.
using ScanProgress = std::function<bool(qint64 scanned, qint64 total)>;

// Scans a regular file in blocks of blockSize bytes. Nothing, and the reason in *error, when it cannot be
// read or the progress stopped it.
std::optional<std::vector<FontCandidate>> findFonts(const QString& path, std::optional<int> extraHeight,
                                                    QString* error = nullptr,
                                                    std::size_t blockSize = std::size_t(1) << 20,
                                                    const ScanProgress& progress = {});

// Of candidates listed best first, the first scoring fontScoreThreshold or more, of the given height when
// one is given.
std::optional<FontCandidate> bestOf(const std::vector<FontCandidate>& candidates, std::optional<int> height);
