#include "finder/strike_scan.h"

#include "finder/bit_count.h"
#include "finder/font_choice.h"
#include "finder/font_scan.h"
#include "finder/font_score.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A strike's row holds at least the printable characters, one byte each; rows wider than this are taken for
// no font's.
constexpr int minPitch = 95;
constexpr int maxPitch = 512;
// A blank row of a strike leaves a zero run as long as the glyphs blank in that row: the capitals' bottom
// row, the top rows above them. Shorter runs are everywhere in code.
constexpr int minZeroRun = 16;
static_assert(minZeroRun >= zeroRunTold, "the row scan tells of every zero run as long");
// The runs of ones an inverted strike's blank rows leave, as long (an 8x8 font's bottom row leaves no longer
// ones between its descenders).
constexpr int minOnesRun = minZeroRun;
// The pitch is where the rows next to a run repeat one another, as a glyph's rows do: looked at under the
// run's first columns, a few rows up and down.
constexpr int probeColumns = 16;
constexpr int probeRows = 3;
constexpr int maxBlankRows = 2; // rows skipped that are mostly blank, as more of a font's top rows may be
constexpr int minRepeats = 8;
constexpr int maxPitchesTried = 2;
// Bytes around a run: a font leaves one edge column of its glyphs blank for the space between them, so
// that the rows beside a run in a strike keep one edge bit clear.
constexpr int edgeBytes = 64;
// A strike is one more chance for data to look like a font: it must score as high as every reading that
// is not plain rows does.
constexpr double strikeScore = 0.8;
constexpr double closeScores = 0.05;
// Of the printable glyphs, so many rows repeated in the row beyond a reading's edge make it a row of the
// font.
constexpr int minRepeatedRows = 12;
constexpr int controlGlyphs = 0x20;
// Whether a space followed by so many glyphs that are not blank may be the space of the order: as many or
// more, or just as many when the order has a blank glyph after them.
bool spaceFits(const GlyphOrder& order, qint64 inked) {
    return order.blankAfterInked ? inked == order.inkedAfterSpace : inked >= order.inkedAfterSpace;
}

bool spaceOfAnOrder(qint64 inked) {
    return std::any_of(glyphOrders().begin(), glyphOrders().end(),
                       [&](const GlyphOrder& order) { return spaceFits(order, inked); });
}

struct ZeroRun {
    qint64 from = 0;
    qint64 to = 0;
};

struct Reading {
    FontCandidate candidate;
    int inkedRows = 0; // rows with ink in any of its glyphs
};

// Of two readings of one strike: the higher score, but of two that score about the same the one whose rows
// all hold ink (a font's blank top and bottom rows read as part of it), then the one of fewer rows (the rows
// of zeros around a font in zeros are not its).
bool better(const Reading& a, const Reading& b) {
    const double d = a.candidate.score - b.candidate.score;
    if (std::abs(d) < closeScores && a.inkedRows != b.inkedRows) return a.inkedRows > b.inkedRows;
    if (d != 0) return d > 0;
    return a.candidate.layout.height < b.candidate.layout.height;
}

// Under the first columns of a run, the rows `step` apart from it, from the first of them whose bytes are
// mostly inked (the glyphs blank in a strike's row have ink a row or three further on, where a table whose
// records are as long keeps its zeros in the same columns): the bytes of each of probeRows rows that the next
// repeats and that are not blank, nor wholly inked in inverted bytes (where the zeros around an inverted
// strike are a fill of ones that repeats at every distance); 0 when no row near enough is inked.
template <bool inverted> int repeatsAlong(const std::uint8_t* run, qint64 step) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ones = _mm_cmpeq_epi8(zero, zero);
    for (int first = 1; first <= maxBlankRows + 1; ++first) {
        __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + first * step));
        __m128i blank = _mm_cmpeq_epi8(row, zero);
        const unsigned blanks = unsigned(_mm_movemask_epi8(blank));
        if (inkBits(blanks) + inkBits(blanks >> 8) > probeColumns / 2) continue;
        if (inverted) blank = _mm_or_si128(blank, _mm_cmpeq_epi8(row, ones));
        __m128i count = zero; // minus the repeats, a byte a column
        for (int k = first + 1; k <= first + probeRows; ++k) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + k * step));
            count = _mm_add_epi8(count, _mm_andnot_si128(blank, _mm_cmpeq_epi8(row, next)));
            row = next;
            blank = _mm_cmpeq_epi8(row, zero);
            if (inverted) blank = _mm_or_si128(blank, _mm_cmpeq_epi8(row, ones));
        }
        const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, count), zero);
        return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
    return 0;
#else
    for (int first = 1; first <= maxBlankRows + 1; ++first) {
        if (std::count(run + first * step, run + first * step + probeColumns, 0) > probeColumns / 2) continue;
        int n = 0;
        for (int k = first; k < first + probeRows; ++k)
            for (int i = 0; i < probeColumns; ++i) {
                const std::uint8_t b = run[k * step + i];
                n += b != 0 && (!inverted || b != 0xFF) && b == run[(k + 1) * step + i];
            }
        return n;
    }
    return 0;
#endif
}

qint64 spanEnd(const FontCandidate& c) {
    if (c.layout.strikePitch > 0)
        return c.offset + qint64(c.layout.height - 1) * c.layout.strikePitch + c.glyphs;
    return c.offset + qint64(c.glyphs) * glyphStride(c.layout);
}

bool ranksBefore(const FontCandidate& a, const FontCandidate& b) {
    return a.score != b.score ? a.score > b.score : a.offset < b.offset;
}

// Whether the bytes, inverted when `flip` is 0xFF, keep one edge bit clear and are rows of one or two
// strokes of two pixels a row or more, as the rows of a font's glyphs nearly all are, where tables of small
// numbers are not.
template <std::uint8_t flip> bool likeGlyphRows(const std::uint8_t* bytes, qint64 size) {
    int inked = 0, left = 0, right = 0, broken = 0, bits = 0;
    for (qint64 i = 0; i < size; ++i) {
        const unsigned b = bytes[i] ^ flip;
        inked += b != 0;
        left += b >> 7;
        right += b & 1;
        broken += inkBits(b & ~(b << 1)) > 2;
        bits += inkBits(b);
    }
    return inked >= 4 && 8 * std::min(left, right) <= inked && 8 * broken <= inked && bits >= 2 * inked;
}

// The runs of ones (0xFF) in bytes fed block by block, as the row scan tells of its zero runs: every one of
// minOnesRun bytes or more. One byte in minOnesRun is looked at, four at a glance, as a run that long holds
// one of them: machine code, where ones are rare, costs little more than the look.
class OnesRuns {
  public:
    void feed(const std::uint8_t* b, std::size_t n) {
        constexpr std::uint8_t one = 0xFF;
        constexpr std::size_t step = minOnesRun;
        ended_.clear();
        std::size_t from = 0; // no run starts before this, but the open one
        if (open_ >= 0) {
            while (from < n && b[from] == one) ++from;
            if (from == n) {
                fed_ += qint64(n);
                return;
            }
            ends(open_, fed_ + qint64(from));
            open_ = -1;
        }
        for (std::size_t at = from + step - 1; at < n;) {
            if (at + 3 * step < n && std::max(std::max(b[at], b[at + step]),
                                              std::max(b[at + 2 * step], b[at + 3 * step])) != one) {
                at += 4 * step;
                continue;
            }
            if (b[at] != one) {
                at += step;
                continue;
            }
            std::size_t first = at, last = at + 1;
            while (first > from && b[first - 1] == one) --first;
            while (last < n && b[last] == one) ++last;
            if (last == n) {
                open_ = fed_ + qint64(first);
                break;
            }
            ends(fed_ + qint64(first), fed_ + qint64(last));
            from = last + 1;
            at = last + step;
        }
        if (open_ < 0) {
            std::size_t first = n;
            while (first > from && b[first - 1] == one) --first;
            if (first < n) open_ = fed_ + qint64(first);
        }
        fed_ += qint64(n);
    }

    void finish() {
        ended_.clear();
        if (open_ >= 0) ends(open_, fed_);
        open_ = -1;
    }

    const std::vector<std::pair<qint64, qint64>>& ended() const { return ended_; }
    qint64 open() const { return open_; }

  private:
    void ends(qint64 from, qint64 to) {
        if (to - from >= minOnesRun) ended_.push_back({from, to});
    }

    qint64 fed_ = 0;
    qint64 open_ = -1;
    std::vector<std::pair<qint64, qint64>> ended_;
};

// The strikes whose blank rows are zero runs of the bytes as stored, or of the bytes inverted (ink where a
// bit is 0): the inverted reader keeps its bytes inverted, and reads them as any strike.
struct StrikeReader {
    StrikeReader(const std::vector<int>& h, bool invert) : flip(invert ? 0xFF : 0) {
        for (const int height : h)
            if (height >= 1 && height <= 32) heights.push_back(height);
        for (const int height : heights) maxHeight = std::max(maxHeight, height);
        reach = qint64(maxHeight + 1) * maxPitch + controlGlyphs + edgeBytes;
    }

    std::uint8_t flip;
    std::vector<int> heights;
    int maxHeight = 1;
    qint64 reach = 0; // bytes on either side of a run that a strike through it may take
    std::vector<std::uint8_t> buf;
    qint64 bufStart = 0;
    qint64 searched = 0;  // every zero run that ends before this is known: the end of the bytes fed
    qint64 runStart = -1; // the zero run that reaches `searched`, if any
    std::deque<ZeroRun> runs;
    qint64 claimed = 0; // runs before this lie in a strike found
    std::vector<FontCandidate> found;
    std::vector<std::uint8_t> pictures;
    std::vector<bool> made;
    std::vector<std::uint64_t> above, below, rowBits;

    qint64 end() const { return bufStart + qint64(buf.size()); }
    bool has(qint64 from, qint64 size) const { return from >= bufStart && from + size <= end(); }
    const std::uint8_t* ptr(qint64 p) const { return buf.data() + (p - bufStart); }
    std::uint8_t at(qint64 p) const { return buf[std::size_t(p - bufStart)]; }

    void feed(const std::uint8_t* bytes, std::size_t size,
              const std::vector<std::pair<qint64, qint64>>& ended, qint64 open) {
        for (const auto& [from, to] : ended) runEnds(from, to);
        // While no run waits for bytes and none goes on past the block, only the block's end is kept, for the
        // runs to come to look back on: random and compressed data are not copied.
        // A zero run that goes on past the block (the blank rows at the end of a block of fonts back to
        // back) needs only its own start and what a strike through it may take before it.
        const qint64 last = end() + qint64(size);
        const qint64 openStart = open >= 0 ? std::max(open, last - maxPitch - 1) : -1;
        // The same holds for the runs that end in the block, when none waits from before it: the block is
        // kept from what a strike through the first of them may take, not whole (in machine code the runs of
        // ones an inverted strike's reader waits for are few, and far apart).
        qint64 needed = openStart >= 0 ? std::min(openStart, last - 8) : last;
        if (!runs.empty()) needed = std::min(needed, runs.front().from);
        const qint64 keepFrom = needed - reach;
        if (keepFrom >= end()) {
            buf.assign(bytes + (keepFrom - end()), bytes + size);
            flipped(0);
            bufStart = keepFrom;
            searched = last;
            runStart = openStart;
            if (!runs.empty()) {
                lookAtRuns(false);
                dropConsumed();
            }
            return;
        }
        const std::size_t had = buf.size();
        buf.insert(buf.end(), bytes, bytes + size);
        flipped(had);
        searched = end();
        // A run longer than any row is no blank row of a strike, and its start need not be kept.
        runStart = open >= 0 ? std::max(open, searched - maxPitch - 1) : -1;
        lookAtRuns(false);
        dropConsumed();
    }

    std::vector<FontCandidate> finish(const std::vector<std::pair<qint64, qint64>>& ended) {
        for (const auto& [from, to] : ended) runEnds(from, to);
        runStart = -1;
        lookAtRuns(true);
        for (FontCandidate& c : found) c.layout.invert = flip != 0;
        return found;
    }

    void flipped(std::size_t from) {
        if (flip != 0) invertBytes(buf.data() + from, buf.size() - from);
    }

    void runEnds(qint64 from, qint64 to) {
        if (to - from >= minZeroRun && to - from <= maxPitch) runs.push_back({from, to});
    }

    void dropConsumed() {
        qint64 keepFrom = searched - 8;
        if (runStart >= 0) keepFrom = std::min(keepFrom, runStart);
        if (!runs.empty()) keepFrom = std::min(keepFrom, runs.front().from);
        keepFrom = std::max(keepFrom - reach, bufStart);
        if (keepFrom - bufStart < qint64(buf.size() / 2)) return;
        buf.erase(buf.begin(), buf.begin() + (keepFrom - bufStart));
        bufStart = keepFrom;
    }

    void lookAtRuns(bool atEnd) {
        while (!runs.empty() && (atEnd || runs.front().to + reach <= searched)) {
            const ZeroRun run = runs.front();
            runs.pop_front();
            if (run.to > claimed && edgesLikeGlyphRows(run)) lookAt(run);
        }
    }

    // Whether the bytes on one side of the run keep one edge bit clear and are rows of one or two strokes of
    // two pixels a row or more, as the rows of a font's glyphs nearly all are, where tables of small numbers
    // are not (the other side may be past the strike's end).
    bool edgesLikeGlyphRows(const ZeroRun& run) const {
        auto glyphRows = [&](qint64 from, qint64 to) {
            const qint64 lo = std::max(from, bufStart), hi = std::min(to, end());
            return likeGlyphRows<0>(ptr(lo), std::max<qint64>(hi - lo, 0));
        };
        return glyphRows(run.from - edgeBytes, run.from) || glyphRows(run.to, run.to + edgeBytes);
    }

    void lookAt(const ZeroRun& run) {
        // The pitches under which the rows next to the run repeat the most.
        std::array<std::pair<int, int>, maxPitchesTried> best{};
        const qint64 a = run.from;
        constexpr int rows = maxBlankRows + 1 + probeRows;
        const int downTo = int(std::min<qint64>(maxPitch, (end() - probeColumns - a) / rows));
        const int upTo = int(std::min<qint64>(maxPitch, (a - bufStart) / rows));
        for (int p = minPitch; p <= std::max(downTo, upTo); ++p) {
            const std::uint8_t* r = ptr(a);
            auto along = [&](qint64 step) {
                return flip != 0 ? repeatsAlong<true>(r, step) : repeatsAlong<false>(r, step);
            };
            const int repeats = std::max(p <= downTo ? along(p) : 0, p <= upTo ? along(-qint64(p)) : 0);
            if (repeats < minRepeats || repeats <= best.back().first) continue;
            best.back() = {repeats, p};
            for (std::size_t i = best.size() - 1; i > 0 && best[i].first > best[i - 1].first; --i)
                std::swap(best[i], best[i - 1]);
        }
        // Rows two or three apart repeat too: a strike read every other row is a font of half its height,
        // so the pitch's whole fractions are read as well.
        std::optional<Reading> chosen;
        for (const auto& [repeats, pitch] : best)
            for (const int part : {1, 2, 3}) {
                if (repeats == 0 || pitch % part != 0 || pitch / part < minPitch) continue;
                const std::optional<Reading> r = readStrike(run, pitch / part);
                if (r && (!chosen || better(*r, *chosen))) chosen = r;
            }
        if (!chosen) return;
        const FontCandidate& c = chosen->candidate;
        found.push_back(c);
        claimed = std::max(claimed, c.offset + qint64(c.layout.height) * c.layout.strikePitch);
    }

    // Bit x of `mask` (words of 64 bits) set where the byte at from + x is zero, for x below `width`; a byte
    // outside the data is not.
    void zeroBits(qint64 from, qint64 width, std::uint64_t* mask) const {
        const std::size_t words = std::size_t((width + 63) / 64);
        std::fill(mask, mask + words, 0);
        const qint64 lo = std::max(from, bufStart), hi = std::min(from + width, end());
        qint64 p = lo;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; p + 16 <= hi; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ptr(p)));
            const std::uint64_t bits = std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            const qint64 x = p - from;
            mask[x / 64] |= bits << (x % 64);
            if (x % 64 > 48) mask[x / 64 + 1] |= bits >> (64 - x % 64);
        }
#endif
        for (; p < hi; ++p)
            if (at(p) == 0) mask[(p - from) / 64] |= 1ULL << ((p - from) % 64);
    }

    // The best reading of a strike of this pitch through the run: every height, and every row of it the
    // run may be, whose space is blank in all its rows and followed by 94 glyphs that are not.
    std::optional<Reading> readStrike(const ZeroRun& run, int pitch) {
        const qint64 first = run.from - pitch - controlGlyphs, width = run.to + pitch - first;
        const std::size_t words = std::size_t((width + 63) / 64);
        // above[j]: the columns blank in the j rows above the run's; below[j]: in its row and the j below.
        // Where none is left, no more rows are looked at: in data that is no strike, that is after a few.
        above.assign(std::size_t(maxHeight) * words, ~0ULL);
        below.assign(std::size_t(maxHeight) * words, 0);
        rowBits.resize(words);
        zeroBits(first, width, below.data());
        auto extend = [&](std::vector<std::uint64_t>& masks, int j, qint64 row) {
            zeroBits(row, width, rowBits.data());
            std::uint64_t any = 0;
            for (std::size_t w = 0; w < words; ++w) {
                masks[j * words + w] = masks[(j - 1) * words + w] & rowBits[w];
                any |= masks[j * words + w];
            }
            return any != 0;
        };
        int rowsBelow = 1, rowsAbove = 1; // rows of each with a blank column
        while (rowsBelow < maxHeight && extend(below, rowsBelow, first + qint64(rowsBelow) * pitch))
            ++rowsBelow;
        while (rowsAbove < maxHeight && extend(above, rowsAbove, first - qint64(rowsAbove) * pitch))
            ++rowsAbove;
        std::optional<Reading> best;
        for (const int h : heights)
            for (int row = 0; row < h; ++row) {
                if (row >= rowsAbove || h - 1 - row >= rowsBelow) continue;
                const std::uint64_t* u = above.data() + std::size_t(row) * words;
                const std::uint64_t* d = below.data() + std::size_t(h - 1 - row) * words;
                // Each blank column with no blank one among the 94 after it.
                qint64 previous = -1;
                auto space = [&](qint64 x) {
                    if (previous >= 0 && x - previous > fewestInkedAfterSpace() &&
                        spaceOfAnOrder(x - previous - 1)) {
                        const std::optional<Reading> r =
                            readAt(first + previous - qint64(row) * pitch, h, pitch, int(x - previous - 1));
                        if (r && (!best || better(*r, *best))) best = r;
                    }
                    previous = x;
                };
                for (std::size_t w = 0; w < words; ++w)
                    for (std::uint64_t m = u[w] & d[w]; m != 0; m &= m - 1) {
                        const qint64 x = qint64(w) * 64 + std::countr_zero(m);
                        if (x >= width) break;
                        space(x);
                    }
                space(width);
            }
        return best;
    }

    // The strike of this height and pitch whose space's top row is at `space`, if its printable glyphs
    // score.
    std::optional<Reading> readAt(qint64 space, int h, int pitch, int inked) {
        const qint64 rows = qint64(h - 1) * pitch;
        if (!has(space, rows + printableGlyphs)) return std::nullopt;
        if (!marksLikeAFont(space, h, pitch) || rowContinues(space - pitch, space) ||
            rowContinues(space + rows + pitch, space + rows))
            return std::nullopt;
        std::optional<Reading> best;
        for (const GlyphOrder& order : glyphOrders()) {
            if (!spaceFits(order, inked) || !has(space + order.firstSlot, rows + 1) ||
                !has(space + order.lastSlot, rows + 1))
                continue;
            const std::optional<Reading> r = readInOrder(space, h, pitch, order);
            if (r && (!best || better(*r, *best))) best = r;
        }
        return best;
    }

    // The strike read with its printable characters in that order from the space.
    std::optional<Reading> readInOrder(qint64 space, int h, int pitch, const GlyphOrder& order) {
        const qint64 rows = qint64(h - 1) * pitch;
        // The glyphs' pictures, each made when the score first asks for it: most readings fail on the first
        // traits, which look at a third of the glyphs.
        const int span = order.lastSlot - order.firstSlot + 1;
        pictures.resize(std::size_t(span) * std::size_t(h));
        made.assign(std::size_t(span), false);
        const GlyphRows glyph = [&](int slot) {
            const std::size_t i = std::size_t(slot - order.firstSlot);
            std::uint8_t* picture = pictures.data() + i * std::size_t(h);
            if (!made[i]) {
                for (int y = 0; y < h; ++y) picture[y] = at(space + slot + qint64(y) * pitch);
                made[i] = true;
            }
            return static_cast<const std::uint8_t*>(picture);
        };
        const double score = printableAsciiScore(glyph, h, order, strikeScore);
        if (score < strikeScore) return std::nullopt;
        for (int slot = order.firstSlot; slot <= order.lastSlot; ++slot) glyph(slot);
        Reading r;
        FontCandidate& c = r.candidate;
        c.score = score;
        c.layout.height = h;
        c.layout.strikePitch = pitch;
        if (mirroredGlyphs(pictures.data() + std::size_t(-order.firstSlot) * std::size_t(h), h, order))
            c.layout.bitOrder = BitOrder::lsb;
        // Glyph 0: the screen codes' '@' before the space, the internal order's space, or ASCII's 0x00 when
        // the glyphs before the space are there.
        const int before = order.firstSlot < 0 ? -order.firstSlot : order.spaceSlot;
        const bool controls = before > 0 && pitch >= before + printableGlyphs &&
                              has(space - before, rows + 1) &&
                              (order.firstSlot < 0 || glyphsBefore(space, h, pitch));
        c.first = controls || order.spaceSlot == 0 ? 0 : controlGlyphs;
        c.offset = controls ? space - before : space;
        c.glyphs = glyphCount(c.offset, c.first, h, pitch);
        if (!heightIsTold(c, space)) return std::nullopt;
        r.inkedRows = inkedRows(c.offset, c.glyphs, h, pitch);
        return r;
    }

    // Whether the reading's rows are the whole strike's and no more: the rows beyond its edges are no rows
    // of the same glyphs, looked at over all of them (a font's top and bottom rows have ink only in its
    // accents, descenders and graphics), and it cannot be moved a row up or down into blank rows and read
    // the same glyphs, as a strike among zeros can: its height would then be any.
    bool heightIsTold(const FontCandidate& c, qint64 space) const {
        const int pitch = c.layout.strikePitch, h = c.layout.height;
        const qint64 top = c.offset, bottom = c.offset + qint64(h - 1) * pitch;
        if (continuesInto(top - pitch, top, space - top, c.glyphs) ||
            continuesInto(bottom + pitch, bottom, space - top, c.glyphs))
            return false;
        auto blank = [&](qint64 row) {
            return has(row, c.glyphs) &&
                   std::all_of(ptr(row), ptr(row) + c.glyphs, [](auto b) { return b == 0; });
        };
        return !((blank(top) && blank(bottom + pitch)) || (blank(bottom) && blank(top - pitch)));
    }

    // Whether the row at `next`, next to the reading's row at `edge`, holds the same glyphs' row beyond it:
    // their space blank, and many of the rows repeated in it, or its few inked bytes touching the ink of the
    // row before them (a pixel away at most, as the tail of a descender does).
    bool continuesInto(qint64 next, qint64 edge, qint64 spaceColumn, int glyphs) const {
        if (!has(next, glyphs) || at(next + spaceColumn) != 0) return false;
        int repeats = 0, inked = 0, touching = 0;
        for (int g = 0; g < glyphs; ++g) {
            const unsigned b = at(next + g), e = at(edge + g);
            repeats += b != 0 && b == e;
            inked += b != 0;
            touching += (b & (e | e << 1 | e >> 1)) != 0;
        }
        return repeats >= minRepeatedRows || (inked >= 2 && 3 * inked <= glyphs && 4 * touching >= 3 * inked);
    }

    // Whether the hyphen is a short bar and the full stop sits in the lower half, as in nearly every font:
    // most readings of data that is no font fail here, before the glyphs are made and scored.
    bool marksLikeAFont(qint64 space, int h, int pitch) const {
        int dashRows = 0, stopHigh = 0;
        for (int y = 0; y < h; ++y) {
            dashRows += at(space + ('-' - ' ') + qint64(y) * pitch) != 0;
            stopHigh += y < h / 2 && at(space + ('.' - ' ') + qint64(y) * pitch) != 0;
        }
        return dashRows <= std::max(2, h / 4) && stopHigh == 0;
    }

    // Whether the row next to a reading's top or bottom row at `edge` is a row of the same glyphs, as the
    // rows of a font taller than the reading are: the space blank in it too, and many of the glyphs' rows
    // repeated in it, or its few inked ones touching ink (the last row of the descenders).
    bool rowContinues(qint64 next, qint64 edge) const {
        if (!has(next, printableGlyphs) || at(next) != 0) return false;
        int repeats = 0, inked = 0, touching = 0;
        for (int g = 1; g < printableGlyphs; ++g) {
            const std::uint8_t b = at(next + g), e = at(edge + g);
            repeats += b != 0 && b == e;
            inked += b != 0;
            touching += (b & e) != 0;
        }
        return repeats >= minRepeatedRows || (inked >= 2 && 4 * touching >= 3 * inked);
    }

    bool columnInked(qint64 column, int h, int pitch) const {
        for (int y = 0; y < h; ++y)
            if (at(column + qint64(y) * pitch) != 0) return true;
        return false;
    }

    // Whether the columns before the space hold glyphs 0x00 to 0x1F: most of them inked in more than one
    // row. The end of the row before, or the data before a strike that starts at its space, is not.
    bool glyphsBefore(qint64 space, int h, int pitch) const {
        int glyphs = 0;
        for (qint64 column = space - controlGlyphs; column < space; ++column) {
            int inked = 0;
            for (int y = 0; y < h; ++y) inked += at(column + qint64(y) * pitch) != 0;
            glyphs += inked >= 2;
        }
        return 4 * glyphs >= controlGlyphs;
    }

    // Up to the last glyph inked in the row, filled up to a usual size the row has room for when only a few
    // glyphs short of it.
    int glyphCount(qint64 offset, int first, int h, int pitch) const {
        const qint64 rows = qint64(h - 1) * pitch;
        int last = printableGlyphs - 1 + (first == 0 ? controlGlyphs : 0);
        for (int g = pitch - 1; g > last; --g)
            if (has(offset + g, rows + 1) && columnInked(offset + g, h, pitch)) {
                last = g;
                break;
            }
        int glyphs = last + 1;
        for (const int size : usualFontSizes) {
            const int usual = size - first;
            if (glyphs < usual && usual <= pitch && usual - glyphs <= usual / 16 && has(offset, rows + usual))
                glyphs = usual;
        }
        return glyphs;
    }

    int inkedRows(qint64 offset, int glyphs, int h, int pitch) const {
        int n = 0;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = ptr(offset + qint64(y) * pitch);
            n += std::any_of(row, row + glyphs, [](std::uint8_t b) { return b != 0; });
        }
        return n;
    }
};

} // namespace

struct StrikeScan::Impl {
    explicit Impl(const std::vector<int>& heights) : plain(heights, false), inverted(heights, true) {}
    StrikeReader plain, inverted;
    OnesRuns ones; // the zero runs of the inverted bytes
    qint64 fed = 0;
    std::vector<std::pair<qint64, qint64>> onesKept;

    // The runs of ones whose bytes on both sides lie in the block and look like no inverted glyph rows
    // are left out here, where the block is at hand, so that the inverted reader need not keep the block for
    // them (in machine code that is nearly all): the reader asks the same of the others.
    void keepOnes(const std::uint8_t* block, std::size_t size) {
        onesKept.clear();
        const qint64 blockEnd = fed + qint64(size);
        for (const auto& run : ones.ended()) {
            const auto [from, to] = run;
            const qint64 before = std::max<qint64>(from - edgeBytes, 0);
            if (before >= fed && to + edgeBytes <= blockEnd &&
                !likeGlyphRows<0xFF>(block + (before - fed), from - before) &&
                !likeGlyphRows<0xFF>(block + (to - fed), edgeBytes))
                continue;
            onesKept.push_back(run);
        }
    }
};

StrikeScan::StrikeScan(const std::vector<int>& heights) : impl_(std::make_unique<Impl>(heights)) {}
StrikeScan::~StrikeScan() = default;
void StrikeScan::feed(const std::uint8_t* bytes, std::size_t size,
                      const std::vector<std::pair<qint64, qint64>>& zeroRuns, qint64 openZeroRun) {
    Impl& d = *impl_;
    d.plain.feed(bytes, size, zeroRuns, openZeroRun);
    d.ones.feed(bytes, size);
    d.keepOnes(bytes, size);
    d.inverted.feed(bytes, size, d.onesKept, d.ones.open());
    d.fed += qint64(size);
}
std::vector<FontCandidate> StrikeScan::finish(const std::vector<std::pair<qint64, qint64>>& zeroRuns) {
    std::vector<FontCandidate> found = impl_->plain.finish(zeroRuns);
    impl_->ones.finish();
    const std::vector<FontCandidate> inverted = impl_->inverted.finish(impl_->ones.ended());
    found.insert(found.end(), inverted.begin(), inverted.end());
    std::sort(found.begin(), found.end(), ranksBefore);
    return found;
}

std::vector<FontCandidate> withStrikes(std::vector<FontCandidate> rows, std::vector<FontCandidate> strikes) {
    for (const FontCandidate& s : strikes) {
        auto overlaps = [&](const FontCandidate& r) {
            return r.offset < spanEnd(s) && s.offset < spanEnd(r);
        };
        if (std::any_of(rows.begin(), rows.end(),
                        [&](const FontCandidate& r) { return overlaps(r) && r.score >= s.score; }))
            continue;
        rows.erase(std::remove_if(rows.begin(), rows.end(), overlaps), rows.end());
        rows.push_back(s);
    }
    std::sort(rows.begin(), rows.end(), ranksBefore);
    if (rows.size() > std::size_t(maxFontCandidates)) rows.resize(std::size_t(maxFontCandidates));
    return rows;
}
