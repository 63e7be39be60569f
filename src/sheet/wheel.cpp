/*
 * Turns wheel messages into scroll positions, returning hookContinue whatever the outcome.
 */
#include "sheet/wheel.h"

#include "platform/windowing.h"

#include <cstdint>

std::optional<int> hookScrollTarget(int position, int step, int innerHeight, int delta) {
    const int notches = delta / 120;
    const qint64 target = qint64(position) - qint64(notches) * step;
    // From position 10, one notch up at step 16 gives -6, so nothing moves.
    if (notches == 0 || target < 0 || target >= innerHeight) return std::nullopt;
    return int(target);
}

int wheelCallback(ViewerState&, Platform& p, int, int message, quint64 wParam, qint64) {
    if (message != WM_MOUSEWHEEL) return hookContinue;
    // The high word is signed: 0xFF88 is -120, one notch down.
    const int delta = std::int16_t(std::uint16_t((wParam >> 16) & 0xFFFF));
    const int position = p.verticalPosition();
    if (const auto target = hookScrollTarget(position, p.scrollStep(), p.innerHeight(), delta))
        p.setVerticalPosition(*target);
    return hookContinue;
}
