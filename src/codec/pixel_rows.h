#pragma once
// A picture as the encoders read it: row by row, each pixel and each row repeated `zoom` times. The rows
// come from an RGB32 image read in place or are drawn one at a time (the sheet from its ROM bytes), so a
// zoomed picture is encoded without ever being made.
#include <cstdint>
#include <functional>

struct PixelRows {
    int width = 0; // of a row before the zoom
    int height = 0;
    int zoom = 1;
    // Row y's pixels, 0xFFRRGGBB: written into `scratch`, which holds `width` of them, or wherever they
    // already are. Called from several threads at once, each with its own scratch.
    std::function<const std::uint32_t*(int y, std::uint32_t* scratch)> row;
    bool drawn = true; // false: the rows are read where they are, and scratch is never written

    // Whether the encoders need working memory of their own for a row: so that a picture read in place
    // is encoded into a block taken beforehand with no further allocation.
    bool needsRowMemory() const { return drawn || zoom > 1; }

    int zoomedWidth() const { return width * zoom; }
    int zoomedHeight() const { return height * zoom; }
};

// The pixels of a row repeated `zoom` times each: `width * zoom` of them written to `out`.
inline void zoomRow(const std::uint32_t* in, int width, int zoom, std::uint32_t* out) {
    if (zoom == 2) {
        for (int x = 0; x < width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
        return;
    }
    for (int x = 0; x < width; ++x)
        for (int k = 0; k < zoom; ++k) *out++ = in[x];
}
