#pragma once
// F3 and Shift+F3, the next and the previous font in the file on view, and the offset "auto", its best font.
// The finder searches each file once, in the background, while the viewer goes on answering; a jump asked
// for meanwhile is made when the search ends. On a large file the title shows how far it has come.
#include "core/viewer_state.h"
#include "platform/events.h"

#include <cstdint>
#include <optional>
#include <vector>

class Platform;

// Files longer than this show the search's progress in the title.
constexpr std::int64_t progressShownAbove = std::int64_t(64) << 20;

// Where a jump from an offset lands among fonts listed best first: the next one after the offset in the
// file, the previous one before it (both wrapping round), or the best; only fonts scoring 0.60 or more
// count. Nothing when none does.
std::optional<FontPlace> fontJumpTarget(const std::vector<FontPlace>& fonts, std::int64_t offset,
                                        FontJump jump);

// Starts the one search of the file on view, unless it has been searched or is being searched.
void searchFonts(ViewerState& state, Platform& platform);
void nextFontKey(ViewerState& state, Platform& platform);
void previousFontKey(ViewerState& state, Platform& platform);
// Goes to the font the jump names, in its glyph height, searching the file first where it has not been.
void jumpToFont(ViewerState& state, Platform& platform, FontJump jump);

// The search's reports, as the loop hands them over; those of an abandoned search are passed over.
void fontSearchProgress(ViewerState& state, Platform& platform, const FontSearchProgressEvent& event);
void fontSearchDone(ViewerState& state, Platform& platform, const FontSearchDoneEvent& event);
// A new file is on view: what was found in the last one goes, and a search of it stops.
void forgetFonts(ViewerState& state, Platform& platform);

inline const QString fontsTitle = QStringLiteral("Fonts");
