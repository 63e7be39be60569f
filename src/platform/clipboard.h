#pragma once
// Puts a picture on the system clipboard, replacing everything on it. The copy keeps a snapshot that later
// changes to the viewer's pictures never reach, and encodes a format only when a paster asks for it, once.
#include <QImage>
#include <QMimeData>
#include <memory>

// The picture offered as image/bmp and image/png; null when the memory for the copy cannot be had.
std::unique_ptr<QMimeData> pictureMimeData(const QImage& image);
// False, with the clipboard as it was, when there is no picture or its copy cannot be had.
bool putPictureOnClipboard(const QImage& image);
