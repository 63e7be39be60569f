#pragma once
// PNG encoding of a picture for the clipboard: a palette image when it has at most 256 colours (a glyph
// sheet has at most four), with fast compression. An empty array when the memory for it cannot be had.
#include "codec/pixel_rows.h"
#include "core/parallel_bands.h"

#include <QByteArray>
#include <QImage>
#include <optional>

// `bands` splits the rows into that many runs compressed apart (at most one a row); whatever the count,
// the stream decodes to the same picture.
QByteArray encodePng(const QImage& image, int bands = automaticBands);
// The same as a palette PNG for a picture given row by row, zoomed as it is written; nothing when it has
// more than 256 colours, an empty array when the memory for it cannot be had.
std::optional<QByteArray> encodePalettePng(const PixelRows& rows, int bands = automaticBands);
