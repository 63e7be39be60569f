#include "finder/font_score.h"

#include "finder/bit_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace {

// Set whole by shapeOf: the glyphs keep their shapes without clearing them first.
struct Shape {
    int top;      // first inked row, -1 for a blank glyph
    int bottom;   // last inked row, -1 for a blank glyph
    int segments; // runs of consecutive inked rows
    int inkedRows;
};

// The inked rows of a glyph of `height` rows as a mask, bit i for row i: no branch on the pixels, which are
// as good as random in data.
inline std::uint32_t inkedRowsOf(const std::uint8_t* r, int height) {
    // Up to 16 rows as two words that may overlap: a row in both has the same bit in both.
    if (height >= 8 && height <= 16)
        return inkedRowsOfEight(eightRows(r)) | std::uint32_t(inkedRowsOfEight(eightRows(r + height - 8)))
                                                    << (height - 8);
    std::uint32_t inked = 0;
    int i = 0;
    for (; i + 8 <= height; i += 8) inked |= std::uint32_t(inkedRowsOfEight(eightRows(r + i))) << i;
    for (; i < height; ++i) inked |= std::uint32_t(r[i] != 0) << i;
    return inked;
}

// Where the glyphs' bytes come from. Each source gives a glyph's picture, one byte a row, and the mask of
// its inked rows, which is all that most traits look at.
struct RowSource {
    const std::uint8_t* space;
    int height;
    const std::uint8_t* rows(std::size_t, int slot) const { return space + slot * height; }
    std::uint32_t inked(std::size_t, int slot) const { return inkedRowsOf(rows(0, slot), height); }
};

struct FunctionSource {
    const GlyphRows& made;
    int height;
    const std::uint8_t* rows(std::size_t, int slot) const { return made(slot); }
    std::uint32_t inked(std::size_t, int slot) const { return inkedRowsOf(made(slot), height); }
};

// Glyphs of columns: a row is inked where some column has its bit, so the mask is the columns' union and
// the picture is made only for the few traits that look at the pixels.
// The width is fixed for the widths the scan reads (the loop over the columns unrolled), else 0 and `width`.
template <int fixedWidth> struct ColumnSource {
    ColumnSource(const std::uint8_t* s, int w, bool top)
        : space(s), width(fixedWidth > 0 ? fixedWidth : w), msbTop(top) {}
    const std::uint8_t* rows(std::size_t i, int slot) const {
        columnsToRows(space + slot * width, width, msbTop, pictures[i].data());
        return pictures[i].data();
    }
    std::uint32_t inked(std::size_t, int slot) const {
        unsigned all = 0;
        const int w = fixedWidth > 0 ? fixedWidth : width;
        for (int x = 0; x < w; ++x) all |= space[slot * w + x];
        return msbTop ? reversedBits(std::uint8_t(all)) : all;
    }
    const std::uint8_t* space;
    int width;
    bool msbTop;
    mutable std::array<std::array<std::uint8_t, columnRows>, printableGlyphs> pictures; // made when asked
};

// The printable glyphs of an order, each looked at when a trait first asks for it.
template <typename Source> class Glyphs {
  public:
    Glyphs(const Source& source, int height, const GlyphOrder& order)
        : source_(source), height_(height), order_(order) {}
    bool has(char c) const { return order_.slotOf[std::size_t(c - 0x20)] != GlyphOrder::none; }
    // Each picture is asked for once: the traits look at most glyphs several times. Which ones were asked
    // for is kept in two bit masks, so that a score, which most often stops after a few traits, does not
    // clear a table for every glyph first.
    const std::uint8_t* rows(char c) const {
        const std::size_t i = std::size_t(c - 0x20);
        if (!takeFirst(madePictures_, i)) pictures_[i] = source_.rows(i, order_.slotOf[i]);
        return pictures_[i];
    }
    int height() const { return height_; }
    const Shape& shape(char c) const {
        const std::size_t i = std::size_t(c - 0x20);
        if (!takeFirst(madeShapes_, i)) shapes_[i] = shapeNow(c);
        return shapes_[i];
    }
    // For the glyphs only one pass looks at.
    Shape shapeNow(char c) const {
        const std::size_t i = std::size_t(c - 0x20);
        return shapeOf(source_.inked(i, order_.slotOf[i]));
    }

  private:
    using Made = std::array<std::uint64_t, 2>;
    // Whether glyph i was made before; it is from now on.
    static bool takeFirst(Made& made, std::size_t i) {
        const std::uint64_t bit = 1ULL << (i & 63);
        const bool was = (made[i >> 6] & bit) != 0;
        made[i >> 6] |= bit;
        return was;
    }

    static Shape shapeOf(std::uint32_t inked) {
        if (inked == 0) return {-1, -1, 0, 0};
        return {std::countr_zero(inked), 31 - std::countl_zero(inked), inkBits32(inked & ~(inked << 1)),
                inkBits32(inked)};
    }

    const Source& source_;
    int height_;
    const GlyphOrder& order_;
    mutable Made madeShapes_{}, madePictures_{};
    mutable std::array<Shape, printableGlyphs> shapes_;
    mutable std::array<const std::uint8_t*, printableGlyphs> pictures_;
};

// The characters of a set that an order has, kept without a heap.
class Present {
  public:
    Present(const GlyphOrder& order, std::string_view chars) {
        for (const char c : chars)
            if (order.slotOf[std::size_t(c - 0x20)] != GlyphOrder::none) chars_[std::size_t(size_++)] = c;
    }
    operator std::string_view() const { return {chars_.data(), std::size_t(size_)}; }
    const char* begin() const { return chars_.data(); }
    const char* end() const { return chars_.data() + size_; }

  private:
    std::array<char, printableGlyphs> chars_; // the first size_ are set
    int size_ = 0;
};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The most common of the values counted, the lowest on a tie, and the fraction of the n glyphs that have it.
// Rows are counted from 0 to the glyph's height: the counts past it stay 0.
std::pair<int, double> modeOf(const std::array<int, 64>& counts, std::size_t n, int height) {
    const auto best = std::max_element(counts.begin(), counts.begin() + std::clamp(height, 1, 64));
    return {int(best - counts.begin()), n == 0 ? 0.0 : double(*best) / double(n)};
}

template <typename G, typename Test> double fraction(const G& g, std::string_view chars, Test test) {
    int passed = 0;
    for (const char c : chars) passed += test(g.shape(c)) ? 1 : 0;
    return chars.empty() ? 0.0 : double(passed) / double(chars.size());
}

// Capitals and digits that sit on the baseline and reach the cap line in nearly every font.
constexpr std::string_view uprightChars = "ABCDEFGHIKLMNOPRSTUVWXYZ0123456789";
constexpr std::string_view xHeightChars = "acemnorsuvwxz";
constexpr std::string_view descendingChars = "gpqy";

// Characters whose stem stands on their left, and on their right, in nearly every font.
constexpr std::string_view stemLeftChars = "BDEFLPRbhkp";
constexpr std::string_view stemRightChars = "Jdq";

// Every set of characters the traits look at, as an order has them: made once for each of glyphOrders().
struct OrderSets {
    explicit OrderSets(const GlyphOrder& o)
        : upright(o, uprightChars), xHeight(o, xHeightChars), descending(o, descendingChars), low(o, ".,_"),
          high(o, "'\"^`"), twoParts(o, "=:"), stemLeft(o, stemLeftChars), stemRight(o, stemRightChars) {}
    Present upright, xHeight, descending, low, high, twoParts, stemLeft, stemRight;
};

// The sets of an order: made once for each of glyphOrders(), made here for any other order.
class SetsOf {
  public:
    explicit SetsOf(const GlyphOrder& order) {
        const std::vector<GlyphOrder>& orders = glyphOrders();
        static const std::vector<OrderSets> sets(orders.begin(), orders.end());
        for (std::size_t i = 0; i < orders.size() && !sets_; ++i)
            if (&orders[i] == &order) sets_ = &sets[i];
        if (!sets_) sets_ = &own_.emplace(order);
    }
    const OrderSets& operator*() const { return *sets_; }

  private:
    std::optional<OrderSets> own_;
    const OrderSets* sets_ = nullptr;
};

// Small marks: low ones, high ones, and the ones made of two parts.
template <typename G> double marksInPlace(const G& g, const OrderSets& sets, int capTop, int baseline) {
    const int middle = (capTop + baseline) / 2;
    int passed = 0, tests = 0;
    auto check = [&](bool ok) {
        ++tests;
        passed += ok ? 1 : 0;
    };
    for (const char c : sets.low) check(g.shape(c).top > middle);
    for (const char c : sets.high) {
        const Shape s = g.shape(c);
        check(s.top >= 0 && s.bottom <= middle);
    }
    const Shape dash = g.shape('-');
    check(dash.top > capTop && dash.bottom < baseline && dash.inkedRows <= std::max(2, g.height() / 6));
    for (const char c : sets.twoParts) check(g.shape(c).segments == 2);
    return double(passed) / double(tests);
}

// How much consecutive inked rows share their ink: strokes continue from row to row in a font.
template <typename G> double rowContinuity(const G& g) {
    long shared = 0, either = 0;
    for (char c = 0x21; c < 0x7F; ++c) {
        if (!g.has(c)) continue;
        const std::uint8_t* r = g.rows(c);
        for (int i = 0; i + 1 < g.height(); ++i) {
            if (r[i] == 0 || r[i + 1] == 0) continue;
            shared += inkBits(r[i] & r[i + 1]);
            either += inkBits(r[i] | r[i + 1]);
        }
    }
    return either == 0 ? 0.0 : double(shared) / double(either);
}

// How many of the inked printable glyphs the font has are told apart, and how many it has.
template <typename G> std::pair<int, int> distinctGlyphs(const G& g) {
    std::array<std::uint64_t, printableGlyphs - 1> hashes{};
    std::size_t n = 0;
    for (char c = 0x21; c < 0x7F; ++c) {
        if (!g.has(c)) continue;
        std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
        const std::uint8_t* r = g.rows(c);
        for (int i = 0; i < g.height(); ++i) hash = (hash ^ r[i]) * 0x100000001b3ULL;
        hashes[n++] = hash;
    }
    // Counted in a small open table: a sort of the hashes cost more than the rest of the score.
    std::array<std::uint64_t, 256> table{};
    std::array<bool, 256> used{};
    int distinct = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = std::size_t(hashes[i] >> 56);
        while (used[at] && table[at] != hashes[i]) at = (at + 1) & 0xFF;
        if (!used[at]) {
            used[at] = true;
            table[at] = hashes[i];
            ++distinct;
        }
    }
    return {distinct, int(n)};
}

template <typename Source>
double scoreOf(const Source& source, int height, const GlyphOrder& order, double floor) {
    const Glyphs<Source> g(source, height, order);
    const SetsOf setsOf(order);
    const OrderSets& sets = *setsOf;
    const std::string_view upright = sets.upright, xHeight = sets.xHeight, descending = sets.descending;
    // The capitals and digits in one pass: where they stand and whether they are one stroke high.
    std::array<int, 64> bottomCounts{}, topCounts{};
    int oneSegment = 0;
    for (const char c : upright) {
        const Shape s = g.shapeNow(c);
        if (s.bottom >= 0) {
            ++bottomCounts[std::size_t(s.bottom)];
            ++topCounts[std::size_t(s.top)];
        }
        oneSegment += s.segments == 1 ? 1 : 0;
    }
    // Plain variables, not structured bindings: the traits' lambdas capture them, which clang before 16
    // (the fuzzing build's compiler here) does not allow for bindings.
    const std::pair<int, double> bottoms = modeOf(bottomCounts, upright.size(), height);
    const std::pair<int, double> tops = modeOf(topCounts, upright.size(), height);
    const int baseline = bottoms.first, capTop = tops.first;
    const double onBaseline = bottoms.second, underCapLine = tops.second;
    const int capHeight = baseline - capTop + 1;

    // Each trait from 0 to 1 with its weight; a trait of characters the order does not have counts for
    // nothing. The traits that nearly every glyph of a font shows count only above one half: data that
    // shows them for every second glyph shows nothing. The score is the weighted geometric mean, so a font
    // must show most traits and no single one can carry data that lacks the others. The traits are weighed
    // cheapest first, and the weighing stops once the score cannot reach the floor.
    auto most = [](double share) { return clamp01((share - 0.5) / 0.4); };
    const std::array<double, 9> weightOf{
        0.15, 0.12, 0.10, 0.15, 0.13, xHeight.empty() ? 0.0 : 0.12, descending.empty() ? 0.0 : 0.06,
        0.05, 0.12};
    auto value = [&](std::size_t trait) -> double {
        switch (trait) {
        case 0: return most(onBaseline);
        case 1: return most(underCapLine);
        case 2: return clamp01((double(capHeight) / height - 0.3) / 0.2);
        case 3: return most(upright.empty() ? 0.0 : double(oneSegment) / double(upright.size()));
        case 4: return most(marksInPlace(g, sets, capTop, baseline));
        case 5:
            return most(
                fraction(g, xHeight, [&](const Shape& s) { return s.bottom == baseline && s.top > capTop; }));
        case 6: return fraction(g, descending, [&](const Shape& s) { return s.bottom > baseline; });
        case 7: return clamp01((rowContinuity(g) - 0.3) / 0.25);
        default: {
            const std::pair<int, int> distinct = distinctGlyphs(g);
            return clamp01((distinct.first - (distinct.second - 10)) / 10.0);
        }
        }
    };
    double weights = 0;
    for (const double weight : weightOf) weights += weight;
    const double logFloor = floor > 0 ? std::log(floor) * weights : -1e300;
    double logScore = 0;
    for (std::size_t trait = 0; trait < weightOf.size(); ++trait) {
        if (weightOf[trait] == 0) continue;
        logScore += weightOf[trait] * std::log(std::max(value(trait), 0.05));
        if (logScore < logFloor) break;
    }
    return std::exp(logScore / weights);
}

} // namespace

double printableAsciiScore(const std::uint8_t* space, int height, const GlyphOrder& order, double floor) {
    return scoreOf(RowSource{space, height}, height, order, floor);
}

double printableAsciiScore(const GlyphRows& rows, int height, const GlyphOrder& order, double floor) {
    return scoreOf(FunctionSource{rows, height}, height, order, floor);
}

double columnsAsciiScore(const std::uint8_t* space, int width, bool msbTop, const GlyphOrder& order,
                         double floor) {
    if (width == 5) return scoreOf(ColumnSource<5>(space, width, msbTop), columnRows, order, floor);
    if (width == 6) return scoreOf(ColumnSource<6>(space, width, msbTop), columnRows, order, floor);
    return scoreOf(ColumnSource<0>(space, width, msbTop), columnRows, order, floor);
}

double printableAsciiScore(const std::uint8_t* space, int height) {
    return printableAsciiScore(space, height, glyphOrders().front());
}

namespace {

// Which side of its own box a glyph's ink leans to: below 0 left, above 0 right, in pixels times the ink.
// Serifs and bars stand out on both sides; the stem weighs more.
int lean(const std::uint8_t* rows, int height) {
    unsigned all = 0;
    for (int i = 0; i < height; ++i) all |= rows[i];
    if (all == 0) return 0;
    const int left = std::countl_zero(std::uint8_t(all)), right = 7 - std::countr_zero(all);
    int sum = 0;
    for (int i = 0; i < height; ++i)
        for (int x = left; x <= right; ++x)
            if (rows[i] & (0x80u >> x)) sum += 2 * x - left - right;
    return sum;
}

} // namespace

bool mirroredGlyphs(const std::uint8_t* space, int height, const GlyphOrder& order) {
    const RowSource rows{space, height};
    const Glyphs<RowSource> g(rows, height, order);
    const SetsOf setsOf(order);
    const OrderSets& sets = *setsOf;
    int votes = 0;
    for (const auto& [chars, side] : {std::pair{&sets.stemLeft, 1}, std::pair{&sets.stemRight, -1}})
        for (const char c : *chars) {
            const int l = lean(g.rows(c), height);
            votes += l < 0 ? side : l > 0 ? -side : 0;
        }
    return votes < 0;
}

const std::vector<GlyphOrder>& glyphOrders() {
    static const std::vector<GlyphOrder> orders = [] {
        GlyphOrder ascii;
        for (int c = 0x20; c < 0x7F; ++c) ascii.slotOf[std::size_t(c - 0x20)] = c - 0x20;
        // Screen codes: '@', the capitals, '[' and ']' at 0x00 to 0x1D, the space, punctuation and digits
        // at 0x20 to 0x3F as in ASCII, graphics after them; no lowercase.
        GlyphOrder screen;
        screen.inkedAfterSpace = 63;
        screen.blankAfterInked = true; // 0x60, a second space
        screen.glyphLikeAfterSpace = 31;
        screen.slotOf.fill(GlyphOrder::none);
        for (int c = 0x20; c < 0x40; ++c) screen.slotOf[std::size_t(c - 0x20)] = c - 0x20;
        for (int c = '@'; c <= ']'; ++c)
            if (c != '\\') screen.slotOf[std::size_t(c - 0x20)] = c - '@' - 0x20;
        // The internal order: the space, punctuation, digits and capitals at 0x00 to 0x3F, graphics, then
        // the lowercase at 0x61 to 0x7A.
        GlyphOrder internal;
        internal.spaceSlot = 0;
        internal.glyphLikeAfterSpace = 63;
        internal.slotOf.fill(GlyphOrder::none);
        for (int c = 0x20; c < 0x60; ++c) internal.slotOf[std::size_t(c - 0x20)] = c - 0x20;
        for (int c = 'a'; c <= 'z'; ++c) internal.slotOf[std::size_t(c - 0x20)] = c;
        internal.slotOf['|' - 0x20] = '|';
        std::vector<GlyphOrder> all{ascii, screen, internal};
        for (GlyphOrder& o : all)
            for (const int slot : o.slotOf)
                if (slot != GlyphOrder::none) {
                    o.firstSlot = std::min(o.firstSlot, slot);
                    o.lastSlot = std::max(o.lastSlot, slot);
                }
        return all;
    }();
    return orders;
}
