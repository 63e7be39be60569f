// On a scaled screen every pixel of the sheet and of the inspector's picture is a sharp block of screen
// pixels, the windows keep their logical sizes and the clipboard gets pictures at their logical size.
// Runs at QT_SCALE_FACTOR=2 unless the environment names another factor.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "inspector/clipboard_export.h"
#include "inspector/inspector.h"
#include "platform/image_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <cmath>
#include <set>

namespace {

qreal scaleFactor() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

bool wholeFactor() { return scaleFactor() == std::floor(scaleFactor()); }

// Compares a grab of an image view with the image it shows. At a whole factor each image pixel must be
// exactly one factor x factor block; at any factor no screen pixel may hold a colour the image lacks,
// which smoothing would bring in at every edge between ink and background.
void compareGrab(ImageView* view) {
    const QImage& image = *view->image();
    const QPixmap grab = view->grab();
    QCOMPARE(grab.devicePixelRatio(), scaleFactor());
    const QImage shown = grab.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), (QSizeF(image.size()) * scaleFactor()).toSize());

    std::set<QRgb> palette;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) palette.insert(image.pixel(x, y) | 0xff000000u);
    QVERIFY(palette.size() >= 2);

    const int factor = int(scaleFactor());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb got = shown.pixel(x, y);
            if (wholeFactor()) {
                const QRgb want = image.pixel(x / factor, y / factor) | 0xff000000u;
                if (got != want)
                    QFAIL(qPrintable(QStringLiteral("screen pixel (%1, %2) is %3, its image pixel %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(got, 8, 16)
                                         .arg(want, 8, 16)));
            } else if (!palette.count(got)) {
                QFAIL(qPrintable(QStringLiteral("screen pixel (%1, %2) has the blended colour %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16)));
            }
        }
    }
}

QImage clipboardPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("image/png"))) return {};
    return QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void sheetAndInspector_data();
    void sheetAndInspector();

  private:
    std::unique_ptr<ViewerFixture> viewer_;
};

void TestHiDpi::init() {
    viewer_ = std::make_unique<ViewerFixture>();
    // Alternating columns and rows of ink: every neighbouring pair of pixels differs somewhere, so any
    // smoothing or seam shows.
    QByteArray rom;
    for (int i = 0; i < 4096; ++i) rom.append(char(i % 2 ? 0xaa : 0x55));
    const QString file = viewer_->writeFile(QStringLiteral("stripes.rom"), rom);
    QVERIFY(!file.isEmpty());
    openPath(viewer_->state, viewer_->platform, file);
    QCOMPARE(viewer_->state.plainHeight, 128);
}

void TestHiDpi::cleanup() { viewer_.reset(); }

void TestHiDpi::sheetAndInspector_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<QSize>("scroller"); // logical, as the layout table gives it
    QTest::addColumn<QSize>("wholeSheet");

    QTest::newRow("2:1") << 2 << 0 << QSize(530, 128) << QSize(512, 256);
    QTest::newRow("2:1 with grid") << 2 << 1 << QSize(596, 146) << QSize(578, 290);
    QTest::newRow("1:1 with grid") << 1 << 1 << QSize(307, 73) << QSize(289, 145);
}

void TestHiDpi::sheetAndInspector() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(QSize, scroller);
    QFETCH(QSize, wholeSheet);

    if (gridOn) gridToggleCommand(viewer_->state, viewer_->platform);
    if (zoom == 1) zoom1Command(viewer_->state, viewer_->platform);
    QCOMPARE(viewer_->state.zoom, zoom);
    QCOMPARE(viewer_->state.gridOn, gridOn);

    QCOMPARE(probe::scrollerSize(viewer_->platform), scroller);
    QCOMPARE(viewer_->platform.innerSize(mainWindow),
             QSize(scroller.width(), scroller.height() + viewer_->platform.menuBarHeight()));
    ImageView* sheet = probe::imageView(viewer_->platform, sheetView);
    QVERIFY(sheet);
    QCOMPARE(sheet->size(), wholeSheet);
    compareGrab(sheet);
    if (QTest::currentTestFailed()) return;

    // A glyph in the second character row, third column.
    const int cell = (8 + gridOn) * zoom;
    pickGlyph(viewer_->state, viewer_->platform, Point{2 * cell + 1, cell + 1});
    QVERIFY(inspectorOpen(viewer_->platform));
    ImageView* glyph = probe::imageView(viewer_->platform, glyphView);
    QVERIFY(glyph);
    QCOMPARE(glyph->size(), QSize(128, 128));
    compareGrab(glyph);

    copyCharacter(viewer_->state, viewer_->platform);
    QCOMPARE(clipboardPicture().size(), QSize(128, 128));
    copyAll(viewer_->state, viewer_->platform);
    QCOMPARE(clipboardPicture().size(), wholeSheet);
}

int main(int argc, char** argv) {
    // The factor must be in place before the application reads the screens.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
