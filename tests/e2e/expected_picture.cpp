// Writes the picture the viewer should show or copy for a ROM file, each pixel from the tests' model of the
// sheet and none from the viewer's raster or scaling code, so screenshots and clipboard pictures can be
// compared with it pixel for pixel.
//
//   expected_picture ROM OUT.png [options] [--sheet | --window SCROLL_Y | --glyph COLUMN ROW | --text TEXT]
//   options: --zoom 1|2, --grid, --mirror-bits, --mirror-rows, --black, --grid-colour RRGGBB,
//            --offset N (the ROM is the file from byte N on), --glyph-height H
//   --text TEXT: the glyphs of TEXT's characters side by side as a font of the ROM draws them (glyph c for
//   code c), ink white on black, at 1:1
#include "pixel_model.h"

#include "core/viewer_state.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "expected_picture: %s\n", message);
    std::exit(2);
}

Colour parseColour(const char* hex) {
    const unsigned long v = std::strtoul(hex, nullptr, 16);
    return Colour{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

QImage pictureOf(int width, int height, const std::function<Colour(int x, int y)>& pixel) {
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = packedPixel(pixel(x, y));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: expected_picture ROM OUT.png [options]");
    DisplayOptions options;
    int zoom = 2;
    enum class Kind { Sheet, Window, Glyph, Text } kind = Kind::Sheet;
    std::string text;
    int scrollY = 0, column = 0, row = 0;
    qint64 offset = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--zoom" && hasValue) zoom = std::atoi(argv[++i]);
        else if (arg == "--grid") options.gridOn = 1;
        else if (arg == "--mirror-bits") options.mirrorBits = 1;
        else if (arg == "--mirror-rows") options.mirrorRows = 1;
        else if (arg == "--black") options.background = backgroundBlack;
        else if (arg == "--grid-colour" && hasValue) options.gridColour = parseColour(argv[++i]);
        else if (arg == "--offset" && hasValue) offset = std::strtoll(argv[++i], nullptr, 0);
        else if (arg == "--glyph-height" && hasValue) options.layout.height = std::atoi(argv[++i]);
        else if (arg == "--sheet") kind = Kind::Sheet;
        else if (arg == "--text" && hasValue) kind = Kind::Text, text = argv[++i];
        else if (arg == "--window" && hasValue) kind = Kind::Window, scrollY = std::atoi(argv[++i]);
        else if (arg == "--glyph" && i + 2 < argc) {
            kind = Kind::Glyph;
            column = std::atoi(argv[++i]);
            row = std::atoi(argv[++i]);
        } else fail(("unknown or incomplete option " + arg).c_str());
    }
    if (zoom != 1 && zoom != 2) fail("zoom must be 1 or 2");
    if (options.glyphHeight() < 1 || options.glyphHeight() > 32) fail("the glyph height must be 1 to 32");

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read the ROM");
    const QByteArray bytes = modelRom(file.readAll(), offset);
    const int g = options.gridOn, h = options.glyphHeight();
    const auto sheet = [&](int x, int y) { return modelPixelZoomed(bytes, options, zoom, x, y); };
    QImage picture;
    switch (kind) {
    case Kind::Sheet: {
        const QSize size = modelSize(int(bytes.size()), g, h) * zoom;
        picture = pictureOf(size.width(), size.height(), sheet);
        break;
    }
    case Kind::Window: {
        // Eight character rows and the grid line under them, from the row scrolled to the top.
        const int width = modelSize(0, g).width() * zoom, height = (8 * (h + g) + g) * zoom;
        picture = pictureOf(width, height, [&](int x, int y) { return sheet(x, y + scrollY); });
        break;
    }
    case Kind::Glyph: {
        // The glyph's 8 x h pixels inside the grid lines of its cell, each a block of m x m, m the largest
        // that fits 128 x 128, centred on the background; 8 rows fill it with 16 x 16 blocks.
        const int left = (column * (8 + g) + g) * zoom, top = (row * (h + g) + g) * zoom;
        const int m = 128 / std::max(8, h), px = (128 - 8 * m) / 2, py = (128 - h * m) / 2;
        picture = pictureOf(128, 128, [&](int x, int y) {
            if (x < px || y < py || x >= px + 8 * m || y >= py + h * m) return options.background;
            return sheet(left + (x - px) / m * zoom, top + (y - py) / m * zoom);
        });
        break;
    }
    case Kind::Text:
        picture = pictureOf(int(text.size()) * 8, h, [&](int x, int y) {
            const int code = quint8(text[std::size_t(x / 8)]);
            return modelGlyphInk(bytes, 8, h, code, x % 8, y) ? inkWhite : backgroundBlack;
        });
        break;
    }
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) fail("cannot write the picture");
    return 0;
}
