#pragma once
// The clipboard's picture formats: a 24-bit device-independent bitmap (BITMAPINFOHEADER, bottom-up rows,
// blue-green-red, rows padded to 4 bytes), the same behind a BMP file header, and a PNG.
#include <QByteArray>
#include <QImage>

constexpr int dibHeaderSize = 40;
constexpr int bmpFileHeaderSize = 14;

int dibRowBytes(int width);
// The DIB of an RGB32 image; an empty array when the picture is too large to address.
QByteArray encodeDib(const QImage& image);
// The DIB with the 14-byte BMP file header before it, as a .bmp file holds it.
QByteArray encodeBmp(const QImage& image);
