#pragma once
// A palette PNG of a picture given row by row (see pixel_rows.h), zoomed as it is written, with fast
// compression: rows equal to the one above filtered "up", the others unfiltered, bands of rows compressed
// on several threads into one stream.
#include "codec/pixel_rows.h"
#include "core/parallel_bands.h"

#include <QByteArray>
#include <optional>

// The PNG; nothing when the picture has more than 256 colours, an empty array when the memory for it
// cannot be had. `bands` splits the rows into that many runs compressed apart (at most one a row);
// whatever the count, the stream decodes to the same picture.
std::optional<QByteArray> encodePalettePng(const PixelRows& rows, int bands = automaticBands);
