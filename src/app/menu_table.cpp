#include "app/menu_table.h"

#include "core/commands.h"

namespace {

using K = MenuEntry::Kind;

MenuEntry title(const char* text) { return {K::Title, -1, QString::fromUtf8(text)}; }
MenuEntry item(int id, const char* text, bool enabled) {
    return {K::Item, id, QString::fromUtf8(text), enabled};
}
MenuEntry tickItem(int id, const char* text, bool ticked) {
    return {K::Item, id, QString::fromUtf8(text), false, ticked, true};
}
MenuEntry separator() { return {K::Separator, -1, QString()}; }
MenuEntry submenu(const char* text) { return {K::OpenSubmenu, -1, QString::fromUtf8(text)}; }
MenuEntry endSubmenu() { return {K::CloseSubmenu, -1, QString()}; }

} // namespace

const std::vector<MenuEntry>& menuTable() {
    static const std::vector<MenuEntry> table{
        title("File"),
        item(CmdOpen, "Open", true),
        separator(),
        item(CmdExit, "Exit", true),
        title("Edit"),
        item(CmdCopyAll, "Copy all", false),
        item(CmdCopyWindow, "Copy window", false),
        item(CmdCopyCharacter, "Copy character", false),
        title("Options"),
        tickItem(CmdFlipVertical, "Flip vertical", false),
        tickItem(CmdFlipHorizontal, "Flip horizontal", false),
        separator(),
        submenu("Background"),
        tickItem(CmdBackgroundBlack, "Black", false),
        tickItem(CmdBackgroundBlue, "Blue", true),
        endSubmenu(),
        separator(),
        submenu("Zoom"),
        tickItem(CmdZoom1, "1:1", false),
        tickItem(CmdZoom2, "2:1", true),
        endSubmenu(),
        separator(),
        submenu("Grid"),
        item(CmdGridToggle, "On", false),
        item(CmdGridColour, "Color", false),
        endSubmenu(),
        title("Help"),
        item(CmdAbout, "About", true),
    };
    return table;
}
