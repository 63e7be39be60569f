#include "finder/font_scan.h"

#include "finder/bit_count.h"
#include "finder/font_choice.h"
#include "finder/font_score.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// A run is found by its space: a blank glyph, so a run of at least a glyph's bytes of zeros, followed by
// printable glyphs that are not blank. Only the zero runs of the file are looked at closely, and only the
// runs whose printable glyphs score are followed further, so data without long zero runs costs one look at
// each eight bytes. An inverted font is the same search over the inverted bytes.
constexpr int maxUnits = 32; // bytes a glyph at most
// LCD tables; 8 columns would read an 8x8 font of rows turned on its side as a font.
constexpr std::array<int, 2> columnWidths{5, 6};
// Rows in ASCII's order are what most fonts are; every other reading (columns, another order, each in two
// bit orders) is one more chance for data to look like a font, so it must score higher to count at all.
constexpr double otherReadingScore = 0.8;
constexpr double claimingScore = 0.9;
constexpr int glyphsBeforeSpace = 0x20;
constexpr int maxInkedAfterSpace = printableGlyphs - 1; // '!' to '~'
constexpr int maxBadPrintable = 4;
constexpr int maxUnlikePrintable = 10;
// Some glyphs fill every row without repeating one (symbols, box drawing, scripts): past its printable
// glyphs a run forgives odd slots and ends only where seven of eight in a row look like no glyph.
constexpr int maxBadOfEight = 7;
constexpr int groupGlyphs = 32;
constexpr std::array<int, 3> usualSizes = usualFontSizes;
// Past a usual size the run is the font's glyphs only if the inked slots there are drawn as glyphs: strokes
// without lone pixels, not mostly full rows, or glyphs whose bottom and top rows meet no stroke of the glyphs
// beside them (dots apart from their letters, as in Arabic). Code and tables read as glyphs are neither.
// Judged on the first inked slots past the size, and only on enough of them.
constexpr int judgedAfterUsual = 32;
constexpr int minJudgedAfterUsual = 8;
// Half way between two usual sizes, the same judgement tells whether the font goes on to the larger one.
constexpr std::array<int, 2> halfwaySizes{(usualSizes[0] + usualSizes[1]) / 2,
                                          (usualSizes[1] + usualSizes[2]) / 2};
constexpr int maxBlankTail = 64;
// No font has more glyphs: a run that goes on (one glyph repeated over a whole disk image) is cut there, so
// what a run keeps stays bounded whatever the file holds.
constexpr int maxRunGlyphs = 2048;
constexpr int maxCopies = 8;
// A zero run is looked at once the search has gone past every glyph an order puts after a space in it, and
// so knows the zero runs among them; the bytes kept reach back from there to the glyphs before such a space.
constexpr qint64 lookahead = 128 * maxUnits;
constexpr qint64 lookback = lookahead + (glyphsBeforeSpace + 4) * maxUnits;

// How the scan reads a glyph's bytes: one a row, or one a column of 8 pixels.
struct Shape {
    bool columns = false;
    int units = 8;  // bytes a glyph
    int height = 8; // rows of its picture
};

enum class Slot : std::uint8_t { blank, good, bad };

// A glyph of 8 rows, the height of most fonts and of every picture made from columns, is one word: its
// blank rows and repeated rows are counted all at once.
struct EightRows {
    explicit EightRows(const std::uint8_t* rows) : w(eightRows(rows)) {}
    explicit EightRows(std::uint64_t word) : w(word) {}
    int blank() const { return flagged(zeroBytes(w)); }
    // Rows equal to the one below (d = 1) or two below (d = 2).
    int repeats(int d) const {
        const std::uint64_t valid = ~0ULL >> (8 * d);
        return flagged(zeroBytes(w ^ (w >> (8 * d))) & valid);
    }
    std::uint64_t w;
};

// What classify and glyphLike count in a slot of rows: its blank rows, the rows equal to the one below and
// to the two below, and whether its top or bottom row is blank.
struct RowCounts {
    int blank = 0, repeats1 = 0, repeats2 = 0;
    bool blankEdge = false;
};

// The zero bytes of x from byte `from` on, counted.
inline int zerosFrom(std::uint64_t x, int from) { return flagged(zeroBytes(x) & (~0ULL << (8 * from))); }

RowCounts rowCounts(const std::uint8_t* rows, int h) {
    RowCounts n;
    if (h == 8) {
        const EightRows e(rows);
        return {e.blank(), e.repeats(1), e.repeats(2), (e.w & 0xFF) == 0 || e.w >> 56 == 0};
    }
    if (h > 10 && h <= 16) {
        // Two words that overlap, the first eight rows and the last eight; the second counts only the rows,
        // and the pairs of rows, the first leaves.
        const std::uint64_t low = eightRows(rows), high = eightRows(rows + h - 8);
        n.blank = zerosFrom(low, 0) + zerosFrom(high, 16 - h);
        n.repeats1 =
            zerosFrom(low ^ eightRows(rows + 1), 0) + zerosFrom(eightRows(rows + h - 9) ^ high, 17 - h);
        n.repeats2 =
            zerosFrom(low ^ eightRows(rows + 2), 0) + zerosFrom(eightRows(rows + h - 10) ^ high, 18 - h);
        n.blankEdge = (low & 0xFF) == 0 || high >> 56 == 0;
        return n;
    }
    for (int i = 0; i < h; ++i) n.blank += rows[i] == 0;
    for (int i = 0; i + 1 < h; ++i) n.repeats1 += rows[i] == rows[i + 1];
    for (int i = 0; i + 2 < h; ++i) n.repeats2 += rows[i] == rows[i + 2];
    n.blankEdge = rows[0] == 0 || rows[h - 1] == 0;
    return n;
}

// A slot of h rows is blank, or good when it has a blank row or rows that mostly repeat the one or two
// above (vertical strokes, shading), else bad: random and compressed bytes are nearly all bad.
Slot classifyCounts(const RowCounts& n, int h) {
    if (n.blank == h) return Slot::blank;
    if (n.blank > 0) return Slot::good;
    return n.repeats1 + n.repeats2 >= h - 2 ? Slot::good : Slot::bad;
}

Slot classify(const std::uint8_t* rows, int h) { return classifyCounts(rowCounts(rows, h), h); }

// Most glyphs of a font have a blank top or bottom row, or are strokes that repeat their rows.
bool glyphLikeCounts(const RowCounts& n, int h, Slot c) {
    if (c != Slot::good) return c == Slot::blank;
    return n.blankEdge || n.repeats1 >= h / 2;
}

bool glyphLike(const std::uint8_t* rows, int h, Slot c) {
    if (c != Slot::good) return c == Slot::blank;
    return glyphLikeCounts(rowCounts(rows, h), h, c);
}

// Whether a glyph is drawn as a font's glyphs are: strokes, no pixel of ink touching no other even at a
// corner (the few lone dots of letters and shading are rare among a font's glyphs, in code they are many),
// and fewer than half its rows full (`full` is a full row), which the zeros of data are when inverted.
bool drawnAsGlyph(const std::uint8_t* rows, int h, unsigned full) {
    auto spread = [](unsigned x) { return (x | x << 1 | x >> 1) & 0xFF; };
    int fullRows = 0;
    for (int i = 0; i < h; ++i) {
        const unsigned x = rows[i];
        unsigned near = (x << 1 | x >> 1) & 0xFF;
        if (i > 0) near |= spread(rows[i - 1]);
        if (i + 1 < h) near |= spread(rows[i + 1]);
        if (x & ~near) return false;
        fullRows += x == full;
    }
    return 2 * fullRows < h;
}

// Whether all n bytes are zero: a word at a time where they fill one.
bool allZero(const std::uint8_t* bytes, int n) {
    std::uint64_t w = 0;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        std::uint64_t v;
        std::memcpy(&v, bytes + x, 8);
        w |= v;
    }
    if (x + 4 <= n) {
        std::uint32_t v;
        std::memcpy(&v, bytes + x, 4);
        w |= v;
        x += 4;
    }
    for (; x < n; ++x) w |= bytes[x];
    return w == 0;
}

// What a slot adds to the count of a space's printable glyphs: `badMark` if it is bad, `unlikeMark` if it is
// not glyph-like, in fields of their own that reach their top bits (`tooMany`) when one more than allowed
// is added to `marksAtStart`; `blankMark` for a blank slot. Made without a branch on the pixels, which are
// as good as random in code, and counted with one test a slot.
constexpr unsigned unlikeMark = 1, badMark = 1u << 8, blankMark = 1u << 16;
constexpr unsigned marksAtStart = (15 - maxUnlikePrintable) | (7 - maxBadPrintable) << 8;
constexpr unsigned tooMany = 16 | 8u << 8 | blankMark;
static_assert(maxUnlikePrintable < 15 && maxBadPrintable < 7);

// What classify and glyphLike see in the picture of a glyph of columns, read from the columns themselves:
// row y of the picture is bit y of every column, so a row is blank where no column has its bit, and two
// rows are equal where every column has the same bit in both. Turning the picture over changes neither.
// Per column byte, by table: the byte itself (bits 0 to 7), and the rows that differ from the one below
// (bits 8 to 14) and from the one two below (bits 15 to 20); the union over the columns says which rows
// have ink in some column and which differ in some column.
constexpr std::array<std::uint32_t, 256> columnFacts = [] {
    std::array<std::uint32_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) t[c] = c | ((c ^ c >> 1) & 0x7F) << 8 | ((c ^ c >> 2) & 0x3F) << 15;
    return t;
}();

// For each union of the rows that differ, what a slot of such columns counts, as marks: in bits 0 and 8
// when every row has ink in some column, in bit 1 (not glyph-like: such a slot is good) when some middle row
// has none but the top and the bottom row have ink. A slot is good when a row is blank, or when enough rows
// equal the one or two below; glyph-like when good and its top or bottom row is blank, or enough rows equal
// the one below.
constexpr std::array<std::uint16_t, 1 << 13> columnVerdicts = [] {
    std::array<std::uint16_t, 1 << 13> t{};
    for (unsigned d = 0; d < t.size(); ++d) {
        const int same1 = 7 - std::popcount(d & 0x7F), same2 = 6 - std::popcount(d >> 7);
        const bool good = same1 + same2 >= columnRows - 2, like = same1 >= columnRows / 2;
        t[d] = std::uint16_t((good ? 0 : badMark) | (good && like ? 0 : unlikeMark) | (like ? 0 : 2));
    }
    return t;
}();
static_assert(unlikeMark == 1 && badMark == 1u << 8);

template <int width> unsigned columnMarks(const std::uint8_t* columns) {
    std::uint32_t facts = 0;
    for (int x = 0; x < width; ++x) facts |= columnFacts[columns[x]];
    const unsigned all = facts & 0xFF;
    if (all == 0) return blankMark;
    // Which of the verdict's cases applies: none (shift 2) when the top or bottom row is blank. Worked out
    // by arithmetic: compilers turn the comparisons into branches.
    const unsigned edges = (all >> 7) & all & 1, full = (all + 1) >> 8;
    return (unsigned(columnVerdicts[facts >> 8]) >> (2 - edges - full)) & (badMark | unlikeMark);
}

// The same for 8 rows, one word.
inline unsigned eightRowMarks(const std::uint8_t* rows) {
    const EightRows e(rows);
    if (e.w == 0) return blankMark;
    const int repeats1 = e.repeats(1);
    const unsigned good = unsigned(e.blank() > 0) | unsigned(repeats1 + e.repeats(2) >= 6);
    const unsigned like =
        good & (unsigned((e.w & 0xFF) == 0) | unsigned((e.w >> 56) == 0) | unsigned(repeats1 >= 4));
    return (good ^ 1) * badMark + (like ^ 1) * unlikeMark;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same for 11 to 16 rows as one vector, where 16 bytes can be read from the slot on: each row compared
// with the one and the two below at once.
inline unsigned tallRowMarks16(const std::uint8_t* rows, int h) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows));
    const unsigned valid = (1u << h) - 1;
    const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & valid;
    if (zeros == valid) return blankMark;
    const unsigned same1 = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_srli_si128(v, 1)))) & valid >> 1;
    const unsigned same2 = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_srli_si128(v, 2)))) & valid >> 2;
    const int repeats1 = inkBits(same1) + inkBits(same1 >> 8),
              repeats2 = inkBits(same2) + inkBits(same2 >> 8);
    const unsigned good = unsigned(zeros != 0) | unsigned(repeats1 + repeats2 >= h - 2);
    const unsigned like = good & ((zeros & 1) | (zeros >> (h - 1) & 1) | unsigned(repeats1 >= h / 2));
    return (good ^ 1) * badMark + (like ^ 1) * unlikeMark;
}
#endif

// Any other height or width, from classify and glyphLike themselves.
inline unsigned slotMarks(const std::uint8_t* rows, int h) {
    const RowCounts n = rowCounts(rows, h);
    const Slot c = classifyCounts(n, h);
    if (c == Slot::blank) return blankMark;
    return (c == Slot::bad ? badMark : 0) | (glyphLikeCounts(n, h, c) ? 0 : unlikeMark);
}

// Runs of inked rows.
int pieces(const std::uint8_t* rows, int h) {
    int n = 0;
    for (int i = 0; i < h; ++i) n += rows[i] != 0 && (i == 0 || rows[i - 1] == 0);
    return n;
}

// A stroke cut by a glyph boundary: ink in the unit (row or column) before it that touches ink in the one
// after it.
int cutAcross(std::uint8_t above, std::uint8_t below) {
    const unsigned spread = unsigned(below) | (unsigned(below) << 1 & 0xFF) | (unsigned(below) >> 1);
    return (above & spread ? 1 : 0) + inkBits(above & below);
}

using Cuts = std::array<std::int32_t, maxUnits>;

// The cuts after each whole group of 32 glyphs of a run: shared by a run and the runs replayed from it (a
// disk image holds many copies of one font), and copied only when one of them goes on past what they share.
class GroupCuts {
  public:
    std::size_t size() const { return groups_ ? groups_->size() : 0; }
    const Cuts& operator[](std::size_t i) const { return (*groups_)[i]; }
    void push_back(const Cuts& c) {
        if (!groups_) groups_ = std::make_shared<std::vector<Cuts>>();
        else if (groups_.use_count() > 1) groups_ = std::make_shared<std::vector<Cuts>>(*groups_);
        groups_->push_back(c);
    }

  private:
    std::shared_ptr<std::vector<Cuts>> groups_;
};

// A run followed from its first glyph after its printable glyphs were found.
struct Tracker {
    std::uint64_t id = 0;
    int shape = 0;
    bool done = false;
    int order = 0;
    int first = 0;         // the code of the glyph at `start`
    bool mirrored = false; // first pixel in the least significant bit
    bool msbTop = false;   // columns with their top pixel in the most significant bit
    int columnHeight = columnRows;
    qint64 start = 0;
    qint64 tilde = 0; // the last slot the order's printable glyphs reach
    qint64 next = 0;  // the next slot to look at
    qint64 lastSlot = 0;
    qint64 lastInked = 0;
    double score = 0;
    std::uint8_t badHistory = 0; // of the last eight slots, which ones looked like no glyph
    int badOfEight = 0;
    int copies = 0; // of the glyph before, in a row
    // Strokes cut by a boundary before unit r of every glyph, for each r: the true alignment puts the
    // boundaries where they cut the fewest.
    Cuts cuts{};
    GroupCuts cutsAtGroups;           // ... after each whole group of 32 glyphs
    qint64 limit = -1;                // where another font starts, if one was found after this one
    int like = 0;                     // glyph-like slots since the start
    std::array<int, 3> likeAtUsual{}; // ... at the usual sizes
    // The first inked slots past each usual size: how many, how many drawn as glyphs, and the strokes cut
    // by their boundary before their first row and, summed, before each of their other rows.
    struct PastUsual {
        int inked = 0;
        int drawn = 0;
        long cutBefore = 0;
        long cutInside = 0;
    };
    std::array<PastUsual, 3> pastUsual{};
    std::array<PastUsual, 2> pastHalfway{}; // ... and past each size half way between two
    int fillsTo = 0;                        // the usual size the run is known to fill, if it is
    int groupSeen = 0;                      // the group of 32 glyphs being looked at
    int groupLike = 0;
    qint64 lastInkedBeforeGroup = 0;
    qint64 replayedTo = -1; // where a run read the same way over the same bytes left it
};

// Whether the slots past a usual size, as far as they were seen, are drawn as glyphs: most of them as
// drawnAsGlyph tells, or (rows only) with a boundary before their first row that cuts under a third of the
// strokes the boundaries between their rows cut, which are at least one every two slots.
bool drawnAsGlyphs(const Tracker::PastUsual& past, int units, bool columns) {
    if (past.inked < minJudgedAfterUsual || 2 * past.drawn >= past.inked) return true;
    if (columns || units < 2) return false;
    const long inside = past.cutInside, boundaries = units - 1;
    return 10 * past.cutBefore * boundaries < 3 * inside && 2 * inside >= past.inked * boundaries;
}

// The scan of one stream of bytes: the file's, or the file's inverted.
class Stream {
  public:
    static constexpr int minTold = zeroRunTold;
    // The zero runs found of `minTold` bytes or more are also told to `found` when it is given.
    Stream(const std::vector<Shape>& shapes, bool inverted, FontChoice& choice,
           std::vector<std::pair<qint64, qint64>>* found = nullptr)
        : shapes_(shapes), inverted_(inverted), choice_(choice), found_(found) {
        for (const Shape& s : shapes_) minUnits_ = std::min(minUnits_, s.units);
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            const Shape& s = shapes_[i];
            const std::size_t kind = s.columns ? 1 : 0;
            shapesOfKind_[kind] |= 1u << i;
            narrowest_[kind] = std::min(narrowest_[kind], s.units);
            widest_[kind] = std::max(widest_[kind], s.units);
            for (int length = s.units; length <= maxUnits; ++length)
                shapesWithin_[std::size_t(length)] |= 1u << i;
        }
        for (std::size_t kind = 0; kind < 2; ++kind) claimReach_[kind] = claimedGlyphs * widest_[kind];
    }

    void feed(const std::uint8_t* bytes, std::size_t size) {
        const std::size_t old = buf.size();
        buf.insert(buf.end(), bytes, bytes + size);
        if (inverted_) invertBytes(buf.data() + old, size);
        searchZeroRuns(end());
        lookAtZeroRuns(false);
        advanceAll();
    }

    void finish() {
        searchZeroRuns(end());
        if (zeroRunStart >= 0) zeroRunEnds(zeroRunStart, end());
        lookAtZeroRuns(true);
        advanceAll();
        for (Tracker& t : trackers) finishRun(t);
        trackers.clear();
        firstCuttable_ = 0;
    }

    // No reading to come has its printable glyphs before this: a run followed now, a zero run not yet looked
    // at, or bytes not yet searched hold every space still to be found.
    qint64 openZeroRun() const { return zeroRunStart; }

    qint64 frontier() const {
        qint64 f = next;
        if (zeroRunStart >= 0) f = std::min(f, zeroRunStart);
        if (zeroRunsHead_ < zeroRuns.size()) f = std::min(f, zeroRuns[zeroRunsHead_].first);
        for (const Tracker& t : trackers)
            f = std::min(f, t.tilde - qint64(printableGlyphs) * shapes_[std::size_t(t.shape)].units);
        return f - maxUnits;
    }

    void dropConsumed() {
        qint64 keepFrom = next - lookback;
        for (const Tracker& t : trackers) keepFrom = std::min(keepFrom, t.next - maxUnits);
        keepFrom = std::max(keepFrom, bufStart);
        if (keepFrom - bufStart < qint64(buf.size() / 2)) return;
        buf.erase(buf.begin(), buf.begin() + (keepFrom - bufStart));
        bufStart = keepFrom;
    }

  private:
    qint64 end() const { return bufStart + qint64(buf.size()); }
    const std::uint8_t* ptr(qint64 pos) const { return buf.data() + (pos - bufStart); }
    std::uint8_t at(qint64 pos) const { return buf[std::size_t(pos - bufStart)]; }
    bool slotExists(qint64 s, int units) const { return s >= bufStart && s + units <= end(); }

    // The picture of the glyph at s, one byte a row: its own bytes for rows, else made in `scratch`.
    const std::uint8_t* picture(qint64 s, const Shape& shape, bool msbTop, std::uint8_t* scratch) const {
        if (!shape.columns) return ptr(s);
        columnsToRows(ptr(s), shape.units, msbTop, scratch);
        return scratch;
    }

    // Finds the zero runs that end before `limit`, 64 bytes at a time: a mask of the zero bytes shows the
    // runs long enough for a glyph, and where a run goes on into the next 64.
    void searchZeroRuns(qint64 limit) {
        qint64 p = next;
        for (; p < limit && p % 64 != 0; ++p) zeroByte(p);
        for (; p + 64 <= limit; p += 64) {
            std::uint64_t m = zeroMask(ptr(p));
            if (zeroRunStart >= 0) {
                const int n = std::countr_one(m);
                if (n == 64) continue;
                zeroRunEnds(zeroRunStart, p + n);
                m &= ~0ULL << n;
            }
            const int top = std::countl_one(m);
            // A block of zeros only goes on into the next one: none of its runs ends here.
            if (top > 0) m &= top == 64 ? 0 : ~0ULL >> top;
            std::uint64_t longRuns = m;
            for (int i = 1; i < minUnits_; ++i) longRuns &= m >> i;
            while (longRuns != 0) {
                const int i = std::countr_zero(longRuns);
                const int n = std::countr_one(m >> i);
                foundRun(p + i, p + i + n);
                longRuns &= i + n >= 64 ? 0 : ~0ULL << (i + n);
            }
            zeroRunStart = top > 0 ? p + 64 - top : -1;
        }
        for (; p < limit; ++p) zeroByte(p);
        next = p;
    }

    // Bit i set where byte i of the 64 is zero.
    static std::uint64_t zeroMask(const std::uint8_t* bytes) {
        std::uint64_t m = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            m |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * i);
        }
#else
        for (int i = 0; i < 64; ++i) m |= std::uint64_t(bytes[i] == 0) << i;
#endif
        return m;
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
        if (to - from >= minUnits_) foundRun(from, to);
    }

    void foundRun(qint64 from, qint64 to) {
        zeroRuns.push_back({from, to});
        if (found_ && to - from >= minTold) found_->push_back({from, to});
    }

    // What the last reading of a space depended on: the bytes from `from` to before `to`, when known.
    struct ReadRange {
        bool known = false;
        qint64 from = 0, to = 0;
    };

    // A zero run looked at in a kind (rows or columns) whose spaces no claim held, with the bytes that its
    // spaces and the runs after it (which may pass a space over) were read from.
    struct RunMemo {
        int kind = -1;
        qint64 length = 0;
        qint64 from = 0; // where the bytes begin, from the run's end
        std::vector<std::uint8_t> bytes;
    };
    struct RunLook {
        RunMemo* memo = nullptr; // where the run is kept, if it may be
        bool found = false; // a font was found at one of its spaces, a claim held one, or a reading depended
                            // on more
        qint64 lo = 0, hi = 0; // the bytes read
    };
    static constexpr std::size_t runsKept = 64;

    // Looks at the zero runs the search has passed far enough to know the zero runs after them.
    void lookAtZeroRuns(bool atEnd) {
        while (zeroRunsHead_ < zeroRuns.size() &&
               (atEnd || zeroRuns[zeroRunsHead_].second + lookahead <= next)) {
            const auto [from, to] = zeroRuns[zeroRunsHead_];
            if (shortAndClaimed(from, to)) {
                ++zeroRunsHead_;
                continue;
            }
            lookingFrom_ = from;
            // The shapes the run holds a glyph of, by a table of its length: runs are of every length, and
            // a branch on each shape's width would guess wrong at every other run.
            const qint64 length = to - from;
            const unsigned fits = shapesWithin_[std::size_t(std::min<qint64>(length, maxUnits))];
            // Inside a font of the other kind being followed, which claims every alignment of the run at
            // once for every shape of a kind: the fonts back to back in a disk image hold many such runs.
            unsigned claimedKinds = 0;
            for (unsigned kind = 0; kind < 2; ++kind) {
                if ((fits & shapesOfKind_[kind]) == 0) continue;
                const qint64 widest = std::min<qint64>(widest_[kind], length);
                if (claimedThrough(std::max(from, to - 2 * widest + 1), to - narrowest_[kind], kind == 0))
                    claimedKinds |= 1u << kind;
            }
            if (unclaimed(fits, claimedKinds) == 0) {
                ++zeroRunsHead_;
                continue;
            }
            // A run whose bytes, and the bytes its spaces were read from, are those of a run whose spaces,
            // none held by a claim, found no font in a kind finds none again (the copies of a font in a disk
            // image): a space a claim holds now reads nothing either. Only while spaces are read again: code
            // and data seldom repeat a run, and pay nothing for it.
            if (readsHot_ > 0) lookAtRunOnce(from, to, fits, claimedKinds);
            else lookAtShapes<false>(from, to, fits, claimedKinds, nullptr);
            ++zeroRunsHead_;
        }
        // The runs looked at are let go of once they are half the list.
        if (zeroRunsHead_ * 2 > zeroRuns.size()) {
            zeroRuns.erase(zeroRuns.begin(), zeroRuns.begin() + std::ptrdiff_t(zeroRunsHead_));
            zeroRunsHead_ = 0;
        }
    }

    // The shapes among `fits` of the kinds no claim holds.
    unsigned unclaimed(unsigned fits, unsigned claimedKinds) const {
        if (claimedKinds & 1u) fits &= ~shapesOfKind_[0];
        if (claimedKinds & 2u) fits &= ~shapesOfKind_[1];
        return fits;
    }

    void lookAtRunOnce(qint64 from, qint64 to, unsigned fits, unsigned claimedKinds) {
        std::array<RunLook, 2> looks;
        const std::uint64_t trackersBefore = trackerCount;
        for (unsigned kind = 0; kind < 2; ++kind) {
            if ((fits & shapesOfKind_[kind]) == 0 || (claimedKinds & (1u << kind))) continue;
            RunLook& look = looks[kind];
            look.lo = from - 1;
            look.hi = to + 1;
            const std::size_t at = memoPlace(kind, from, to);
            if (sameRun(runMemo_[at], kind, from, to) || sameRun(runMemo_[at + 1], kind, from, to)) {
                claimedKinds |= 1u << kind;
                runsHot_ = hotLooks;
                continue;
            }
            // Where no run was found again of late, only one in 16 is kept.
            if (runsHot_ > 0) --runsHot_;
            else if ((++runsCold_ & 15) != 0) continue;
            look.memo = &runMemo_[at + (runMemo_[at].kind < 0 ? 0 : runsTurn_[at / 2])];
            runsTurn_[at / 2] ^= 1;
        }
        if (unclaimed(fits, claimedKinds) == 0) return;
        lookAtShapes<true>(from, to, fits, claimedKinds, looks.data());
        // A font found at the run may claim spaces of the other kind after it: then what that kind found
        // depended on more than its bytes.
        if (trackerCount != trackersBefore) return;
        for (unsigned kind = 0; kind < 2; ++kind)
            if (looks[kind].memo && !looks[kind].found)
                keepRun(*looks[kind].memo, kind, from, to, looks[kind]);
    }

    // The spaces of the run in every shape it fits that no claim holds; with `remember`, what each kind's
    // spaces were read from goes into `looks`.
    template <bool remember>
    void lookAtShapes(qint64 from, qint64 to, unsigned fits, unsigned claimedKinds, RunLook* looks) {
        const int within = fewestInkedAfterSpace();
        for (unsigned left = fits; left != 0; left &= left - 1) {
            const std::size_t i = std::size_t(std::countr_zero(left));
            const int u = shapes_[i].units;
            const unsigned kind = shapes_[i].columns ? 1 : 0;
            if (claimedKinds & (1u << kind)) continue;
            if (claimedThrough(std::max(from, to - 2 * u + 1), to - u, !shapes_[i].columns)) {
                if constexpr (remember) looks[kind].found = true;
                continue;
            }
            // The glyphs after a space are never blank: a space is passed over where a later run holds a
            // blank slot at its alignment among the `within` glyphs after it, as most spaces in code would
            // be refused a few glyphs on. A run blocks the spaces whose alignment one of its slots has:
            // space to - u - k has the alignment of position p where k = to - p modulo u. Only the parts
            // of runs that end by `reachAll` are looked at, where a slot is among the `within` glyphs
            // after every space of the run.
            const int lastK = int(std::min<qint64>(u - 1, to - from - u));
            const std::uint32_t all = u >= 32 ? ~0u : (1u << u) - 1;
            const std::uint32_t needed = lastK >= 31 ? ~0u : (2u << lastK) - 1;
            const qint64 reachAll = to - u + 1 + qint64(within) * u;
            std::uint32_t blocked = 0;
            qint64 blockedTo = 0; // the end of the farthest run that blocks one
            for (auto it = zeroRuns.begin() + std::ptrdiff_t(zeroRunsHead_ + 1);
                 it != zeroRuns.end() && it->first + u <= reachAll && (blocked & needed) != needed; ++it) {
                const qint64 end = std::min(it->second, reachAll);
                const qint64 starts = end - u + 1 - it->first; // the slots that start in it
                if (starts <= 0) continue;
                std::uint32_t m = all;
                if (starts < u) {
                    // Its first slot blocks k = (to - first) mod u, each later one the k below.
                    const unsigned units = unsigned(u), after = unsigned(it->first - to);
                    const int top = int((units - after % units) % units);
                    const int low = (top - int(starts) + 1 + u) % u;
                    const std::uint64_t bits = ((std::uint64_t(1) << starts) - 1) << low;
                    m = std::uint32_t(bits | bits >> u) & all;
                }
                blocked |= m;
                blockedTo = end;
            }
            for (qint64 k = 0; k <= lastK; ++k) {
                const qint64 space = to - u - k;
                if (blocked >> k & 1) {
                    // Passed over for the blank slot it leads to: the bytes up to it are what it depends on.
                    if constexpr (remember) looks[kind].hi = std::max(looks[kind].hi, blockedTo);
                    continue;
                }
                const bool read = spaceCandidate(space, int(i));
                if constexpr (remember) {
                    RunLook& look = looks[kind];
                    look.found = look.found || !read || !read_.known;
                    look.lo = std::min(look.lo, read_.from);
                    look.hi = std::max(look.hi, read_.to);
                }
            }
        }
    }

    struct Inked {
        int glyphs = 0;       // slots after the space that are not blank
        bool toBlank = false; // and the slot after them is blank
        int glyphLike = 0;    // slots after the space that are nearly all good and glyph-like
        int looked = 0;       // slots after the space whose bytes were looked at
        bool cut = false;     // the bytes ended before the count did
    };

    Inked inkedAfter(qint64 space, const Shape& shape) const {
        const int u = shape.units, h = shape.height;
        if (shape.columns) {
            if (u == 5)
                return inkedAfterOf(space, u, [](const std::uint8_t* p) { return columnMarks<5>(p); });
            if (u == 6)
                return inkedAfterOf(space, u, [](const std::uint8_t* p) { return columnMarks<6>(p); });
            std::uint8_t scratch[columnRows];
            return inkedAfterOf(space, u, [&](const std::uint8_t* p) {
                columnsToRows(p, u, false, scratch);
                return slotMarks(scratch, columnRows);
            });
        }
        if (h == 8) return inkedAfterOf(space, u, [](const std::uint8_t* p) { return eightRowMarks(p); });
        if (h > 10 && h <= 16) {
#if defined(__x86_64__) && defined(__GNUC__)
            // Every slot the count may reach has 16 bytes from its start on here.
            if (end() - space >= qint64(maxInkedAfterSpace) * u + 16)
                return inkedAfterOf(space, u, [h](const std::uint8_t* p) { return tallRowMarks16(p, h); });
#endif
        }
        return inkedAfterOf(space, u, [h](const std::uint8_t* p) { return slotMarks(p, h); });
    }

    // One loop for each kind of slot: this runs for every space, and most spaces are in code. The slots are
    // counted until too many are bad or not glyph-like, and past that only to the next blank.
    template <typename Marks> Inked inkedAfterOf(qint64 space, int u, Marks marks) const {
        if (space + u < bufStart) return {0, false, 0, 0, true};
        // The last slot whose bytes are here, if it comes before the last the count may reach.
        const qint64 room = end() - u - space;
        const int lastJ = room >= qint64(maxInkedAfterSpace) * u ? maxInkedAfterSpace
                          : room < 0                             ? 0
                                                                 : int(room / u);
        const std::uint8_t* first = ptr(space);
        unsigned counted = marksAtStart;
        int reach = maxInkedAfterSpace, glyphLikeSlots = -1, j = 1;
        for (; j <= lastJ; ++j) {
            counted += marks(first + j * u);
            if (counted & tooMany) break;
        }
        if (j <= lastJ) {
            if (counted & blankMark) return {j - 1, true, j - 1, j};
            glyphLikeSlots = j - 1;
            reach = reachOfOrders(j - 1);
            ++j;
        }
        // Past the glyph-like ones, only where the next blank is counts.
        for (; j <= std::min(reach, lastJ); ++j)
            if (allZero(first + j * u, u)) return {j - 1, true, glyphLikeSlots, j};
        Inked inked;
        inked.glyphs = inked.looked = j - 1;
        inked.glyphLike = glyphLikeSlots < 0 ? j - 1 : glyphLikeSlots;
        inked.cut = j <= reach;
        return inked;
    }

    // How far past a space the orders whose glyph-like part ends within `glyphLike` slots still look.
    static int reachOfOrders(int glyphLike) {
        int reach = 0;
        for (const GlyphOrder& o : glyphOrders())
            if (o.glyphLikeAfterSpace <= glyphLike)
                reach = std::max(reach, o.inkedAfterSpace + (o.blankAfterInked ? 1 : 0));
        return std::min(reach, maxInkedAfterSpace);
    }

    // Whether the glyphs after a space are as the order has them: as many inked, then a blank where the
    // order has one, and its printable ones glyph-like.
    static bool fits(const GlyphOrder& order, Inked inked) {
        if (inked.glyphLike < order.glyphLikeAfterSpace) return false;
        if (order.blankAfterInked) return inked.toBlank && inked.glyphs == order.inkedAfterSpace;
        return inked.glyphs >= order.inkedAfterSpace;
    }

    struct Reading {
        double score = 0;
        int order = 0;
        bool msbTop = false;
    };

    // The best reading of the printable glyphs around the space in the orders they fit.
    Reading bestReading(qint64 space, const Shape& shape, Inked inked) const {
        Reading best;
        const auto& orders = glyphOrders();
        for (std::size_t o = 0; o < orders.size(); ++o) {
            const GlyphOrder& order = orders[o];
            const qint64 from = space + qint64(order.firstSlot) * shape.units;
            const qint64 to = space + qint64(order.lastSlot) * shape.units;
            if (!fits(order, inked) || !slotExists(from, shape.units) || !slotExists(to, shape.units))
                continue;
            // Rows in ASCII's order count from the listing's score on; every other reading from its own.
            const double floor = o > 0 || shape.columns ? otherReadingScore : fontListingScore;
            for (const bool msbTop : {false, true}) {
                if (msbTop && !shape.columns) break;
                const double least = std::max(floor, best.score);
                const double score = shape.columns
                                         ? columnsAsciiScore(ptr(space), shape.units, msbTop, order, least)
                                         : printableAsciiScore(ptr(space), shape.height, order, least);
                if (score < floor) continue;
                if (score > best.score) best = {score, int(o), msbTop};
            }
        }
        return best;
    }

    // The pictures of the slots from `from` to `to`, one after the other; for rows, the bytes themselves.
    const std::uint8_t* pictures(qint64 from, qint64 to, const Shape& shape, bool msbTop) const {
        if (!shape.columns) return ptr(from);
        scratch_.resize(std::size_t((to - from) / shape.units + 1) * columnRows);
        for (qint64 s = from, i = 0; s <= to; s += shape.units, ++i)
            columnsToRows(ptr(s), shape.units, msbTop, scratch_.data() + i * columnRows);
        return scratch_.data();
    }

    // The last blank slot of a zero run at its alignment: a space if enough glyphs that are not blank
    // follow and the printable ones score, in one of the orders. False when a claim held it unread.
    bool spaceCandidate(qint64 space, int shapeIndex) {
        // Inside the first 256 glyphs of a font of rows being followed that scores high, the same bytes are
        // not read as columns, nor the other way round.
        const Shape& shape = shapes_[std::size_t(shapeIndex)];
        if (claimed(space, !shape.columns)) return false;
        const std::optional<SpaceReading> read = readSpaceOnce(space, shapeIndex);
        if (!read) return true;
        const GlyphOrder& order = glyphOrders()[std::size_t(read->reading.order)];
        const int u = shape.units;
        const qint64 start = space - read->lead;
        endRunsAt(start, shapeIndex, read->reading.score);
        Tracker t;
        t.shape = shapeIndex;
        t.order = read->reading.order;
        t.first = order.spaceSlot - int(read->lead / u);
        t.msbTop = read->reading.msbTop;
        t.mirrored = read->mirrored;
        t.columnHeight = read->columnHeight;
        t.start = t.next = start;
        t.tilde = space + qint64(order.inkedAfterSpace) * u;
        t.lastSlot = t.lastInked = t.lastInkedBeforeGroup = t.tilde;
        t.score = read->reading.score;
        t.id = ++trackerCount;
        if (t.score >= claimingScore) addClaim(t);
        trackers.push_back(std::move(t));
        return true;
    }

    // What the glyphs around a space read as, which depends on their bytes alone.
    struct SpaceReading {
        Reading reading;
        qint64 lead = 0; // from the font's start to the space
        bool mirrored = false;
        int columnHeight = columnRows;
    };

    // What a reading of a space depended on: the glyphs after it alone, if that many, unless the bytes were
    // cut short, or everything slotsRead() names once it was scored.
    struct ReadFrom {
        bool scored = false;
        int looked = 0;
        bool cut = false;
    };

    std::optional<SpaceReading> readSpace(qint64 space, const Shape& shape, ReadFrom* from = nullptr) const {
        const Inked inked = inkedAfter(space, shape);
        if (from) *from = {false, inked.looked, inked.cut};
        if (inked.glyphs < fewestInkedAfterSpace() || inked.glyphLike < fewestGlyphLikeAfterSpace())
            return {};
        if (from) from->scored = true;
        SpaceReading read;
        read.reading = bestReading(space, shape, inked);
        if (read.reading.score < fontListingScore) return {};
        const GlyphOrder& order = glyphOrders()[std::size_t(read.reading.order)];
        const int u = shape.units;
        qint64 start = space - qint64(order.spaceSlot) * u;
        // An order whose printable glyphs all follow the space may start there; one with glyphs before it
        // starts at its glyph 0.
        if (order.firstSlot == 0 && (!slotExists(start, u) || !glyphsBefore(start, space, shape)))
            start = space;
        read.lead = space - start;
        const std::uint8_t* spaceRows =
            pictures(space + qint64(order.firstSlot) * u, space + qint64(order.lastSlot) * u, shape,
                     read.reading.msbTop) -
            order.firstSlot * shape.height;
        read.mirrored = !shape.columns && mirroredGlyphs(spaceRows, shape.height, order);
        if (shape.columns)
            read.columnHeight = lastRowInked(spaceRows, shape.height, order) < columnRows - 1 ? 7 : 8;
        return read;
    }

    // The glyphs a reading of a space looks at, in slots from the space: the orders' printable glyphs, the
    // ones counted after the space, the ones before it up to glyph 0.
    static std::pair<int, int> slotsRead() {
        static const std::pair<int, int> range = [] {
            int low = 0, high = maxInkedAfterSpace + 1;
            for (const GlyphOrder& o : glyphOrders()) {
                low = std::min({low, o.firstSlot, -o.spaceSlot});
                high = std::max(high, o.lastSlot + 1);
            }
            return std::pair{low, high};
        }();
        return range;
    }

    // A space whose glyphs were read before, byte for byte, reads the same: its reading is kept, in a small
    // table by the bytes at the space, with the bytes it depends on. Only readings that got as far as a
    // score are kept; the others cost less than the keeping.
    struct ReadBefore {
        int shape = -1;
        qint64 from = 0; // where the bytes begin, from the space
        std::vector<std::uint8_t> bytes;
        std::optional<SpaceReading> read;
    };
    // A space turned down for the glyphs after it is kept once as many were looked at: fewer cost less to
    // look at again than to compare.
    static constexpr int keptLooked = 4;
    static constexpr std::size_t readsKept = 256;
    static constexpr int hotLooks = 256;

    std::optional<SpaceReading> readSpaceOnce(qint64 space, int shapeIndex) {
        const Shape& shape = shapes_[std::size_t(shapeIndex)];
        const auto [low, high] = slotsRead();
        const qint64 from = space + qint64(low) * shape.units, to = space + qint64(high) * shape.units;
        read_ = {false, space, space};
        if (from < bufStart || to > end()) return readSpace(space, shape);
        // Where nothing was read twice of late (code, data), only one space in 16 looks in the table; one
        // found there makes every space look for a while.
        const bool look = readsHot_ > 0 || (++readsCold_ & 15) == 0;
        std::size_t at = 0;
        if (look) {
            at = placeOf(space, shapeIndex);
            for (std::size_t way = at; way < at + 2; ++way) {
                const ReadBefore& kept = readsBefore_[way];
                if (kept.shape == shapeIndex &&
                    std::memcmp(kept.bytes.data(), ptr(space + kept.from), kept.bytes.size()) == 0) {
                    readsHot_ = hotLooks;
                    read_ = {true, space + kept.from, space + kept.from + qint64(kept.bytes.size())};
                    return kept.read;
                }
            }
            if (readsHot_ > 0) --readsHot_;
        }
        ReadFrom readFrom;
        const std::optional<SpaceReading> read = readSpace(space, shape, &readFrom);
        if (readFrom.scored) read_ = {true, from, to};
        else if (!readFrom.cut)
            read_ = {true, space + shape.units, space + qint64(readFrom.looked + 1) * shape.units};
        // A space turned down is kept where it looked, so that a stream cold of late (the inverted bytes of
        // copies of a font) finds it again when a space of its bytes next looks.
        const bool keepRefused = look && !readFrom.cut && readFrom.looked >= keptLooked;
        if (readFrom.scored || keepRefused) {
            if (!look) at = placeOf(space, shapeIndex);
            ReadBefore& kept = readsBefore_[at + (readsBefore_[at].shape < 0 ? 0 : readsTurn_[at / 2])];
            readsTurn_[at / 2] ^= 1;
            kept.shape = shapeIndex;
            kept.from = readFrom.scored ? from - space : shape.units;
            const qint64 keptTo = readFrom.scored ? to : space + qint64(readFrom.looked + 1) * shape.units;
            kept.bytes.assign(ptr(space + kept.from), ptr(keptTo));
            kept.read = read;
        }
        return read;
    }

    // The first of a run's two places in its table, by its kind, its length and the bytes after it.
    std::size_t memoPlace(unsigned kind, qint64 from, qint64 to) const {
        return pairPlace(std::uint64_t(to - from) << 1 | kind, to, to + 16 <= end() ? 2 : 0, runsKept);
    }

    bool sameRun(const RunMemo& m, unsigned kind, qint64 from, qint64 to) const {
        const qint64 lo = to + m.from, hi = lo + qint64(m.bytes.size());
        return m.kind == int(kind) && m.length == to - from && lo >= bufStart && hi <= end() &&
               std::memcmp(m.bytes.data(), ptr(lo), m.bytes.size()) == 0;
    }

    void keepRun(RunMemo& m, unsigned kind, qint64 from, qint64 to, const RunLook& look) {
        if (look.lo < bufStart || look.hi > end()) return;
        m.kind = int(kind);
        m.length = to - from;
        m.from = look.lo - to;
        m.bytes.assign(ptr(look.lo), ptr(look.hi));
    }

    // The first of a reading's two places in the table, by the bytes at its space. Two places a key, so
    // that two spaces of one font that meet in one place both stay.
    std::size_t placeOf(qint64 space, int shapeIndex) const {
        return pairPlace(std::uint64_t(shapeIndex), space, 4, readsKept);
    }

    // The first of two places among `places`, by `seed` and the `words` words of 8 bytes from `at`.
    std::size_t pairPlace(std::uint64_t seed, qint64 at, int words, std::size_t places) const {
        std::uint64_t key = seed * 0x9E3779B97F4A7C15ULL;
        for (int i = 0; i < words; ++i) {
            std::uint64_t w;
            std::memcpy(&w, ptr(at + 8 * i), 8);
            key = (key ^ w) * 0xFF51AFD7ED558CCDULL;
        }
        key ^= key >> 29;
        return std::size_t(key % (places / 2)) * 2;
    }

    // A font followed now that scores high claims its first 256 glyphs. The claims are kept in the order
    // of their starts, apart for rows and columns, so that a space looks only at the few near it.
    struct Claim {
        qint64 start = 0;
        qint64 end = 0;
        std::uint64_t id = 0;
    };
    static constexpr qint64 claimedGlyphs = 256;

    void addClaim(const Tracker& t) {
        std::vector<Claim>& list = claims_[shapes_[std::size_t(t.shape)].columns ? 1 : 0];
        const Claim c{t.start, t.start + claimedGlyphs * shapes_[std::size_t(t.shape)].units, t.id};
        ++claimAdds_[shapes_[std::size_t(t.shape)].columns ? 1 : 0];
        list.insert(std::upper_bound(list.begin(), list.end(), c.start,
                                     [](qint64 v, const Claim& x) { return v < x.start; }),
                    c);
    }

    void dropClaim(const Tracker& t) {
        if (t.score < claimingScore) return;
        std::vector<Claim>& list = claims_[shapes_[std::size_t(t.shape)].columns ? 1 : 0];
        auto it = std::lower_bound(list.begin(), list.end(), t.start,
                                   [](const Claim& x, qint64 v) { return x.start < v; });
        while (it != list.end() && it->id != t.id) ++it;
        if (it == list.end()) return;
        // A claim dropped holds nothing, and the list lets go of such claims once they are half of it: a
        // block of fonts back to back drops many claims while many others are still held.
        const std::size_t kind = shapes_[std::size_t(t.shape)].columns ? 1 : 0;
        it->end = it->start;
        ++claimDrops_[kind];
        if (++claimsDropped_[kind] * 2 > list.size()) {
            list.erase(
                std::remove_if(list.begin(), list.end(), [](const Claim& c) { return c.end == c.start; }),
                list.end());
            claimsDropped_[kind] = 0;
        }
    }

    // Whether a font of rows (or of columns) being followed claims the glyph at `space`. The claim found
    // last is tried first: the spaces come in the file's order, and one claim holds many of them.
    [[gnu::always_inline]] bool claimed(qint64 space, bool byColumns) {
        const std::size_t kind = byColumns ? 1 : 0;
        if (claims_[kind].empty()) return false;
        const Claim& last = lastClaim_[kind];
        if (lastClaimDrops_[kind] == claimDrops_[kind] && last.start <= space && space < last.end)
            return true;
        // Nor is a space in the gap found last, before the next claim, while no claim was made since.
        const Gap& gap = lastGap_[kind];
        if (gap.adds == claimAdds_[kind] && gap.from <= space && space < gap.to) return false;
        return searchClaims(space, kind);
    }

    // The claims searched for one that holds the space, when neither the last claim nor the last gap tells.
    [[gnu::noinline]] bool searchClaims(qint64 space, std::size_t kind) {
        const std::vector<Claim>& list = claims_[kind];
        const std::size_t after = claimsAfter(list, space, claimCursor_[kind]);
        auto it = list.begin() + std::ptrdiff_t(after);
        while (it != list.begin()) {
            --it;
            if (it->start + claimReach_[kind] <= space) break;
            if (space < it->end) {
                lastClaim_[kind] = *it;
                lastClaimDrops_[kind] = claimDrops_[kind];
                return true;
            }
        }
        // No claim that starts before the space reaches it, nor anything after it.
        lastGap_[kind] = {space, after < list.size() ? list[after].start : std::numeric_limits<qint64>::max(),
                          claimAdds_[kind]};
        return false;
    }

    // The first claim that starts after `space`. The spaces asked about come nearly in the file's order, so
    // the search starts where the last one ended and walks a few claims before it searches the whole list:
    // a block of fonts back to back holds hundreds of claims at once.
    static std::size_t claimsAfter(const std::vector<Claim>& list, qint64 space, std::size_t& cursor) {
        std::size_t i = std::min(cursor, list.size());
        for (int steps = 0; steps < 8; ++steps) {
            if (i < list.size() && list[i].start <= space) ++i;
            else if (i > 0 && list[i - 1].start > space) --i;
            else return cursor = i;
        }
        const auto it = std::upper_bound(list.begin(), list.end(), space,
                                         [](qint64 v, const Claim& x) { return v < x.start; });
        return cursor = std::size_t(it - list.begin());
    }

    // A run too short for a glyph of rows inside the font of rows found last: the blank rows between the
    // glyphs of a font, which its claim holds for every shape of columns. Most zero runs of a block of fonts
    // back to back are such, and they are passed over here at a glance.
    bool shortAndClaimed(qint64 from, qint64 to) const {
        const Claim& last = lastClaim_[0];
        return to - from < narrowest_[0] && lastClaimDrops_[0] == claimDrops_[0] && last.start <= from &&
               to - narrowest_[1] < last.end;
    }

    // Whether one claim holds every space from `low` to `high`.
    bool claimedThrough(qint64 low, qint64 high, bool byColumns) {
        return claimed(low, byColumns) && high < lastClaim_[byColumns ? 1 : 0].end;
    }

    static int lastRowInked(const std::uint8_t* space, int height, const GlyphOrder& order) {
        int last = 0;
        for (const int slot : order.slotOf) {
            if (slot == GlyphOrder::none) continue;
            for (int r = height - 1; r > last; --r)
                if (space[slot * height + r] != 0) last = r;
        }
        return last;
    }

    // Whether the slots from `from` to `to` hold glyphs: most of them inked, nearly all glyph-like. Zeros,
    // code and the data before a font that starts at its space do not.
    bool glyphsBefore(qint64 from, qint64 to, const Shape& shape) const {
        int count = 0, inked = 0, unlike = 0;
        std::uint8_t scratch[columnRows];
        for (qint64 p = from; p < to; p += shape.units, ++count) {
            const std::uint8_t* rows = picture(p, shape, false, scratch);
            const Slot c = classify(rows, shape.height);
            inked += c != Slot::blank;
            unlike += !glyphLike(rows, shape.height, c);
        }
        return 2 * inked >= count && 4 * unlike <= count;
    }

    // A run that goes on in the same shape and alignment into a font that starts at `start` ends there.
    // A run that goes on into another font, which starts at `start` after its printable glyphs, ends there:
    // at once if it went past, else when it gets there.
    void endRunsAt(qint64 start, int shapeIndex, double score) {
        // The runs before the first that may still be cut are passed over at once: a font followed by
        // many others (copies back to back) would otherwise look at every run found before it in the block.
        while (firstCuttable_ < trackers.size() &&
               (trackers[firstCuttable_].done || uncuttable(trackers[firstCuttable_])))
            ++firstCuttable_;
        for (std::size_t i = firstCuttable_; i < trackers.size(); ++i) {
            Tracker& t = trackers[i];
            // A run already ending at or before `start` ends no earlier for it (a run never goes past its
            // limit), and most runs are such once a font follows them.
            if (t.start >= start || start <= t.tilde || (t.limit >= 0 && t.limit <= start)) continue;
            const int u = shapes_[std::size_t(t.shape)].units;
            const bool sameReading = t.shape == shapeIndex && (start - t.start) % u == 0;
            // A reading too weak to be taken for a font ends one that is only where it would end at a usual
            // size: elsewhere it is another reading of a few of its glyphs.
            if (score < fontScoreThreshold &&
                (!sameReading ||
                 (t.score >= fontScoreThreshold && !endsAtUsualSize((start - t.start) / u, t.first))))
                continue;
            const qint64 end = t.start + (start - t.start) / u * u;
            if (t.limit < 0 || end < t.limit) t.limit = end;
            if (t.next <= t.limit) continue;
            t.lastSlot = std::min(t.lastSlot, t.limit - u);
            t.lastInked = std::min(t.lastInked, t.limit - u);
            finishRun(t);
        }
        if (anyDone_) dropFinished();
    }

    // Whether no font still to be found can end the run earlier: it ends before the first byte of any
    // of them. Those are found at zero runs from `lookingFrom_` on, and start at most a font's glyphs
    // before the space up to glyph 0x20 before it.
    bool uncuttable(const Tracker& t) const { return t.limit >= 0 && t.limit <= lookingFrom_ - maxLeadIn(); }

    static qint64 maxLeadIn() {
        static const qint64 lead = [] {
            int spaceSlot = 0;
            for (const GlyphOrder& o : glyphOrders()) spaceSlot = std::max(spaceSlot, o.spaceSlot);
            return qint64(spaceSlot) * maxUnits;
        }();
        return lead;
    }

    void advance(Tracker& t) {
        const int u = shapes_[std::size_t(t.shape)].units;
        if (!t.done && t.next == t.start) replay(t);
        while (!t.done && t.next + u <= end()) {
            if (t.next == t.limit) {
                remember(t, false);
                finishRun(t);
                return;
            }
            follow(t, t.next);
            t.next += u;
            if (t.done) remember(t, true);
        }
    }

    // A run followed from its start to where it ended or met the next font: how it was read, the bytes it
    // read (from the one before its start) and where following them left it. A run read the same way over
    // the same bytes (a disk image holds many copies of one font) is left in the same place without
    // following them again.
    struct Followed {
        bool valid = false;
        int shape = 0;
        bool msbTop = false;
        int first = 0;
        qint64 tilde = 0; // from the start, as every position below
        bool ended = false;
        std::vector<std::uint8_t> bytes;
        Tracker state;
    };
    static constexpr std::size_t followedKept = 16;

    static bool readSameWay(const Followed& f, const Tracker& t) {
        return f.valid && f.shape == t.shape && f.msbTop == t.msbTop && f.first == t.first &&
               f.tilde == t.tilde - t.start;
    }

    void remember(const Tracker& t, bool ended) {
        const qint64 length = t.next - t.start;
        if (t.start - 1 < bufStart || length <= 0 || t.replayedTo == t.next) return;
        Followed* slot = &followed_[followedNext_];
        for (Followed& f : followed_)
            if (readSameWay(f, t)) slot = &f;
        if (slot == &followed_[followedNext_]) followedNext_ = (followedNext_ + 1) % followedKept;
        slot->valid = true;
        slot->shape = t.shape;
        slot->msbTop = t.msbTop;
        slot->first = t.first;
        slot->tilde = t.tilde - t.start;
        slot->ended = ended;
        slot->bytes.assign(ptr(t.start - 1), ptr(t.next));
        slot->state = t;
        slot->state.lastSlot -= t.start;
        slot->state.lastInked -= t.start;
        slot->state.lastInkedBeforeGroup -= t.start;
    }

    void replay(Tracker& t) {
        if (t.start - 1 < bufStart) return;
        for (const Followed& f : followed_) {
            if (!readSameWay(f, t)) continue;
            const qint64 to = t.start + qint64(f.bytes.size()) - 1;
            // The same bytes lead to the same place only if this run may go as far as that one did.
            if (to > end() || (t.limit >= 0 && t.limit < to)) continue;
            if (std::memcmp(ptr(t.start - 1), f.bytes.data(), f.bytes.size()) != 0) continue;
            const Tracker& r = f.state;
            t.lastSlot = t.start + r.lastSlot;
            t.lastInked = t.start + r.lastInked;
            t.lastInkedBeforeGroup = t.start + r.lastInkedBeforeGroup;
            t.cuts = r.cuts;
            t.cutsAtGroups = r.cutsAtGroups;
            t.like = r.like;
            t.likeAtUsual = r.likeAtUsual;
            t.pastUsual = r.pastUsual;
            t.pastHalfway = r.pastHalfway;
            t.fillsTo = r.fillsTo;
            t.groupSeen = r.groupSeen;
            t.groupLike = r.groupLike;
            t.badHistory = r.badHistory;
            t.badOfEight = r.badOfEight;
            t.copies = r.copies;
            t.next = t.replayedTo = to;
            if (f.ended) finishRun(t);
            return;
        }
    }

    void follow(Tracker& t, qint64 s) {
        const Shape& shape = shapes_[std::size_t(t.shape)];
        const int u = shape.units, h = shape.height;
        std::uint8_t scratch[columnRows];
        const std::uint8_t* rows = picture(s, shape, t.msbTop, scratch);
        const Slot c = classify(rows, h);
        t.lastSlot = s;
        for (int r = s > bufStart ? 0 : 1; r < u; ++r)
            t.cuts[std::size_t(r)] += cutAcross(at(s + r - 1), at(s + r));
        // Past the printable glyphs, a slot of ink broken into many pieces (every other row blank, as in a
        // table of words) is data, not a glyph: glyphs are strokes of one to three pieces, four in tall ones.
        const bool like = glyphLike(rows, h, c) && (s <= t.tilde || pieces(rows, h) <= std::max(3, h / 4));
        t.like += like;
        if (c == Slot::good && like) t.lastInked = std::max(t.lastInked, s);
        const qint64 index = (s - t.start) / u;
        auto judge = [&](Tracker::PastUsual& past, int size) {
            if (index < size - t.first || c == Slot::blank || past.inked >= judgedAfterUsual) return false;
            ++past.inked;
            past.drawn += like && drawnAsGlyph(rows, h, shape.columns ? 0xFF00u >> u & 0xFF : 0xFF);
            if (s > bufStart) past.cutBefore += cutAcross(at(s - 1), at(s));
            for (int r = 1; r < u; ++r) past.cutInside += cutAcross(at(s + r - 1), at(s + r));
            return past.inked == judgedAfterUsual;
        };
        for (std::size_t i = 0; i < usualSizes.size(); ++i) {
            if (index + 1 == usualSizes[i] - t.first) t.likeAtUsual[i] = t.like;
            judge(t.pastUsual[i], usualSizes[i]);
        }
        // A font drawn as glyphs past a usual size and again half way to the next holds the next: its last
        // slots may be unused and hold any bytes, as tables of 512 often do.
        for (std::size_t i = 0; i < halfwaySizes.size(); ++i)
            if (judge(t.pastHalfway[i], halfwaySizes[i]) && t.pastUsual[i].inked >= judgedAfterUsual &&
                drawnAsGlyphs(t.pastUsual[i], u, shape.columns) &&
                drawnAsGlyphs(t.pastHalfway[i], u, shape.columns))
                t.fillsTo = usualSizes[i + 1] - t.first;
        if ((index + 1) % groupGlyphs == 0) t.cutsAtGroups.push_back(t.cuts);
        if (index + 1 >= maxRunGlyphs) {
            finishRun(t);
            return;
        }
        if (s <= t.tilde) return;
        // A run that fills a usual size is not judged until it gets there; what follows is judged afresh.
        if (t.fillsTo > 0) {
            if (index + 1 < t.fillsTo) return;
            t.fillsTo = 0;
            t.lastInked = t.lastInkedBeforeGroup = s;
            t.badHistory = 0;
            t.badOfEight = t.groupSeen = t.groupLike = 0;
            return;
        }
        // One inked glyph over and over is a fill, not a font's glyphs: the run ends before it.
        t.copies =
            c != Slot::blank && std::memcmp(ptr(s), ptr(s - u), std::size_t(u)) == 0 ? t.copies + 1 : 0;
        if (t.copies + 1 >= maxCopies) {
            t.lastSlot = s - qint64(maxCopies) * u;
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
                t.lastSlot = s - qint64(t.groupSeen) * u;
                t.lastInked = std::min(t.lastInked, t.lastInkedBeforeGroup);
                finishRun(t);
                return;
            }
            t.groupSeen = t.groupLike = 0;
            t.lastInkedBeforeGroup = t.lastInked;
        }
        if (s - t.lastInked > qint64(maxBlankTail) * u) finishRun(t);
    }

    void finishRun(Tracker& t) {
        if (t.done) return;
        t.done = true;
        anyDone_ = true;
        dropClaim(t);
        const Shape& shape = shapes_[std::size_t(t.shape)];
        const int u = shape.units;
        int glyphs = int((t.lastInked - t.start) / u + 1);
        const int seen = int((t.lastSlot - t.start) / u + 1);
        const bool limited = t.limit >= 0 && t.lastSlot + 2 * u >= t.limit;
        // A font's last glyphs may be blank; where the run went on, it fills up to the usual size. A few
        // glyphs past a usual size that mostly look like no glyph are the data after the font.
        for (std::size_t i = 0; i < usualSizes.size(); ++i) {
            const int usual = usualSizes[i] - t.first;
            // Where the next font's readings cut it short, its exact start is sorted out among the results.
            if (glyphs < usual && usual - glyphs <= usual / 16 && (seen >= usual || limited)) glyphs = usual;
            const bool unlike = 2 * (t.like - t.likeAtUsual[i]) < glyphs - usual;
            if (glyphs > usual && (glyphs - usual <= usual / 32 || (glyphs - usual <= usual / 16 && unlike)))
                glyphs = usual;
            if (glyphs > usual && !drawnAsGlyphs(t.pastUsual[i], u, shape.columns)) glyphs = usual;
        }
        // The boundary that cuts the fewest strokes, nearest to this run's own on a tie; a run read a few
        // units off moves there.
        auto shiftOf = [u](int r) { return r <= u / 2 ? r : r - u; };
        // Counted over the run's glyphs only, to the end of their last group of 32: not over what followed.
        const std::size_t groups = std::size_t((glyphs + groupGlyphs - 1) / groupGlyphs);
        const auto& cuts =
            groups <= t.cutsAtGroups.size() && groups > 0 ? t.cutsAtGroups[groups - 1] : t.cuts;
        // Columns are read where their space is: a glyph's columns run into the next glyph's as often as into
        // one another, so the boundaries tell nothing.
        int best = 0;
        for (int r = 1; r < u && !shape.columns; ++r) {
            const long a = cuts[std::size_t(r)], b = cuts[std::size_t(best)];
            if (a < b || (a == b && std::abs(shiftOf(r)) < std::abs(shiftOf(best)))) best = r;
        }
        const GlyphOrder& order = glyphOrders()[std::size_t(t.order)];
        const qint64 offset = std::max<qint64>(0, t.start + shiftOf(best));
        const qint64 space = t.tilde - qint64(order.inkedAfterSpace) * u + shiftOf(best);
        FontCandidate c{offset, layoutOf(t), glyphs, t.first, t.score};
        choice_.add({c, best == 0, space, space + qint64(printableGlyphs) * u});
    }

    GlyphLayout layoutOf(const Tracker& t) const {
        const Shape& shape = shapes_[std::size_t(t.shape)];
        GlyphLayout layout;
        layout.invert = inverted_;
        if (shape.columns) {
            layout.columnMajor = true;
            layout.width = shape.units;
            layout.height = t.columnHeight;
            if (t.msbTop) layout.bitOrder = BitOrder::msb;
        } else {
            layout.height = shape.height;
            if (t.mirrored) layout.bitOrder = BitOrder::lsb;
        }
        return layout;
    }

    void dropFinished() {
        anyDone_ = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < trackers.size(); ++i) {
            if (i == firstCuttable_) firstCuttable_ = kept;
            if (trackers[i].done) continue;
            if (kept != i) trackers[kept] = std::move(trackers[i]);
            ++kept;
        }
        if (firstCuttable_ > kept) firstCuttable_ = kept;
        trackers.resize(kept);
    }

    void advanceAll() {
        for (std::size_t i = 0; i < trackers.size(); ++i) advance(trackers[i]);
        dropFinished();
    }

    const std::vector<Shape>& shapes_;
    const bool inverted_;
    FontChoice& choice_;
    std::vector<std::pair<qint64, qint64>>* found_;
    int minUnits_ = maxUnits;
    // The shapes a zero run of each length holds a glyph of, and those of rows and of columns, as bits by
    // their index; the narrowest and the widest of rows and of columns.
    std::array<unsigned, maxUnits + 1> shapesWithin_{};
    std::array<unsigned, 2> shapesOfKind_{};
    std::array<int, 2> narrowest_{maxUnits + 1, maxUnits + 1}, widest_{0, 0};
    std::array<qint64, 2> claimReach_{}; // the most bytes a claim of rows, of columns holds
    std::vector<std::uint8_t> buf;
    qint64 bufStart = 0;
    qint64 next = 0;                                 // where the search for zero runs goes on
    qint64 zeroRunStart = -1;                        // the zero run reaching `next`, if any
    std::vector<std::pair<qint64, qint64>> zeroRuns; // found; from `zeroRunsHead_` on not yet looked at
    std::size_t zeroRunsHead_ = 0;
    std::vector<Tracker> trackers;  // in the order they were found
    std::size_t firstCuttable_ = 0; // the trackers before it are done or uncuttable
    bool anyDone_ = false;          // some tracker is done and not yet dropped
    qint64 lookingFrom_ = 0;        // the zero run looked at now starts here
    std::uint64_t trackerCount = 0;
    std::array<Followed, followedKept> followed_;
    std::array<ReadBefore, readsKept> readsBefore_;
    ReadRange read_;                                    // of the last space read
    std::array<RunMemo, runsKept> runMemo_;             // two places a key, as the readings
    std::array<std::uint8_t, runsKept / 2> runsTurn_{}; // which of a key's two places is replaced next
    int runsHot_ = 0;                                   // runs left to keep since one was found again
    unsigned runsCold_ = 0;
    std::array<std::uint8_t, readsKept / 2> readsTurn_{}; // which of a key's two places is replaced next
    int readsHot_ = 0;                                    // looks left since one found a reading
    unsigned readsCold_ = 0;
    std::size_t followedNext_ = 0;
    std::array<std::vector<Claim>, 2> claims_;   // of rows, of columns
    std::array<std::uint64_t, 2> claimDrops_{};  // claims dropped so far
    std::array<std::size_t, 2> claimsDropped_{}; // ... and still in the list
    std::array<Claim, 2> lastClaim_{};           // the claim found last, if none was dropped since
    std::array<std::size_t, 2> claimCursor_{};   // where the search of the list ended last
    // Spaces from `from` to before `to` that no claim held when `adds` claims had been made.
    struct Gap {
        qint64 from = 0, to = 0;
        std::uint64_t adds = 0;
    };
    std::array<Gap, 2> lastGap_{};
    std::array<std::uint64_t, 2> claimAdds_{};
    std::array<std::uint64_t, 2> lastClaimDrops_{};
    mutable std::vector<std::uint8_t> scratch_;
};

} // namespace

struct FontScan::Impl {
    explicit Impl(std::vector<Shape> s)
        : shapes(std::move(s)), plain(shapes, false, choice, &zeroRuns), inverted(shapes, true, choice) {}
    std::vector<Shape> shapes;
    FontChoice choice;
    std::vector<std::pair<qint64, qint64>> zeroRuns;
    Stream plain, inverted;
};

FontScan::FontScan(const std::vector<int>& heights) {
    std::vector<Shape> shapes;
    for (const int h : heights)
        if (h >= 1 && h <= maxUnits) shapes.push_back({false, h, h});
    for (const int w : columnWidths) shapes.push_back({true, w, columnRows});
    impl_ = std::make_unique<Impl>(std::move(shapes));
}

FontScan::~FontScan() = default;

void FontScan::feed(const std::uint8_t* bytes, std::size_t size) {
    Impl& d = *impl_;
    d.zeroRuns.clear();
    d.plain.feed(bytes, size);
    d.inverted.feed(bytes, size);
    d.choice.settle(std::min(d.plain.frontier(), d.inverted.frontier()));
    d.plain.dropConsumed();
    d.inverted.dropConsumed();
}

std::vector<FontCandidate> FontScan::finish() {
    Impl& d = *impl_;
    d.zeroRuns.clear();
    d.plain.finish();
    d.inverted.finish();
    return d.choice.finish();
}

const std::vector<std::pair<qint64, qint64>>& FontScan::zeroRunsEnded() const { return impl_->zeroRuns; }

qint64 FontScan::openZeroRun() const { return impl_->plain.openZeroRun(); }
