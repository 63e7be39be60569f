#pragma once
// The offset typed into a dialog (Ctrl+G), and the key-help box (F1).
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>
#include <optional>

class Platform;

// Ctrl+G: asks for an offset and goes there; a text that is no offset, or one past the file's end, is
// refused in the dialog and changes nothing.
void goToKey(ViewerState& state, Platform& platform);
// Why the dialog refuses a text, or an empty line when it takes it.
QString goToRefusal(const QString& text, std::int64_t fileSize);
void keyHelpKey(ViewerState& state, Platform& platform);

inline const QString goToTitle = QStringLiteral("Go to offset");
inline const QString keyHelpTitle = QStringLiteral("Keys");
