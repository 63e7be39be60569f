#include "app/shell.h"

#include "app/menu_table.h"
#include "core/commands.h"
#include "core/geometry.h"
#include "inspector/clipboard_export.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/display_options.h"
#include "sheet/wheel.h"
#include "sheet/zoom_grid.h"

namespace {

constexpr int startWidth = 530;
constexpr int startHeight = 128;
constexpr int startSheetWidth = 512;

void buildMenu(Platform& platform) {
    platform.createMenuBar(mainWindow);
    for (const MenuEntry& e : menuTable()) {
        switch (e.kind) {
        case MenuEntry::Kind::Title: platform.addMenuTitle(e.text); break;
        case MenuEntry::Kind::Item:
            platform.addMenuItem(e.commandId, e.text);
            if (e.tickable) platform.setMenuTicked(e.commandId, false);
            break;
        case MenuEntry::Kind::Separator: platform.addMenuSeparator(); break;
        case MenuEntry::Kind::OpenSubmenu: platform.openSubmenu(e.text); break;
        case MenuEntry::Kind::CloseSubmenu: platform.closeSubmenu(); break;
        }
    }
}

} // namespace

void startUp(ViewerState& s, Platform& p) {
    p.openWindow(mainWindow, 0, 0, startWidth, startHeight, programTitle, true);
    p.setMessageHook(mainWindow, [&s, &p](int window, int message, quint64 wParam, qint64 lParam) {
        return wheelCallback(s, p, window, message, wParam, lParam);
    });
    buildMenu(p);
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) p.setMenuEnabled(id, false);
    p.resizeWindow(mainWindow, startWidth, p.menuBarHeight() + startHeight);
    s.background = backgroundBlue;
    p.setMenuTicked(CmdBackgroundBlue, true);
    s.zoom = 2;
    p.setMenuTicked(CmdZoom2, true);
    p.images.create(sheetImage, startSheetWidth, startHeight);
    p.createScroller(mainWindow, startWidth, startHeight, startSheetWidth, startHeight, scrollStepFor(2, 0));
    p.createImageView(sheetView, mainWindow, 0, 0, sheetImage);
    p.showWindow(mainWindow);
    s.mirrorBits = s.mirrorRows = s.plainHeight = 0;
    s.pickX = s.pickY = s.savedScrollY = s.gridOn = 0;
    s.gridColour = defaultGridGreen;
    p.images.create(glyphImage, 128, 128);
    s.quitRequested = 0;
}

void dispatchMenu(ViewerState& s, Platform& p, int commandId) {
    switch (commandId) {
    case CmdOpen: openCommand(s, p); break;
    case CmdExit: s.quitRequested = 1; break;
    case CmdCopyAll: copyAll(s, p); break;
    case CmdCopyWindow: copyVisible(s, p); break;
    case CmdCopyCharacter: copyCharacter(s, p); break;
    case CmdFlipVertical: flipVerticalCommand(s, p); break;
    case CmdFlipHorizontal: flipHorizontalCommand(s, p); break;
    case CmdBackgroundBlack: backgroundBlackCommand(s, p); break;
    case CmdBackgroundBlue: backgroundBlueCommand(s, p); break;
    case CmdZoom1: zoom1Command(s, p); break;
    case CmdZoom2: zoom2Command(s, p); break;
    case CmdGridToggle: gridToggleCommand(s, p); break;
    case CmdGridColour: gridColourCommand(s, p); break;
    case CmdAbout: showAbout(p); break;
    default: break;
    }
}

void dispatch(ViewerState& s, Platform& p, const Event& event) {
    if (const auto* gadget = std::get_if<GadgetEvent>(&event)) {
        if (gadget->gadget == sheetView && gadget->action == GadgetAction::LeftClick && s.plainHeight != 0)
            pickGlyph(s, p, Point{gadget->x, gadget->y});
    } else if (const auto* menu = std::get_if<MenuEvent>(&event)) {
        dispatchMenu(s, p, menu->commandId);
    } else if (const auto* close = std::get_if<CloseEvent>(&event)) {
        if (close->window == mainWindow) s.quitRequested = 1;
        else if (close->window == inspectorWindow) closeInspector(s, p);
    } else if (const auto* drop = std::get_if<DropEvent>(&event)) {
        openPath(s, p, QString::fromStdString(drop->path));
    }
}

void runEventLoop(ViewerState& s, Platform& p) {
    while (!s.quitRequested) dispatch(s, p, p.waitEvent());
}

void shutDown(ViewerState& s, Platform& p) {
    p.images.free(glyphImage);
    p.images.free(sheetImage);
    s.romData.clear();
    s.romData.shrink_to_fit();
    p.closeWindow(inspectorWindow);
    p.closeWindow(mainWindow);
    p.images.free(clipImage);
}

QString aboutText() {
    return programTitle + QStringLiteral("\n\n"
                                         "A viewer for character-generator ROM dumps:\n"
                                         "every 8 bytes of a file are one 8\u00d78 glyph.\n"
                                         "Written with Qt by the Chargaze developers.");
}

void showAbout(Platform& p) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("About"), aboutText());
}
