#pragma once
// The keys of the main window as data: each key, the command id it reports and its handler, and the one
// function that binds them all; a key is answered whichever of the viewer's windows is active.
#include "app/menu_table.h"

#include <QKeySequence>
#include <vector>

struct KeyEntry {
    int commandId = -1;
    QKeySequence key;
    MenuHandler handler = nullptr;
};

const std::vector<KeyEntry>& keyTable();
// The entry of a key's command id, or nullptr for a number outside the table.
const KeyEntry* keyEntry(int commandId);
// Binds every key of the table on the main window.
void applyKeyTable(Platform& platform);
