#include "finder/font_choice.h"

#include <algorithm>
#include <limits>

namespace {

// Two readings are of one font when their printable glyphs overlap by more than half.
bool sameFont(const FontReading& a, const FontReading& b) {
    const qint64 shared = std::min(a.printableEnd, b.printableEnd) - std::max(a.space, b.space);
    return 2 * shared > std::min(a.printableEnd - a.space, b.printableEnd - b.space);
}

// A run that goes on into a font that starts after its printable glyphs ends where that one starts; a
// reading too weak to be taken for a font ends one that is only where that one would end at a usual size:
// elsewhere it is another reading of a few of its glyphs.
void endAtStartOf(FontReading& k, const FontReading& other) {
    FontCandidate& c = k.candidate;
    const qint64 otherStart = other.candidate.offset, stride = glyphStride(c.layout);
    if (otherStart <= c.offset || otherStart < k.printableEnd) return;
    if (other.candidate.score < fontScoreThreshold && c.score >= fontScoreThreshold &&
        ((otherStart - c.offset) % stride != 0 ||
         !endsAtUsualSize((otherStart - c.offset) / stride, c.first)))
        return;
    c.glyphs = int(std::min<qint64>(c.glyphs, (otherStart - c.offset) / stride));
}

qint64 endOf(const FontCandidate& c) { return c.offset + qint64(c.glyphs) * glyphStride(c.layout); }

// The first glyph of any reading is at most this far before its printable glyphs.
constexpr qint64 maxLeadIn = 40 * 32;

bool better(const FontCandidate& a, const FontCandidate& b) {
    return a.score != b.score ? a.score > b.score : a.offset < b.offset;
}

} // namespace

void FontChoice::add(const FontReading& reading) { pending_.push_back({reading, count_++}); }

// Readings that overlap, directly or through others, form a group; a group that ends before the frontier
// can gain no reading, and its choice is made.
void FontChoice::settle(qint64 frontier) {
    std::sort(pending_.begin(), pending_.end(),
              [](const Pending& a, const Pending& b) { return a.reading.space < b.reading.space; });
    std::vector<Pending> open;
    std::size_t i = 0;
    while (i < pending_.size()) {
        std::size_t j = i + 1;
        qint64 end = pending_[i].reading.printableEnd;
        while (j < pending_.size() && pending_[j].reading.space < end)
            end = std::max(end, pending_[j++].reading.printableEnd);
        if (end <= frontier) choose(pending_.data() + i, pending_.data() + j);
        else open.insert(open.end(), pending_.begin() + qint64(i), pending_.begin() + qint64(j));
        i = j;
    }
    pending_ = std::move(open);
    qint64 unsettled = frontier;
    for (const Pending& p : pending_) unsettled = std::min(unsettled, p.reading.space);
    retire(unsettled - maxLeadIn);
}

// One candidate a font: of the readings of one font at one height, one that was read at the alignment
// that cuts the fewest strokes, if any was, and the best scoring; across heights, the best score.
// The group is sorted where it stands: it is settled, and nothing else looks at it. A group of one reading,
// as most fonts back to back are, is kept without a list.
void FontChoice::choose(Pending* first, Pending* last) {
    if (last - first == 1) {
        if (first->reading.candidate.score >= fontListingScore) keep(first->reading);
        return;
    }
    std::stable_sort(first, last, [](const Pending& a, const Pending& b) {
        if (a.reading.candidate.score != b.reading.candidate.score)
            return a.reading.candidate.score > b.reading.candidate.score;
        return a.order < b.order;
    });
    std::vector<FontReading> kept;
    for (const Pending* g = first; g != last; ++g) {
        const Pending& p = *g;
        const FontReading& f = p.reading;
        if (f.candidate.score < fontListingScore) continue;
        auto same =
            std::find_if(kept.begin(), kept.end(), [&](const FontReading& k) { return sameFont(k, f); });
        if (same == kept.end()) kept.push_back(f);
        else if (same->candidate.layout == f.candidate.layout && f.aligned && !same->aligned) *same = f;
    }
    for (FontReading& k : kept) keep(k);
}

// The fonts chosen are kept in the order of their offsets: a font can end only those that start before it
// and reach it, and be ended only by those that start inside it, so it looks at those alone.
void FontChoice::keep(FontReading chosen) {
    const qint64 offset = chosen.candidate.offset;
    auto byOffset = [](const FontReading& r, qint64 v) { return r.candidate.offset < v; };
    auto r = std::lower_bound(recent_.begin(), recent_.end(), offset - longestKept_, byOffset);
    const auto past = std::lower_bound(r, recent_.end(), endOf(chosen.candidate), byOffset);
    for (; r != past; ++r) {
        endAtStartOf(*r, chosen);
        endAtStartOf(chosen, *r);
    }
    longestKept_ = std::max(longestKept_, endOf(chosen.candidate) - offset);
    recent_.insert(std::upper_bound(recent_.begin(), recent_.end(), chosen,
                                    [](const FontReading& a, const FontReading& b) {
                                        return a.candidate.offset < b.candidate.offset;
                                    }),
                   chosen);
}

// A chosen font that ends before every font still to come starts is final.
void FontChoice::retire(qint64 before) {
    auto final = std::stable_partition(recent_.begin(), recent_.end(),
                                       [&](const FontReading& r) { return endOf(r.candidate) > before; });
    for (auto r = final; r != recent_.end(); ++r) {
        best_.insert(std::upper_bound(best_.begin(), best_.end(), r->candidate, better), r->candidate);
        if (best_.size() > std::size_t(maxFontCandidates)) best_.pop_back();
    }
    recent_.erase(final, recent_.end());
}

std::vector<FontCandidate> FontChoice::finish() {
    settle(std::numeric_limits<qint64>::max());
    retire(std::numeric_limits<qint64>::max());
    return best_;
}
