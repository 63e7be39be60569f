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
