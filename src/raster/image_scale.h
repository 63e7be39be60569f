#pragma once
// Nearest-neighbour resizing of RGB32 images: pixels are repeated or dropped, never blended.
#include <QImage>

QImage scaleNearest(const QImage& source, int width, int height);
