// The font finder's speed: files of 64 MiB with three console fonts written into them, scanned from the
// page cache, side by side with reading the same file in the same blocks, all in one run; then files four
// times that size that hold nothing but random bytes, fonts back to back, or one font and one of its glyphs
// repeated to the end, each scanned in a process of its own for its time and its peak memory, the three
// taking turns.
//
//   font_finder_bench [--size=BYTES] [--runs=N]
//
// Prints one table row a file, whether the three fonts were found at their offsets, and for the large
// files the time against the random file's and the peak resident memory against an empty file's.
#include "finder/font_finder.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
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

QByteArray wholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Machine code and its data, over and over: Qt's core library, which stays the same from one build of this
// program to the next (the program's own code would change the bytes around the fonts with every change).
QByteArray codeFill(qsizetype size) {
    QByteArray code =
        wholeFile(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"));
    if (code.isEmpty()) code = wholeFile(QCoreApplication::applicationFilePath());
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

// The scan of one file in this process: prints its seconds and the peak resident memory in KiB.
int scanOnly(const QString& path) {
    const auto start = Clock::now();
    const auto found = findFonts(path, std::nullopt);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The high-water mark of this program's own memory: getrusage's maximum would also carry the parent's
    // resident size at the fork.
    QFile status(QStringLiteral("/proc/self/status"));
    long peakKiB = -1;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) peakKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
    std::printf("%.6f %ld %zu\n", seconds, peakKiB, found ? found->size() : 0);
    return found ? 0 : 1;
}

struct ChildScan {
    double seconds = 0;
    double peakMiB = 0;
};

// The best time of `runs` scans, each in a fresh process, and the highest peak of them.
std::optional<ChildScan> scanInChild(const QString& path, int runs) {
    std::optional<ChildScan> result;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scan-only=") + path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) return std::nullopt;
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        if (fields.size() < 2) return std::nullopt;
        const ChildScan run{fields[0].toDouble(), fields[1].toDouble() / 1024};
        if (!result) result = run;
        result->seconds = std::min(result->seconds, run.seconds);
        result->peakMiB = std::max(result->peakMiB, run.peakMiB);
    }
    return result;
}

// Writes the file and waits until it is on the disk: the kernel's write-back of a file just written would
// otherwise run beside the scans that read it, on the same cores.
bool writeSettled(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) return false;
    return ::fsync(file.handle()) == 0;
}

// The hostile files: as many bytes as the random file, and as hard on the finder as a file can be. The
// files take turns, one scan of each a round, so that a busy spell of the machine falls on all of them.
bool largeFiles(const QString& path, qsizetype size, int runs, const Font& font) {
    if (!writeSettled(path, {})) return false;
    const auto idle = scanInChild(path, 1);
    if (!idle) return false;
    const qsizetype glyphBytes = font.height;
    const std::pair<const char*, std::function<QByteArray()>> files[] = {
        {"random bytes", [&] { return randomFill(size); }},
        {"fonts back to back",
         [&] {
             QByteArray bytes;
             bytes.reserve(size);
             while (bytes.size() < size) bytes.append(font.glyphs.left(size - bytes.size()));
             return bytes;
         }},
        {"one font, then one glyph to the end",
         [&] {
             QByteArray bytes = font.glyphs;
             const QByteArray glyph = font.glyphs.mid('A' * glyphBytes, glyphBytes);
             bytes.reserve(size);
             while (bytes.size() < size) bytes.append(glyph.left(size - bytes.size()));
             return bytes;
         }},
    };
    constexpr std::size_t count = std::size(files);
    std::vector<QString> paths;
    for (std::size_t i = 0; i < count; ++i) {
        paths.push_back(path + QString::number(i));
        if (!writeSettled(paths.back(), files[i].second())) return false;
    }
    std::vector<std::optional<ChildScan>> best(count);
    for (int round = 0; round < runs; ++round)
        for (std::size_t i = 0; i < count; ++i) {
            const auto scan = scanInChild(paths[i], 1);
            if (!scan) return false;
            if (!best[i]) best[i] = scan;
            best[i]->seconds = std::min(best[i]->seconds, scan->seconds);
            best[i]->peakMiB = std::max(best[i]->peakMiB, scan->peakMiB);
        }
    for (const QString& p : paths) QFile::remove(p);
    std::printf("\n| file (%.0f MiB, %d-byte fonts), own process, best of %d | ms | MB/s | x random | "
                "peak MiB | over an empty file's %.1f MiB |\n",
                double(size) / (1 << 20), int(font.glyphs.size()), runs, idle->peakMiB);
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    const double random = best[0]->seconds;
    for (std::size_t i = 0; i < count; ++i)
        std::printf("| %s | %.1f | %.0f | %.2f | %.1f | %.1f |\n", files[i].first, best[i]->seconds * 1e3,
                    double(size) / best[i]->seconds / 1e6, best[i]->seconds / random, best[i]->peakMiB,
                    best[i]->peakMiB - idle->peakMiB);
    std::fflush(stdout);
    return true;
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
        else if (a.rfind("--scan-only=", 0) == 0)
            return scanOnly(QString::fromLocal8Bit(a.substr(12).c_str()));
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
        if (!writeSettled(path, bytes)) return 2;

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
                return c.offset == p.offset && c.layout.height == p.height && c.score >= fontScoreThreshold;
            });
        allFound = allFound && hits == 3;
        if (hits != 3)
            for (const FontCandidate& c : found)
                std::fprintf(stderr, "%s: found 0x%llx height %d, %d glyphs, score %.2f\n", name,
                             static_cast<unsigned long long>(c.offset), c.layout.height, c.glyphs, c.score);
        std::printf("| %s | %.1f | %.0f | %.1f | %.2f | %d of 3 |\n", name, scan * 1e3,
                    double(size) / scan / 1e6, read * 1e3, scan / read, hits);
        std::fflush(stdout);
    }
    const bool large = largeFiles(path, 4 * size, std::min(runs, 5), fonts[0]);
    if (!large) std::fprintf(stderr, "the scan of a large file failed\n");
    return allFound && large ? 0 : 1;
}
