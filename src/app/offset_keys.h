#pragma once
// The keys that move the window of the file on view: steps of a byte, a glyph and a window, the offset
// typed into a dialog, and the key-help box.
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>
#include <optional>

class Platform;

// Bytes a step key moves the offset by: one, one glyph or one window, on (positive) or back.
std::int64_t offsetStepOf(const ViewerState& state, int command);
// A step, and every step queued behind it (a held key repeats faster than a sheet is drawn): all of them
// move the offset, each stopping at the file's ends, and the sheet is drawn once.
void offsetStepKey(ViewerState& state, Platform& platform, int command);
void byteOnKey(ViewerState& state, Platform& platform);
void byteBackKey(ViewerState& state, Platform& platform);
void glyphOnKey(ViewerState& state, Platform& platform);
void glyphBackKey(ViewerState& state, Platform& platform);
void windowOnKey(ViewerState& state, Platform& platform);
void windowBackKey(ViewerState& state, Platform& platform);
// Ctrl+G: asks for an offset and goes there; a text that is no offset, or one past the file's end, is
// refused in the dialog and changes nothing.
void goToKey(ViewerState& state, Platform& platform);
// Why the dialog refuses a text, or an empty line when it takes it.
QString goToRefusal(const QString& text, std::int64_t fileSize);
void keyHelpKey(ViewerState& state, Platform& platform);

inline const QString goToTitle = QStringLiteral("Go to offset");
inline const QString keyHelpTitle = QStringLiteral("Keys");
