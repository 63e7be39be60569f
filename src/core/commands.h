#pragma once
// The menu commands by id.

enum Command : int {
    CmdOpen = 0,
    CmdExit = 1,
    CmdCopyAll = 2,
    CmdCopyWindow = 3,
    CmdCopyCharacter = 4,
    CmdFlipVertical = 5,
    CmdFlipHorizontal = 6,
    CmdBackgroundBlack = 7,
    CmdBackgroundBlue = 8,
    CmdZoom1 = 9,
    CmdZoom2 = 10,
    CmdGridToggle = 11,
    CmdGridColour = 12,
    CmdAbout = 13,
};

// The commands of the main window's keys, numbered apart from the menu's: none of them is in the menu bar.
enum KeyCommand : int {
    KeyExportFont = 100,
    // The window of the file on view: a byte, a glyph, 262144 bytes on or back; an offset typed; the keys.
    KeyByteOn = 120,
    KeyByteBack,
    KeyGlyphOn,
    KeyGlyphBack,
    KeyWindowOn,
    KeyWindowBack,
    // The glyph height one row less, more.
    KeyHeightLess,
    KeyHeightMore,
    // The glyph width one pixel less, more; the bit order, the ink and the column order switched.
    KeyWidthLess,
    KeyWidthMore,
    KeyBitOrder,
    KeyInvert,
    KeyColumnMajor,
    KeyGoTo,
    KeyHelp,
    // The fonts the finder found in the file: the next, the previous.
    KeyNextFont,
    KeyPreviousFont,
};
