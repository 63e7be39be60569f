// Files dropped on the main window load as if chosen in "Open", by the bytes of their names; anything
// else is refused.
#include "hostile_files.h"
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/file_uri.h"
#include "inspector/inspector.h"

#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Sends made-up drag and drop events to the viewer's main window and checks what it then shows:
// title, sheet size, bytes, menus and messages. QtTest runs init before each test function and
// each data row, so every case starts with a new viewer_ and a temporary folder holding the ROMs
// in files_. Drops go through dragAndDrop, which dispatches the posted events before it returns,
// so a test may look at the state straight away. The uriList rows skip the window and hand raw
// bytes to localPathsOfUriList.
class TestDrop : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void onlyTheMainWindowTakesDrops();
    void drop_data();
    void drop();
    void dropReplacesTheViewedRom();
    void dropStartsAtZero();
    void uriList_data();
    void uriList();

  private:
    // Sends a drag entering the main window and then the drop, as the toolkit delivers them, and runs
    // the events the drop posted through the viewer's dispatch. Answers whether the drag entering and
    // the drop were accepted.
    std::pair<bool, bool> dragAndDrop(const QList<QUrl>& urls, const QString& text = {});

    std::unique_ptr<ViewerFixture> viewer_;
    QMap<QString, QByteArray> files_; // by the name as a file URI spells it
};

void TestDrop::init() {
    viewer_ = std::make_unique<ViewerFixture>();
    QVERIFY(viewer_->dir.isValid());
    // The lengths differ so that the sheet's height tells which file was loaded: at 32 bytes a
    // pixel row, 2048 bytes give 64 rows, 3072 give 96 and 4096 give 128. The first two repeat the
    // same byte, so between them only the length counts.
    files_ = {{QStringLiteral("small.rom"), QByteArray(2048, '\x5a')},
              {QStringLiteral("large.rom"), QByteArray(4096, '\x5a')},
              {QStringLiteral("caf%E9.rom"), ViewerFixture::patternRom(3072)}};
    QVERIFY(!viewer_->writeFile(QStringLiteral("small.rom"), files_["small.rom"]).isEmpty());
    QVERIFY(!viewer_->writeFile(QStringLiteral("large.rom"), files_["large.rom"]).isEmpty());
    // A lone E9 byte is not valid UTF-8 and a QString cannot carry it faithfully, so this name is
    // joined as bytes to the encoded folder path instead of going through the fixture's writeFile.
    QVERIFY(!writeNativeFile(QFile::encodeName(viewer_->dir.path()) + "/caf\xe9.rom", files_["caf%E9.rom"])
                 .isEmpty());
}

void TestDrop::cleanup() {
    removeNativeEntries(viewer_->dir.path());
    viewer_.reset();
}

std::pair<bool, bool> TestDrop::dragAndDrop(const QList<QUrl>& urls, const QString& text) {
    QMimeData data;
    // Each format is set only when there is something to put in it, so the plain text case offers
    // no URL list at all.
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    QWidget* window = viewer_->platform.widget(mainWindow);
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    // Both events point at the same data, which has to stay alive until the second sendEvent
    // returns. The drop is sent even when the entering drag was refused, so each gets its own
    // answer.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    // Events the drop posted take effect only here, before a caller looks at the title or state.
    // Asking again after each dispatch also picks up events that a dispatch itself posts.
    while (const auto event = probe::takeEvent(viewer_->platform))
        dispatch(viewer_->state, viewer_->platform, *event);
    return {enter.isAccepted(), drop.isAccepted()};
}

void TestDrop::onlyTheMainWindowTakesDrops() {
    QVERIFY(viewer_->platform.widget(mainWindow)->acceptDrops());
    openPath(viewer_->state, viewer_->platform, viewer_->path(QStringLiteral("small.rom")));
    pickGlyph(viewer_->state, viewer_->platform, Point{20, 20});
    QVERIFY(inspectorOpen(viewer_->platform));
    QVERIFY(!viewer_->platform.widget(inspectorWindow)->acceptDrops());
}

void TestDrop::drop_data() {
    // "@name" is a file in the test folder, its name as a file URI spells it ("@" the folder); others are
    // URLs.
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("title");
    // Pixel rows of the sheet before zoom, a 32nd of the bytes loaded; 0 means no ROM is on view.
    QTest::addColumn<int>("plainHeight");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("sheet"); // the file whose bytes are on view, as "urls" names it

    const QString none = programTitle;
    QTest::newRow("one file") << QStringList{"@small.rom"} << QString() << true << none + " - small.rom" << 64
                              << QStringList() << "small.rom";
    // The larger file comes first, so a height of 128 and not 64 shows that the second was
    // ignored.
    QTest::newRow("two files: the first") << QStringList{"@large.rom", "@small.rom"} << QString() << true
                                          << none + " - large.rom" << 128 << QStringList() << "large.rom";
    QTest::newRow("a web address before a file")
        << QStringList{"https://example.org/a.rom", "@small.rom"} << QString() << true
        << none + " - small.rom" << 64 << QStringList() << "small.rom";
    // The escaped byte is the name's own: the file opens, and the title shows the byte as U+FFFD.
    QTest::newRow("a name that is not UTF-8")
        << QStringList{"@caf%E9.rom"} << QString() << true << none + " - caf\uFFFD.rom" << 96 << QStringList()
        << "caf%E9.rom";
    // The drag is accepted although the file does not exist: the failure shows only when the file
    // is opened, as a message, and the viewer stays without a ROM.
    QTest::newRow("a missing file: the error box")
        << QStringList{"@gone.rom"} << QString() << true << none << 0
        << QStringList{"Error: Was not able to open gone.rom"} << QString();
    QTest::newRow("a web address") << QStringList{"https://example.org/a.rom"} << QString() << false << none
                                   << 0 << QStringList() << QString();
    QTest::newRow("a folder") << QStringList{"@"} << QString() << false << none << 0 << QStringList()
                              << QString();
    QTest::newRow("text") << QStringList() << QString("small.rom") << false << none << 0 << QStringList()
                          << QString();
}

void TestDrop::drop() {
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, title);
    QFETCH(int, plainHeight);
    QFETCH(QStringList, messages);
    QFETCH(QString, sheet);

    // The URLs are put together in encoded form so that an escape reaches the viewer as written:
    // "@caf%E9.rom" becomes the folder's URL followed by /caf%E9.rom. A local path would need the
    // name as a QString, which cannot hold that byte.
    const QByteArray folder = QUrl::fromLocalFile(viewer_->dir.path()).toEncoded();
    QList<QUrl> dropped;
    for (const QString& u : urls) {
        if (u == QLatin1String("@")) dropped << QUrl::fromEncoded(folder);
        else if (u.startsWith('@')) dropped << QUrl::fromEncoded(folder + '/' + u.mid(1).toLatin1());
        else dropped << QUrl(u);
    }
    // A refused drag is refused again by a drop that arrives anyway.
    QCOMPARE(dragAndDrop(dropped, text), std::pair(accepted, accepted));
    QCOMPARE(probe::windowTitle(viewer_->platform, mainWindow), title);
    QCOMPARE(viewer_->state.plainHeight, plainHeight);
    QCOMPARE(viewer_->state.romSize, plainHeight * 32);
    QCOMPARE(probe::menuEnabled(viewer_->platform, CmdCopyAll), plainHeight != 0);
    QCOMPARE(viewer_->dialogs->messageLines(), messages);
    // An empty sheet name is no key of files_, so value gives an empty array, which is what the
    // refused and failed rows expect of romData.
    const auto& rom = viewer_->state.romData;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rom.data()), qsizetype(rom.size())),
             files_.value(sheet));
}

void TestDrop::dropReplacesTheViewedRom() {
    openPath(viewer_->state, viewer_->platform, viewer_->path(QStringLiteral("small.rom")));
    flipVerticalCommand(viewer_->state, viewer_->platform);
    flipHorizontalCommand(viewer_->state, viewer_->platform);
    pickGlyph(viewer_->state, viewer_->platform, Point{20, 20});
    QVERIFY(inspectorOpen(viewer_->platform));
    // Proves that a flip was in force before the drop; otherwise the zeros checked below would say
    // nothing.
    QCOMPARE(viewer_->state.mirrorBits, 1);

    QCOMPARE(dragAndDrop({QUrl::fromLocalFile(viewer_->path(QStringLiteral("large.rom")))}),
             std::pair(true, true));
    QCOMPARE(probe::windowTitle(viewer_->platform, mainWindow), programTitle + " - large.rom");
    QVERIFY(!inspectorOpen(viewer_->platform));
    QCOMPARE(viewer_->state.mirrorBits, 0);
    QCOMPARE(viewer_->state.mirrorRows, 0);
    QVERIFY(!probe::menuTicked(viewer_->platform, CmdFlipVertical));
    QVERIFY(!probe::menuTicked(viewer_->platform, CmdFlipHorizontal));
    // The new sheet is drawn: 16 character rows at 2:1.
    QCOMPARE(viewer_->platform.images.handle(sheetImage)->size(), QSize(512, 256));
}

// The command line's offset is the command-line file's alone: a dropped file shows from its first byte.
void TestDrop::dropStartsAtZero() {
    const QByteArray bytes = ViewerFixture::patternRom(4096);
    const QString path = viewer_->writeFile(QStringLiteral("pattern.rom"), bytes);
    // The same file is opened at 100, shown as 0x64 in the title, and then dropped, so all 4096
    // bytes can be on view only if the earlier offset was not carried over.
    openPath(viewer_->state, viewer_->platform, path, 100);
    QCOMPARE(viewer_->state.romOffset, 100);
    QCOMPARE(probe::windowTitle(viewer_->platform, mainWindow), programTitle + " - pattern.rom @ 0x64");

    QCOMPARE(dragAndDrop({QUrl::fromLocalFile(path)}), std::pair(true, true));
    QCOMPARE(viewer_->state.romOffset, 0);
    QCOMPARE(viewer_->state.romSize, 4096);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(viewer_->state.romData.data()), 4096), bytes);
    QCOMPARE(probe::windowTitle(viewer_->platform, mainWindow), programTitle + " - pattern.rom");
}

// The text/uri-list a drop brings, read as bytes: escapes decode to the name's own bytes, and only what
// names a file on this machine is taken.
void TestDrop::uriList_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArrayList>("paths");

    QTest::newRow("a plain name") << QByteArray("file:///tmp/a.rom\r\n") << QByteArrayList{"/tmp/a.rom"};
    QTest::newRow("an escaped byte that is not UTF-8")
        << QByteArray("file:///tmp/caf%E9.rom") << QByteArrayList{"/tmp/caf\xe9.rom"};
    QTest::newRow("escaped UTF-8, a space, lower-case hex")
        << QByteArray("file:///caf%c3%a9%20x.rom") << QByteArrayList{"/caf\xc3\xa9 x.rom"};
    QTest::newRow("comment lines and a web address passed over")
        << QByteArray("# from a file manager\r\nhttps://example.org/a.rom\r\nfile:///b.rom\r\n#file:///c\r\n")
        << QByteArrayList{"/b.rom"};
    QTest::newRow("localhost, the short form, a capital scheme, lines ended by LF alone")
        << QByteArray("file://localhost/a\nfile:/b\nFILE:///c") << QByteArrayList{"/a", "/b", "/c"};
    QTest::newRow("this machine's host name")
        << "file://" + QSysInfo::machineHostName().toUtf8() + "/a.rom" << QByteArrayList{"/a.rom"};
    // The path ends at a bare ? or #, while the escaped ones belong to the name, so the cut has to
    // come before the decoding: /b%23c%3F.rom#z gives /b#c?.rom.
    QTest::newRow("a query and a fragment are no part of the name")
        << QByteArray("file:///a.rom?x=1#y\r\nfile:///b%23c%3F.rom#z")
        << QByteArrayList{"/a.rom", "/b#c?.rom"};
    QTest::newRow("another host") << QByteArray("file://elsewhere.example/a.rom") << QByteArrayList{};
    // An entry with a broken escape is dropped whole rather than taken literally: one hex digit,
    // two letters that are no hex digits, and a % with nothing after it.
    QTest::newRow("broken escapes") << QByteArray("file:///a%2.rom\r\nfile:///a%zz.rom\r\nfile:///a%")
                                    << QByteArrayList{};
    // A NUL would end the path for the system calls, which would then see only /a.
    QTest::newRow("an escaped NUL") << QByteArray("file:///a%00b.rom") << QByteArrayList{};
    // Neither gives an absolute path: the first has no leading slash, the second has a host and
    // nothing after it.
    QTest::newRow("a relative name") << QByteArray("file:a.rom\r\nfile://host") << QByteArrayList{};
}

void TestDrop::uriList() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArrayList, paths);
    QCOMPARE(localPathsOfUriList(list), paths);
}

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
