#include "app/key_table.h"

#include "core/commands.h"
#include "platform/windowing.h"

#include <algorithm>

const std::vector<KeyEntry>& keyTable() {
    static const std::vector<KeyEntry> table = {};
    return table;
}

const KeyEntry* keyEntry(int commandId) {
    const auto& table = keyTable();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [commandId](const KeyEntry& e) { return e.commandId == commandId; });
    return it == table.end() ? nullptr : &*it;
}

void applyKeyTable(Platform& p) {
    for (const KeyEntry& entry : keyTable()) p.bindKey(mainWindow, entry.commandId, entry.key);
}
