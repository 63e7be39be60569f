// Resources that run out: a worker thread that will not start, a picture, a band's working memory or an
// encoded buffer that cannot be had. Each is made to fail on demand; the viewer keeps working, a copy that
// fails leaves the clipboard as it was, and the next command that needs the resource tries again.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "codec/dib_encoder.h"
#include "codec/png_encoder.h"
#include "core/commands.h"
#include "core/failure_injection.h"
#include "core/geometry.h"
#include "inspector/inspector.h"
#include "platform/clipboard.h"
#include "platform/image_view.h"
#include "platform/windowing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

Q_DECLARE_METATYPE(Resource)

namespace {

const QString heldText = QStringLiteral("text another program copied");

void holdText() { QGuiApplication::clipboard()->setText(heldText); }

// The clipboard still holds the text put there before, and nothing else.
void checkClipboardUntouched() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), heldText);
    QVERIFY(!data->hasFormat(QStringLiteral("image/bmp")));
    QVERIFY(!data->hasFormat(QStringLiteral("image/png")));
}

QImage pasted(const char* mime, const char* format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return {};
    return QImage::fromData(data->data(QLatin1String(mime)), format).convertToFormat(QImage::Format_RGB32);
}

void checkClipboardHolds(const QImage& expected) {
    QVERIFY(!expected.isNull());
    QCOMPARE(pasted("image/png", "PNG"), expected);
    QCOMPARE(pasted("image/bmp", "BMP"), expected);
}

// The picture as a copy command takes it, at the start-up layout (2:1, no grid, at the top).
QImage copiedPicture(const ViewerFixture& v, int command) {
    if (command == CmdCopyCharacter) return v.image(glyphImage);
    const QImage sheet = v.sheet();
    return command == CmdCopyAll ? sheet : sheet.copy(0, 0, viewWidth(v.state), viewHeight(v.state));
}

// What the inspector window shows where its picture belongs.
QImage inspectorPicturePainted(const ViewerFixture& v) {
    QWidget* window = v.platform.widget(inspectorWindow);
    return window->grab(QRect(0, 0, inspectorPictureSize, inspectorPictureSize))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool allOneColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return !image.isNull();
}

} // namespace

class TestResourceFailures : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { stopFailing(); }

    void encodingWithoutWorkers_data();
    void encodingWithoutWorkers();
    void copyWithoutWorkers();
    void copyWithoutItsMemory_data();
    void copyWithoutItsMemory();
    void pasteWithoutMemory_data();
    void pasteWithoutMemory();
    void sheetWithoutItsPicture_data();
    void sheetWithoutItsPicture();
    void inspectorWithoutItsPicture_data();
    void inspectorWithoutItsPicture();
};

void TestResourceFailures::encodingWithoutWorkers_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bands");
    for (const char* format : {"DIB", "BMP", "PNG"})
        for (const int bands : {2, 7}) QTest::addRow("%s in %d bands", format, bands) << format << bands;
}

// With no worker thread to be had, the calling thread writes every band, and the bytes are the same.
void TestResourceFailures::encodingWithoutWorkers() {
    QFETCH(QString, format);
    QFETCH(int, bands);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.command(CmdGridToggle);
    const QImage picture = v.sheet();
    const auto encode = [&] {
        if (format == QLatin1String("DIB")) return encodeDib(picture, bands);
        if (format == QLatin1String("BMP")) return encodeBmp(picture, bands);
        return encodePng(picture, bands);
    };
    const QByteArray withWorkers = encode();
    QVERIFY(!withWorkers.isEmpty());
    const InjectedFailures noThreads(Resource::workerThread, -1);
    QCOMPARE(encode(), withWorkers);
}

// The largest sheet is encoded in several bands; with no worker it is still copied whole.
void TestResourceFailures::copyWithoutWorkers() {
    ViewerFixture v;
    v.load(ViewerFixture::randomRom(maxRomSize, 7));
    holdText();
    const InjectedFailures noThreads(Resource::workerThread, -1);
    v.trigger(CmdCopyAll);
    checkClipboardHolds(v.sheet());
}

void TestResourceFailures::copyWithoutItsMemory_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<Resource>("resource");
    QTest::newRow("Copy all, its encoded block") << int(CmdCopyAll) << Resource::encodedBuffer;
    QTest::newRow("Copy window, its picture") << int(CmdCopyWindow) << Resource::picture;
    QTest::newRow("Copy window, its encoded block") << int(CmdCopyWindow) << Resource::encodedBuffer;
    QTest::newRow("Copy character, its encoded block") << int(CmdCopyCharacter) << Resource::encodedBuffer;
}

// A copy that cannot have its memory changes nothing; the same copy then works once the memory is there.
void TestResourceFailures::copyWithoutItsMemory() {
    QFETCH(int, command);
    QFETCH(Resource, resource);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    if (command == CmdCopyCharacter) v.click(40, 40);
    const QImage sheet = v.sheet();
    holdText();
    {
        const InjectedFailures noMemory(resource, 1);
        v.trigger(command);
    }
    checkClipboardUntouched();
    QCOMPARE(v.sheet(), sheet);
    QVERIFY(!v.platform.images.exists(clipImage));
    v.trigger(command);
    checkClipboardHolds(copiedPicture(v, command));
}

void TestResourceFailures::pasteWithoutMemory_data() {
    QTest::addColumn<Resource>("resource");
    QTest::newRow("a band's working memory") << Resource::band;
    QTest::newRow("the encoded block") << Resource::encodedBuffer;
}

// The PNG is encoded when a paster asks for it: a request that finds no memory gets nothing, the copy stays
// offered, and the next request gets it whole.
void TestResourceFailures::pasteWithoutMemory() {
    QFETCH(Resource, resource);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.trigger(CmdCopyAll);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    {
        const InjectedFailures noMemory(resource, 1);
        QVERIFY(data->data(QStringLiteral("image/png")).isEmpty());
    }
    QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    v.command(CmdFlipVertical); // the viewer goes on; the copy keeps what it saw
    v.command(CmdFlipVertical);
    checkClipboardHolds(v.sheet());
}

void TestResourceFailures::sheetWithoutItsPicture_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("picturesBefore");
    QTest::addColumn<int>("undo");
    QTest::addColumn<int>("zoomBefore"); // the zoom command the viewers start from, or 0 for none
    QTest::newRow("flip: the drawing") << int(CmdFlipVertical) << 0 << int(CmdFlipVertical) << 0;
    // The sheet is drawn straight at its zoom; a picture enlarged from another is a zoom change's.
    QTest::newRow("zoom 2:1: the enlarged picture") << int(CmdZoom2) << 0 << int(CmdZoom1) << int(CmdZoom1);
    QTest::newRow("zoom 1:1: the reduced picture") << int(CmdZoom1) << 0 << int(CmdZoom2) << 0;
    QTest::newRow("grid on: the drawing") << int(CmdGridToggle) << 0 << int(CmdGridToggle) << 0;
    // After a copy the sheet's picture is shared with it, so the new background needs memory of its own.
    QTest::newRow("background black: its own copy")
        << int(CmdBackgroundBlack) << 0 << int(CmdBackgroundBlue) << 0;
}

// A sheet that cannot have its picture leaves an empty view, and the state, the menu and the window as the
// same command leaves them when it succeeds; the copy made before stays whole, copies of the missing sheet
// do nothing, and the next drawing shows the sheet again.
void TestResourceFailures::sheetWithoutItsPicture() {
    QFETCH(int, command);
    QFETCH(int, picturesBefore);
    QFETCH(int, undo);
    QFETCH(int, zoomBefore);
    ViewerFixture v, twin;
    twin.load(ViewerFixture::patternRom(4096));
    v.load(ViewerFixture::patternRom(4096));
    if (zoomBefore) {
        twin.command(zoomBefore);
        v.command(zoomBefore);
    }
    v.trigger(CmdCopyAll);
    const QImage before = v.sheet();
    {
        const InjectedFailures noMemory(Resource::picture, 1, picturesBefore);
        v.command(command);
    }
    twin.command(command);
    QVERIFY(!v.platform.images.exists(sheetImage));
    QCOMPARE(probe::imageView(v.platform, sheetView)->size(), QSize(0, 0));
    QVERIFY(twin.platform.images.exists(sheetImage));
    const auto fields = [](const ViewerState& s) {
        return QList<int>{s.romSize,    s.plainHeight, s.zoom,
                          s.gridOn,     s.mirrorBits,  s.mirrorRows,
                          s.sheetWidth, s.sheetHeight, int(packedPixel(s.background)),
                          s.pickX,      s.pickY};
    };
    QCOMPARE(fields(v.state), fields(twin.state));
    for (const int ticked : {CmdZoom1, CmdZoom2, CmdGridToggle, CmdFlipVertical, CmdBackgroundBlack})
        QCOMPARE(probe::menuAction(v.platform, ticked)->isChecked(),
                 probe::menuAction(twin.platform, ticked)->isChecked());
    QCOMPARE(v.platform.innerSize(mainWindow), twin.platform.innerSize(mainWindow));
    checkClipboardHolds(before);

    holdText();
    v.trigger(CmdCopyAll);
    v.trigger(CmdCopyWindow);
    checkClipboardUntouched();
    v.command(undo);
    if (command == CmdBackgroundBlack) {
        // A background change only recolours a sheet that is there; the next layout draws it again.
        QVERIFY(!v.platform.images.exists(sheetImage));
        v.command(CmdZoom1);
        v.command(CmdZoom2);
    }
    QCOMPARE(v.sheet(), before);
    QCOMPARE(probe::imageView(v.platform, sheetView)->size(), before.size());
}

void TestResourceFailures::inspectorWithoutItsPicture_data() {
    QTest::addColumn<int>("picturesBefore");
    QTest::newRow("the crop") << 0;
    QTest::newRow("the enlargement") << 1;
}

// An inspector picture that cannot be made shows the window's background and leaves "Copy character" with
// nothing to copy; the next pick makes it.
void TestResourceFailures::inspectorWithoutItsPicture() {
    QFETCH(int, picturesBefore);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    holdText();
    {
        const InjectedFailures noMemory(Resource::picture, 1, picturesBefore);
        v.click(40, 40);
    }
    QVERIFY(v.platform.windowExists(inspectorWindow));
    QVERIFY(!v.platform.images.exists(glyphImage));
    QWidget* window = v.platform.widget(inspectorWindow);
    const QRgb background = window->palette().color(window->backgroundRole()).rgb();
    QVERIFY(allOneColour(inspectorPicturePainted(v), background));
    v.trigger(CmdCopyCharacter);
    checkClipboardUntouched();

    v.click(40, 40);
    const QImage glyph = v.image(glyphImage);
    QCOMPARE(glyph.size(), QSize(inspectorPictureSize, inspectorPictureSize));
    QCOMPARE(inspectorPicturePainted(v), glyph);
    v.trigger(CmdCopyCharacter);
    checkClipboardHolds(glyph);
}

QTEST_MAIN(TestResourceFailures)
#include "test_resource_failures.moc"
