#pragma once
// The menu bar as data: titles, items, separators and submenus in order, with their start-up states.
#include <QString>
#include <vector>

struct MenuEntry {
    enum class Kind { Title, Item, Separator, OpenSubmenu, CloseSubmenu };
    Kind kind;
    int commandId = -1;
    QString text;
    bool enabled = true;
    bool ticked = false;
    bool tickable = false;
};

const std::vector<MenuEntry>& menuTable();
