/*
 * Asks for an offset as text and moves the view there, and shows the key help. goToRefusal judges
 * the text while the dialog is open; goToKey then reads the accepted text again and either jumps
 * to a font or moves.
 */
#include "app/offset_keys.h"

#include "app/command_line.h"
#include "app/font_keys.h"
#include "app/key_table.h"
#include "app/window_moves.h"
#include "core/commands.h"
#include "inspector/glyph_pick.h"
#include "platform/windowing.h"

namespace {

const QString autoOffset = QStringLiteral("auto");

} // namespace

QString goToRefusal(const QString& text, std::int64_t fileSize) {
    const QString typed = text.trimmed();
    if (typed == autoOffset) return {};
    const std::optional<std::int64_t> offset = parseOffset(typed);
    if (!offset)
        return QStringLiteral("'%1' is no offset: give decimal digits, 0x and hexadecimal ones, or auto.")
            .arg(typed);
    // In a file of 100 bytes, 99 is taken and 100 refused. Offset 0 passes even when the file is
    // empty.
    if (*offset > 0 && *offset >= fileSize)
        return QStringLiteral("0x%1 lies past the end of the file (%2 bytes).")
            .arg(hex5(*offset))
            .arg(fileSize);
    return {};
}

void goToKey(ViewerState& s, Platform& p) {
    if (s.romPath.isEmpty()) return;
    const std::int64_t fileSize = s.fileSize;
    const std::optional<QString> text =
        p.dialogs().askText(p.widget(mainWindow), goToTitle,
                            QStringLiteral("Offset (decimal, 0x hexadecimal, or auto for the best font):"),
                            QStringLiteral("0x") + hex5(s.romOffset),
                            [fileSize](const QString& typed) { return goToRefusal(typed, fileSize); });
    if (!text) return;
    // Trimmed just as in goToRefusal, so " auto " is read here the way it was accepted there.
    const QString typed = text->trimmed();
    if (typed == autoOffset) return jumpToFont(s, p, FontJump::best);
    // Typing the offset already shown does nothing, so the sheet is not moved for it.
    if (const std::optional<std::int64_t> offset = parseOffset(typed); offset && *offset != s.romOffset)
        moveToOffset(s, p, *offset);
}

void keyHelpKey(ViewerState&, Platform& p) {
    p.dialogs().message(p.widget(mainWindow), keyHelpTitle, keyHelpText());
}
