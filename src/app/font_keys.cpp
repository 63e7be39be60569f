/*
 * Finds the fonts of the file on view on a background thread and moves the view from one to
 * another. jumpToFont jumps at once when the list is there; otherwise it sees that a search runs
 * and leaves the jump in s.found.pending. The worker only posts events; fontSearchProgress and
 * fontSearchDone bring them into s.found, and the latter makes the pending jump. Each event
 * carries its search's number, and one that does not match s.found.search is dropped.
 */
#include "app/font_keys.h"

#include "app/window_moves.h"
#include "core/file_name_part.h"
#include "finder/font_finder.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"

#include <algorithm>

namespace {

std::vector<FontPlace> fontsInFileOrder(const std::vector<FontPlace>& fonts) {
    std::vector<FontPlace> taken;
    std::copy_if(fonts.begin(), fonts.end(), std::back_inserter(taken),
                 [](const FontPlace& f) { return f.score >= fontScoreThreshold; });
    // A stable sort keeps fonts at one offset in the order listed, best first, so a jump to the
    // next font lands on the better of them.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const FontPlace& a, const FontPlace& b) { return a.offset < b.offset; });
    return taken;
}

// The search of the file on view, on a thread of its own; its progress is posted at each whole percent.
void startSearch(ViewerState& s, Platform& p) {
    const QString path = s.romPath;
    const int extraHeight = s.glyphHeight();
    s.found = FoundFonts{};
    s.found.path = path;
    s.found.percent = s.fileSize > progressShownAbove ? 0 : -1;
    // The path and height are copied into the work, which never touches s: the state may change
    // while the thread runs.
    s.found.search = p.startBackgroundWork([path, extraHeight](const BackgroundWork::Channel& channel) {
        int posted = -1;
        const auto progress = [&](qint64 scanned, qint64 total) {
            // Only a changed percent is posted: 50 of 200 bytes gives 25, and 51 gives 25 again
            // and posts nothing. A total of 0 counts as 100.
            const int percent = total > 0 ? int(std::min<qint64>(scanned * 100 / total, 100)) : 100;
            if (percent != posted) channel.post(FontSearchProgressEvent{channel.number(), posted = percent});
            return !channel.stopped();
        };
        const auto found = findFonts(path, extraHeight, nullptr, std::size_t(1) << 20, progress);
        FontSearchDoneEvent done{channel.number(), found.has_value(), {}};
        if (found)
            for (const FontCandidate& c : *found) done.fonts.push_back({c.offset, c.layout.height, c.score});
        channel.post(std::move(done));
    });
    showRomTitle(s, p);
}

void makeJump(ViewerState& s, Platform& p, FontJump jump) {
    const std::optional<FontPlace> target = fontJumpTarget(s.found.fonts, s.romOffset, jump);
    if (!target) {
        p.dialogs().message(p.widget(mainWindow), fontsTitle,
                            QStringLiteral("No font was found in %1.").arg(fileNamePart(s.romPath)));
        return;
    }
    // The font's own height in the layout in force otherwise.
    GlyphLayout layout = s.layout;
    layout.height = target->height;
    // The layout is compared too: a font at the present offset but of another height still needs a
    // move.
    if (target->offset != s.romOffset || layout != s.layout) moveTo(s, p, target->offset, layout);
}

} // namespace

std::optional<FontPlace> fontJumpTarget(const std::vector<FontPlace>& fonts, std::int64_t offset,
                                        FontJump jump) {
    const std::vector<FontPlace> inOrder = fontsInFileOrder(fonts);
    if (inOrder.empty()) return std::nullopt;
    switch (jump) {
    case FontJump::next: {
        // Strictly past the offset, so the font on view is not found again. With fonts at 0x100
        // and 0x800, next from 0x800 wraps to 0x100, and previous from 0x100 wraps to 0x800.
        const auto after = std::find_if(inOrder.begin(), inOrder.end(),
                                        [offset](const FontPlace& f) { return f.offset > offset; });
        return after != inOrder.end() ? *after : inOrder.front();
    }
    case FontJump::previous: {
        const auto before = std::find_if(inOrder.rbegin(), inOrder.rend(),
                                         [offset](const FontPlace& f) { return f.offset < offset; });
        return before != inOrder.rend() ? *before : inOrder.back();
    }
    case FontJump::best: {
        // Listed best first: the first that counts is the best.
        const auto best = std::find_if(fonts.begin(), fonts.end(),
                                       [](const FontPlace& f) { return f.score >= fontScoreThreshold; });
        // inOrder was not empty, so at least one font passes this same test and best points at it.
        return *best;
    }
    case FontJump::none: break;
    }
    return std::nullopt;
}

void searchFonts(ViewerState& s, Platform& p) {
    if (s.romPath.isEmpty()) return;
    if (s.found.path != s.romPath || (!s.found.searched && s.found.search == 0)) startSearch(s, p);
}

void jumpToFont(ViewerState& s, Platform& p, FontJump jump) {
    if (s.romPath.isEmpty()) return;
    if (s.found.path == s.romPath && s.found.searched) return makeJump(s, p, jump);
    searchFonts(s, p);
    // Set after searchFonts, since startSearch resets s.found and would wipe it. A later key
    // during the search replaces the jump.
    s.found.pending = jump;
}

void nextFontKey(ViewerState& s, Platform& p) { jumpToFont(s, p, FontJump::next); }
void previousFontKey(ViewerState& s, Platform& p) { jumpToFont(s, p, FontJump::previous); }

void fontSearchProgress(ViewerState& s, Platform& p, const FontSearchProgressEvent& event) {
    if (event.search != s.found.search || s.found.percent < 0 || event.percent == s.found.percent) return;
    s.found.percent = event.percent;
    showRomTitle(s, p);
}

void fontSearchDone(ViewerState& s, Platform& p, const FontSearchDoneEvent& event) {
    if (event.search != s.found.search) return;
    const FontJump pending = s.found.pending;
    s.found.search = 0;
    s.found.percent = -1;
    s.found.pending = FontJump::none;
    // A failed read leaves searched false and search 0, the state in which searchFonts starts
    // anew, so the next key tries the file again.
    s.found.searched = event.read;
    s.found.fonts = event.fonts;
    showRomTitle(s, p);
    if (!event.read) return reportUnreadable(p, s.found.path);
    if (pending != FontJump::none) makeJump(s, p, pending);
}

void forgetFonts(ViewerState& s, Platform& p) {
    // Stopped before the reset, which clears the number that tells whether a search is running.
    if (s.found.search != 0) p.stopBackgroundWork();
    s.found = FoundFonts{};
}
