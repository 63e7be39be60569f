/*
 * Carries out the viewer's commands on the shared ViewerState and Platform by calling the sheet
 * and inspector code in a set order. Opening runs from the dialog through openPath to showPath,
 * which loads first and then rebuilds the view. Colour and mirror changes refresh the inspector
 * afterwards, while zoom and grid changes read the picked cell first and hand it to followPick
 * once the geometry has changed.
 */
#include "app/command_handlers.h"

#include "app/font_keys.h"
#include "app/menu_table.h"
#include "core/geometry.h"
#include "core/program_title.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/display_options.h"
#include "sheet/sheet_render.h"
#include "sheet/zoom_grid.h"

#include <QDir>
#include <QFileInfo>

namespace {

void zoomTo(ViewerState& s, Platform& p, int zoom) {
    // The pick is read in the geometry in force before the change.
    const PickedCell picked = pickedCell(s);
    if (setZoom(s, p, zoom)) followPick(s, p, picked);
}

void backgroundTo(ViewerState& s, Platform& p, Colour background) {
    chooseBackground(s, p, background);
    refreshInspector(s, p);
}

} // namespace

void openCommand(ViewerState& s, Platform& p) {
    // Before the first file, and when its folder has gone since, the dialog starts in the current directory.
    const bool folderThere = !s.openFolder.isEmpty() && QFileInfo(s.openFolder).isDir();
    const QString path = chooseRomFile(p, folderThere ? s.openFolder : QDir::currentPath());
    if (!path.isEmpty()) openPath(s, p, path);
}

void openPath(ViewerState& s, Platform& p, const QString& path, std::int64_t offset) {
    // Both mirrors are switched off for a new file; the zoom, the grid and the colours carry over.
    DisplayOptions shown = s.options();
    shown.mirrorBits = shown.mirrorRows = 0;
    showPath(s, p, path, offset, shown);
}

void showPath(ViewerState& s, Platform& p, const QString& path, std::int64_t offset,
              const DisplayOptions& options) {
    // A failed load returns here, before this function touches the fonts, folder, inspector or
    // options.
    if (!loadRomPath(s, p, path, offset)) return;
    forgetFonts(s, p);
    s.openFolder = QFileInfo(path).absolutePath();
    closeInspector(s, p);
    s.options() = options;
    renderSheet(s, p);
    // Needs the new options in place: at zoom 2 with the grid on and glyphs 8 high, the step is (8
    // + 1) * 2 = 18.
    p.setScrollStep(scrollStepFor(s.zoom, s.gridOn, s.glyphHeight()));
    showStateInMenu(s, p);
    if (s.watching) p.watchFile(path);
}

void exitCommand(ViewerState& s, Platform&) { s.quitRequested = 1; }

// Mirrors left to right: with the flag on, a glyph's leftmost pixel comes from bit 0 instead of
// bit 7.
void flipVerticalCommand(ViewerState& s, Platform& p) {
    toggleMirrorBits(s, p);
    refreshInspector(s, p);
}

void flipHorizontalCommand(ViewerState& s, Platform& p) {
    toggleMirrorRows(s, p);
    refreshInspector(s, p);
}

void backgroundBlackCommand(ViewerState& s, Platform& p) { backgroundTo(s, p, backgroundBlack); }
void backgroundBlueCommand(ViewerState& s, Platform& p) { backgroundTo(s, p, backgroundBlue); }

void zoom1Command(ViewerState& s, Platform& p) { zoomTo(s, p, 1); }
void zoom2Command(ViewerState& s, Platform& p) { zoomTo(s, p, 2); }

void gridToggleCommand(ViewerState& s, Platform& p) {
    const PickedCell picked = pickedCell(s);
    // Moves every cell: at zoom 1 the glyph in column 3 starts at x = 24 without the grid and at 3
    // * 9 + 1 = 28 with it.
    toggleGrid(s, p);
    followPick(s, p, picked);
}

QString aboutText() {
    return programTitle + QStringLiteral("\n\n"
                                         "A viewer for character-generator ROM dumps:\n"
                                         "every 8 bytes of a file are one 8\u00d78 glyph.\n"
                                         "Written with Qt by the Chargaze developers.");
}

void aboutCommand(ViewerState&, Platform& p) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("About"), aboutText());
}
