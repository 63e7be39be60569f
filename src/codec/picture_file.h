#pragma once
// Pictures as files: the type a file name asks for by its extension and the bytes the clipboard's encoders
// give for it.
#include "codec/pixel_rows.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class PictureFileType { Png, Bmp };

// PNG for ".png", BMP for ".bmp", in any case; nothing for any other name.
std::optional<PictureFileType> pictureFileTypeFor(const QString& path);
// The bytes the clipboard is offered for the type, for a picture given row by row and zoomed as it is
// encoded, which is never made whole; as a PNG only in a palette (a sheet has at most three colours), so
// none for a picture of more colours, and none when the picture cannot be encoded.
QByteArray encodePictureFile(const PixelRows& rows, PictureFileType type);
