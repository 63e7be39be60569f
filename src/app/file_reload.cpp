#include "app/file_reload.h"

#include "inspector/inspector.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/sheet_render.h"

void reloadFile(ViewerState& s, Platform& p, const QString& path) {
    auto data = readRomFile(path, s.romOffset);
    if (!data || data->empty() || *data == s.romData) return;
    const PickedCell picked = pickedCell(s);
    const int position = p.verticalPosition();
    holdRom(s, std::move(*data), s.romOffset);
    renderSheet(s, p);
    p.setVerticalPosition(position);
    if (picked.cell.row * s.glyphHeight < s.plainHeight) followPick(s, p, picked);
    else closeInspector(s, p);
}
