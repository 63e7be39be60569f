// The viewer in each glyph layout the command line gives: the sheet it shows against the pixel model, the
// window and the scroller that follow the cell size, the glyph a click picks with its byte range and
// magnified picture, the title, "Copy window" and --export.
#include "pixel_model.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/command_line.h"
#include "app/sheet_export.h"
#include "core/commands.h"
#include "core/program_title.h"
#include "inspector/glyph_pick.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

Q_DECLARE_METATYPE(DisplayOptions)

namespace {

DisplayOptions optionsOf(const GlyphLayout& layout, int columns = 32, int glyphLimit = 0) {
    DisplayOptions o;
    o.layout = layout;
    o.columns = columns;
    o.glyphLimit = glyphLimit;
    return o;
}

// The lowest and the highest byte any pixel of glyph g comes from, from the model's own mapping.
ByteRange modelBytes(const GlyphLayout& l, qint64 g) {
    ByteRange r{modelBit(l, g, 0, 0) / 8, modelBit(l, g, 0, 0) / 8};
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            r.first = std::min(r.first, modelBit(l, g, x, y) / 8);
            r.last = std::max(r.last, modelBit(l, g, x, y) / 8);
        }
    return r;
}

} // namespace

class TestLayoutViewer : public QObject {
    Q_OBJECT

  private slots:
    void shownInTheLayout_data();
    void shownInTheLayout();
};

void TestLayoutViewer::shownInTheLayout_data() {
    QTest::addColumn<DisplayOptions>("options");
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<QString>("title");

    const auto rows = [](const char* name, const DisplayOptions& o, int bytes, const QString& title) {
        for (const int gridOn : {0, 1}) {
            DisplayOptions shown = o;
            shown.gridOn = gridOn;
            QTest::addRow("%s, grid %d", name, gridOn) << shown << bytes << title;
        }
    };
    GlyphLayout l = layoutOf(8, 8);
    l.bitOrder = BitOrder::lsb;
    rows("8x8 lsb", optionsOf(l), 4096, "rom.bin (8x8 lsb)");
    l = layoutOf(8, 16);
    l.invert = true;
    rows("8x16 inverted", optionsOf(l), 6000, "rom.bin (8x16 inverted)");
    rows("16x16, 16 a row", optionsOf(layoutOf(16, 16), 16), 8192, "rom.bin (16x16)");
    l = layoutOf(5, 7);
    l.columnMajor = true;
    rows("5x7 column, 20 a row", optionsOf(l, 20), 1500, "rom.bin (5x7 column)");
    l = layoutOf(8, 8);
    l.strikePitch = 128;
    rows("a strike of 128", optionsOf(l), 1024, "rom.bin (8x8 strike 128)");
    l = layoutOf(8, 14);
    l.splitRows = 8;
    l.splitDistance = 0x800;
    rows("the MDA split", optionsOf(l), 0x1000, "rom.bin (8x14 split 8,0x800)");
    rows("plain, 16 a row", optionsOf(layoutOf(8, 8), 16), 4096, "rom.bin");
    rows("plain 8x16, 100 glyphs", optionsOf(layoutOf(8, 16), 32, 100), 8192, "rom.bin (8x16)");
}

void TestLayoutViewer::shownInTheLayout() {
    QFETCH(DisplayOptions, options);
    QFETCH(int, romBytes);
    QFETCH(QString, title);
    const GlyphLayout& l = options.layout;
    const int w = l.width, h = l.height, g = options.gridOn, zoom = options.zoom;
    // The layout is the run's; the grid, as a file loaded later shows it, comes from its menu item.
    CommandLine commandLine;
    commandLine.display = options;
    commandLine.display.gridOn = 0;
    ViewerFixture v(commandLine);
    const QByteArray rom = ViewerFixture::randomRom(romBytes, 18);
    v.load(rom);
    if (g) v.command(CmdGridToggle);
    Platform& p = v.platform;
    QCoreApplication::processEvents();

    // The sheet, its window and its scroller.
    const QImage sheet = v.sheet();
    compareWithModel(sheet, rom, options, zoom);
    const QSize model = modelLayoutSize(options, romBytes);
    const int viewHeight = (8 * (h + g) + g) * zoom;
    QCOMPARE(p.innerSize(mainWindow), QSize(model.width() * zoom + 18, viewHeight + p.menuBarHeight()));
    QCOMPARE(probe::scrollerSize(p), QSize(model.width() * zoom + 18, viewHeight));
    QCOMPARE(p.scrollStep(), (h + g) * zoom);
    QCOMPARE(probe::maxVerticalPosition(p), std::max(0, model.height() * zoom - viewHeight));
    QVERIFY(!probe::scroller(p)->horizontalScrollBar()->isVisible());
    QCOMPARE(probe::windowTitle(p, mainWindow), programTitle + QStringLiteral(" - ") + title);

    // A click inside the glyph of the second row's third cell: its bytes and its picture.
    const qint64 glyph = std::min<qint64>(modelGlyphCount(options, romBytes) - 1, options.columns + 2);
    const Cell cell{int(glyph % options.columns), int(glyph / options.columns)};
    const int pitchX = (w + g) * zoom, pitchY = (h + g) * zoom;
    v.click(cell.column * pitchX + g * zoom + 1, cell.row * pitchY + g * zoom + 1);
    const ByteRange bytes = modelBytes(l, glyph);
    QCOMPARE(probe::statusText(p, inspectorStatus).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("0x%1 - 0x%2").arg(hex5(bytes.first), hex5(bytes.last)));
    const QImage picture = v.image(glyphImage);
    QCOMPARE(picture.size(), QSize(128, 128));
    const int m = 128 / std::max(w, h), left = (128 - w * m) / 2, top = (128 - h * m) / 2;
    const qint64 glyphs = modelGlyphCount(options, romBytes);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool inside = x >= left && x < left + w * m && y >= top && y < top + h * m;
            const Colour want =
                inside ? modelLayoutPixel(rom, options, glyphs, cell.column * (w + g) + g + (x - left) / m,
                                          cell.row * (h + g) + g + (y - top) / m)
                       : options.background;
            if (pixelAt(picture, x, y) != want)
                QFAIL(qPrintable(QStringLiteral("inspector pixel (%1, %2)").arg(x).arg(y)));
        }

    // "Copy window" takes the view, as wide as the layout's sheet.
    v.trigger(CmdCopyWindow);
    const QImage copied =
        QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")));
    QCOMPARE(copied.size(), QSize(model.width() * zoom, viewHeight));

    // --export writes the same sheet.
    CommandLine exporting = commandLine;
    exporting.display.gridOn = g;
    exporting.file = v.writeFile(QStringLiteral("layout.rom"), rom);
    exporting.exportPath = v.dir.filePath(QStringLiteral("layout.png"));
    QString err;
    QCOMPARE(exportSheet(exporting, err), 0);
    const QImage written = QImage(exporting.exportPath).convertToFormat(QImage::Format_RGB32);
    compareWithModel(written, rom, options, zoom);
}

QTEST_MAIN(TestLayoutViewer)
#include "test_layout_viewer.moc"
