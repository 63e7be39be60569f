#pragma once
// The viewer's one state record, owned by the event loop for the whole run; handlers change it directly.
// Its display options (zoom, gridOn, gridColour, background, mirrorBits, mirrorRows, the glyph layout) are
// the DisplayOptions record it is made of, so they start at that record's defaults.
#include "core/display_options.h"
#include "core/found_fonts.h"

#include <QString>
#include <cstdint>
#include <vector>

constexpr int maxRomSize = 262144;

struct ViewerState : DisplayOptions {
    std::vector<std::uint8_t> romData; // exactly romSize bytes; empty when no ROM is held
    int plainHeight = 0;
    int romSize = 0;
    int sheetWidth = 0;
    int sheetHeight = 0;
    int pickX = 0;
    int pickY = 0;
    int savedScrollY = 0;
    int quitRequested = 0;
    std::int64_t romOffset = 0; // where in its file romData starts
    QString romPath;            // the file romData was read from; empty before the first
    std::int64_t fileSize = 0;  // that file's length at the last read
    FoundFonts found;           // the fonts the finder found in that file
    bool watching = false;      // reload the shown file when it changes on disk
    QString openFolder;         // of the file last opened or dropped: where "Open" starts
    bool romHeld = false;       // a file is loaded (perhaps an empty one): its commands can be chosen

    DisplayOptions& options() { return *this; }
    const DisplayOptions& options() const { return *this; }
};
