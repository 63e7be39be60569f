// Writes the picture the viewer should show or copy for a ROM file, drawn by the same raster code the
// viewer links, so screenshots and clipboard pictures can be compared pixel for pixel.
//
//   expected_picture ROM OUT.png [options] [--sheet | --window SCROLL_Y | --glyph COLUMN ROW]
//   options: --zoom 1|2, --grid, --mirror-bits, --mirror-rows, --black, --grid-colour RRGGBB
#include "core/geometry.h"
#include "platform/image_scale.h"
#include "sheet/sheet_raster.h"

#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "expected_picture: %s\n", message);
    std::exit(2);
}

Colour parseColour(const char* hex) {
    const unsigned long v = std::strtoul(hex, nullptr, 16);
    return Colour{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// A rectangle of the source with black wherever it reaches outside.
QImage cropBlack(const QImage& source, int x, int y, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int row = 0; row < height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= source.height()) continue;
        for (int column = 0; column < width; ++column) {
            const int sx = x + column;
            if (sx < 0 || sx >= source.width()) continue;
            out.setPixel(column, row, source.pixel(sx, sy));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: expected_picture ROM OUT.png [options]");
    RasterOptions options;
    int zoom = 2;
    enum class Kind { Sheet, Window, Glyph } kind = Kind::Sheet;
    int scrollY = 0, column = 0, row = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--zoom" && hasValue) zoom = std::atoi(argv[++i]);
        else if (arg == "--grid") options.gridOn = 1;
        else if (arg == "--mirror-bits") options.mirrorBits = 1;
        else if (arg == "--mirror-rows") options.mirrorRows = 1;
        else if (arg == "--black") options.background = backgroundBlack;
        else if (arg == "--grid-colour" && hasValue) options.gridColour = parseColour(argv[++i]);
        else if (arg == "--sheet") kind = Kind::Sheet;
        else if (arg == "--window" && hasValue) kind = Kind::Window, scrollY = std::atoi(argv[++i]);
        else if (arg == "--glyph" && i + 2 < argc) {
            kind = Kind::Glyph;
            column = std::atoi(argv[++i]);
            row = std::atoi(argv[++i]);
        } else fail(("unknown or incomplete option " + arg).c_str());
    }
    if (zoom != 1 && zoom != 2) fail("zoom must be 1 or 2");

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read the ROM");
    const QByteArray bytes = file.read(maxRomSize);
    const std::vector<std::uint8_t> rom(bytes.begin(), bytes.end());

    const QImage raster = drawSheetRaster(rom, options);
    const QImage zoomed = scaleNearest(raster, raster.width() * zoom, raster.height() * zoom);
    QImage picture;
    switch (kind) {
    case Kind::Sheet: picture = zoomed; break;
    case Kind::Window:
        picture =
            cropBlack(zoomed, 0, scrollY, viewWidth(zoom, options.gridOn), viewHeight(zoom, options.gridOn));
        break;
    case Kind::Glyph: {
        const Point at = glyphOrigin(Cell{column, row}, zoom, options.gridOn);
        picture = scaleNearest(cropBlack(zoomed, at.x, at.y, 8 * zoom, 8 * zoom), 128, 128);
        break;
    }
    }
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) fail("cannot write the picture");
    return 0;
}
