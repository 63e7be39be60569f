#pragma once
// The viewer's one state record, owned by the event loop for the whole run; handlers change it directly.
#include "core/colour.h"

#include <QString>
#include <cstdint>
#include <vector>

constexpr int maxRomSize = 262144;
constexpr int defaultGlyphHeight = 8;
constexpr int minGlyphHeight = 1;
constexpr int maxGlyphHeight = 32;

struct ViewerState {
    std::vector<std::uint8_t> romData; // exactly romSize bytes; empty when no ROM is held
    int plainHeight = 0;
    int romSize = 0;
    Colour background{};
    int zoom = 0;
    int mirrorBits = 0;
    int mirrorRows = 0;
    int gridOn = 0;
    Colour gridColour{};
    int sheetWidth = 0;
    int sheetHeight = 0;
    int pickX = 0;
    int pickY = 0;
    int savedScrollY = 0;
    int quitRequested = 0;
    int glyphHeight = defaultGlyphHeight; // rows of a glyph, one byte each; set for the whole run
    std::int64_t romOffset = 0;           // where in its file romData starts
    QString romPath;                      // the file romData was read from; empty before the first
    std::int64_t fileSize = 0;            // that file's length at the last read
    bool watching = false;                // reload the shown file when it changes on disk
    QString openFolder;                   // of the file last opened or dropped: where "Open" starts
};
