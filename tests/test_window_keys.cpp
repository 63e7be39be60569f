// The keys that move the window of the file on view: each step and its limits ends in what a fresh viewer
// started at that offset shows (sheet, title, inspector); held keys merge their steps into one redraw; the
// top row of the view stays; Ctrl+G refuses what is no offset; F1 lists every key; the keys answer in the
// inspector's window too.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/key_table.h"
#include "app/offset_keys.h"
#include "core/file_window.h"
#include "core/geometry.h"
#include "platform/windowing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMenuBar>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(GlyphLayout)

namespace {

constexpr qint64 fiveGiB = qint64(5) << 30;

// A file of `size` bytes whose pattern lies where the tests look: the first MiB, and the last one of a large
// file; the rest of a large file is a hole that reads as zeros, so 5 GiB cost no disk.
QString writeSparse(const QTemporaryDir& dir, const QString& name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) return {};
    const qint64 head = std::min<qint64>(size, 1 << 20);
    if (file.write(ViewerFixture::patternRom(int(head))) != head) return {};
    if (size > 2 * head) {
        if (!file.seek(size - head) || file.write(ViewerFixture::patternRom(int(head), 0x33)) != head)
            return {};
    }
    return path;
}

// A viewer on a sparse file of that size in a folder of its own, from an offset on in a glyph height.
struct SparseViewer {
    QTemporaryDir dir;
    QString file;
    ViewerFixture v;
    SparseViewer(qint64 size, qint64 offset, int glyphHeight)
        : file(writeSparse(dir, QStringLiteral("file.bin"), size)),
          v(ViewerFixture::commandLineAt(file, offset, glyphHeight)) {}
};

// The two viewers show the same: sheet, title, and the inspector on the cell at (x, y) of the sheet.
void expectSameView(ViewerFixture& moved, ViewerFixture& fresh, Point at) {
    QCOMPARE(moved.state.romOffset, fresh.state.romOffset);
    QCOMPARE(probe::windowTitle(moved.platform, mainWindow), probe::windowTitle(fresh.platform, mainWindow));
    QCOMPARE(moved.sheet(), fresh.sheet());
    if (fresh.state.plainHeight == 0) return;
    moved.click(at.x, at.y);
    fresh.click(at.x, at.y);
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             probe::statusText(fresh.platform, inspectorStatus));
    QCOMPARE(moved.image(glyphImage), fresh.image(glyphImage));
}

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT

  private slots:
    void stepsEndAsAFreshViewer_data();
    void stepsEndAsAFreshViewer();
    void layoutKeysEndAsAFreshViewer_data();
    void layoutKeysEndAsAFreshViewer();
    void openInspectorFollows();
    void topRowStays();
    void topRowStaysAcrossHeights();
    void heldKeyMergesSteps();
    void newFileStartsAtZero();
    void watchReloadsAtTheOffset();
    void goTo_data();
    void goTo();
    void goToRefusesBadText_data();
    void goToRefusesBadText();
    void keyHelpListsEveryKey();
    void keysAnswerInEitherWindow_data();
    void keysAnswerInEitherWindow();
    void statusAtSevenDigits();
};

void TestWindowKeys::stepsEndAsAFreshViewer_data() {
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("glyphHeight");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("endHeight");
    const auto row = [](const char* name, qint64 fileSize, qint64 start, int height, QList<int> keys,
                        qint64 end, int endHeight) {
        QTest::newRow(name) << fileSize << start << height << keys << end << endHeight;
    };
    row("a byte on", 4096, 0, 8, {KeyByteOn}, 1, 8);
    row("a byte back at 0 stays", 4096, 0, 8, {KeyByteBack}, 0, 8);
    row("a glyph of 16 rows on", 8192, 0x100, 16, {KeyGlyphOn}, 0x110, 16);
    row("a glyph back stops at 0", 4096, 3, 8, {KeyGlyphBack}, 0, 8);
    row("a byte on at the last byte stays", 4096, 4095, 8, {KeyByteOn}, 4095, 8);
    row("a glyph on stops at the last byte", 4096, 4090, 8, {KeyGlyphOn}, 4095, 8);
    row("a window on stops at the last byte", 300000, 100000, 8, {KeyWindowOn}, 299999, 8);
    row("a window back stops at 0", 300000, 100000, 8, {KeyWindowBack}, 0, 8);
    row("one window on in a sparse 5 GiB file", fiveGiB, 0, 8, {KeyWindowOn}, 262144, 8);
    row("to the last window of 5 GiB and a glyph back", fiveGiB, fiveGiB - 262144 + 5, 14,
        {KeyWindowOn, KeyGlyphBack}, fiveGiB - 15, 14);
    row("there and back", 4096, 8, 8, {KeyByteOn, KeyGlyphOn, KeyByteBack, KeyGlyphBack}, 8, 8);
    row("the height one less", 4096, 0x10, 8, {KeyHeightLess}, 0x10, 7);
    row("the height one more", 4096, 0x10, 8, {KeyHeightMore}, 0x10, 9);
    row("the height stops at 1", 4096, 0, 2, {KeyHeightLess, KeyHeightLess, KeyHeightLess}, 0, 1);
    row("the height stops at 32", 4096, 0, 31, {KeyHeightMore, KeyHeightMore}, 0, 32);
    row("a glyph on in the new height", 4096, 0, 8, {KeyHeightMore, KeyGlyphOn, KeyGlyphOn}, 18, 9);
}

void TestWindowKeys::stepsEndAsAFreshViewer() {
    QFETCH(qint64, fileSize);
    QFETCH(qint64, start);
    QFETCH(int, glyphHeight);
    QFETCH(QList<int>, keys);
    QFETCH(qint64, end);
    QFETCH(int, endHeight);
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), fileSize);
    QVERIFY(!file.isEmpty());
    ViewerFixture moved(ViewerFixture::commandLineAt(file, start, glyphHeight));
    QCOMPARE(moved.state.romOffset, start);
    for (const int key : keys) moved.press(key);
    QCOMPARE(moved.state.romOffset, end);
    QCOMPARE(moved.state.glyphHeight(), endHeight);
    ViewerFixture fresh(ViewerFixture::commandLineAt(file, end, endHeight));
    QCOMPARE(moved.platform.innerSize(mainWindow), fresh.platform.innerSize(mainWindow));
    QCOMPARE(moved.platform.scrollStep(), fresh.platform.scrollStep());
    expectSameView(moved, fresh, Point{3 * 16 + 2, 2 * 2 * endHeight + 1});
    QVERIFY(moved.dialogs->messages.empty());
}

void TestWindowKeys::layoutKeysEndAsAFreshViewer_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<GlyphLayout>("layout");
    const auto row = [](const char* name, QList<int> keys, auto change) {
        GlyphLayout layout;
        change(layout);
        QTest::newRow(name) << keys << layout;
    };
    row("the width one less", {KeyWidthLess}, [](GlyphLayout& l) { l.width = 7; });
    row("the width one more", {KeyWidthMore}, [](GlyphLayout& l) { l.width = 9; });
    row("the width stops at 1", QList<int>(9, KeyWidthLess), [](GlyphLayout& l) { l.width = 1; });
    row("the width stops at 32", QList<int>(25, KeyWidthMore), [](GlyphLayout& l) { l.width = 32; });
    row("the bit order", {KeyBitOrder}, [](GlyphLayout& l) { l.bitOrder = BitOrder::lsb; });
    row("the bit order twice", {KeyBitOrder, KeyBitOrder},
        [](GlyphLayout& l) { l.bitOrder = BitOrder::msb; });
    row("inverted", {KeyInvert}, [](GlyphLayout& l) { l.invert = true; });
    row("inverted twice", {KeyInvert, KeyInvert}, [](GlyphLayout&) {});
    row("column-major", {KeyColumnMajor}, [](GlyphLayout& l) { l.columnMajor = true; });
    row("column-major, then the other bit order", {KeyColumnMajor, KeyBitOrder}, [](GlyphLayout& l) {
        l.columnMajor = true;
        l.bitOrder = BitOrder::msb;
    });
    row("wider, taller and inverted", {KeyWidthMore, KeyHeightMore, KeyInvert}, [](GlyphLayout& l) {
        l.width = 9;
        l.height = 9;
        l.invert = true;
    });
    row("12 wide in columns", {KeyWidthMore, KeyWidthMore, KeyWidthMore, KeyWidthMore, KeyColumnMajor},
        [](GlyphLayout& l) {
            l.width = 12;
            l.columnMajor = true;
        });
}

// Each layout key ends where a fresh viewer started in that layout begins: same sheet, title, inspector.
void TestWindowKeys::layoutKeysEndAsAFreshViewer() {
    QFETCH(QList<int>, keys);
    QFETCH(GlyphLayout, layout);
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 8192);
    ViewerFixture moved(ViewerFixture::commandLineAt(file, 0x10, 8));
    const QImage before = moved.sheet();
    for (const int key : keys) moved.press(key);
    QCOMPARE(moved.state.layout, layout);
    // Drawn anew in the layout, and named in the title where it is not the plain one.
    QCOMPARE(moved.sheet() != before, !isPlainLayout(layout) || layout.height != defaultGlyphHeight);
    QCOMPARE(probe::windowTitle(moved.platform, mainWindow),
             titleForFile(QStringLiteral("file.bin"), 0x10, layout));
    CommandLine started = ViewerFixture::commandLineAt(file, 0x10, layout.height);
    started.display.layout = layout;
    ViewerFixture fresh(started);
    QCOMPARE(moved.platform.innerSize(mainWindow), fresh.platform.innerSize(mainWindow));
    expectSameView(moved, fresh, Point{20, 20});
}

// A step with the inspector open shows the glyph now in the picked cell, with its own bytes.
void TestWindowKeys::openInspectorFollows() {
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 8192);
    ViewerFixture moved(ViewerFixture::commandLineAt(file, 0, 8));
    moved.click(5 * 16 + 1, 3 * 16 + 1);
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             QStringLiteral("0x00328 - 0x0032F\nglyph 101"));
    moved.press(KeyByteOn);
    QVERIFY(moved.platform.windowExists(inspectorWindow));
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             QStringLiteral("0x00329 - 0x00330\nglyph 101"));
    moved.press(KeyGlyphOn);
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             QStringLiteral("0x00331 - 0x00338\nglyph 102"));
    // A row more a glyph: the same cell holds other bytes, and its picture another shape.
    moved.press(KeyHeightMore);
    QVERIFY(moved.platform.windowExists(inspectorWindow));
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             QStringLiteral("0x00396 - 0x0039E\nglyph 102"));
    ViewerFixture fresh(ViewerFixture::commandLineAt(file, 9, 9));
    fresh.click(5 * 16 + 1, 3 * 18 + 1);
    QCOMPARE(moved.image(glyphImage), fresh.image(glyphImage));
    QCOMPARE(probe::statusText(moved.platform, inspectorStatus),
             probe::statusText(fresh.platform, inspectorStatus));

    // Near the end the new bytes no longer reach the cell: the inspector closes rather than show nothing.
    ViewerFixture nearEnd(ViewerFixture::commandLineAt(file, 8192 - 1024, 8));
    nearEnd.click(5 * 16 + 1, 3 * 16 + 1);
    QVERIFY(nearEnd.platform.windowExists(inspectorWindow));
    nearEnd.press(KeyWindowOn);
    QCOMPARE(nearEnd.state.romOffset, qint64(8191));
    QVERIFY(!nearEnd.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(nearEnd.platform, CmdCopyCharacter));
}

void TestWindowKeys::topRowStays() {
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 1 << 20);
    ViewerFixture v(ViewerFixture::commandLineAt(file, 0, 8));
    const int rowPitch = v.platform.scrollStep();
    v.platform.setVerticalPosition(40 * rowPitch);
    v.press(KeyByteOn);
    v.press(KeyWindowOn);
    QCOMPARE(v.platform.verticalPosition(), 40 * rowPitch);
    // The last window of the file holds fewer rows: the view goes no further than its last position.
    v.platform.setVerticalPosition(probe::maxVerticalPosition(v.platform));
    const int bottom = v.platform.verticalPosition();
    for (int i = 0; i < 3; ++i) v.press(KeyWindowOn);
    v.press(KeyGlyphBack);
    QCOMPARE(v.state.romOffset, qint64((1 << 20) - 1 - 8));
    QVERIFY(v.platform.verticalPosition() < bottom);
    QCOMPARE(v.platform.verticalPosition(), probe::maxVerticalPosition(v.platform));
}

// A new glyph height keeps the character row at the top of the view, now in cells of the new height.
void TestWindowKeys::topRowStaysAcrossHeights() {
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 1 << 20);
    ViewerFixture v(ViewerFixture::commandLineAt(file, 0, 8));
    v.arrange(2, 1, 0);
    v.platform.setVerticalPosition(40 * v.platform.scrollStep());
    v.press(KeyHeightMore);
    QCOMPARE(v.platform.scrollStep(), (9 + 1) * 2);
    QCOMPARE(v.platform.verticalPosition(), 40 * (9 + 1) * 2);
    v.press(KeyHeightLess);
    v.press(KeyHeightLess);
    QCOMPARE(v.platform.verticalPosition(), 40 * (7 + 1) * 2);
}

// Fifty steps queued behind the first, as a held key queues them while a sheet is drawn, cost no more than
// two redraws, and end where fifty single steps end.
void TestWindowKeys::heldKeyMergesSteps() {
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 1 << 20);
    ViewerFixture v(ViewerFixture::commandLineAt(file, 0, 8));
    const int before = v.platform.images.picturesKept(sheetImage);
    v.press(KeyByteOn);
    const int oneDraw = v.platform.images.picturesKept(sheetImage) - before;
    QVERIFY(oneDraw > 0);

    const int held = v.platform.images.picturesKept(sheetImage);
    for (int i = 0; i < 25; ++i) probe::postEvent(v.platform, KeyEvent{KeyGlyphOn});
    for (int i = 0; i < 25; ++i) probe::postEvent(v.platform, KeyEvent{KeyByteBack});
    v.handleEvents();
    QVERIFY2(v.platform.images.picturesKept(sheetImage) - held <= 2 * oneDraw,
             qPrintable(QStringLiteral("%1 pictures for 50 steps, %2 a draw")
                            .arg(v.platform.images.picturesKept(sheetImage) - held)
                            .arg(oneDraw)));
    QCOMPARE(v.state.romOffset, qint64(1 + 25 * 8 - 25));
    ViewerFixture fresh(ViewerFixture::commandLineAt(file, 1 + 25 * 8 - 25, 8));
    QCOMPARE(v.sheet(), fresh.sheet());

    // Steps back from 0 stop there one at a time before the ones on count: merged, they are not summed.
    ViewerFixture atStart(ViewerFixture::commandLineAt(file, 0, 8));
    for (int i = 0; i < 3; ++i) probe::postEvent(atStart.platform, KeyEvent{KeyByteBack});
    probe::postEvent(atStart.platform, KeyEvent{KeyByteOn});
    atStart.handleEvents();
    QCOMPARE(atStart.state.romOffset, qint64(1));
}

void TestWindowKeys::newFileStartsAtZero() {
    ViewerFixture v;
    const QString first = writeSparse(v.dir, QStringLiteral("first.bin"), 8192);
    const QString second = writeSparse(v.dir, QStringLiteral("second.bin"), 4096);
    QVERIFY(v.open(first));
    v.press(KeyWindowOn);
    QCOMPARE(v.state.romOffset, qint64(8191));
    v.press(KeyHeightMore);
    QVERIFY(v.open(second));
    QCOMPARE(v.state.romOffset, qint64(0));
    QCOMPARE(v.state.fileSize, qint64(4096));
    // The glyph height the keys chose stays for the new file.
    QCOMPARE(v.state.glyphHeight(), 9);
    QCOMPARE(probe::windowTitle(v.platform, mainWindow),
             programTitle + QStringLiteral(" - second.bin (8x9)"));
    ViewerFixture fresh(ViewerFixture::commandLineAt(second, 0, 9));
    QCOMPARE(v.sheet(), fresh.sheet());
}

// --watch reads the window again at the offset the keys moved it to.
void TestWindowKeys::watchReloadsAtTheOffset() {
    ViewerFixture v;
    const QString file = v.writeFile(QStringLiteral("watched.bin"), ViewerFixture::patternRom(300000));
    CommandLine watched = ViewerFixture::commandLineAt(file, 0, 8);
    watched.watch = true;
    ViewerFixture moved(watched);
    moved.press(KeyWindowOn);
    moved.press(KeyGlyphOn);
    QCOMPARE(moved.state.romOffset, qint64(262144 + 8));
    QCOMPARE(moved.platform.watchedFile(), file);
    QVERIFY(!v.writeFile(QStringLiteral("watched.bin"), ViewerFixture::patternRom(300000, 0x11)).isEmpty());
    dispatch(moved.state, moved.platform, FileChangedEvent{file});
    QCOMPARE(moved.state.romOffset, qint64(262144 + 8));
    ViewerFixture fresh(ViewerFixture::commandLineAt(file, 262144 + 8, 8));
    QCOMPARE(moved.sheet(), fresh.sheet());
    QCOMPARE(probe::windowTitle(moved.platform, mainWindow), probe::windowTitle(fresh.platform, mainWindow));
}

void TestWindowKeys::goTo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("offset");
    QTest::newRow("decimal") << "100" << qint64(100);
    QTest::newRow("hexadecimal") << "0x1A5" << qint64(0x1A5);
    QTest::newRow("upper-case hexadecimal, spaces around") << " 0X1a5 " << qint64(0x1A5);
    QTest::newRow("the last byte") << "4095" << qint64(4095);
    QTest::newRow("back to 0") << "0" << qint64(0);
}

void TestWindowKeys::goTo() {
    QFETCH(QString, typed);
    QFETCH(qint64, offset);
    SparseViewer sparse(4096, 16, 8);
    ViewerFixture& v = sparse.v;
    const QString& file = sparse.file;
    v.dialogs->textAnswers.push_back(typed);
    v.press(KeyGoTo);
    QCOMPARE(v.dialogs->textRequests.size(), std::size_t(1));
    QCOMPARE(v.dialogs->textRequests[0].title, goToTitle);
    QCOMPARE(v.dialogs->textRequests[0].preset, QStringLiteral("0x00010"));
    QVERIFY(v.dialogs->textRefusals.isEmpty());
    ViewerFixture fresh(ViewerFixture::commandLineAt(file, offset, 8));
    expectSameView(v, fresh, Point{20, 20});
}

void TestWindowKeys::goToRefusesBadText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString notOffset =
        QStringLiteral("'%1' is no offset: give decimal digits, 0x and hexadecimal ones, or auto.");
    QTest::newRow("letters") << "abc" << notOffset.arg("abc");
    QTest::newRow("0x alone") << "0x" << notOffset.arg("0x");
    QTest::newRow("negative") << "-5" << notOffset.arg("-5");
    QTest::newRow("decimal with a letter") << "12a" << notOffset.arg("12a");
    QTest::newRow("empty") << "" << notOffset.arg("");
    QTest::newRow("just past the end")
        << "4096" << QStringLiteral("0x01000 lies past the end of the file (4096 bytes).");
    QTest::newRow("far past the end")
        << "0xFFFFFFFFFF" << QStringLiteral("0xFFFFFFFFFF lies past the end of the file (4096 bytes).");
}

// A refused text says why in the dialog, which stays open for the next; cancelling then changes nothing.
void TestWindowKeys::goToRefusesBadText() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    SparseViewer sparse(4096, 16, 8);
    ViewerFixture& v = sparse.v;
    const QImage sheet = v.sheet();
    const QString title = probe::windowTitle(v.platform, mainWindow);
    v.dialogs->textAnswers.push_back(typed);
    v.press(KeyGoTo);
    QCOMPARE(v.dialogs->textRefusals, QStringList{refusal});
    QVERIFY(!refusal.contains(QLatin1Char('\n')));
    QCOMPARE(v.state.romOffset, qint64(16));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), title);
    QCOMPARE(v.sheet(), sheet);
    QVERIFY(v.dialogs->messages.empty());

    // Corrected in the same dialog, the next text is taken.
    v.dialogs->textAnswers = {typed, QStringLiteral("0x20")};
    v.press(KeyGoTo);
    QCOMPARE(v.state.romOffset, qint64(0x20));
}

void TestWindowKeys::keyHelpListsEveryKey() {
    ViewerFixture v;
    v.press(KeyHelp);
    QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
    QCOMPARE(v.dialogs->messages[0].title, keyHelpTitle);
    const QString text = v.dialogs->messages[0].text;
    QCOMPARE(text, keyHelpText());
    // Each line once.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    for (const KeyEntry& entry : keyTable()) {
        const QString name = entry.key.toString(QKeySequence::PortableText);
        QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral(" is not in the key-help box")));
    }
    // And every key is bound on the main window, to its command.
    for (const KeyEntry& entry : keyTable()) {
        QAction* bound = probe::keyAction(v.platform, entry.commandId);
        QVERIFY(bound);
        QCOMPARE(bound->shortcut(), entry.key);
    }
    QCOMPARE(probe::menuBar(v.platform)->actions().size(), 4);
}

void TestWindowKeys::keysAnswerInEitherWindow_data() {
    QTest::addColumn<int>("window");
    QTest::newRow("the main window") << int(mainWindow);
    QTest::newRow("the inspector") << int(inspectorWindow);
}

// The real key pressed where Qt delivers it, in either window, moves the offset.
void TestWindowKeys::keysAnswerInEitherWindow() {
    QFETCH(int, window);
    SparseViewer sparse(8192, 0, 8);
    ViewerFixture& v = sparse.v;
    v.click(20, 20);
    QWidget* target = v.platform.widget(window);
    QVERIFY(target);
    QVERIFY(pressIn(target, Qt::ALT | Qt::Key_Right));
    QVERIFY(pressIn(target, Qt::ALT | Qt::Key_Down));
    v.handleEvents();
    QCOMPARE(v.state.romOffset, qint64(9));
    QVERIFY(pressIn(target, Qt::ALT | Qt::Key_PageUp));
    v.handleEvents();
    QCOMPARE(v.state.romOffset, qint64(0));
}

// At offsets of seven hexadecimal digits the whole range still fits the inspector's 128 pixels, in a smaller
// font, and the picture keeps its square.
void TestWindowKeys::statusAtSevenDigits() {
    QTemporaryDir dir;
    const QString file = writeSparse(dir, QStringLiteral("file.bin"), 0x1000000 + 4096);
    ViewerFixture v(ViewerFixture::commandLineAt(file, 0x1000000 - 8, 8));
    v.click(2, 2);
    const int fullSize = probe::statusTextPixelSize(v.platform, inspectorStatus);
    v.press(KeyGlyphOn);
    const QString text = probe::statusText(v.platform, inspectorStatus);
    QCOMPARE(text, QStringLiteral("0x1000000 - 0x1000007\nglyph 2097152"));
    QFont font = v.platform.widget(inspectorWindow)->font();
    font.setPixelSize(probe::statusTextPixelSize(v.platform, inspectorStatus));
    for (const QString& line : text.split(QLatin1Char('\n')))
        QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= 128, qPrintable(line));
    QVERIFY(probe::statusTextPixelSize(v.platform, inspectorStatus) <= fullSize);
    QCOMPARE(v.platform.innerSize(inspectorWindow).width(), 128);
    QCOMPARE(v.image(glyphImage).size(), QSize(128, 128));
}

QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
