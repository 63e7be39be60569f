#include "core/geometry.h"

#include <algorithm>

int maxScrollFor(int plainHeight, int zoom, int gridOn) {
    return std::max(0, sheetHeightFor(plainHeight, gridOn) * zoom - viewHeight(zoom, gridOn));
}
