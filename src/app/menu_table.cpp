/*
 * Keeps the menu bar as one constant list and drives the platform from it. applyMenuTable walks
 * the list once to build the bar, menuEntry searches it to turn a chosen command id into its
 * handler, and showStateInMenu then overrides the start-up states with those of the viewer. The
 * list itself is not changed after it is built: current ticks and enabled states go straight to
 * the platform.
 */
#include "app/menu_table.h"

#include "app/command_handlers.h"
#include "core/commands.h"
#include "inspector/clipboard_export.h"
#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "sheet/display_options.h"

#include <algorithm>

namespace {

using K = MenuEntry::Kind;

MenuEntry title(const char* text) { return {K::Title, -1, QString::fromUtf8(text)}; }
MenuEntry item(int id, const char* text, MenuHandler handler, bool enabled) {
    return {K::Item, id, QString::fromUtf8(text), handler, enabled};
}
// Every tickable item needs a ROM, so it starts disabled.
MenuEntry tickItem(int id, const char* text, MenuHandler handler, bool ticked) {
    // The three flags are enabled, tickable and ticked, in the order of MenuEntry's fields;
    // reordering those fields would silently change their meaning here.
    return {K::Item, id, QString::fromUtf8(text), handler, false, true, ticked};
}
MenuEntry separator() { return {K::Separator, -1, QString()}; }
MenuEntry submenu(const char* text) { return {K::OpenSubmenu, -1, QString::fromUtf8(text)}; }
MenuEntry endSubmenu() { return {K::CloseSubmenu, -1, QString()}; }

} // namespace

const std::vector<MenuEntry>& menuTable() {
    // Built on the first call and kept until the program ends, so the pointers menuEntry gives out
    // stay valid. Order is the layout: an entry belongs to the title or open submenu before it,
    // and each submenu needs its endSubmenu. The grid item is written out in full because its text
    // is already a QString, which item does not take.
    static const std::vector<MenuEntry> table{
        title("File"),
        item(CmdOpen, "Open", openCommand, true),
        separator(),
        item(CmdExit, "Exit", exitCommand, true),
        title("Edit"),
        item(CmdCopyAll, "Copy all", copyAll, false),
        item(CmdCopyWindow, "Copy window", copyVisible, false),
        item(CmdCopyCharacter, "Copy character", copyCharacter, false),
        title("Options"),
        tickItem(CmdFlipVertical, "Flip vertical", flipVerticalCommand, false),
        tickItem(CmdFlipHorizontal, "Flip horizontal", flipHorizontalCommand, false),
        separator(),
        submenu("Background"),
        tickItem(CmdBackgroundBlack, "Black", backgroundBlackCommand, false),
        tickItem(CmdBackgroundBlue, "Blue", backgroundBlueCommand, true),
        endSubmenu(),
        separator(),
        submenu("Zoom"),
        tickItem(CmdZoom1, "1:1", zoom1Command, false),
        tickItem(CmdZoom2, "2:1", zoom2Command, true),
        endSubmenu(),
        separator(),
        submenu("Grid"),
        {K::Item, CmdGridToggle, gridOnText, gridToggleCommand, false},
        item(CmdGridColour, "Color", gridColourCommand, false),
        endSubmenu(),
        title("Help"),
        item(CmdAbout, "About", aboutCommand, true),
    };
    return table;
}

const MenuEntry* menuEntry(int commandId) {
    const std::vector<MenuEntry>& table = menuTable();
    const auto it = std::find_if(table.begin(), table.end(), [commandId](const MenuEntry& e) {
        // The kind is checked as well as the id because titles, separators and submenu marks all
        // carry -1 and no handler. A lookup of -1 therefore finds nothing, and a caller may call
        // the handler of what it gets.
        return e.kind == MenuEntry::Kind::Item && e.commandId == commandId;
    });
    return it == table.end() ? nullptr : &*it;
}

void applyMenuTable(Platform& platform) {
    platform.createMenuBar(mainWindow);
    for (const MenuEntry& e : menuTable()) {
        switch (e.kind) {
        case MenuEntry::Kind::Title: platform.addMenuTitle(e.text); break;
        case MenuEntry::Kind::Item:
            platform.addMenuItem(e.commandId, e.text);
            // Only tickable items are given a tick state here, so plain commands are left without
            // one.
            if (e.tickable) platform.setMenuTicked(e.commandId, e.ticked);
            platform.setMenuEnabled(e.commandId, e.enabled);
            break;
        case MenuEntry::Kind::Separator: platform.addMenuSeparator(); break;
        case MenuEntry::Kind::OpenSubmenu: platform.openSubmenu(e.text); break;
        case MenuEntry::Kind::CloseSubmenu: platform.closeSubmenu(); break;
        }
    }
}

void showStateInMenu(const ViewerState& s, Platform& p) {
    p.setMenuTicked(CmdFlipVertical, s.mirrorBits == 1);
    p.setMenuTicked(CmdFlipHorizontal, s.mirrorRows == 1);
    p.setMenuTicked(CmdBackgroundBlack, s.background == backgroundBlack);
    p.setMenuTicked(CmdBackgroundBlue, s.background == backgroundBlue);
    // Zoom 1 and zoom 2 are compared separately, so any other value would leave both unticked.
    p.setMenuTicked(CmdZoom1, s.zoom == 1);
    p.setMenuTicked(CmdZoom2, s.zoom == 2);
    p.setMenuText(CmdGridToggle, s.gridOn ? gridOffText : gridOnText);
    // Walks the ids as numbers, so a command placed between CmdCopyAll and CmdGridColour is
    // enabled only while a ROM is held.
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) p.setMenuEnabled(id, s.romHeld);
    // Must come after the loop: this item follows the inspector, and the loop would overwrite its
    // state if its id lies in that range.
    p.setMenuEnabled(CmdCopyCharacter, inspectorOpen(p));
}
