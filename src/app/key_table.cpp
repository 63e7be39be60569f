/*
 * Ties each key of the main window to a command id and a handler, and supplies the wording of the
 * key help. applyKeyTable registers a key under its id, and keyEntry leads from an id back to the
 * row that holds the handler. Both go through keyTable, so a new row is bound and found with no
 * other change here. The help lines are a second list, kept by hand.
 */
#include "app/key_table.h"

#include "app/font_export.h"
#include "app/font_keys.h"
#include "app/offset_keys.h"
#include "app/step_keys.h"
#include "core/commands.h"
#include "platform/windowing.h"

#include <algorithm>

// Built at the first call and kept until the program ends, so references and pointers into it stay
// valid. Command ids must differ from row to row, because keyEntry returns the first match. In a
// step row the id stands twice, once as data and once as the argument of stepKeyOf, and the two
// must agree.
const std::vector<KeyEntry>& keyTable() {
    static const std::vector<KeyEntry> table = {
        {KeyByteOn, QKeySequence(Qt::ALT | Qt::Key_Right), stepKeyOf<KeyByteOn>},
        {KeyByteBack, QKeySequence(Qt::ALT | Qt::Key_Left), stepKeyOf<KeyByteBack>},
        {KeyGlyphOn, QKeySequence(Qt::ALT | Qt::Key_Down), stepKeyOf<KeyGlyphOn>},
        {KeyGlyphBack, QKeySequence(Qt::ALT | Qt::Key_Up), stepKeyOf<KeyGlyphBack>},
        {KeyWindowOn, QKeySequence(Qt::ALT | Qt::Key_PageDown), stepKeyOf<KeyWindowOn>},
        {KeyWindowBack, QKeySequence(Qt::ALT | Qt::Key_PageUp), stepKeyOf<KeyWindowBack>},
        {KeyHeightLess, QKeySequence(Qt::CTRL | Qt::Key_Up), stepKeyOf<KeyHeightLess>},
        {KeyHeightMore, QKeySequence(Qt::CTRL | Qt::Key_Down), stepKeyOf<KeyHeightMore>},
        {KeyWidthLess, QKeySequence(Qt::CTRL | Qt::Key_Left), stepKeyOf<KeyWidthLess>},
        {KeyWidthMore, QKeySequence(Qt::CTRL | Qt::Key_Right), stepKeyOf<KeyWidthMore>},
        {KeyBitOrder, QKeySequence(Qt::Key_B), stepKeyOf<KeyBitOrder>},
        {KeyInvert, QKeySequence(Qt::Key_I), stepKeyOf<KeyInvert>},
        {KeyColumnMajor, QKeySequence(Qt::Key_C), stepKeyOf<KeyColumnMajor>},
        {KeyGoTo, QKeySequence(Qt::CTRL | Qt::Key_G), goToKey},
        {KeyHelp, QKeySequence(Qt::Key_F1), keyHelpKey},
        {KeyExportFont, QKeySequence(Qt::CTRL | Qt::Key_E), exportFontCommand},
        {KeyNextFont, QKeySequence(Qt::Key_F3), nextFontKey},
        {KeyPreviousFont, QKeySequence(Qt::SHIFT | Qt::Key_F3), previousFontKey},
    };
    return table;
}

const KeyEntry* keyEntry(int commandId) {
    const auto& table = keyTable();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [commandId](const KeyEntry& e) { return e.commandId == commandId; });
    // The address of the table's own row, not a copy. Callers must test for nullptr, the answer
    // for an id that has no key here.
    return it == table.end() ? nullptr : &*it;
}

void applyKeyTable(Platform& p) {
    for (const KeyEntry& entry : keyTable()) p.bindKey(mainWindow, entry.commandId, entry.key);
}

// Nothing links these lines to keyTable: a changed key or range has to be changed here as well.
// They also cover keys the table does not bind, such as Home and PgDown.
const std::vector<KeyHelpLine>& keyHelpLines() {
    static const std::vector<KeyHelpLine> lines = {
        {QStringLiteral("Alt+Right, Alt+Left"), QStringLiteral("the offset one byte on, back")},
        {QStringLiteral("Alt+Down, Alt+Up"), QStringLiteral("one glyph on, back")},
        {QStringLiteral("Alt+PgDown, Alt+PgUp"), QStringLiteral("262144 bytes on, back")},
        {QStringLiteral("Ctrl+Up, Ctrl+Down"),
         QStringLiteral("the glyph height one row less, more (1 to 32)")},
        {QStringLiteral("Ctrl+Left, Ctrl+Right"),
         QStringLiteral("the glyph width one pixel less, more (1 to 32)")},
        {QStringLiteral("B"),
         QStringLiteral("the other bit order: the first pixel in the high or the low bit")},
        {QStringLiteral("I"), QStringLiteral("ink on 0 bits or on 1 bits")},
        {QStringLiteral("C"), QStringLiteral("a byte a column of 8 pixels, or a row")},
        {QStringLiteral("Ctrl+G"),
         QStringLiteral("go to an offset (decimal, 0x hexadecimal, or auto for the best font)")},
        {QStringLiteral("F3, Shift+F3"),
         QStringLiteral("the next, the previous font the finder found in the file")},
        {QStringLiteral("Ctrl+E"),
         QStringLiteral("write the font shown to a file (.psf, .psf1, .bdf or .h)")},
        {QStringLiteral("Home, End"), QStringLiteral("the top, the bottom of the sheet")},
        {QStringLiteral("Down, Up"), QStringLiteral("one character row on, back")},
        {QStringLiteral("PgDown, PgUp"), QStringLiteral("one view on, back")},
        {QStringLiteral("F1"), QStringLiteral("this list of keys")},
    };
    return lines;
}

QString keyHelpText() {
    QString text;
    for (const KeyHelpLine& line : keyHelpLines())
        text += line.keys + QStringLiteral(": ") + line.what + QLatin1Char('\n');
    // Each line already ends in a newline, so the one that opens the closing sentence leaves a
    // blank line before it.
    return text + QStringLiteral("\nThe offset stops at the file's first and last byte.");
}
