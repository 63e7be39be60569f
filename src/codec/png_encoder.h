#pragma once
// PNG encoding of a picture for the clipboard: a palette image when it has at most 256 colours (a glyph
// sheet has at most four), with fast compression; true colour otherwise. An empty array when the memory
// for it cannot be had.
#include "codec/image_rows.h"
#include "codec/png_writer.h"

#include <QByteArray>
#include <QImage>

// `bands` splits the rows into that many runs compressed apart (at most one a row); whatever the count,
// the stream decodes to the same picture.
QByteArray encodePng(const QImage& image, int bands = automaticBands);
