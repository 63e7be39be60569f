#include "core/geometry.h"

int maxScrollFor(int plainHeight, int zoom, int gridOn, int glyphHeight) {
    return std::max(0, sheetHeightFor(plainHeight, gridOn, glyphHeight) * zoom -
                           viewHeight(zoom, gridOn, glyphHeight));
}
