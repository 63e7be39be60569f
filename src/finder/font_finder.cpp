/*
 * Reads a file block by block into one buffer and hands each block to two scans, the second of
 * which also gets the zero runs the first has just found. At the end of the file the results of
 * both are combined. A failed read or a stop by the progress callback discards everything found so
 * far.
 */
#include "finder/font_finder.h"

#include "core/display_options.h"
#include "finder/font_scan.h"
#include "finder/strike_scan.h"
#include "io/file_read.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

std::vector<int> fontHeights(std::optional<int> extraHeight) {
    std::vector<int> heights{8, 14, 16};
    // An extra height already listed is skipped, so no height is scanned twice: 16 adds nothing,
    // 12 gives 8, 14, 16, 12.
    if (extraHeight && isGlyphHeight(*extraHeight) &&
        std::find(heights.begin(), heights.end(), *extraHeight) == heights.end())
        heights.push_back(*extraHeight);
    return heights;
}

std::optional<std::vector<FontCandidate>> findFonts(const QString& path, std::optional<int> extraHeight,
                                                    QString* error, std::size_t blockSize,
                                                    const ScanProgress& progress) {
    auto fail = [&](const QString& why) -> std::optional<std::vector<FontCandidate>> {
        if (error) *error = why;
        return std::nullopt;
    };
    ReadableFile file(path);
    if (!file.isOpen()) return fail(file.error());
    FontScan scan(fontHeights(extraHeight));
    StrikeScan strikes(fontHeights(extraHeight));
    // The kernel copies into a block that starts on a page several times faster than into one that does not.
    constexpr std::size_t page = 4096;
    blockSize = std::max<std::size_t>(blockSize, 1);
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> block(
        static_cast<std::uint8_t*>(std::aligned_alloc(page, (blockSize + page - 1) / page * page)),
        &std::free);
    if (!block) return fail(QStringLiteral("out of memory"));
    const qint64 total = file.size();
    qint64 scanned = 0;
    for (;;) {
        const qint64 n = file.readAt(block.get(), qint64(blockSize), scanned);
        if (n < 0) return fail(file.error());
        if (n == 0) break;
        scan.feed(block.get(), std::size_t(n));
        // Must follow scan.feed on the same block, which clears the list of ended zero runs and
        // refills it.
        strikes.feed(block.get(), std::size_t(n), scan.zeroRunsEnded(), scan.openZeroRun());
        scanned += n;
        if (progress && !progress(scanned, total)) return fail(QStringLiteral("stopped"));
    }
    // Finishing this scan first closes a zero run that reaches the end of the file, which
    // strikes.finish then receives.
    std::vector<FontCandidate> rows = scan.finish();
    return withStrikes(std::move(rows), strikes.finish(scan.zeroRunsEnded()));
}

std::optional<FontCandidate> bestOf(const std::vector<FontCandidate>& candidates, std::optional<int> height) {
    const auto best = std::find_if(candidates.begin(), candidates.end(), [&](const FontCandidate& c) {
        return c.score >= fontScoreThreshold && (!height || c.layout.height == *height);
    });
    if (best == candidates.end()) return std::nullopt;
    return *best;
}
