// Clipboard export: each copy offers the picture as displayed, as a BMP and as a PNG that decode to
// the same pixels, replaces whatever the clipboard held and keeps its own copy.
#include "viewer_fixture.h"

#include "core/commands.h"
#include "core/failure_injection.h"
#include "platform/clipboard.h"
#include "platform/windowing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <memory>

namespace {

QImage decoded(const QMimeData* data, const char* mime, const char* format) {
    if (!data || !data->hasFormat(QLatin1String(mime))) return {};
    return QImage::fromData(data->data(QLatin1String(mime)), format).convertToFormat(QImage::Format_RGB32);
}

// Both offered forms decode to exactly the expected picture.
void checkClipboardHolds(const QImage& expected) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(decoded(data, "image/png", "PNG"), expected);
    QCOMPARE(decoded(data, "image/bmp", "BMP"), expected);
}

// The rectangle at (0, y) of the sheet, black where it lies below the sheet's end.
QImage rowsInView(const QImage& sheet, int y, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(0xFF000000u);
    for (int row = 0; row < height && y + row < sheet.height(); ++row)
        for (int x = 0; x < width; ++x) out.setPixel(x, row, sheet.pixel(x, y + row));
    return out;
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

  private slots:
    void offeredForms();
    void copyWindow_data();
    void copyWindow();
    void copyAll_data();
    void copyAll();
    void copyCharacter();
    void eachCopyReplacesTheLast();
    void clipboardKeepsItsOwnCopy();
    void eachFormatEncodedOnce();
};

// A 289-pixel-wide picture of four colours: rows of 868 bytes, the bottom row first, blue-green-red.
void TestClipboard::offeredForms() {
    QImage picture(289, 3, QImage::Format_RGB32);
    const Colour colours[] = {backgroundBlue, inkWhite, defaultGridGreen, Colour{200, 100, 50}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 289; ++x) picture.setPixel(x, y, packedPixel(colours[(x + 2 * y) % 4]));
    const std::unique_ptr<QMimeData> data(pictureMimeData(picture));
    QVERIFY(data->hasFormat(QStringLiteral("image/bmp")));
    QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    QCOMPARE(decoded(data.get(), "image/png", "PNG"), picture);
    QCOMPARE(decoded(data.get(), "image/bmp", "BMP"), picture);

    const QByteArray bmp = data->data(QStringLiteral("image/bmp"));
    QCOMPARE(bmp.size(), 14 + 40 + 868 * 3);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(le32(bmp, 2), quint32(bmp.size()));
    QCOMPARE(le32(bmp, 10), 54u);
    QCOMPARE(le32(bmp, 14), 40u);            // header size
    QCOMPARE(le32(bmp, 18), 289u);           // width
    QCOMPARE(le32(bmp, 22), 3u);             // positive height: bottom-up
    QCOMPARE(le32(bmp, 26), 1u | 24u << 16); // one plane, 24 bits
    QCOMPARE(le32(bmp, 30), 0u);             // no compression
    QCOMPARE(le32(bmp, 34), 868u * 3);
    for (int at = 38; at < 54; at += 4) QCOMPARE(le32(bmp, at), 0u); // resolutions and colour counts
    // The first stored row is the bottom one: (0, 2) has colour (2 * 2) % 4 = 0, blue, stored 255, 0, 0.
    QCOMPARE(bmp.mid(54, 3), QByteArray("\xFF\x00\x00", 3));
    // (1, 2) is white, (288, 2) is colour (288 + 4) % 4 = 0; then one filler byte.
    QCOMPARE(bmp.mid(57, 3), QByteArray("\xFF\xFF\xFF", 3));
    QCOMPARE(bmp.mid(54 + 288 * 3, 4), QByteArray("\xFF\x00\x00\x00", 4));
    // The second stored row is picture row 1: (0, 1) is colour 2, green.
    QCOMPARE(bmp.mid(54 + 868, 3), QByteArray("\x00\xFF\x00", 3));
}

// "Copy window": the full zoomed width, eight character rows from the scroll position.
void TestClipboard::copyWindow_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("glyphHeight");

    QTest::newRow("1:1 at the top") << 1 << 0 << 4096 << 0 << QSize(256, 64) << 8;
    QTest::newRow("1:1 grid at the top") << 1 << 1 << 4096 << 0 << QSize(289, 73) << 8;
    QTest::newRow("2:1 at the top") << 2 << 0 << 4096 << 0 << QSize(512, 128) << 8;
    QTest::newRow("2:1 grid at the top") << 2 << 1 << 4096 << 0 << QSize(578, 146) << 8;
    QTest::newRow("2:1 grid at the bottom") << 2 << 1 << 4096 << 144 << QSize(578, 146) << 8;
    QTest::newRow("1:1 at the bottom") << 1 << 0 << 4096 << 64 << QSize(256, 64) << 8;
    QTest::newRow("2:1 off the step") << 2 << 0 << 4096 << 37 << QSize(512, 128) << 8;
    QTest::newRow("2:1, ROM shorter than the view") << 2 << 0 << 1000 << 0 << QSize(512, 128) << 8;
    QTest::newRow("1:1 grid, ROM shorter than the view") << 1 << 1 << 1000 << 0 << QSize(289, 73) << 8;
    // Eight rows of cells glyphHeight high, with the closing grid line.
    QTest::newRow("16 rows, 2:1 grid, one row down") << 2 << 1 << 8192 << 34 << QSize(578, 274) << 16;
    QTest::newRow("16 rows, 1:1 at the bottom") << 1 << 0 << 8192 << 128 << QSize(256, 128) << 16;
    QTest::newRow("14 rows, 2:1, shorter than the view") << 2 << 0 << 2000 << 0 << QSize(512, 224) << 14;
    QTest::newRow("1 row, 1:1 grid, off the step") << 1 << 1 << 4096 << 5 << QSize(289, 17) << 1;
    QTest::newRow("32 rows, 2:1 grid") << 2 << 1 << 16384 << 66 << QSize(578, 530) << 32;
}

void TestClipboard::copyWindow() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, romBytes);
    QFETCH(int, scroll);
    QFETCH(QSize, size);
    QFETCH(int, glyphHeight);
    ViewerFixture v(glyphHeight);
    v.load(ViewerFixture::patternRom(romBytes));
    v.arrange(zoom, gridOn, scroll);
    const QImage sheet = v.sheet();
    v.trigger(CmdCopyWindow);

    const QImage expected = rowsInView(sheet, scroll, size.width(), size.height());
    checkClipboardHolds(expected);
    QVERIFY(!v.platform.images.exists(clipImage));
}

void TestClipboard::copyAll_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("gridOn");
    QTest::addColumn<int>("romBytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("2:1") << 2 << 0 << 4096 << QSize(512, 256);
    QTest::newRow("1:1 grid") << 1 << 1 << 4096 << QSize(289, 145);
    QTest::newRow("2:1 grid, short last row") << 2 << 1 << 4096 + 96 << QSize(578, 296);
    QTest::newRow("2:1 grid, full ROM") << 2 << 1 << 262144 << QSize(578, 18434);
}

void TestClipboard::copyAll() {
    QFETCH(int, zoom);
    QFETCH(int, gridOn);
    QFETCH(int, romBytes);
    QFETCH(QSize, size);
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(romBytes));
    if (zoom == 1) v.command(CmdZoom1);
    if (gridOn) v.command(CmdGridToggle);
    v.command(CmdBackgroundBlack);
    const QImage sheet = v.sheet();
    QCOMPARE(sheet.size(), size);
    v.trigger(CmdCopyAll);
    checkClipboardHolds(sheet);
}

void TestClipboard::copyCharacter() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.command(CmdGridToggle);
    v.click(3 * 18 + 4, 2 * 18 + 4);
    v.command(CmdFlipHorizontal);
    const QImage glyph = v.image(glyphImage);
    QCOMPARE(glyph.size(), QSize(128, 128));
    v.trigger(CmdCopyCharacter);
    checkClipboardHolds(glyph);
}

// Text another program put there goes, and a second copy leaves nothing of the first.
void TestClipboard::eachCopyReplacesTheLast() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    v.trigger(CmdCopyAll);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
    v.trigger(CmdCopyWindow);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!data->hasText());
    QCOMPARE(decoded(data, "image/png", "PNG").size(), QSize(512, 128));
    QCOMPARE(decoded(data, "image/bmp", "BMP").size(), QSize(512, 128));
}

void TestClipboard::clipboardKeepsItsOwnCopy() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    const QImage before = v.sheet();
    v.trigger(CmdCopyAll);
    v.command(CmdBackgroundBlack);
    v.command(CmdFlipVertical);
    QVERIFY(v.sheet() != before);
    checkClipboardHolds(before);
}

// A clipboard manager saving every format at exit asks again for what a paster already took: it gets the
// same bytes, not a second encoding, even when an encoding could not have its memory by then.
void TestClipboard::eachFormatEncodedOnce() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    v.trigger(CmdCopyAll);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString png = QStringLiteral("image/png"), bmp = QStringLiteral("image/bmp");
    const QByteArray pasted = data->data(png);
    QVERIFY(!pasted.isEmpty());
    const InjectedFailures noBands(Resource::band, -1);
    failNext(Resource::encodedBuffer, -1);
    QCOMPARE(data->formats(), (QStringList{bmp, png}));
    const QByteArray pngAgain = data->data(png), bmpFirst = data->data(bmp), bmpAgain = data->data(bmp);
    QCOMPARE(pngAgain.constData(), pasted.constData());
    QVERIFY(!bmpFirst.isEmpty()); // its block was taken by the copy
    QCOMPARE(bmpAgain.constData(), bmpFirst.constData());
    stopFailing();
    checkClipboardHolds(v.sheet());
}

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
