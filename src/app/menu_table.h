#pragma once
// The menu bar as data: titles, items, separators and submenus in order, each item with its handler and
// its start-up states, and the one function that builds the bar from it.
#include "core/viewer_state.h"

#include <QString>
#include <vector>

class Platform;

using MenuHandler = void (*)(ViewerState& state, Platform& platform);

struct MenuEntry {
    enum class Kind { Title, Item, Separator, OpenSubmenu, CloseSubmenu };
    Kind kind;
    int commandId = -1;
    QString text;
    MenuHandler handler = nullptr;
    bool enabled = true; // at start-up
    bool tickable = false;
    bool ticked = false; // at start-up
};

const std::vector<MenuEntry>& menuTable();
// The item of a command id, or nullptr for a number outside the table.
const MenuEntry* menuEntry(int commandId);
// Creates the main window's menu bar from the table, every item enabled and ticked as the table says.
void applyMenuTable(Platform& platform);
// Brings every tick, enabled state and text of the menu in line with the state: the display options
// ticked, the grid item naming the choice it makes, the commands on a file enabled once one is loaded
// and "Copy character" while the inspector is open. Called after start-up and after every event.
void showStateInMenu(const ViewerState& state, Platform& platform);

inline const QString gridOnText = QStringLiteral("On");
inline const QString gridOffText = QStringLiteral("Off");
