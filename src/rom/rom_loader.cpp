#include "rom/rom_loader.h"

#include "io/rom_file.h"

#include "core/commands.h"
#include "core/file_name_part.h"
#include "core/program_title.h"
#include "platform/windowing.h"

#include <utility>

namespace {

void failToOpen(Platform& p, const QString& path) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("Error"),
                        QStringLiteral("Was not able to open ") + fileNamePart(path));
}

} // namespace

int loadRomPath(ViewerState& s, Platform& p, const QString& path, std::int64_t offset) {
    auto data = readRomFile(path, offset);
    if (!data) {
        failToOpen(p, path);
        return 0;
    }
    holdRom(s, std::move(*data), offset);
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) p.setMenuEnabled(id, true);
    p.setMenuEnabled(CmdCopyCharacter, false);
    p.setWindowTitle(mainWindow, titleForFile(fileNamePart(path), s.romOffset, s.glyphHeight));
    return 1;
}

void holdRom(ViewerState& s, std::vector<std::uint8_t> data, std::int64_t offset) {
    s.romData = std::move(data);
    s.romSize = int(s.romData.size());
    s.romOffset = offset;
    s.plainHeight = s.romSize / 32;
}

QString chooseRomFile(Platform& p, const QString& folder) {
    return p.dialogs().openFile(p.widget(mainWindow), openDialogTitle, folder, QString(), openDialogFilter,
                                0);
}
