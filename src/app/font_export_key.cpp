// The key that writes the font the window shows (see font_export.h), apart from the headless exports:
// those are linked into the program that needs no window, and this one asks the platform for a dialog.
#include "app/font_export.h"

#include "platform/windowing.h"

#include <QFileInfo>
#include <algorithm>

namespace {

QString hex(std::int64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

} // namespace

void exportFontCommand(ViewerState& s, Platform& p) {
    if (s.romData.empty()) return;
    const QFileInfo rom(s.romPath);
    const QString name =
        rom.completeBaseName() + QLatin1Char('-') + hex(s.romOffset) + QStringLiteral(".psf");
    const QString path = p.dialogs().saveFile(p.widget(mainWindow), fontDialogTitle, rom.absolutePath(), name,
                                              fontDialogFilter, 0);
    if (path.isEmpty()) return;
    // The glyphs the sheet shows: a limit past the end of the data shows only the whole glyphs there are.
    const std::int64_t whole = wholeGlyphs(s.layout, std::int64_t(s.romData.size()));
    const std::optional<int> limit =
        s.glyphLimit > 0 ? std::optional<int>(int(std::min<std::int64_t>(s.glyphLimit, whole)))
                         : std::nullopt;
    FontRequest request{s.romPath, s.romOffset, s.layout, limit, 0};
    if (const auto problem = writeFont(request, s.romData, path))
        p.dialogs().message(p.widget(mainWindow), QStringLiteral("Error"), *problem);
}
