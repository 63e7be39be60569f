// F3 and Shift+F3 go from font to font in the file on view, in file order and round again, each opening in
// its own glyph height as a fresh viewer started there would; Ctrl+G "auto" goes to the best; the finder
// searches a file once, in the background, while the keys go on working, and shows its progress in the
// title of a large file; a new file abandons the search of the last.
#include "console_fonts.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/auto_offset.h"
#include "app/font_keys.h"
#include "core/commands.h"
#include "core/failure_injection.h"
#include "platform/windowing.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(FontJump)

namespace {

// Where the three fonts lie in the file fontsFile() writes, and their heights.
constexpr qint64 eightAt = 0x2F3, fourteenAt = 0x20000, sixteenAt = 0x41235;

QByteArray glyphsOf(const QString& name) {
    const auto font = readConsoleFont(name);
    if (!font) qFatal("console font %s missing: install console-setup-linux", qPrintable(name));
    return font->glyphs;
}

QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(256));
    return bytes;
}

// 600000 random bytes with a font of 8 rows, one of 14 and one of 16 in them.
QByteArray threeFonts() {
    QByteArray bytes = randomBytes(600000, 19);
    const std::pair<qint64, const char*> fonts[] = {
        {eightAt, "Lat15-VGA8"}, {fourteenAt, "Lat15-VGA14"}, {sixteenAt, "Lat15-VGA16"}};
    for (const auto& [at, name] : fonts) {
        const QByteArray glyphs = glyphsOf(QLatin1String(name));
        bytes.replace(at, glyphs.size(), glyphs);
    }
    return bytes;
}

// A sparse file of `size` bytes holding the three fonts at its start.
QString writeLarge(const QTemporaryDir& dir, qint64 size) {
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QFile file(path);
    const QByteArray fonts = threeFonts();
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size) || file.write(fonts) != fonts.size())
        return {};
    return path;
}

// Runs the loop until the search under way has ended; false when it has not within the time.
bool searchEnds(ViewerFixture& v) {
    QElapsedTimer waited;
    waited.start();
    while (v.state.found.search != 0) {
        if (waited.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v.handleEvents();
    }
    return true;
}

} // namespace

class TestFontKeys : public QObject {
    Q_OBJECT

  private slots:
    void jumpTarget_data();
    void jumpTarget();
    void fromFontToFont();
    void previousFromTheFirstWraps();
    void autoGoesToTheBest();
    void noFontSaysSo();
    void searchedOncePerFile();
    void largeFileShowsProgressAndKeysGoOn();
    void newFileAbandonsTheSearch();
    void withoutAWorkerThread();
};

void TestFontKeys::jumpTarget_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<FontJump>("jump");
    QTest::addColumn<qint64>("target");
    // Listed best first; the one at 0x500 is too weak to count.
    QTest::newRow("next from before the first") << qint64(0) << FontJump::next << qint64(0x100);
    QTest::newRow("next from the first") << qint64(0x100) << FontJump::next << qint64(0x300);
    QTest::newRow("next from between, past the weak one") << qint64(0x400) << FontJump::next << qint64(0x900);
    QTest::newRow("next from the last wraps") << qint64(0x900) << FontJump::next << qint64(0x100);
    QTest::newRow("previous from the last") << qint64(0x900) << FontJump::previous << qint64(0x300);
    QTest::newRow("previous from the first wraps") << qint64(0x100) << FontJump::previous << qint64(0x900);
    QTest::newRow("previous from past the end") << qint64(0x10000) << FontJump::previous << qint64(0x900);
    QTest::newRow("the best") << qint64(0x100) << FontJump::best << qint64(0x300);
}

void TestFontKeys::jumpTarget() {
    QFETCH(qint64, offset);
    QFETCH(FontJump, jump);
    QFETCH(qint64, target);
    const std::vector<FontPlace> fonts = {
        {0x300, 16, 0.9}, {0x900, 8, 0.8}, {0x100, 14, 0.6}, {0x500, 8, 0.59}};
    const std::optional<FontPlace> found = fontJumpTarget(fonts, offset, jump);
    QVERIFY(found);
    QCOMPARE(found->offset, target);
    QVERIFY(!fontJumpTarget({{0x500, 8, 0.59}}, 0, jump));
    QVERIFY(!fontJumpTarget({}, 0, jump));
}

// Each F3 opens the next font in its height, as a fresh viewer started there shows it; after the third the
// first comes again.
void TestFontKeys::fromFontToFont() {
    ViewerFixture v;
    v.load(threeFonts(), QStringLiteral("fonts.bin"));
    const QString file = v.path(QStringLiteral("fonts.bin"));
    const std::pair<qint64, int> expected[] = {{eightAt, 8}, {fourteenAt, 14}, {sixteenAt, 16}, {eightAt, 8}};
    bool first = true;
    for (const auto& [offset, height] : expected) {
        v.press(KeyNextFont);
        if (first) QVERIFY(searchEnds(v));
        first = false;
        QCOMPARE(v.state.romOffset, offset);
        QCOMPARE(v.state.glyphHeight(), height);
        ViewerFixture fresh(ViewerFixture::commandLineAt(file, offset, height));
        QCOMPARE(probe::windowTitle(v.platform, mainWindow), probe::windowTitle(fresh.platform, mainWindow));
        QCOMPARE(probe::windowTitle(v.platform, mainWindow),
                 titleForFile(QStringLiteral("fonts.bin"), offset, height));
        QCOMPARE(v.sheet(), fresh.sheet());
        QCOMPARE(v.platform.innerSize(mainWindow), fresh.platform.innerSize(mainWindow));
        QCOMPARE(v.platform.scrollStep(), fresh.platform.scrollStep());
    }
    QVERIFY(v.dialogs->messages.empty());
}

void TestFontKeys::previousFromTheFirstWraps() {
    ViewerFixture v;
    v.load(threeFonts(), QStringLiteral("fonts.bin"));
    v.press(KeyPreviousFont);
    QVERIFY(searchEnds(v));
    QCOMPARE(v.state.romOffset, sixteenAt);
    QCOMPARE(v.state.glyphHeight(), 16);
    v.press(KeyPreviousFont);
    QCOMPARE(v.state.romOffset, fourteenAt);
    QCOMPARE(v.state.glyphHeight(), 14);
}

// "auto" in Ctrl+G goes where --offset auto opens the file.
void TestFontKeys::autoGoesToTheBest() {
    ViewerFixture v;
    v.load(threeFonts(), QStringLiteral("fonts.bin"));
    v.dialogs->textAnswers.push_back(QStringLiteral(" auto "));
    v.press(KeyGoTo);
    QVERIFY(v.dialogs->textRefusals.isEmpty());
    QVERIFY(searchEnds(v));
    CommandLine command = ViewerFixture::commandLineAt(v.path(QStringLiteral("fonts.bin")), 0, 8);
    command.offsetAuto = true;
    command.glyphHeightGiven = false;
    QString err;
    resolveAutoOffset(command, err);
    QVERIFY(err.isEmpty());
    QCOMPARE(v.state.romOffset, command.offset);
    QCOMPARE(v.state.glyphHeight(), command.display.layout.height);
}

void TestFontKeys::noFontSaysSo() {
    ViewerFixture v;
    v.load(randomBytes(100000, 3), QStringLiteral("noise.bin"));
    const QImage sheet = v.sheet();
    v.press(KeyNextFont);
    QVERIFY(searchEnds(v));
    QCOMPARE(v.dialogs->messageLines(),
             QStringList{fontsTitle + QStringLiteral(": No font was found in noise.bin.")});
    QCOMPARE(v.state.romOffset, qint64(0));
    QCOMPARE(v.sheet(), sheet);
}

// After the one search, F3 jumps at once: no second search starts.
void TestFontKeys::searchedOncePerFile() {
    ViewerFixture v;
    v.load(threeFonts(), QStringLiteral("fonts.bin"));
    v.press(KeyNextFont);
    QVERIFY(v.state.found.search != 0);
    QVERIFY(searchEnds(v));
    QVERIFY(v.state.found.searched);
    v.press(KeyNextFont);
    QCOMPARE(v.state.found.search, 0);
    QCOMPARE(v.state.romOffset, fourteenAt);
}

// On a file over 64 MiB the title counts the search's percent up while the keys go on moving the window;
// when it ends the title is the plain one and the jump asked for is made from where the window is then.
void TestFontKeys::largeFileShowsProgressAndKeysGoOn() {
    QTemporaryDir dir;
    const QString file = writeLarge(dir, qint64(1) << 30);
    QVERIFY(!file.isEmpty());
    ViewerFixture v(ViewerFixture::commandLineAt(file, 0x100, 8));
    v.press(KeyNextFont);
    const QRegularExpression progress(
        QStringLiteral("^Chargaze V1.82 - large.bin @ 0x(\\w+) - finding fonts (\\d+)%$"));
    QCOMPARE(probe::windowTitle(v.platform, mainWindow),
             QStringLiteral("Chargaze V1.82 - large.bin @ 0x100 - finding fonts 0%"));
    // A step while the search runs is made at once, and the title keeps the progress.
    v.press(KeyByteOn);
    QCOMPARE(v.state.romOffset, qint64(0x101));
    QVERIFY(v.state.found.search != 0);
    QVERIFY(progress.match(probe::windowTitle(v.platform, mainWindow)).hasMatch());
    int last = 0;
    QElapsedTimer waited;
    waited.start();
    while (v.state.found.search != 0 && waited.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v.handleEvents();
        const QRegularExpressionMatch m = progress.match(probe::windowTitle(v.platform, mainWindow));
        if (!m.hasMatch()) break;
        QVERIFY(m.captured(2).toInt() >= last);
        last = m.captured(2).toInt();
    }
    QVERIFY(searchEnds(v));
    // The next font from where the step left the offset.
    QCOMPARE(v.state.romOffset, eightAt);
    QCOMPARE(probe::windowTitle(v.platform, mainWindow),
             titleForFile(QStringLiteral("large.bin"), eightAt, 8));
}

void TestFontKeys::newFileAbandonsTheSearch() {
    QTemporaryDir dir;
    const QString large = writeLarge(dir, qint64(1) << 30);
    ViewerFixture v(ViewerFixture::commandLineAt(large, 0, 8));
    v.press(KeyNextFont);
    const int search = v.state.found.search;
    QVERIFY(search != 0);
    QVERIFY(v.open(v.writeFile(QStringLiteral("small.bin"), ViewerFixture::patternRom(4096))));
    QCOMPARE(v.state.found.search, 0);
    QVERIFY(v.state.found.path.isEmpty());
    // Whatever the abandoned search still had queued changes nothing.
    dispatch(v.state, v.platform, FontSearchDoneEvent{search, true, {{0x100, 8, 0.9}}});
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), QStringLiteral("Chargaze V1.82 - small.bin"));
    QCOMPARE(v.state.romOffset, qint64(0));
    QVERIFY(!v.state.found.searched);
}

// Where no thread can be had the search runs on the loop's thread, with the same result.
void TestFontKeys::withoutAWorkerThread() {
    ViewerFixture v;
    v.load(threeFonts(), QStringLiteral("fonts.bin"));
    const InjectedFailures noThread(Resource::workerThread, -1);
    v.press(KeyNextFont);
    QVERIFY(searchEnds(v));
    QCOMPARE(v.state.romOffset, eightAt);
    QCOMPARE(v.state.glyphHeight(), 8);
}

QTEST_MAIN(TestFontKeys)
#include "test_font_keys.moc"
