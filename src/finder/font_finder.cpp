#include "finder/font_finder.h"

#include "finder/bit_count.h"
#include "finder/font_choice.h"
#include "finder/font_score.h"
#include "io/file_read.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

// A run is found by its space: a blank glyph, so a run of at least `height` zero bytes, followed by 94
// glyphs that are not blank. Only the zero runs of the file are looked at closely, and only the runs whose
// printable glyphs score are followed further, so data without long zero runs costs one look at each
// eight bytes.
constexpr int maxHeight = 32;
constexpr int glyphsBeforeSpace = 0x20;
constexpr int inkedPrintable = printableGlyphs - 1; // '!' to '~'
constexpr int maxBadPrintable = 4;
constexpr int maxUnlikePrintable = 10;
// Some glyphs fill every row without repeating one (symbols, box drawing, scripts): past its printable
// glyphs a run forgives odd slots and ends only where seven of eight in a row look like no glyph.
constexpr int maxBadOfEight = 7;
constexpr int groupGlyphs = 32;
constexpr std::array<int, 3> usualSizes{128, 256, 512};
constexpr int maxBlankTail = 64;
// No font has more glyphs: a run that goes on (one glyph repeated over a whole disk image) is cut there, so
// what a run keeps stays bounded whatever the file holds.
constexpr int maxRunGlyphs = 2048;
constexpr int maxCopies = 8;
// A zero run is looked at once the search has gone past the printable glyphs of a space in it, and so knows
// the zero runs among them; the bytes kept reach back from there to the glyphs before such a space.
constexpr qint64 lookahead = (printableGlyphs + 1) * maxHeight;
constexpr qint64 lookback = lookahead + (glyphsBeforeSpace + 4) * maxHeight;

enum class Slot : std::uint8_t { blank, good, bad };

// A slot of h rows is blank, or good when it has a blank row or rows that mostly repeat the one or two
// above (vertical strokes, shading), else bad: random and compressed bytes are nearly all bad.
Slot classify(const std::uint8_t* rows, int h) {
    int blankRows = 0;
    for (int i = 0; i < h; ++i) blankRows += rows[i] == 0;
    if (blankRows == h) return Slot::blank;
    if (blankRows > 0) return Slot::good;
    int repeats = 0;
    for (int i = 0; i + 1 < h; ++i) repeats += rows[i] == rows[i + 1];
    for (int i = 0; i + 2 < h; ++i) repeats += rows[i] == rows[i + 2];
    return repeats >= h - 2 ? Slot::good : Slot::bad;
}

// Most glyphs of a font have a blank top or bottom row, or are strokes that repeat their rows.
bool glyphLike(const std::uint8_t* rows, int h, Slot c) {
    if (c != Slot::good) return c == Slot::blank;
    if (rows[0] == 0 || rows[h - 1] == 0) return true;
    int repeats = 0;
    for (int i = 0; i + 1 < h; ++i) repeats += rows[i] == rows[i + 1];
    return repeats >= h / 2;
}

// A stroke cut by a glyph boundary: ink in the row above that touches ink in the row below.
int cutAcross(std::uint8_t above, std::uint8_t below) {
    const unsigned spread = unsigned(below) | (unsigned(below) << 1 & 0xFF) | (unsigned(below) >> 1);
    return (above & spread ? 1 : 0) + inkBits(above & below);
}

// A run followed from its first glyph after its printable glyphs were found.
struct Tracker {
    int height = 0;
    qint64 start = 0;
    qint64 tilde = 0; // the slot of '~'
    qint64 next = 0;  // the next slot to look at
    qint64 lastSlot = 0;
    qint64 lastInked = 0;
    double score = 0;
    std::uint8_t badHistory = 0; // of the last eight slots, which ones looked like no glyph
    int badOfEight = 0;
    int copies = 0; // of the glyph before, in a row
    // Strokes cut by a boundary above row r of every glyph, for each r: the true alignment puts the
    // boundaries where they cut the fewest.
    std::array<long, maxHeight> cuts{};
    std::vector<std::array<long, maxHeight>> cutsAtGroups; // ... after each whole group of 32 glyphs
    qint64 limit = -1;                // where another font starts, if one was found after this one
    int like = 0;                     // glyph-like slots since the start
    std::array<int, 3> likeAtUsual{}; // ... at the usual sizes
    int groupSeen = 0;                // the group of 32 glyphs being looked at
    int groupLike = 0;
    qint64 lastInkedBeforeGroup = 0;
};

} // namespace

struct FontScan::Impl {
    std::vector<int> heights;
    int minHeight = maxHeight;
    std::vector<std::uint8_t> buf;
    qint64 bufStart = 0;
    qint64 next = 0;                                // where the search for zero runs goes on
    qint64 zeroRunStart = -1;                       // the zero run reaching `next`, if any
    std::deque<std::pair<qint64, qint64>> zeroRuns; // found, not yet looked at
    std::vector<Tracker> trackers;
    FontChoice choice;

    qint64 end() const { return bufStart + qint64(buf.size()); }
    const std::uint8_t* ptr(qint64 pos) const { return buf.data() + (pos - bufStart); }
    std::uint8_t at(qint64 pos) const { return buf[std::size_t(pos - bufStart)]; }
    bool slotExists(qint64 s, int h) const { return s >= bufStart && s + h <= end(); }

    // Finds the zero runs that end before `limit` and looks at each.
    void searchZeroRuns(qint64 limit) {
        qint64 p = next;
        if constexpr (std::endian::native == std::endian::little) {
            if (minHeight >= 8) {
                // A run of 8 or more zero bytes shows in the aligned words it touches: a zero word, or the
                // zero bytes at the end of one word and the start of the next.
                for (; p < limit && p % 8 != 0; ++p) zeroByte(p);
                for (; p + 8 <= limit; p += 8) {
                    std::uint64_t w;
                    std::memcpy(&w, ptr(p), 8);
                    if (w == 0) {
                        if (zeroRunStart < 0) zeroRunStart = p;
                        continue;
                    }
                    const int low = std::countr_zero(w) / 8, high = std::countl_zero(w) / 8;
                    if (zeroRunStart >= 0 || low > 0)
                        zeroRunEnds(zeroRunStart >= 0 ? zeroRunStart : p, p + low);
                    zeroRunStart = high > 0 ? p + 8 - high : -1;
                }
            }
        }
        for (; p < limit; ++p) zeroByte(p);
        next = p;
    }

    void zeroByte(qint64 p) {
        if (at(p) == 0) {
            if (zeroRunStart < 0) zeroRunStart = p;
        } else if (zeroRunStart >= 0) {
            zeroRunEnds(zeroRunStart, p);
        }
    }

    void zeroRunEnds(qint64 from, qint64 to) {
        zeroRunStart = -1;
        if (to - from >= minHeight) zeroRuns.push_back({from, to});
    }

    // Looks at the zero runs the search has passed far enough to know the zero runs after them.
    void lookAtZeroRuns(bool atEnd) {
        while (!zeroRuns.empty() && (atEnd || zeroRuns.front().second + lookahead <= next)) {
            const auto [from, to] = zeroRuns.front();
            for (const int h : heights) {
                if (to - from < h) continue;
                const auto blocker = std::find_if(zeroRuns.begin() + 1, zeroRuns.end(), [h](const auto& run) {
                    return run.second - run.first >= h;
                });
                for (qint64 k = 0; k < h && k <= to - from - h; ++k) {
                    const qint64 space = to - h - k;
                    if (blocker == zeroRuns.end() || !blankSlotIn(*blocker, space, h))
                        spaceCandidate(space, h);
                }
            }
            zeroRuns.pop_front();
        }
    }

    // Whether the zero run holds a blank slot among the 94 after the one at `space`: the glyphs after a
    // space are never blank.
    static bool blankSlotIn(const std::pair<qint64, qint64>& run, qint64 space, int h) {
        const qint64 first = space + (run.first - space + h - 1) / h * h;
        return first + h <= run.second && first <= space + qint64(inkedPrintable) * h;
    }

    // s is the last blank slot of a zero run at its alignment: a space if 94 glyphs that are not blank
    // follow, nearly all of them good and glyph-like.
    void spaceCandidate(qint64 space, int h) {
        int bad = 0, unlike = 0;
        for (int j = 1; j <= inkedPrintable; ++j) {
            const qint64 s = space + qint64(j) * h;
            if (!slotExists(s, h)) return;
            const Slot c = classify(ptr(s), h);
            if (c == Slot::blank || (c == Slot::bad && ++bad > maxBadPrintable)) return;
            if (!glyphLike(ptr(s), h, c) && ++unlike > maxUnlikePrintable) return;
        }
        const double score = printableAsciiScore(ptr(space), h);
        if (score < fontListingScore) return;
        qint64 start = space - qint64(glyphsBeforeSpace) * h;
        if (!slotExists(start, h) || !glyphsBefore(start, space, h)) start = space;
        endRunsAt(start, h, score);
        Tracker t;
        t.height = h;
        t.start = t.next = start;
        t.tilde = space + qint64(inkedPrintable) * h;
        t.lastSlot = t.lastInked = t.lastInkedBeforeGroup = t.tilde;
        t.score = score;
        trackers.push_back(t);
    }

    // Whether the slots from `from` to `to` hold glyphs: most of them inked, nearly all glyph-like. Zeros,
    // code and the data before a font that starts at its space do not.
    bool glyphsBefore(qint64 from, qint64 to, int h) const {
        int count = 0, inked = 0, unlike = 0;
        for (qint64 p = from; p < to; p += h, ++count) {
            const Slot c = classify(ptr(p), h);
            inked += c != Slot::blank;
            unlike += !glyphLike(ptr(p), h, c);
        }
        return 2 * inked >= count && 4 * unlike <= count;
    }

    // A run that goes on at the same height and alignment into a font that starts at `start` ends there.
    // A run that goes on into another font, which starts at `start` after its printable glyphs, ends there:
    // at once if it went past, else when it gets there.
    void endRunsAt(qint64 start, int h, double score) {
        for (Tracker& t : trackers) {
            const bool sameReading = t.height == h && (start - t.start) % h == 0;
            if (t.start >= start || start <= t.tilde || (!sameReading && score < fontScoreThreshold))
                continue;
            const qint64 end = t.start + (start - t.start) / t.height * t.height;
            if (t.limit < 0 || end < t.limit) t.limit = end;
            if (t.next <= t.limit) continue;
            t.lastSlot = std::min(t.lastSlot, t.limit - t.height);
            t.lastInked = std::min(t.lastInked, t.limit - t.height);
            finishRun(t);
        }
        dropFinished();
    }

    void advance(Tracker& t) {
        const int h = t.height;
        while (t.height && t.next + h <= end()) {
            if (t.next == t.limit) {
                finishRun(t);
                return;
            }
            follow(t, t.next);
            t.next += h;
        }
    }

    void follow(Tracker& t, qint64 s) {
        const int h = t.height;
        const std::uint8_t* rows = ptr(s);
        const Slot c = classify(rows, h);
        t.lastSlot = s;
        for (int r = s > 0 ? 0 : 1; r < h; ++r) t.cuts[std::size_t(r)] += cutAcross(at(s + r - 1), at(s + r));
        const bool like = glyphLike(rows, h, c);
        t.like += like;
        if (c == Slot::good && like) t.lastInked = std::max(t.lastInked, s);
        const qint64 index = (s - t.start) / h;
        for (std::size_t u = 0; u < usualSizes.size(); ++u)
            if (index + 1 == usualSizes[u]) t.likeAtUsual[u] = t.like;
        if ((index + 1) % groupGlyphs == 0) t.cutsAtGroups.push_back(t.cuts);
        if (index + 1 >= maxRunGlyphs) {
            finishRun(t);
            return;
        }
        if (s <= t.tilde) return;
        // One inked glyph over and over is a fill, not a font's glyphs: the run ends before it.
        t.copies = c != Slot::blank && std::memcmp(rows, rows - h, std::size_t(h)) == 0 ? t.copies + 1 : 0;
        if (t.copies + 1 >= maxCopies) {
            t.lastSlot = s - qint64(maxCopies) * h;
            t.lastInked = std::min(t.lastInked, t.lastSlot);
            finishRun(t);
            return;
        }

        const bool bad = c == Slot::bad;
        t.badOfEight += (bad ? 1 : 0) - (t.badHistory >> 7);
        t.badHistory = std::uint8_t(t.badHistory << 1 | (bad ? 1 : 0));
        ++t.groupSeen;
        t.groupLike += like;
        if (t.badOfEight >= maxBadOfEight) {
            finishRun(t);
            return;
        }
        if ((index + 1) % groupGlyphs == 0) {
            // A group of 32 where most slots are not glyph-like is past the font's end.
            if (t.groupSeen >= groupGlyphs / 4 && t.groupLike * 5 < t.groupSeen * 3) {
                t.lastSlot = s - qint64(t.groupSeen) * h;
                t.lastInked = std::min(t.lastInked, t.lastInkedBeforeGroup);
                finishRun(t);
                return;
            }
            t.groupSeen = t.groupLike = 0;
            t.lastInkedBeforeGroup = t.lastInked;
        }
        if (s - t.lastInked > qint64(maxBlankTail) * h) finishRun(t);
    }

    void finishRun(Tracker& t) {
        const int h = t.height;
        if (!h) return;
        t.height = 0; // finished
        int glyphs = int((t.lastInked - t.start) / h + 1);
        const int seen = int((t.lastSlot - t.start) / h + 1);
        const bool limited = t.limit >= 0 && t.lastSlot + 2 * h >= t.limit;
        // A font's last glyphs may be blank; where the run went on, it fills up to the usual size. A few
        // glyphs past a usual size that mostly look like no glyph are the data after the font.
        for (std::size_t u = 0; u < usualSizes.size(); ++u) {
            const int usual = usualSizes[u];
            // Where the next font's readings cut it short, its exact start is sorted out among the results.
            if (glyphs < usual && usual - glyphs <= usual / 16 && (seen >= usual || limited)) glyphs = usual;
            const bool unlike = 2 * (t.like - t.likeAtUsual[u]) < glyphs - usual;
            if (glyphs > usual && (glyphs - usual <= usual / 32 || (glyphs - usual <= usual / 16 && unlike)))
                glyphs = usual;
        }
        // The boundary that cuts the fewest strokes, nearest to this run's own on a tie; a run read a few
        // rows off moves there.
        auto shiftOf = [h](int r) { return r <= h / 2 ? r : r - h; };
        // Counted over the run's glyphs only, to the end of their last group of 32: not over what followed.
        const std::size_t groups = std::size_t((glyphs + groupGlyphs - 1) / groupGlyphs);
        const auto& cuts =
            groups <= t.cutsAtGroups.size() && groups > 0 ? t.cutsAtGroups[groups - 1] : t.cuts;
        int best = 0;
        for (int r = 1; r < h; ++r) {
            const long a = cuts[std::size_t(r)], b = cuts[std::size_t(best)];
            if (a < b || (a == b && std::abs(shiftOf(r)) < std::abs(shiftOf(best)))) best = r;
        }
        const qint64 offset = std::max<qint64>(0, t.start + shiftOf(best));
        const qint64 space = t.tilde - qint64(inkedPrintable) * h + shiftOf(best);
        choice.add({{offset, h, glyphs, t.score}, best == 0, space, space + qint64(printableGlyphs) * h});
    }

    void dropFinished() {
        trackers.erase(
            std::remove_if(trackers.begin(), trackers.end(), [](const Tracker& t) { return t.height == 0; }),
            trackers.end());
    }

    void advanceAll() {
        for (std::size_t i = 0; i < trackers.size(); ++i) advance(trackers[i]);
        dropFinished();
    }

    // No reading to come has its printable glyphs before this: a run followed now, a zero run not yet looked
    // at, or bytes not yet searched hold every space still to be found.
    qint64 frontier() const {
        qint64 f = next;
        if (zeroRunStart >= 0) f = std::min(f, zeroRunStart);
        if (!zeroRuns.empty()) f = std::min(f, zeroRuns.front().first);
        for (const Tracker& t : trackers) f = std::min(f, t.tilde - qint64(printableGlyphs) * t.height);
        return f - maxHeight;
    }

    void dropConsumed() {
        qint64 keepFrom = next - lookback;
        for (const Tracker& t : trackers) keepFrom = std::min(keepFrom, t.next - maxHeight);
        keepFrom = std::max(keepFrom, bufStart);
        if (keepFrom - bufStart < qint64(buf.size() / 2)) return;
        buf.erase(buf.begin(), buf.begin() + (keepFrom - bufStart));
        bufStart = keepFrom;
    }
};

std::vector<int> fontHeights(std::optional<int> extraHeight) {
    std::vector<int> heights{8, 14, 16};
    if (extraHeight && *extraHeight >= 1 && *extraHeight <= maxHeight &&
        std::find(heights.begin(), heights.end(), *extraHeight) == heights.end())
        heights.push_back(*extraHeight);
    return heights;
}

FontScan::FontScan(const std::vector<int>& heights) : impl_(std::make_unique<Impl>()) {
    for (const int h : heights)
        if (h >= 1 && h <= maxHeight) {
            impl_->heights.push_back(h);
            impl_->minHeight = std::min(impl_->minHeight, h);
        }
}

FontScan::~FontScan() = default;

void FontScan::feed(const std::uint8_t* bytes, std::size_t size) {
    Impl& d = *impl_;
    d.buf.insert(d.buf.end(), bytes, bytes + size);
    d.searchZeroRuns(d.end());
    d.lookAtZeroRuns(false);
    d.advanceAll();
    d.choice.settle(d.frontier());
    d.dropConsumed();
}

std::vector<FontCandidate> FontScan::finish() {
    Impl& d = *impl_;
    d.searchZeroRuns(d.end());
    if (d.zeroRunStart >= 0) d.zeroRunEnds(d.zeroRunStart, d.end());
    d.lookAtZeroRuns(true);
    d.advanceAll();
    for (Tracker& t : d.trackers) d.finishRun(t);
    d.trackers.clear();
    return d.choice.finish();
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
        scanned += n;
        if (progress && !progress(scanned, total)) return fail(QStringLiteral("stopped"));
    }
    return scan.finish();
}

std::optional<FontCandidate> bestOf(const std::vector<FontCandidate>& candidates, std::optional<int> height) {
    const auto best = std::find_if(candidates.begin(), candidates.end(), [&](const FontCandidate& c) {
        return c.score >= fontScoreThreshold && (!height || c.height == *height);
    });
    if (best == candidates.end()) return std::nullopt;
    return *best;
}
