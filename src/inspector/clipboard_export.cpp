/*
 * Puts images the platform already holds on the clipboard; the visible part is first cropped into
 * a temporary image, freed once it has been handed over.
 */
#include "inspector/clipboard_export.h"

#include "core/geometry.h"
#include "platform/clipboard.h"
#include "platform/windowing.h"

namespace {

void putImage(Platform& p, int id) {
    // Without an image under this id the clipboard is left untouched.
    if (const QImage* image = p.images.handle(id)) putPictureOnClipboard(*image);
}

} // namespace

void copyAll(ViewerState&, Platform& p) { putImage(p, sheetImage); }

void copyVisible(ViewerState& s, Platform& p) {
    p.images.crop(sheetImage, clipImage, 0, p.verticalPosition(), viewWidth(s), viewHeight(s));
    putImage(p, clipImage);
    p.images.free(clipImage);
}

void copyCharacter(ViewerState&, Platform& p) { putImage(p, glyphImage); }
