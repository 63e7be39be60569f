#pragma once
// Nearest-neighbour resizing of RGB32 images: pixels are repeated or dropped, never blended.
#include <QImage>
#include <cstdint>
#include <functional>

QImage scaleNearest(const QImage& source, int width, int height);

// Row y (0 <= y < height) of a picture `width` pixels wide: written into `scratch`, which holds `width`
// pixels, or wherever the pixels already are. Called from several threads at once, each with its own
// scratch.
using RowSource = std::function<const std::uint32_t*(int y, std::uint32_t* scratch)>;
// The picture of width x height rows from `row` enlarged by a whole factor: pixel (x, y) is pixel x / zoom
// of row y / zoom. Drawn in bands of rows on the thread pool; null when its memory cannot be had.
QImage zoomedPicture(int width, int height, int zoom, const RowSource& row);
