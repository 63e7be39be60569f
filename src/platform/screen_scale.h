#pragma once
// Whole screen scale factors: at a fractional factor a picture's pixels cannot all cover the same number of
// device pixels, so each factor the user or the desktop gives Qt is settled to a whole one first.
#include <QString>

// A factor as QT_SCALE_FACTOR gives it, rounded half up to a whole number of at least 1 (1.25 -> 1,
// 1.5 -> 2); a text that Qt would not take as a factor (not a number, 0 or less) stays as it is, and an
// endless one becomes 1.
QString wholeScaleFactor(QStringView factor);

// A list as QT_SCREEN_SCALE_FACTORS gives it ("1.25;1.75" or "DP-1=1.25;HDMI-1=1.75"), each factor
// settled by wholeScaleFactor, the screen names and the order kept.
QString wholeScreenScaleFactors(QStringView factors);

// Settles QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS in the environment and has Qt round the factors it
// works out from the platform; called before the application object is made, which reads them once.
void settleWholeScaleFactors();
