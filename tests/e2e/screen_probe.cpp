// Measures what a screenshot shows, for the end-to-end scripts:
//   screen_probe titles IMG              centre x of each word on a menu bar strip, one a line
//   screen_probe items IMG               each entry of a pulled-down menu, one a line: its centre y and its
//                                        darkest text lightness (black when enabled, grey when disabled)
//   screen_probe pixel IMG X Y           the pixel's colour as RRGGBB
//   screen_probe first-row IMG X RRGGBB  the first y at which column X has that colour (-1 if none)
//   screen_probe ink IMG                 how many pixels are darker than the lightest grey text
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int lightness(QRgb p) { return qGray(p); }

struct Run {
    int first = 0, last = 0;
};

// Runs of true values separated by at least minGap false ones.
std::vector<Run> runs(const std::vector<bool>& marked, int minGap) {
    std::vector<Run> found;
    int start = -1, lastMarked = -1;
    for (int i = 0; i <= int(marked.size()); ++i) {
        const bool on = i < int(marked.size()) && marked[i];
        if (on) {
            if (start < 0) start = i;
            lastMarked = i;
        } else if (start >= 0 && (i - lastMarked >= minGap || i == int(marked.size()))) {
            found.push_back({start, lastMarked});
            start = -1;
        }
    }
    return found;
}

QImage load(const char* path) {
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "screen_probe: cannot read %s\n", path);
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* what = argv[1];
    const QImage image = load(argv[2]);
    if (!std::strcmp(what, "titles")) {
        // Menu titles are dark text on the light bar; letters of one word sit closer than two words.
        std::vector<bool> columns(image.width(), false);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (lightness(image.pixel(x, y)) < 128) columns[x] = true;
        for (const Run& r : runs(columns, 6)) std::printf("%d\n", (r.first + r.last) / 2);
        return 0;
    }
    if (!std::strcmp(what, "items")) {
        // Entry texts, black when enabled and light grey when disabled, are several rows high; a separator
        // is a single light grey line. The outer three pixels are the frame and stay out.
        std::vector<bool> rows(image.height(), false);
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                if (lightness(image.pixel(x, y)) < 215) rows[y] = true;
        for (const Run& r : runs(rows, 2)) {
            if (r.last - r.first < 3) continue;
            int darkest = 255;
            for (int y = r.first; y <= r.last; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    darkest = std::min(darkest, lightness(image.pixel(x, y)));
            std::printf("%d %d\n", (r.first + r.last) / 2, darkest);
        }
        return 0;
    }
    if (!std::strcmp(what, "pixel") && argc == 5) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (!image.valid(x, y)) return 1;
        std::printf("%06X\n", unsigned(image.pixel(x, y) & 0xFFFFFF));
        return 0;
    }
    if (!std::strcmp(what, "first-row") && argc == 5) {
        const int x = std::atoi(argv[3]);
        const QRgb wanted = QRgb(std::strtoul(argv[4], nullptr, 16)) | 0xFF000000u;
        int found = -1;
        for (int y = 0; y < image.height() && x >= 0 && x < image.width(); ++y)
            if (image.pixel(x, y) == wanted) {
                found = y;
                break;
            }
        std::printf("%d\n", found);
        return 0;
    }
    if (!std::strcmp(what, "ink")) {
        long count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (lightness(image.pixel(x, y)) < 128) ++count;
        std::printf("%ld\n", count);
        return 0;
    }
    return 2;
}
