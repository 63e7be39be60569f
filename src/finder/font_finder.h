#pragma once
// Finds runs of glyphs in a file of any size: one pass in blocks, memory bounded by the block and time linear
// in the file, for glyphs 8 pixels wide of heights 8, 14 and 16 and one more height if asked. A run is found
// by its printable ASCII glyphs (a blank space followed by 94 inked glyphs) and starts at its glyph 0x00
// where the 32 glyphs before the space look like glyphs, else at the space. The choice among the runs found
// is font_choice's, the score font_score's.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct FontCandidate {
    qint64 offset = 0; // first byte of the run
    int height = 0;    // bytes, or pixel rows, a glyph
    int glyphs = 0;    // length of the run
    double score = 0;  // 0 to 1: how much the printable glyphs look like a font's
};

// At or above this score a candidate is taken for a font; code, compressed data, text and zeros stay below.
inline constexpr double fontScoreThreshold = 0.6;
// Weaker candidates down to this score are still listed, for a person to look at.
inline constexpr double fontListingScore = 0.4;
inline constexpr int maxFontCandidates = 10;

// 8, 14 and 16, and the extra height (1 to 32) when it is not one of them.
std::vector<int> fontHeights(std::optional<int> extraHeight);

// The scan itself, fed with consecutive bytes of a file in blocks of any size; the result does not
// depend on how the file was cut into blocks.
class FontScan {
  public:
    explicit FontScan(const std::vector<int>& heights);
    ~FontScan();
    FontScan(const FontScan&) = delete;
    FontScan& operator=(const FontScan&) = delete;

    void feed(const std::uint8_t* bytes, std::size_t size);
    // Ends the scan: at most maxFontCandidates candidates scoring fontListingScore or more, best first.
    std::vector<FontCandidate> finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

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
