#pragma once
// The clipboard's DIB and BMP of an image (see dib_writer.h for the bytes).
#include "codec/dib_writer.h"
#include "codec/image_rows.h"

#include <QByteArray>
#include <QImage>

QByteArray encodeDib(const QImage& image, int bands = automaticBands);
QByteArray encodeBmp(const QImage& image, int bands = automaticBands);
QByteArray reserveBmp(const QImage& image);
bool writeBmp(const QImage& image, QByteArray& reserved, int bands = automaticBands);
