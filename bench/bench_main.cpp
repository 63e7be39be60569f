// Every costly operation of the viewer on the largest ROM, in each of the four layouts, side by side with a
// memset and a memcpy of as many bytes as the picture the operation produces, all measured in one run.
//
//   chargaze_bench [--rom-size=N] [--file-size=N] [--quick] [Google Benchmark flags]
//
// --quick runs every case once (the smoke test); the table is printed either way.
#include "app/command_handlers.h"
#include "app/command_line.h"
#include "app/font_keys.h"
#include "app/sheet_export.h"
#include "app/shell.h"
#include "app/step_keys.h"
#include "codec/dib_encoder.h"
#include "codec/picture_file.h"
#include "codec/png_encoder.h"
#include "core/commands.h"
#include "core/geometry.h"
#include "core/parallel_bands.h"
#include "core/picture_memory.h"
#include "inspector/clipboard_export.h"
#include "inspector/inspector.h"
#include "io/file_write.h"
#include "platform/windowing.h"
#include "platform_probe.h"
#include "raster/sheet_raster.h"
#include "rom/rom_loader.h"
#include "sheet/display_options.h"
#include "sheet/sheet_render.h"
#include "sheet/zoom_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int romSize = maxRomSize;
bool quick = false;
// The file on view holds the largest window and goes on far enough for the font finder, searching it in
// the background, to keep running while the key steps are timed.
qint64 fileBytes = qint64(256) << 20;

// The open-file dialog answers with one fixed path; the other dialogs are never asked.
class FixedPathDialogs : public Dialogs {
  public:
    QString path;
    QString openFile(QWidget*, const QString&, const QString&, const QString&, const QString&, int) override {
        return path;
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&, int) override {
        return {};
    }
    std::optional<Colour> chooseColour(QWidget*, Colour) override { return std::nullopt; }
    void message(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&,
                                   const TextCheck&) override {
        return std::nullopt;
    }
};

// Random bytes: every glyph row differs, so nothing compresses or repeats more than it would in a real ROM.
std::vector<std::uint8_t> makeRom(int size) {
    std::vector<std::uint8_t> rom(static_cast<std::size_t>(size));
    std::mt19937 random(1982);
    for (auto& b : rom) b = std::uint8_t(random() & 0xFF);
    return rom;
}

struct Viewer {
    ViewerState state;
    Platform platform;
    FixedPathDialogs* dialogs = nullptr;
    QTemporaryDir dir;
    QString romPath;

    Viewer() {
        auto owned = std::make_unique<FixedPathDialogs>();
        dialogs = owned.get();
        probe::setDialogs(platform, std::move(owned));
        startUp(state, platform);
        romPath = dir.filePath(QStringLiteral("largest.rom"));
        QFile file(romPath);
        const auto rom = makeRom(romSize);
        bool written =
            file.open(QIODevice::WriteOnly) &&
            file.write(reinterpret_cast<const char*>(rom.data()), qint64(rom.size())) == qint64(rom.size());
        // Random bytes after the ROM, a MiB at a time: what a key step brings into the window, and what the
        // finder reads.
        const auto more = makeRom(1 << 20);
        for (qint64 left = fileBytes - romSize; written && left > 0; left -= qint64(more.size())) {
            const qint64 n = std::min<qint64>(left, qint64(more.size()));
            written = file.write(reinterpret_cast<const char*>(more.data()), n) == n;
        }
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(romPath));
            std::exit(2);
        }
        file.close();
        dialogs->path = romPath;
        openCommand(state, platform);
    }

    void layout(int zoom, int gridOn) {
        if (state.gridOn != gridOn) gridToggleCommand(state, platform);
        if (state.zoom != zoom) (zoom == 1 ? zoom1Command : zoom2Command)(state, platform);
    }

    // The inspector on a glyph in the middle of the sheet.
    void inspect() {
        const int middleRow = std::max(0, state.plainHeight / 16);
        const Point click = glyphOrigin(Cell{13, middleRow}, state.zoom, state.gridOn, state.glyphHeight());
        pickGlyph(state, platform, click);
    }

    const QImage& image(int id) { return *platform.images.handle(id); }
};

Viewer* viewer = nullptr;

qint64 pictureBytes(int zoom, int gridOn) {
    return qint64(sheetWidthFor(gridOn)) * zoom * sheetHeightFor(romSize / 32, gridOn, defaultGlyphHeight) *
           zoom * 4;
}
qint64 windowBytes(int zoom, int gridOn) {
    return qint64(viewWidth(zoom, gridOn)) * viewHeight(zoom, gridOn, defaultGlyphHeight) * 4;
}
qint64 dibBytesOf(int width, int height) { return dibHeaderSize + qint64(dibRowBytes(width)) * height; }
constexpr qint64 glyphBytes = qint64(inspectorPictureSize) * inspectorPictureSize * 4;

// One row of the table: what was measured, in which layout, and the size of the memory pass it is held to.
struct Row {
    std::string name;
    std::string layout;
    qint64 bytes = 0;
};
std::vector<Row> rows;
std::map<qint64, bool> baselineSizes;

std::string layoutName(int zoom, int gridOn) {
    return std::to_string(zoom) + ":1 grid " + (gridOn ? "on" : "off");
}

benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    if (quick) b->Iterations(1)->Repetitions(1);
    return b;
}

// Registers a case: `setup` runs untimed before every iteration, `work` is timed.
void add(const std::string& name, int zoom, int gridOn, qint64 bytes, std::function<void()> setup,
         std::function<void()> work) {
    const std::string layout = layoutName(zoom, gridOn);
    const std::string id = name + " | " + layout;
    rows.push_back({name, layout, bytes});
    baselineSizes[bytes] = true;
    configure(benchmark::RegisterBenchmark(id.c_str(), [=](benchmark::State& st) {
        viewer->layout(zoom, gridOn);
        for (auto _ : st) {
            if (setup) setup();
            const auto start = Clock::now();
            work();
            st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        // A search a case left running would take a core from the cases after it.
        forgetFonts(viewer->state, viewer->platform);
        QCoreApplication::processEvents();
    }));
}

template <typename T> void keep(const T& value) { benchmark::DoNotOptimize(value); }

// The longest key step of each layout, without and with the finder at work beside it.
std::map<std::pair<std::string, bool>, double> worstStep;

void timedStep(const std::function<void()>& step, const std::string& layout, bool finderRunning) {
    const auto start = Clock::now();
    step();
    double& worst = worstStep[{layout, finderRunning}];
    worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
}

// Hands the finder's reports to the viewer and starts a new search of the file when the last has ended,
// so one is always under way.
void keepFinderRunning(ViewerState& s, Platform& p) {
    QCoreApplication::processEvents();
    while (const std::optional<Event> event = probe::takeEvent(p)) dispatch(s, p, *event);
    if (s.found.search != 0) return;
    forgetFonts(s, p);
    searchFonts(s, p);
}

// The encoded picture of a layout, made once: the write is timed without the encoding.
const QByteArray& encodedOnce(const QImage& picture, PictureFileType type) {
    static std::map<std::pair<qint64, int>, QByteArray> made;
    QByteArray& bytes = made[{picture.cacheKey(), int(type)}];
    if (bytes.isEmpty()) bytes = type == PictureFileType::Png ? encodePng(picture) : encodeBmp(picture);
    return bytes;
}

// A paster (or a clipboard manager) taking both formats of what the last copy put on the clipboard.
void pasteBoth() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    keep(data->data(QStringLiteral("image/bmp")));
    keep(data->data(QStringLiteral("image/png")));
}

void registerLayout(int zoom, int gridOn) {
    Viewer& v = *viewer;
    ViewerState& s = v.state;
    Platform& p = v.platform;
    const qint64 sheet = pictureBytes(zoom, gridOn);
    const int sheetW = sheetWidthFor(gridOn) * zoom,
              sheetH = sheetHeightFor(romSize / 32, gridOn, defaultGlyphHeight) * zoom;
    const int viewW = viewWidth(zoom, gridOn), viewH = viewHeight(zoom, gridOn, defaultGlyphHeight);

    add("renderSheet + applyLayout", zoom, gridOn, sheet, nullptr, [&] { renderSheet(s, p); });
    // A key step: the offset a byte on, then back, each reading the largest window anew and drawing it.
    const auto step = [&] { stepKey(s, p, s.romOffset == 0 ? KeyByteOn : KeyByteBack); };
    add("key step", zoom, gridOn, sheet, nullptr,
        [step, layout = layoutName(zoom, gridOn)] { timedStep(step, layout, false); });
    add(
        "key step, finder running", zoom, gridOn, sheet, [&] { keepFinderRunning(s, p); },
        [step, layout = layoutName(zoom, gridOn)] { timedStep(step, layout, true); });
    add(
        "zoom change", zoom, gridOn, sheet, [&, zoom] { (zoom == 1 ? zoom2Command : zoom1Command)(s, p); },
        [&, zoom] { (zoom == 1 ? zoom1Command : zoom2Command)(s, p); });
    add(
        gridOn ? "grid on" : "grid off", zoom, gridOn, sheet, [&] { gridToggleCommand(s, p); },
        [&] { gridToggleCommand(s, p); });
    add(
        "swapBackground", zoom, gridOn, sheet,
        [&] { s.background = s.background == backgroundBlue ? backgroundBlack : backgroundBlue; },
        [&] { swapBackground(s, p); });
    // After a copy the sheet's pixels are shared with it, so the recolouring writes new memory.
    add(
        "swapBackground after Copy all", zoom, gridOn, sheet,
        [&] {
            copyAll(s, p);
            s.background = s.background == backgroundBlue ? backgroundBlack : backgroundBlue;
        },
        [&] { swapBackground(s, p); });
    add("flip vertical", zoom, gridOn, sheet, nullptr, [&] { flipVerticalCommand(s, p); });
    add(
        "showGlyph", zoom, gridOn, glyphBytes,
        [&] {
            if (!inspectorOpen(p)) v.inspect();
        },
        [&] { showGlyph(s, p, s.pickX + s.gridOn * s.zoom, s.pickY + s.gridOn * s.zoom); });
    add(
        "refreshInspector", zoom, gridOn, glyphBytes,
        [&] {
            if (!inspectorOpen(p)) v.inspect();
        },
        [&] { refreshInspector(s, p); });

    add("Copy all: DIB", zoom, gridOn, dibBytesOf(sheetW, sheetH), nullptr,
        [&] { keep(encodeDib(v.image(sheetImage))); });
    add("Copy all: BMP", zoom, gridOn, dibBytesOf(sheetW, sheetH) + bmpFileHeaderSize, nullptr,
        [&] { keep(encodeBmp(v.image(sheetImage))); });
    add("Copy all: PNG", zoom, gridOn, sheet, nullptr, [&] { keep(encodePng(v.image(sheetImage))); });
    add("Copy all (command)", zoom, gridOn, sheet, nullptr, [&] { copyAll(s, p); });
    add("Copy all, both pasted", zoom, gridOn, sheet, nullptr, [&] {
        copyAll(s, p);
        pasteBoth();
    });

    // --export reads the file, draws the sheet, encodes it as "Copy all" does and writes it through a
    // temporary file: it is held to renderSheet + "Copy all: PNG" (or BMP) + the file write of its bytes.
    for (const char* type : {"png", "bmp"}) {
        CommandLine exportLine;
        exportLine.file = v.romPath;
        exportLine.exportPath = v.dir.filePath(QStringLiteral("sheet.") + QLatin1String(type));
        exportLine.display.zoom = zoom;
        exportLine.display.gridOn = gridOn;
        const std::string upper = type == std::string("png") ? "PNG" : "BMP";
        const PictureFileType fileType = upper == "PNG" ? PictureFileType::Png : PictureFileType::Bmp;
        add("file write: " + upper, zoom, gridOn, sheet, nullptr, [&v, exportLine, fileType] {
            keep(replaceFileWith(exportLine.exportPath, encodedOnce(v.image(sheetImage), fileType)));
        });
        add("--export " + upper, zoom, gridOn, sheet, nullptr, [exportLine] {
            QString err;
            if (exportSheet(exportLine, err) != 0) std::fprintf(stderr, "%s", qPrintable(err));
        });
    }

    // The rows in view from the middle of the sheet, cropped as "Copy window" crops them.
    auto cropWindow = [&] {
        p.setVerticalPosition(probe::maxVerticalPosition(p) / 2);
        p.images.crop(sheetImage, clipImage, 0, p.verticalPosition(), viewWidth(s), viewHeight(s));
    };
    add("Copy window: DIB", zoom, gridOn, dibBytesOf(viewW, viewH), cropWindow,
        [&] { keep(encodeDib(v.image(clipImage))); });
    add("Copy window: PNG", zoom, gridOn, windowBytes(zoom, gridOn), cropWindow,
        [&] { keep(encodePng(v.image(clipImage))); });
    add("Copy window (command)", zoom, gridOn, windowBytes(zoom, gridOn), nullptr,
        [&] { copyVisible(s, p); });
    add("Copy window, both pasted", zoom, gridOn, windowBytes(zoom, gridOn), nullptr, [&] {
        copyVisible(s, p);
        pasteBoth();
    });

    auto ensureGlyph = [&] {
        if (!inspectorOpen(p)) v.inspect();
    };
    add("Copy character: DIB", zoom, gridOn, dibBytesOf(inspectorPictureSize, inspectorPictureSize),
        ensureGlyph, [&] { keep(encodeDib(v.image(glyphImage))); });
    add("Copy character: PNG", zoom, gridOn, glyphBytes, ensureGlyph,
        [&] { keep(encodePng(v.image(glyphImage))); });

    add("Open 256 KiB", zoom, gridOn, sheet, nullptr, [&] { openCommand(s, p); });
}

// The sheet of the largest ROM drawn at 1:1 with the grid on (its largest picture) in layouts other than
// the plain one, held to a memset of that picture; the plain raster beside them.
void registerLayoutRasters() {
    static const std::vector<std::uint8_t> rom = makeRom(romSize);
    const auto layoutOf = [](int width, int height) {
        GlyphLayout l;
        l.width = width;
        l.height = height;
        return l;
    };
    std::vector<std::tuple<std::string, GlyphLayout, int>> layouts;
    layouts.emplace_back("8x8 (the plain raster)", layoutOf(8, 8), glyphsPerRow);
    GlyphLayout l = layoutOf(8, 8);
    l.bitOrder = BitOrder::lsb;
    layouts.emplace_back("8x8 lsb", l, glyphsPerRow);
    l = layoutOf(8, 16);
    l.invert = true;
    layouts.emplace_back("8x16 inverted", l, glyphsPerRow);
    layouts.emplace_back("12x16", layoutOf(12, 16), glyphsPerRow);
    layouts.emplace_back("16x16", layoutOf(16, 16), glyphsPerRow);
    l = layoutOf(5, 7);
    l.columnMajor = true;
    layouts.emplace_back("5x7 column", l, glyphsPerRow);
    l = layoutOf(8, 8);
    l.glyphBytes = 9;
    layouts.emplace_back("8x8 stride 9", l, glyphsPerRow);
    l = layoutOf(8, 8);
    l.strikePitch = 256;
    layouts.emplace_back("8x8 strike 256", l, glyphsPerRow);
    l = layoutOf(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    layouts.emplace_back("8x14 split 8,0x800", l, glyphsPerRow);
    layouts.emplace_back("8x1, 64 columns", layoutOf(8, 1), 64);
    for (const auto& [name, layout, columns] : layouts) {
        DisplayOptions look;
        look.gridOn = 1;
        look.layout = layout;
        look.columns = columns;
        const std::span<const std::uint8_t> bytes(rom);
        const QImage once = drawSheetRaster(bytes, look);
        const qint64 picture = qint64(once.width()) * once.height() * 4;
        // The picture's memory is kept for the next one when it goes, as the viewer's sheet's is when it is
        // drawn again, so the row measures the drawing and not the kernel's first touch of fresh pages.
        add("layout raster: " + name, 1, 1, picture, nullptr, [bytes, look] {
            QImage sheet = drawSheetRaster(bytes, look);
            keep(sheet.constBits());
        });
    }
}

// The memory pass: memset and memcpy over buffers that are already faulted in. Before each pass of a
// sheet-sized buffer a 64 MiB pass (twice the last-level cache) runs untimed, so it starts outside the
// cache: without it a baseline of about the cache's size (the 32 MB DIB) would run from the cache in a
// quiet run and from memory in a busy one, while the operations it measures read and write pictures
// larger than the cache.
void outOfCache(std::vector<char>* evict) {
    if (!evict) return;
    std::memset(evict->data(), 4, evict->size());
    benchmark::ClobberMemory();
}

void registerBaselines() {
    const auto evict = std::make_shared<std::vector<char>>(std::size_t(64) << 20, char(0));
    for (const auto& [bytes, unused] : baselineSizes) {
        const std::shared_ptr<std::vector<char>> evicting = bytes >= (4 << 20) ? evict : nullptr;
        auto from = std::make_shared<std::vector<char>>(std::size_t(bytes), char(1));
        auto to = std::make_shared<std::vector<char>>(std::size_t(bytes), char(2));
        configure(benchmark::RegisterBenchmark(
            ("memset/" + std::to_string(bytes)).c_str(), [to, evicting](benchmark::State& st) {
                for (auto _ : st) {
                    outOfCache(evicting.get());
                    const auto start = Clock::now();
                    std::memset(to->data(), 3, to->size());
                    benchmark::ClobberMemory();
                    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                }
            }));
        configure(benchmark::RegisterBenchmark(
            ("memcpy/" + std::to_string(bytes)).c_str(), [from, to, evicting](benchmark::State& st) {
                for (auto _ : st) {
                    outOfCache(evicting.get());
                    const auto start = Clock::now();
                    std::memcpy(to->data(), from->data(), to->size());
                    benchmark::ClobberMemory();
                    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                }
            }));
    }
}

// Keeps the median of each case (or its only run when it ran once) for the table.
class MedianCollector : public benchmark::BenchmarkReporter {
  public:
    std::map<std::string, double> seconds;

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            seconds[run.run_name.function_name] = s;
        }
    }
};

std::string formatBytes(qint64 bytes) {
    char text[32];
    if (bytes >= 1 << 20) std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    else std::snprintf(text, sizeof text, "%.1f kB", double(bytes) / 1e3);
    return text;
}

void printTable(const MedianCollector& results) {
    std::printf(
        "| operation | layout | picture | median ms | memset ms | memcpy ms | x memset | x memcpy |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Row& row : rows) {
        const auto found = results.seconds.find(row.name + " | " + row.layout);
        const auto set = results.seconds.find("memset/" + std::to_string(row.bytes));
        const auto copy = results.seconds.find("memcpy/" + std::to_string(row.bytes));
        if (found == results.seconds.end() || set == results.seconds.end() || copy == results.seconds.end())
            continue;
        std::printf("| %s | %s | %s | %.3f | %.3f | %.3f | %.2f | %.2f |\n", row.name.c_str(),
                    row.layout.c_str(), formatBytes(row.bytes).c_str(), found->second * 1e3,
                    set->second * 1e3, copy->second * 1e3, found->second / set->second,
                    found->second / copy->second);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    bool repetitionsGiven = false, minTimeGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--rom-size=", 0) == 0) romSize = std::clamp(std::stoi(a.substr(11)), 32, maxRomSize);
        else if (a == "--quick") quick = true;
        else if (a.rfind("--file-size=", 0) == 0) fileBytes = std::stoll(a.substr(12));
        else {
            repetitionsGiven |= a.rfind("--benchmark_repetitions", 0) == 0;
            minTimeGiven |= a.rfind("--benchmark_min_time", 0) == 0;
            args.push_back(argv[i]);
        }
    }
    std::string repetitions = "--benchmark_repetitions=9", minTime = "--benchmark_min_time=0.05";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) args.push_back(repetitions.data());
    if (!minTimeGiven) args.push_back(minTime.data());
    args.push_back(aggregates.data());
    int count = int(args.size());
    args.push_back(nullptr);

    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&count, args.data());
    fileBytes = std::max<qint64>(fileBytes, romSize + 256);
    if (quick) fileBytes = romSize + 256;
    Viewer v;
    viewer = &v;
    std::printf("ROM of %d bytes, run on %d cores (the process's CPU affinity); medians of %s\n", romSize,
                usableCores(), quick ? "one run" : "the repetitions");
    for (const int zoom : {1, 2})
        for (const int gridOn : {0, 1}) registerLayout(zoom, gridOn);
    registerLayoutRasters();
    registerBaselines();

    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printTable(collector);
    for (const auto& [key, seconds] : worstStep)
        if (key.second)
            std::printf("worst key step with the finder running, %s: %.3f ms (without it: %.3f ms)\n",
                        key.first.c_str(), seconds * 1e3, worstStep[{key.first, false}] * 1e3);
    viewer = nullptr;
    shutDown(v.state, v.platform);
    return collector.seconds.empty() ? 1 : 0;
}
