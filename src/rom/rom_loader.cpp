/*
 * Reads a window of a ROM file into the viewer state and keeps the main window's title in step
 * with it. loadRomPath runs the whole sequence: read, store path and bytes, then show the title,
 * which is built from that stored state.
 */
#include "rom/rom_loader.h"

#include "io/lossy_name.h"
#include "io/rom_file.h"

#include "core/file_name_part.h"
#include "core/geometry.h"
#include "core/program_title.h"
#include "platform/windowing.h"

#include <utility>

void reportUnreadable(Platform& p, const QString& path) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("Error"),
                        QStringLiteral("Was not able to open ") + shownName(fileNamePart(path)));
}

int loadRomPath(ViewerState& s, Platform& p, const QString& path, std::int64_t offset) {
    auto window = readRomWindow(path, offset);
    // A failed read is reported before anything in s changes, so the ROM already held stays as it
    // was.
    if (!window) {
        reportUnreadable(p, path);
        return 0;
    }
    s.romPath = path;
    holdRomWindow(s, std::move(*window), offset);
    showRomTitle(s, p);
    return 1;
}

void holdRomWindow(ViewerState& s, RomWindow window, std::int64_t offset) {
    s.fileSize = window.fileSize;
    holdRom(s, std::move(window.bytes), offset);
}

void showRomTitle(ViewerState& s, Platform& p) {
    QString title = titleForFile(shownName(fileNamePart(s.romPath)), s.romOffset, s.layout);
    // The progress is added only while it is 0 or more and belongs to the file being shown; at 40
    // the title ends in "finding fonts 40%".
    if (s.found.percent >= 0 && s.found.path == s.romPath)
        title += QStringLiteral(" - finding fonts %1%").arg(s.found.percent);
    p.setWindowTitle(mainWindow, title);
}

void holdRom(ViewerState& s, std::vector<std::uint8_t> data, std::int64_t offset) {
    s.romData = std::move(data);
    s.romSize = int(s.romData.size());
    s.romOffset = offset;
    // Computed after romSize is set, since the height depends on the new size.
    s.plainHeight = plainHeightFor(s.layout, s.columns, s.glyphLimit, s.romSize);
    s.romHeld = true;
}

QString chooseRomFile(Platform& p, const QString& folder) {
    // The dialog decodes names as the toolkit does, a byte that is not UTF-8 to U+FFFD: the name chosen is
    // traced back to the file's own bytes.
    return systemPathFor(
        p.dialogs().openFile(p.widget(mainWindow), openDialogTitle, folder, QString(), openDialogFilter, 0));
}
