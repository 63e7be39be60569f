#pragma once
// The display options as command-line flags named after their menu items: --zoom, --grid, --grid-colour,
// --background, --flip-vertical and --flip-horizontal. Their defaults are the viewer's state right after a
// file is loaded, so the flags left out change nothing.
#include "core/colour.h"
#include "core/viewer_state.h"
#include "raster/sheet_raster.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>

class Platform;
class QCommandLineParser;

struct DisplayFlags {
    int zoom = 2;
    bool grid = false;
    Colour gridColour = defaultGridGreen;
    Colour background = backgroundBlue;
    bool flipVertical = false;   // "Flip vertical": each glyph row mirrored (mirrorBits)
    bool flipHorizontal = false; // "Flip horizontal": the glyph upside down (mirrorRows)
    bool given = false;          // at least one of the flags was on the command line
};

QList<QCommandLineOption> displayOptions();
// Reads the flags the parser found into `flags`; the one-line refusal when a value does not read.
std::optional<QString> readDisplayFlags(const QCommandLineParser& parser, DisplayFlags& flags);
// RRGGBB in hexadecimal digits of either case, after an optional '#'.
std::optional<Colour> parseColour(const QString& text);

// The raster the flags ask for, as the viewer would draw it.
RasterOptions rasterOptionsFor(const DisplayFlags& flags);
// Makes the flags' choices in the viewer as its menu items would: after a file is loaded, and only while
// those items are enabled; with the defaults it does nothing.
void applyDisplayFlags(ViewerState& state, Platform& platform, const DisplayFlags& flags);
