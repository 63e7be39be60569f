#pragma once
// The keys of the main window as data: each key, the command id it reports and its handler, the lines the
// key-help box shows, and the one function that binds them all; a key is answered whichever of the
// viewer's windows is active.
#include "app/menu_table.h"

#include <QKeySequence>
#include <QString>
#include <vector>

struct KeyEntry {
    int commandId = -1;
    QKeySequence key;
    MenuHandler handler = nullptr;
};

// What the key-help box and the README say of a group of keys.
struct KeyHelpLine {
    QString keys; // as the keyboard names them: "Alt+Right, Alt+Left"
    QString what;
};

const std::vector<KeyEntry>& keyTable();
// The entry of a key's command id, or nullptr for a number outside the table.
const KeyEntry* keyEntry(int commandId);
// Binds every key of the table on the main window.
void applyKeyTable(Platform& platform);

const std::vector<KeyHelpLine>& keyHelpLines();
// The text of the key-help box: a line a group of keys.
QString keyHelpText();
