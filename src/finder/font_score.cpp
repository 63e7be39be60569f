#include "finder/font_score.h"

#include "finder/bit_count.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

struct Shape {
    int top = -1;     // first inked row, -1 for a blank glyph
    int bottom = -1;  // last inked row
    int segments = 0; // runs of consecutive inked rows
    int inkedRows = 0;
};

class Glyphs {
  public:
    Glyphs(const std::uint8_t* space, int height) : space_(space), height_(height) {
        for (char c = 0x20; c < 0x7F; ++c) shapes_[std::size_t(c - 0x20)] = shapeOf(rows(c));
    }
    const std::uint8_t* rows(char c) const { return space_ + (c - 0x20) * height_; }
    int height() const { return height_; }
    const Shape& shape(char c) const { return shapes_[std::size_t(c - 0x20)]; }

  private:
    Shape shapeOf(const std::uint8_t* r) const {
        Shape s;
        bool inRun = false;
        for (int i = 0; i < height_; ++i) {
            if (r[i] == 0) {
                inRun = false;
                continue;
            }
            if (s.top < 0) s.top = i;
            s.bottom = i;
            ++s.inkedRows;
            if (!inRun) ++s.segments;
            inRun = true;
        }
        return s;
    }

    const std::uint8_t* space_;
    int height_;
    std::array<Shape, printableGlyphs> shapes_;
};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The most common value of `field` over the glyphs, and the fraction of them that have it.
template <typename Field> std::pair<int, double> mode(const Glyphs& g, std::string_view chars, Field field) {
    std::array<int, 64> counts{};
    for (const char c : chars) {
        const int v = field(g.shape(c));
        if (v >= 0 && v < int(counts.size())) ++counts[std::size_t(v)];
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    return {int(best - counts.begin()), double(*best) / double(chars.size())};
}

template <typename Test> double fraction(const Glyphs& g, std::string_view chars, Test test) {
    int passed = 0;
    for (const char c : chars) passed += test(g.shape(c)) ? 1 : 0;
    return double(passed) / double(chars.size());
}

// Capitals and digits that sit on the baseline and reach the cap line in nearly every font.
constexpr std::string_view upright = "ABCDEFGHIKLMNOPRSTUVWXYZ0123456789";
constexpr std::string_view xHeight = "acemnorsuvwxz";
constexpr std::string_view descending = "gpqy";

// Small marks: low ones, high ones, and the ones made of two parts.
double marksInPlace(const Glyphs& g, int capTop, int baseline) {
    const int middle = (capTop + baseline) / 2;
    int passed = 0, tests = 0;
    auto check = [&](bool ok) {
        ++tests;
        passed += ok ? 1 : 0;
    };
    for (const char c : std::string_view(".,_")) check(g.shape(c).top > middle);
    for (const char c : std::string_view("'\"^`")) {
        const Shape s = g.shape(c);
        check(s.top >= 0 && s.bottom <= middle);
    }
    const Shape dash = g.shape('-');
    check(dash.top > capTop && dash.bottom < baseline && dash.inkedRows <= std::max(2, g.height() / 6));
    for (const char c : std::string_view("=:")) check(g.shape(c).segments == 2);
    return double(passed) / double(tests);
}

// How much consecutive inked rows share their ink: strokes continue from row to row in a font.
double rowContinuity(const Glyphs& g) {
    long shared = 0, either = 0;
    for (char c = 0x21; c < 0x7F; ++c) {
        const std::uint8_t* r = g.rows(c);
        for (int i = 0; i + 1 < g.height(); ++i) {
            if (r[i] == 0 || r[i + 1] == 0) continue;
            shared += inkBits(r[i] & r[i + 1]);
            either += inkBits(r[i] | r[i + 1]);
        }
    }
    return either == 0 ? 0.0 : double(shared) / double(either);
}

int distinctGlyphs(const Glyphs& g) {
    std::array<std::uint64_t, printableGlyphs - 1> hashes{};
    for (char c = 0x21; c < 0x7F; ++c) {
        std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
        const std::uint8_t* r = g.rows(c);
        for (int i = 0; i < g.height(); ++i) hash = (hash ^ r[i]) * 0x100000001b3ULL;
        hashes[std::size_t(c - 0x21)] = hash;
    }
    std::sort(hashes.begin(), hashes.end());
    return int(std::unique(hashes.begin(), hashes.end()) - hashes.begin());
}

} // namespace

double printableAsciiScore(const std::uint8_t* space, int height) {
    const Glyphs g(space, height);
    // Plain variables, not structured bindings: the traits' lambdas capture them, which C++17 compilers
    // such as the fuzzing build's clang do not allow for bindings.
    const std::pair<int, double> bottoms = mode(g, upright, [](const Shape& s) { return s.bottom; });
    const std::pair<int, double> tops = mode(g, upright, [](const Shape& s) { return s.top; });
    const int baseline = bottoms.first, capTop = tops.first;
    const double onBaseline = bottoms.second, underCapLine = tops.second;
    const int capHeight = baseline - capTop + 1;

    // Each trait from 0 to 1 with its weight. The traits that nearly every glyph of a font shows count only
    // above one half: data that shows them for every second glyph shows nothing. The score is the weighted
    // geometric mean, so a font must show most traits and no single one can carry data that lacks the others.
    auto most = [](double share) { return clamp01((share - 0.5) / 0.4); };
    const std::array<std::pair<double, double>, 9> traits{{
        {most(onBaseline), 0.15},
        {most(underCapLine), 0.12},
        {clamp01((double(capHeight) / height - 0.3) / 0.2), 0.10},
        {most(fraction(g, upright, [](const Shape& s) { return s.segments == 1; })), 0.15},
        {most(marksInPlace(g, capTop, baseline)), 0.13},
        {most(fraction(g, xHeight, [&](const Shape& s) { return s.bottom == baseline && s.top > capTop; })),
         0.12},
        {fraction(g, descending, [&](const Shape& s) { return s.bottom > baseline; }), 0.06},
        {clamp01((distinctGlyphs(g) - 84) / 10.0), 0.12},
        {clamp01((rowContinuity(g) - 0.3) / 0.25), 0.05},
    }};
    double logScore = 0;
    for (const auto& [value, weight] : traits) logScore += weight * std::log(std::max(value, 0.05));
    return std::exp(logScore);
}
