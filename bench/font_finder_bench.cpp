// The font finder's speed on one core: files of 64 MiB with three console fonts written into them, scanned
// from the page cache, side by side with reading the same file in the same blocks, all in one run.
//
//   font_finder_bench [--size=BYTES] [--runs=N]
//
// Prints one table row a file and whether the three fonts were found at their offsets.
#include "finder/font_finder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Font {
    int height;
    QByteArray glyphs;
};

// A PSF1 console font from console-setup-linux.
Font consoleFont(const char* name) {
    const QByteArray path = QByteArray("/usr/share/consolefonts/") + name + ".psf.gz";
    gzFile file = gzopen(path.constData(), "rb");
    QByteArray data;
    char chunk[65536];
    int n = 0;
    while (file && (n = gzread(file, chunk, sizeof chunk)) > 0) data.append(chunk, n);
    if (file) gzclose(file);
    if (data.size() < 4 || quint8(data[0]) != 0x36 || quint8(data[1]) != 0x04) {
        std::fprintf(stderr, "cannot read %s (console-setup-linux)\n", path.constData());
        std::exit(2);
    }
    const int height = quint8(data[3]), count = (quint8(data[2]) & 1) ? 512 : 256;
    return {height, data.mid(4, qsizetype(count) * height)};
}

QByteArray randomFill(qsizetype size) {
    std::mt19937_64 random(1982);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t r = random();
        std::memcpy(bytes.data() + i, &r, 8);
    }
    return bytes;
}

// Machine code and its data: this program's own executable, over and over.
QByteArray codeFill(qsizetype size) {
    QFile self(QCoreApplication::applicationFilePath());
    const QByteArray code = self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
    if (code.isEmpty()) return QByteArray(size, '\0');
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size) bytes.append(code.left(size - bytes.size()));
    return bytes;
}

struct Placed {
    qint64 offset;
    int height;
};

double medianSeconds(int runs, const std::function<void()>& work) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qsizetype size = qsizetype(64) << 20;
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0) size = std::max<qsizetype>(1 << 20, std::stoll(a.substr(7)));
        else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::stoi(a.substr(7)));
    }
    const Font fonts[] = {consoleFont("Lat15-VGA8"), consoleFont("Lat15-VGA14"), consoleFont("Lat15-VGA16")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.bin"));
    constexpr std::size_t block = std::size_t(1) << 20;

    std::printf(
        "| file (%.0f MiB, three fonts in it) | median ms | MB/s | reading ms | x reading | fonts found |\n",
        double(size) / (1 << 20));
    std::printf("|---|---:|---:|---:|---:|---|\n");
    const std::pair<const char*, std::function<QByteArray(qsizetype)>> fills[] = {
        {"random bytes", randomFill},
        {"machine code", codeFill},
        {"zeros", [](qsizetype n) { return QByteArray(n, '\0'); }},
    };
    bool allFound = true;
    for (const auto& [name, fill] : fills) {
        QByteArray bytes = fill(size);
        std::vector<Placed> placed;
        for (int i = 0; i < 3; ++i) {
            const qint64 offset = size / 4 * (i + 1) + 2 * i + 1; // odd, in another phase each
            bytes.replace(offset, fonts[i].glyphs.size(), fonts[i].glyphs);
            placed.push_back({offset, fonts[i].height});
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 2;
        file.close();

        std::vector<FontCandidate> found;
        const double scan = medianSeconds(
            runs, [&] { found = findFonts(path, std::nullopt, nullptr, block).value_or(found); });
        std::vector<char> buffer(block);
        const double read = medianSeconds(runs, [&] {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly)) return;
            while (in.read(buffer.data(), qint64(buffer.size())) > 0) {
            }
        });
        int hits = 0;
        for (const Placed& p : placed)
            hits += std::any_of(found.begin(), found.end(), [&](const FontCandidate& c) {
                return c.offset == p.offset && c.height == p.height && c.score >= fontScoreThreshold;
            });
        allFound = allFound && hits == 3;
        std::printf("| %s | %.1f | %.0f | %.1f | %.2f | %d of 3 |\n", name, scan * 1e3,
                    double(size) / scan / 1e6, read * 1e3, scan / read, hits);
        std::fflush(stdout);
    }
    return allFound ? 0 : 1;
}
