#include "app/shell.h"

#include "app/command_handlers.h"
#include "app/command_line.h"
#include "app/file_reload.h"
#include "app/font_keys.h"
#include "app/key_table.h"
#include "app/menu_table.h"
#include "core/geometry.h"
#include "core/program_title.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "sheet/wheel.h"

void startUp(ViewerState& s, Platform& p) {
    // The display options are those the state was made with, the record's defaults (2:1 on blue, no grid,
    // no mirror), but for the glyph layout, which is the run's: the first layout already shows eight rows
    // of it.
    const int startWidth = scrollerWidth(s);
    const int startSheetWidth = viewWidth(s);
    const int startHeight = viewHeight(s);
    p.openWindow(mainWindow, 0, 0, startWidth, startHeight, programTitle, true);
    p.setMessageHook(mainWindow, [&s, &p](int window, int message, quint64 wParam, qint64 lParam) {
        return wheelCallback(s, p, window, message, wParam, lParam);
    });
    applyMenuTable(p);
    applyKeyTable(p);
    p.resizeWindow(mainWindow, startWidth,
                   windowHeight(s.zoom, s.gridOn, p.menuBarHeight(), s.glyphHeight()));
    p.images.create(sheetImage, startSheetWidth, startHeight);
    p.createScroller(mainWindow, startWidth, startHeight, startSheetWidth, startHeight,
                     scrollStepFor(s.zoom, s.gridOn, s.glyphHeight()));
    p.createImageView(sheetView, mainWindow, 0, 0, sheetImage);
    p.showWindow(mainWindow);
    s.plainHeight = s.pickX = s.pickY = s.savedScrollY = 0;
    p.images.create(glyphImage, 128, 128);
    s.quitRequested = 0;
    showStateInMenu(s, p);
}

namespace {

void runMenuCommand(ViewerState& s, Platform& p, int commandId) {
    if (const MenuEntry* entry = menuEntry(commandId)) entry->handler(s, p);
}

void handle(ViewerState& s, Platform& p, const Event& event) {
    if (const auto* gadget = std::get_if<GadgetEvent>(&event)) {
        if (gadget->gadget == sheetView && s.plainHeight != 0) pickGlyph(s, p, Point{gadget->x, gadget->y});
    } else if (const auto* menu = std::get_if<MenuEvent>(&event)) {
        runMenuCommand(s, p, menu->commandId);
    } else if (const auto* close = std::get_if<CloseEvent>(&event)) {
        if (close->window == mainWindow) s.quitRequested = 1;
        else if (close->window == inspectorWindow) closeInspector(s, p);
    } else if (const auto* drop = std::get_if<DropEvent>(&event)) {
        openPath(s, p, drop->path);
    } else if (const auto* change = std::get_if<FileChangedEvent>(&event)) {
        if (change->path == p.watchedFile()) reloadFile(s, p, change->path);
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (const KeyEntry* entry = keyEntry(key->commandId)) entry->handler(s, p);
    } else if (const auto* progress = std::get_if<FontSearchProgressEvent>(&event)) {
        fontSearchProgress(s, p, *progress);
    } else if (const auto* done = std::get_if<FontSearchDoneEvent>(&event)) {
        fontSearchDone(s, p, *done);
    }
}

} // namespace

void startUpWith(ViewerState& state, Platform& platform, const CommandLine& commandLine) {
    // The glyph layout is the run's: the first layout already shows eight rows of it.
    state.layout = commandLine.display.layout;
    state.columns = commandLine.display.columns;
    state.glyphLimit = commandLine.display.glyphLimit;
    state.watching = commandLine.watch;
    startUp(state, platform);
    if (commandLine.file.isEmpty()) return;
    // A file to watch that is not there yet is watched from now on and shown once it appears, in the
    // options given; one that cannot be read now says so and is shown once it can be.
    if (state.watching && !FileWatch::stampOf(commandLine.file).exists) {
        state.options() = commandLine.display;
        state.romOffset = commandLine.offset;
        platform.watchFile(commandLine.file);
        return;
    }
    showPath(state, platform, commandLine.file, commandLine.offset, commandLine.display);
    if (state.watching && state.romPath.isEmpty()) {
        state.romOffset = commandLine.offset;
        platform.watchFile(commandLine.file);
    }
}

// Handlers change the state; the menu is brought in line with it once, after each.
void dispatch(ViewerState& s, Platform& p, const Event& event) {
    handle(s, p, event);
    showStateInMenu(s, p);
}

void runEventLoop(ViewerState& s, Platform& p) {
    while (!s.quitRequested) dispatch(s, p, p.waitEvent());
}

void shutDown(ViewerState& s, Platform& p) {
    forgetFonts(s, p);
    p.images.free(glyphImage);
    p.images.free(sheetImage);
    s.romData.clear();
    s.romData.shrink_to_fit();
    p.closeWindow(inspectorWindow);
    p.closeWindow(mainWindow);
    p.images.free(clipImage);
}
