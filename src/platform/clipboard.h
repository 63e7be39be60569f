#pragma once
// Puts a picture on the system clipboard, replacing everything on it. The picture is encoded at once, so
// later changes never alter what was copied and a clipboard manager that takes it over gets it whole.
#include <QImage>

// The MIME data as offered: image/bmp and image/png on X11 and Wayland, the DIB itself on Windows.
class QMimeData;
QMimeData* pictureMimeData(const QImage& image);
void putPictureOnClipboard(const QImage& image);
