#pragma once
// The clipboard's picture formats for a picture given row by row (see pixel_rows.h): a 24-bit
// device-independent bitmap (BITMAPINFOHEADER, bottom-up rows, blue-green-red, rows padded to 4 bytes) and
// the same behind a BMP file header, the picture zoomed as it is written.
#include "codec/pixel_rows.h"
#include "core/parallel_bands.h"

#include <QByteArray>
#include <functional>

constexpr int dibHeaderSize = 40;
constexpr int bmpFileHeaderSize = 14;

int dibRowBytes(int width);
// The DIB of the zoomed picture; an empty array when it is too large to address or its memory cannot be
// had. `bands` splits the rows among threads; the bytes are the same whatever the count.
QByteArray encodeDib(const PixelRows& rows, int bands = automaticBands);
// The DIB with the 14-byte BMP file header before it, as a .bmp file holds it.
QByteArray encodeBmp(const PixelRows& rows, int bands = automaticBands);
// The same in two steps, so a copy can take the memory at once and write it only when a paster asks:
// an unwritten block of the BMP's size (empty when it cannot be had), then the picture into it. Rows read
// in place at 1:1 are written with no further memory.
QByteArray reserveBmp(const PixelRows& rows);
bool writeBmp(const PixelRows& rows, QByteArray& reserved, int bands = automaticBands);

// Takes the bytes of a file in order, a piece at a time; false refuses the piece and ends the file.
using ByteSink = std::function<bool(const char* data, qsizetype size)>;
// The bytes encodeBmp gives, handed to `sink` in pieces of whole rows of about pieceBytes as they are
// packed, each piece taken while the next is packed, so the file is never held whole. False when the sink
// refuses a piece, the picture is empty or too large, or working memory cannot be had.
bool streamBmp(const PixelRows& rows, const ByteSink& sink, qsizetype pieceBytes = qsizetype(1) << 20);
