// The image services (create, crop, nearest-neighbour resize, writing and reading pixels), the clipboard's
// picture encodings and the real Qt dialogs behind the viewer's dialog interface.
#include "viewer_fixture.h"

#include "codec/dib_encoder.h"
#include "codec/png_encoder.h"
#include "platform/dialogs.h"
#include "platform/image_store.h"
#include "raster/image_scale.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using PointSet = QSet<QPair<int, int>>;

constexpr Colour red{255, 0, 0};
constexpr Colour odd{1, 2, 3};

// Every pixel a colour of its own, so a moved, blended or lost pixel shows.
Colour patternColour(int x, int y) {
    return Colour{std::uint8_t(x * 13 + 7), std::uint8_t(y * 29 + 3), std::uint8_t(x ^ y)};
}

QImage patternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, packedPixel(patternColour(x, y)));
    return image;
}

Colour pixel(const QImage& image, int x, int y) { return colourOfPixel(image.pixel(x, y)); }

// A pixel of a stored image as the view is given it; black where there is none.
Colour storedPixel(const ImageStore& store, int id, int x, int y) {
    const QImage* pixels = store.handle(id);
    if (!pixels || !pixels->rect().contains(x, y)) return {};
    return colourOfPixel(pixels->pixel(x, y));
}

// The pixels of the drawn image that are not black.
PointSet inked(ImageStore& store, int id) {
    PointSet points;
    for (int y = 0; y < probe::imageHeight(store, id); ++y)
        for (int x = 0; x < probe::imageWidth(store, id); ++x)
            if (storedPixel(store, id, x, y) != Colour{}) points.insert({x, y});
    return points;
}

// Runs `act` on the first modal dialog that opens, from inside its own event loop. `act` must close it.
class WhenModal {
  public:
    explicit WhenModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || done_) return;
            done_ = true;
            timer_.stop();
            act_(modal);
        });
        timer_.start(5);
    }
    bool done() const { return done_; }

  private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

// The patterns Qt's dialog takes out of a name filter "description (patterns)".
QStringList patternsOf(const QString& filter) {
    const QRegularExpression last(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = last.match(filter);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{filter};
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

  private slots:
    void createIsBlackAndReplaces();
    void crop_data();
    void crop();
    void nearestDoubleAndBack_data();
    void nearestDoubleAndBack();
    void nearestOddSizesNeverBlend();
    void resizeToSameSizeKeepsStorage();
    void exactColoursKept_data();
    void exactColoursKept();
    void recolouringLeavesSharedCopiesAlone();
    void missingImagesDoNothing();

    void dibBytes_data();
    void dibBytes();
    void bmpFileWrapsTheDib();
    void dibBandsGiveTheSameBytes();
    void streamedBmpIsTheBmp_data();
    void streamedBmpIsTheBmp();
    void streamedBmpEndsWhereTheSinkRefuses();
    void pngDecodesToTheSamePixels_data();
    void pngDecodesToTheSamePixels();

    void nameFilterKeepsDescription();
    void nameFilterListsDotlessNames_data();
    void nameFilterListsDotlessNames();
    void openDialogReturnsTypedMissingName();
    void openDialogCancelGivesEmpty();
    void openDialogStartsInTheFolder();
    void messageBoxPlainOneOk();
    void colourDialog_data();
    void colourDialog();
};

void TestPlatform::createIsBlackAndReplaces() {
    ImageStore store;
    store.create(sheetImage, 7, 5);
    QVERIFY(store.exists(sheetImage));
    QCOMPARE(probe::imageWidth(store, sheetImage), 7);
    QCOMPARE(probe::imageHeight(store, sheetImage), 5);
    QCOMPARE(store.handle(sheetImage)->format(), QImage::Format_RGB32);
    store.replaceColour(sheetImage, Colour{}, red);
    QCOMPARE(storedPixel(store, sheetImage, 6, 4), red);
    // Creating under the same number starts afresh: new size, all black.
    store.create(sheetImage, 3, 2);
    QCOMPARE(probe::imageWidth(store, sheetImage), 3);
    QCOMPARE(probe::imageHeight(store, sheetImage), 2);
    QVERIFY(inked(store, sheetImage).isEmpty());
    QVERIFY(!store.exists(glyphImage));
}

void TestPlatform::crop_data() {
    QTest::addColumn<QRect>("rect");
    QTest::newRow("inside") << QRect(2, 1, 4, 3);
    QTest::newRow("whole source") << QRect(0, 0, 10, 6);
    QTest::newRow("over the left and top edges") << QRect(-3, -2, 6, 5);
    QTest::newRow("over the right and bottom edges") << QRect(7, 4, 6, 5);
    QTest::newRow("around the whole source") << QRect(-2, -2, 14, 10);
    QTest::newRow("wholly outside") << QRect(20, 20, 4, 4);
    QTest::newRow("wholly left") << QRect(-8, 0, 4, 4);
    QTest::newRow("one pixel at the corner") << QRect(9, 5, 1, 1);
}

void TestPlatform::crop() {
    QFETCH(QRect, rect);
    ImageStore store;
    store.store(sheetImage, patternImage(10, 6));
    store.create(clipImage, 2, 2);
    store.crop(sheetImage, clipImage, rect.x(), rect.y(), rect.width(), rect.height());
    QCOMPARE(probe::imageWidth(store, clipImage), rect.width());
    QCOMPARE(probe::imageHeight(store, clipImage), rect.height());
    const QImage* out = store.handle(clipImage);
    QVERIFY(out);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const int sx = rect.x() + x, sy = rect.y() + y;
            const bool inside = sx >= 0 && sy >= 0 && sx < 10 && sy < 6;
            QCOMPARE(pixel(*out, x, y), inside ? patternColour(sx, sy) : Colour{});
        }
    // The source is untouched.
    QCOMPARE(*store.handle(sheetImage), patternImage(10, 6));
}

void TestPlatform::nearestDoubleAndBack_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("factor");
    QTest::newRow("glyph 8x8 to 128x128") << 8 << 8 << 16;
    QTest::newRow("1:1 grid sheet row doubled") << 289 << 10 << 2;
    QTest::newRow("odd sizes doubled") << 7 << 3 << 2;
    QTest::newRow("tripled") << 5 << 4 << 3;
}

// A whole factor makes every pixel a uniform block; scaling back down gives the first image.
void TestPlatform::nearestDoubleAndBack() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, factor);
    const QImage first = patternImage(width, height);
    ImageStore store;
    store.store(sheetImage, first);
    store.resize(sheetImage, width * factor, height * factor);
    QCOMPARE(probe::imageWidth(store, sheetImage), width * factor);
    QCOMPARE(probe::imageHeight(store, sheetImage), height * factor);
    const QImage big = *store.handle(sheetImage);
    QCOMPARE(big.size(), QSize(width * factor, height * factor));
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            QCOMPARE(pixel(big, x, y), patternColour(x / factor, y / factor));
    store.resize(sheetImage, width, height);
    QCOMPARE(*store.handle(sheetImage), first);
}

// Whatever the sizes, every output pixel is one of the source's own colours from about where it lies:
// pixels are repeated or dropped, never blended.
void TestPlatform::nearestOddSizesNeverBlend() {
    const int sw = 11, sh = 7;
    const QImage source = patternImage(sw, sh);
    for (const QSize size : {QSize(5, 3), QSize(17, 13), QSize(22, 7), QSize(11, 20), QSize(1, 1)}) {
        const QImage out = scaleNearest(source, size.width(), size.height());
        QCOMPARE(out.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const Colour c = pixel(out, x, y);
                bool fromNear = false;
                const int cx = x * sw / size.width(), cy = y * sh / size.height();
                for (int sy = std::max(cy - 1, 0); sy <= std::min(cy + 1, sh - 1); ++sy)
                    for (int sx = std::max(cx - 1, 0); sx <= std::min(cx + 1, sw - 1); ++sx)
                        fromNear = fromNear || c == patternColour(sx, sy);
                QVERIFY2(fromNear, qPrintable(QStringLiteral("pixel %1,%2 of %3x%4")
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(size.width())
                                                  .arg(size.height())));
            }
    }
}

void TestPlatform::resizeToSameSizeKeepsStorage() {
    ImageStore store;
    store.store(sheetImage, patternImage(6, 4));
    const uchar* before = store.handle(sheetImage)->constBits();
    store.resize(sheetImage, 6, 4);
    QCOMPARE(store.handle(sheetImage)->constBits(), before);
    QCOMPARE(*store.handle(sheetImage), patternImage(6, 4));
}

void TestPlatform::exactColoursKept_data() {
    QTest::addColumn<Colour>("colour");
    QTest::newRow("odd") << odd;
    QTest::newRow("one blue step") << Colour{0, 0, 1};
    QTest::newRow("almost white") << Colour{254, 255, 253};
    QTest::newRow("mixed") << Colour{255, 0, 128};
    QTest::newRow("white") << inkWhite;
}

// The 24 bits a pixel reach the stored picture unchanged, whether it was stored finished or recoloured.
void TestPlatform::exactColoursKept() {
    QFETCH(Colour, colour);
    QImage finished(4, 4, QImage::Format_RGB32);
    finished.fill(packedPixel(backgroundBlue));
    finished.setPixel(3, 2, packedPixel(colour));
    ImageStore store;
    store.store(glyphImage, finished);
    store.store(sheetImage, finished);
    store.replaceColour(sheetImage, backgroundBlue, colour);
    QCOMPARE(storedPixel(store, glyphImage, 3, 2), colour);
    QCOMPARE(storedPixel(store, glyphImage, 2, 2), backgroundBlue);
    QCOMPARE(storedPixel(store, sheetImage, 1, 0), colour);
    QCOMPARE(storedPixel(store, sheetImage, 3, 2), colour);
    QCOMPARE(pixel(*store.handle(glyphImage), 3, 2), colour);
    QCOMPARE(pixel(*store.handle(sheetImage), 1, 0), colour);
}

// A picture handed out (to the clipboard) keeps what it showed when the store's picture is recoloured
// later; a picture nobody else holds is recoloured where it lies.
void TestPlatform::recolouringLeavesSharedCopiesAlone() {
    ImageStore store;
    store.store(sheetImage, patternImage(9, 4));
    const uchar* unshared = store.handle(sheetImage)->constBits();
    store.replaceColour(sheetImage, patternColour(8, 3), red);
    QCOMPARE(store.handle(sheetImage)->constBits(), unshared);
    const QImage handedOut = *store.handle(sheetImage);
    store.replaceColour(sheetImage, patternColour(0, 0), red);
    QCOMPARE(pixel(handedOut, 0, 0), patternColour(0, 0));
    QCOMPARE(pixel(handedOut, 8, 3), red);
    QImage expected = patternImage(9, 4);
    expected.setPixel(8, 3, packedPixel(red));
    expected.setPixel(0, 0, packedPixel(red));
    QCOMPARE(*store.handle(sheetImage), expected);
}

void TestPlatform::missingImagesDoNothing() {
    ImageStore store;
    for (const int id : {int(sheetImage), int(glyphImage), int(clipImage), -1, imageCount, 99}) {
        QVERIFY(!store.exists(id));
        QCOMPARE(probe::imageWidth(store, id), 0);
        QCOMPARE(probe::imageHeight(store, id), 0);
        QVERIFY(!store.handle(id));
        store.resize(id, 10, 10);
        QVERIFY(!store.exists(id));
        store.free(id);
    }
    // A crop from a missing source makes nothing and leaves the destination as it was.
    store.create(glyphImage, 3, 3);
    store.crop(clipImage, glyphImage, 0, 0, 5, 5);
    QCOMPARE(probe::imageWidth(store, glyphImage), 3);
    store.crop(clipImage, sheetImage, 0, 0, 5, 5);
    QVERIFY(!store.exists(sheetImage));
    // No crop into a number outside the table.
    store.crop(glyphImage, imageCount, 0, 0, 2, 2);
    QVERIFY(!store.exists(imageCount));
    // Recolouring a missing image makes none and touches no other image.
    store.replaceColour(sheetImage, Colour{}, red);
    store.replaceColour(imageCount, Colour{}, red);
    QVERIFY(!store.exists(sheetImage));
    QVERIFY(!store.handle(sheetImage));
    store.replaceColour(glyphImage, Colour{}, red);
    QCOMPARE(storedPixel(store, glyphImage, 1, 1), red);
    // A picture stored under a freed number is that picture, nothing of the one before.
    store.free(glyphImage);
    QVERIFY(!store.handle(glyphImage));
    QImage again(3, 3, QImage::Format_RGB32);
    again.fill(packedPixel(backgroundBlue));
    store.store(glyphImage, again);
    QCOMPARE(storedPixel(store, glyphImage, 1, 1), backgroundBlue);
}

void TestPlatform::dibBytes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowBytes");
    QTest::newRow("289 wide: 867 bytes padded to 868") << 289 << 3 << 868;
    QTest::newRow("1 wide") << 1 << 2 << 4;
    QTest::newRow("2 wide") << 2 << 2 << 8;
    QTest::newRow("3 wide") << 3 << 1 << 12;
    QTest::newRow("4 wide, no padding") << 4 << 2 << 12;
    QTest::newRow("glyph picture") << 128 << 128 << 384;
    QTest::newRow("1:1 sheet") << 256 << 64 << 768;
    QTest::newRow("2:1 grid view") << 578 << 146 << 1736;
    // Widths that end in each of the packer's tails: after its 16-pixel and 4-pixel steps, one to three
    // pixels are left, or the 4-pixel step is skipped because fewer than six remain.
    QTest::newRow("5 wide: no 4-pixel step") << 5 << 3 << 16;
    QTest::newRow("6 wide: one 4-pixel step, 2 left") << 6 << 3 << 20;
    QTest::newRow("7 wide: one 4-pixel step, 3 left") << 7 << 3 << 24;
    QTest::newRow("15 wide: three 4-pixel steps, 3 left") << 15 << 3 << 48;
    QTest::newRow("16 wide: one 16-pixel step") << 16 << 3 << 48;
    QTest::newRow("22 wide: 16, then 4, 2 left") << 22 << 3 << 68;
    QTest::newRow("31 wide: 16, then three 4s, 3 left") << 31 << 3 << 96;
}

void TestPlatform::dibBytes() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rowBytes);
    QCOMPARE(dibRowBytes(width), rowBytes);
    const QImage image = patternImage(width, height);
    const QByteArray dib = encodeDib(image);
    QCOMPARE(dib.size(), 40 + rowBytes * height);
    QCOMPARE(le32(dib, 0), 40u);                         // header size
    QCOMPARE(qint32(le32(dib, 4)), width);               // width
    QCOMPARE(qint32(le32(dib, 8)), height);              // positive height: bottom-up rows
    QCOMPARE(le16(dib, 12), quint16(1));                 // planes
    QCOMPARE(le16(dib, 14), quint16(24));                // bits a pixel
    QCOMPARE(le32(dib, 16), 0u);                         // uncompressed
    QCOMPARE(le32(dib, 20), quint32(rowBytes * height)); // image size
    QCOMPARE(le32(dib, 32), 0u);                         // no colour table
    QCOMPARE(le32(dib, 36), 0u);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // the bottom row comes first
        const char* at = dib.constData() + 40 + row * rowBytes;
        for (int x = 0; x < width; ++x) {
            const Colour c = patternColour(x, y);
            QCOMPARE(quint8(at[3 * x]), c.b);
            QCOMPARE(quint8(at[3 * x + 1]), c.g);
            QCOMPARE(quint8(at[3 * x + 2]), c.r);
        }
        for (int pad = 3 * width; pad < rowBytes; ++pad) QCOMPARE(int(at[pad]), 0);
    }
}

// However the rows are split among threads, the DIB is the same: one band, several, one band a row.
void TestPlatform::dibBandsGiveTheSameBytes() {
    const QImage image = patternImage(289, 37);
    const QByteArray oneBand = encodeDib(image, 1);
    QCOMPARE(oneBand.size(), 40 + 868 * 37);
    for (const int bands : {2, 5, 37}) QCOMPARE(encodeDib(image, bands), oneBand);
    QCOMPARE(QImage::fromData(encodeBmp(image, 5), "BMP").convertToFormat(QImage::Format_RGB32), image);
}

// The rows of a pattern picture drawn one at a time, as an export draws the sheet, and zoomed as encoded.
PixelRows drawnRows(const QImage& image, int zoom) {
    return {image.width(), image.height(), zoom, [&image](int y, std::uint32_t* scratch) {
                std::memcpy(scratch, image.constScanLine(y), std::size_t(image.width()) * 4);
                return static_cast<const std::uint32_t*>(scratch);
            }};
}

void TestPlatform::streamedBmpIsTheBmp_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("pieceBytes");
    QTest::newRow("a row a piece") << 22 << 7 << 1 << 1;
    QTest::newRow("three rows a piece, the last piece shorter") << 31 << 10 << 1 << 3 * 96;
    QTest::newRow("zoomed, a piece ending between a row and its repeat") << 15 << 9 << 2 << 3 * 92;
    QTest::newRow("zoomed 3 times, pieces of 5 rows") << 5 << 8 << 3 << 5 * 48;
    QTest::newRow("the whole file in one piece") << 289 << 5 << 2 << (1 << 20);
}

// The pieces joined are encodeBmp's bytes: the headers first, then whole rows, none over the piece size.
void TestPlatform::streamedBmpIsTheBmp() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoom);
    QFETCH(int, pieceBytes);
    const QImage image = patternImage(width, height);
    const PixelRows rows = drawnRows(image, zoom);
    const int rowBytes = dibRowBytes(width * zoom);
    QByteArray joined;
    QList<qsizetype> sizes;
    QVERIFY(streamBmp(
        rows,
        [&](const char* data, qsizetype size) {
            joined.append(data, size);
            sizes.append(size);
            return true;
        },
        pieceBytes));
    QCOMPARE(joined, encodeBmp(rows));
    QCOMPARE(sizes.first(), qsizetype(54));
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        QCOMPARE(sizes[i] % rowBytes, 0);
        QVERIFY(sizes[i] <= std::max(pieceBytes, rowBytes));
    }
    QCOMPARE(sizes.size(), 1 + (height * zoom + std::max(pieceBytes / rowBytes, 1) - 1) /
                                   std::max(pieceBytes / rowBytes, 1));
    if (zoom == 1) QCOMPARE(joined, encodeBmp(image));
}

// A piece the sink refuses ends the stream: nothing is handed to it after that.
void TestPlatform::streamedBmpEndsWhereTheSinkRefuses() {
    const QImage image = patternImage(31, 12);
    int handed = 0;
    QVERIFY(!streamBmp(
        drawnRows(image, 2), [&handed](const char*, qsizetype) { return ++handed < 3; }, 96 * 2));
    QCOMPARE(handed, 3);
}

void TestPlatform::bmpFileWrapsTheDib() {
    const QImage image = patternImage(289, 5);
    const QByteArray bmp = encodeBmp(image);
    const QByteArray dib = encodeDib(image);
    QCOMPARE(bmp.size(), 14 + dib.size());
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(le32(bmp, 2), quint32(bmp.size()));
    QCOMPARE(le32(bmp, 6), 0u);
    QCOMPARE(le32(bmp, 10), 54u);
    QCOMPARE(bmp.mid(14), dib);
    // Any BMP reader sees the same picture.
    const QImage decoded = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded, image);
}

// A picture of exactly `count` colours, in pairs of equal rows as a zoomed sheet has them, so a band may
// begin on a row that repeats the last one of the band before.
QImage colourCountImage(int count, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = (x * 7 + (y / 2) * 3) % count;
            image.setPixel(x, y,
                           packedPixel(Colour{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 5)}));
        }
    return image;
}

void TestPlatform::pngDecodesToTheSamePixels_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("bitDepth"); // 8 with colour type 2 is true colour; the others are palettes
    QTest::addColumn<int>("colourType");
    QImage fewColours(300, 40, QImage::Format_RGB32);
    fewColours.fill(packedPixel(backgroundBlue));
    for (int y = 0; y < 40; y += 9)
        for (int x = 0; x < 300; ++x) fewColours.setPixel(x, y, packedPixel(defaultGridGreen));
    for (int i = 0; i < 40; ++i) fewColours.setPixel(i * 7 % 300, i, packedPixel(inkWhite));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(packedPixel(odd));

    struct Picture {
        QByteArray name;
        QImage image;
        int bitDepth;
        int colourType;
    };
    const Picture pictures[] = {
        {"a sheet's few colours", fewColours, 2, 3},
        {"2 colours", colourCountImage(2, 61, 46), 1, 3},
        {"3 colours", colourCountImage(3, 61, 46), 2, 3},
        {"4 colours", colourCountImage(4, 61, 46), 2, 3},
        {"5 colours", colourCountImage(5, 61, 46), 4, 3},
        {"16 colours", colourCountImage(16, 61, 46), 4, 3},
        {"17 colours", colourCountImage(17, 61, 46), 8, 3},
        {"256 colours", colourCountImage(256, 301, 46), 8, 3},
        {"tall and narrow, 3 colours", colourCountImage(3, 3, 2001), 2, 3},
        {"thousands of colours", patternImage(97, 61), 8, 2},
        {"one pixel", single, 1, 3},
    };
    std::vector<Picture> all(std::begin(pictures), std::end(pictures));
    // Every depth at widths whose rows end inside a byte (1, 2 and 4 bits) or in the packer's tails; each
    // colour appears once there are twice as many rows as colours.
    const std::pair<int, int> depths[] = {{2, 1}, {3, 2}, {4, 2}, {5, 4}, {17, 8}};
    for (const int width : {5, 6, 7, 15, 22, 31}) {
        for (const auto& [count, depth] : depths) {
            all.push_back({QByteArray::number(count) + " colours, " + QByteArray::number(width) + " wide",
                           colourCountImage(count, width, 2 * count + 1), depth, 3});
        }
        all.push_back(
            {"thousands of colours, " + QByteArray::number(width) + " wide", patternImage(width, 61), 8, 2});
    }
    // One band, several, and one band a row: the rows are split apart however many cores there are.
    for (const Picture& picture : all) {
        const int rows = picture.image.height();
        for (const int bands : std::set<int>{1, std::min(3, rows), rows})
            QTest::addRow("%s, %d bands", picture.name.constData(), bands)
                << picture.image << bands << picture.bitDepth << picture.colourType;
    }
}

void TestPlatform::pngDecodesToTheSamePixels() {
    QFETCH(QImage, image);
    QFETCH(int, bands);
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    const QByteArray png = encodePng(image, bands);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(quint8(png[24])), bitDepth);
    QCOMPARE(int(quint8(png[25])), colourType);
    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.size(), image.size());
    QCOMPARE(decoded, image);
}

void TestPlatform::nameFilterKeepsDescription() {
    const QStringList filters = qtNameFilters(QStringLiteral("Alle Dateien (*.*)|*.*"));
    QCOMPARE(filters.size(), 1);
    // What the dialog shows with its pattern details hidden.
    QFileDialog dialog;
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("Alle Dateien (*.*)"));
    // Two pairs give two filters, in order.
    const QStringList two = qtNameFilters(QStringLiteral("ROMs (*.bin)|*.bin|Alle Dateien (*.*)|*.*"));
    QCOMPARE(two.size(), 2);
    QCOMPARE(patternsOf(two[0]), QStringList{QStringLiteral("*.bin")});
}

void TestPlatform::nameFilterListsDotlessNames_data() {
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<bool>("dotlessShown");
    QTest::newRow("the viewer's filter") << QStringLiteral("Alle Dateien (*.*)|*.*") << true;
    // The raw pattern, as a control: it hides names without a dot, which is what the viewer must avoid.
    QTest::newRow("raw *.* pattern") << QString() << false;
}

// Qt's own file dialog lists every file of a folder under the viewer's filter, names without a dot too.
void TestPlatform::nameFilterListsDotlessNames() {
    QFETCH(QString, filterText);
    QFETCH(bool, dotlessShown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"font", "kernal.bin", "CHARGEN", "a.b.c"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345678");
    }
    const QStringList filters =
        filterText.isEmpty() ? QStringList{QStringLiteral("Alle Dateien (*.*)")} : qtNameFilters(filterText);

    const QStringList listed = QDir(dir.path()).entryList(patternsOf(filters[0]), QDir::Files, QDir::Name);
    const QStringList everything{"CHARGEN", "a.b.c", "font", "kernal.bin"};
    if (dotlessShown) QCOMPARE(listed, everything);
    else QCOMPARE(listed, (QStringList{"a.b.c", "kernal.bin"}));

    QFileDialog dialog;
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(dir.path());
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    const auto shown = [&] {
        QStringList names;
        const QModelIndex root = model->index(dir.path());
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex child = model->index(row, 0, root);
            if (child.flags() & Qt::ItemIsEnabled) names << child.data().toString();
        }
        names.sort();
        return names;
    };
    // The model fills in the background; wait until the files that must be there are.
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("kernal.bin")) && shown().contains("a.b.c"),
                             10000);
    if (dotlessShown) QTRY_COMPARE_WITH_TIMEOUT(shown(), everything, 10000);
    else QCOMPARE(shown(), (QStringList{"a.b.c", "kernal.bin"}));
}

// A name typed for a file that does not exist, in a folder that does, comes back as the full path.
void TestPlatform::openDialogReturnsTypedMissingName() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such rom"));
    QString title;
    QString filterShown;
    bool anyFile = false;
    WhenModal answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        title = dialog->windowTitle();
        anyFile = dialog->fileMode() == QFileDialog::AnyFile;
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            filterShown = combo->currentText();
        dialog->selectFile(missing);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own check of the typed name runs
    });
    QtDialogs dialogs;
    const QString chosen = dialogs.openFile(nullptr, QStringLiteral("Choose CG ROM to view"), QString(),
                                            QString(), QStringLiteral("Alle Dateien (*.*)|*.*"), 0);
    QVERIFY(answer.done());
    QCOMPARE(title, QStringLiteral("Choose CG ROM to view"));
    QVERIFY(anyFile);
    QCOMPARE(filterShown, QStringLiteral("Alle Dateien (*.*)"));
    QCOMPARE(chosen, missing);
}

void TestPlatform::openDialogCancelGivesEmpty() {
    WhenModal cancel([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    QtDialogs dialogs;
    const QString chosen = dialogs.openFile(nullptr, QStringLiteral("Choose CG ROM to view"), QString(),
                                            QString(), QStringLiteral("Alle Dateien (*.*)|*.*"), 0);
    QVERIFY(cancel.done());
    QVERIFY(chosen.isEmpty());
}

// Each time in the folder it is given, whatever Qt's dialog remembers from the time before.
void TestPlatform::openDialogStartsInTheFolder() {
    QTemporaryDir first, second;
    QVERIFY(first.isValid() && second.isValid());
    QtDialogs dialogs;
    for (const QTemporaryDir* folder : {&first, &second, &first}) {
        QString shownFolder;
        WhenModal look([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                shownFolder = dialog->directory().absolutePath();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        });
        dialogs.openFile(nullptr, QStringLiteral("Choose CG ROM to view"), folder->path(), QString(),
                         QStringLiteral("Alle Dateien (*.*)|*.*"), 0);
        QVERIFY(look.done());
        QCOMPARE(shownFolder, QDir(folder->path()).absolutePath());
    }
}

void TestPlatform::messageBoxPlainOneOk() {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::Warning;
    qsizetype buttons = 0;
    WhenModal press([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        buttons = box->buttons().size();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        else box->close();
    });
    QtDialogs dialogs;
    // A name that rich text would swallow is shown as it stands.
    dialogs.message(nullptr, QStringLiteral("Error"), QStringLiteral("Was not able to open <b>x</b> & y"));
    QVERIFY(press.done());
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("Was not able to open <b>x</b> & y"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, qsizetype(1));
}

void TestPlatform::colourDialog_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestPlatform::colourDialog() {
    QFETCH(bool, accept);
    QColor preset;
    WhenModal answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        preset = dialog->currentColor();
        dialog->setCurrentColor(QColor(12, 34, 56));
        if (accept) dialog->accept();
        else dialog->reject();
    });
    QtDialogs dialogs;
    const std::optional<Colour> chosen = dialogs.chooseColour(nullptr, defaultGridGreen);
    QVERIFY(answer.done());
    QCOMPARE(preset, QColor(0, 255, 0));
    if (accept) {
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (Colour{12, 34, 56}));
    } else {
        QVERIFY(!chosen.has_value());
    }
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
