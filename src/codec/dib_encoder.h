#pragma once
// The clipboard's picture formats: a 24-bit device-independent bitmap (BITMAPINFOHEADER, bottom-up rows,
// blue-green-red, rows padded to 4 bytes), the same behind a BMP file header, and a PNG.
#include "codec/pixel_rows.h"
#include "core/parallel_bands.h"

#include <QByteArray>
#include <QImage>

constexpr int dibHeaderSize = 40;
constexpr int bmpFileHeaderSize = 14;

int dibRowBytes(int width);
// The DIB of an image; an empty array when the picture is too large to address or its memory cannot be
// had. `bands` splits the rows among threads; the bytes are the same whatever the count.
QByteArray encodeDib(const QImage& image, int bands = automaticBands);
// The DIB with the 14-byte BMP file header before it, as a .bmp file holds it.
QByteArray encodeBmp(const QImage& image, int bands = automaticBands);
// The same in two steps, so a copy can take the memory at once and write it only when a paster asks:
// an unwritten block of the BMP's size (empty when it cannot be had), then the picture into it.
QByteArray reserveBmp(const QImage& image);
bool writeBmp(const QImage& image, QByteArray& reserved, int bands = automaticBands);
// The same for a picture given row by row, zoomed as it is written.
QByteArray encodeBmp(const PixelRows& rows, int bands = automaticBands);
QByteArray reserveBmp(const PixelRows& rows);
bool writeBmp(const PixelRows& rows, QByteArray& reserved, int bands = automaticBands);
