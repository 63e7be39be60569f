// The shell: the menu bar as built on the real QMenuBar, the state and the windows right after start-up,
// the About box, the ways out of the loop, what the loop ignores, and shutdown.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "app/menu_table.h"
#include "app/shell.h"
#include "core/commands.h"
#include "core/geometry.h"
#include "platform/image_view.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

// One line of the menu as the user sees it, top to bottom in each pull-down.
struct ShownEntry {
    QString place; // "File", or "Options > Zoom" inside a submenu
    QString text;  // empty for a separator
    bool separator = false;
    bool submenu = false;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    // Borrowed from the live menu bar, so a list of entries must not outlast the fixture whose bar
    // it was read from.
    QAction* action = nullptr;
};

// Depth first: an entry is appended before the contents of its own submenu, which is the order the
// expected outline and the menu table use. Inside "Options", the submenu "Zoom" is walked with the
// place "Options > Zoom".
void walk(QMenu* menu, const QString& place, QList<ShownEntry>& out) {
    for (QAction* a : menu->actions()) {
        ShownEntry e{place,          a->text(),        a->isSeparator(), a->menu() != nullptr,
                     a->isEnabled(), a->isCheckable(), a->isChecked(),   a};
        out << e;
        if (a->menu()) walk(a->menu(), place + QStringLiteral(" > ") + a->text(), out);
    }
}

// Dereferences the bar at once, so it must not be null. Titles come out with an empty place, which
// is how the other helpers tell them from entries inside a pull-down.
QList<ShownEntry> shownMenu(QMenuBar* bar) {
    QList<ShownEntry> out;
    for (QAction* title : bar->actions()) {
        // A title is marked as a submenu without looking at its menu, so a title that lost its
        // pull-down still appears here and shows up by its missing entries.
        out << ShownEntry{QString(), title->text(), false, true, title->isEnabled(), false, false, title};
        if (title->menu()) walk(title->menu(), title->text(), out);
    }
    return out;
}

// Turns each entry into one comparable line. The title "Options" stays "Options", its separator
// becomes "Options: ----", the submenu in it "Options: Zoom >", and an item below that "Options >
// Zoom: 1:1".
QStringList outline(const QList<ShownEntry>& entries) {
    QStringList lines;
    for (const ShownEntry& e : entries)
        lines << (e.place.isEmpty() ? QString() : e.place + QStringLiteral(": ")) +
                     (e.separator
                          ? QStringLiteral("----")
                          : e.text + (e.submenu && !e.place.isEmpty() ? QStringLiteral(" >") : QString()));
    return lines;
}

// An image without pixels passes as well, so callers compare the size first.
bool allBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y) != Colour{}) return false;
    return true;
}

} // namespace

// Each test builds its own ViewerFixture, so no state, window or queued event passes from one test
// to the next, and the order of the slots does not matter. A slot ending in _data supplies the
// rows for the test of the same name.
class TestShell : public QObject {
    Q_OBJECT

  private slots:
    void menuOutline();
    void menuItems_data();
    void menuItems();
    void menuTableMatchesTheBar_data();
    void menuTableMatchesTheBar();
    void disabledItemsCannotBeChosen();
    void startUpState();
    void startUpWindows();
    void startUpImages();
    void aboutBox();
    void exitEndsTheLoop_data();
    void exitEndsTheLoop();
    void mainCloseBoxOnlyReports();
    void inspectorCloseBoxClosesOnlyIt();
    void ignoredEvents();
    void clicksIgnoredWithoutGlyphRows_data();
    void clicksIgnoredWithoutGlyphRows();
    void shutDownReleasesEverything();
};

// Compares the whole bar as one list, so an entry that is missing, added or moved fails even when
// every single item is right in itself.
void TestShell::menuOutline() {
    ViewerFixture v;
    QMenuBar* bar = probe::menuBar(v.platform);
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), v.platform.widget(mainWindow));
    // A native bar may be drawn outside the window and then takes no height in it, while
    // startUpWindows counts on a bar with a height inside the window.
    QVERIFY(!bar->isNativeMenuBar());
    const QStringList expected{
        "File",
        "File: Open",
        "File: ----",
        "File: Exit",
        "Edit",
        "Edit: Copy all",
        "Edit: Copy window",
        "Edit: Copy character",
        "Options",
        "Options: Flip vertical",
        "Options: Flip horizontal",
        "Options: ----",
        "Options: Background >",
        "Options > Background: Black",
        "Options > Background: Blue",
        "Options: ----",
        "Options: Zoom >",
        "Options > Zoom: 1:1",
        "Options > Zoom: 2:1",
        "Options: ----",
        "Options: Grid >",
        "Options > Grid: On",
        "Options > Grid: Color",
        "Help",
        "Help: About",
    };
    const QList<ShownEntry> shown = shownMenu(bar);
    QCOMPARE(outline(shown), expected);
    for (const ShownEntry& e : shown) {
        // In Qt menu text an ampersand marks the access key, so this rules out access keys as well
        // as a stray character.
        QVERIFY2(!e.text.contains(QLatin1Char('&')), qPrintable(e.text));
        QVERIFY2(e.action->shortcut().isEmpty(), qPrintable(e.text));
        QVERIFY2(e.action->shortcuts().isEmpty(), qPrintable(e.text));
        // Titles and submenu entries are never disabled.
        if (e.submenu) QVERIFY2(e.enabled, qPrintable(e.text));
    }
}

// The states are written out by hand rather than taken from the menu table, so a wrong value in
// the table cannot confirm itself. The casts to int are needed because a value must have the exact
// type of its column.
void TestShell::menuItems_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("tickable");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("CmdOpen") << int(CmdOpen) << "File"
                             << "Open" << true << false << false;
    QTest::newRow("CmdExit") << int(CmdExit) << "File"
                             << "Exit" << true << false << false;
    QTest::newRow("CmdCopyAll") << int(CmdCopyAll) << "Edit"
                                << "Copy all" << false << false << false;
    QTest::newRow("CmdCopyWindow") << int(CmdCopyWindow) << "Edit"
                                   << "Copy window" << false << false << false;
    QTest::newRow("CmdCopyCharacter") << int(CmdCopyCharacter) << "Edit"
                                      << "Copy character" << false << false << false;
    QTest::newRow("CmdFlipVertical") << int(CmdFlipVertical) << "Options"
                                     << "Flip vertical" << false << true << false;
    QTest::newRow("CmdFlipHorizontal") << int(CmdFlipHorizontal) << "Options"
                                       << "Flip horizontal" << false << true << false;
    QTest::newRow("CmdBackgroundBlack") << int(CmdBackgroundBlack) << "Options > Background"
                                        << "Black" << false << true << false;
    // Blue is ticked here and 2:1 below, although both are disabled: the tick shows the current
    // setting even before the command can be chosen.
    QTest::newRow("CmdBackgroundBlue") << int(CmdBackgroundBlue) << "Options > Background"
                                       << "Blue" << false << true << true;
    QTest::newRow("CmdZoom1") << int(CmdZoom1) << "Options > Zoom"
                              << "1:1" << false << true << false;
    QTest::newRow("CmdZoom2") << int(CmdZoom2) << "Options > Zoom"
                              << "2:1" << false << true << true;
    QTest::newRow("CmdGridToggle") << int(CmdGridToggle) << "Options > Grid"
                                   << "On" << false << false << false;
    QTest::newRow("CmdGridColour") << int(CmdGridColour) << "Options > Grid"
                                   << "Color" << false << false << false;
    QTest::newRow("CmdAbout") << int(CmdAbout) << "Help"
                              << "About" << true << false << false;
}

// Each command by its id: where it sits, its text and its state right after start-up, read from the
// widgets the user sees.
void TestShell::menuItems() {
    QFETCH(int, id);
    QFETCH(QString, place);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, tickable);
    QFETCH(bool, ticked);
    ViewerFixture v;
    QAction* action = probe::menuAction(v.platform, id);
    QVERIFY(action);
    const QList<ShownEntry> shown = shownMenu(probe::menuBar(v.platform));
    // Searches by pointer, not by text, so it proves that the action the probe finds for this id
    // is the very one in the visible bar.
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [action](const ShownEntry& e) { return e.action == action; });
    // Must come before the iterator is used; on failure QVERIFY2 returns from the test, so the end
    // iterator is not dereferenced.
    QVERIFY2(it != shown.end(), "the command's action is not in the menu bar");
    QCOMPARE(it->place, place);
    QCOMPARE(it->text, text);
    QCOMPARE(it->enabled, enabled);
    QCOMPARE(it->checked, ticked);
    // Checked in one direction: a row with false does not demand that the action be uncheckable.
    // menuTableMatchesTheBar compares the flag both ways.
    if (tickable) QVERIFY(it->checkable);
    // The probe's answers by id must agree with what was just read from the widgets, since other
    // tests rely on the probe alone.
    QCOMPARE(probe::menuEnabled(v.platform, id), enabled);
    QCOMPARE(probe::menuTicked(v.platform, id), ticked);
    QCOMPARE(probe::menuText(v.platform, id), text);
}

void TestShell::menuTableMatchesTheBar_data() {
    QTest::addColumn<bool>("loaded");
    QTest::newRow("after start-up") << false;
    QTest::newRow("after a load") << true;
}

// The bar is the table: entry by entry in order, the same kind and text, and every item enabled and
// ticked as the table says, except that a load enables the commands that need a ROM other than "Copy
// character", which waits for a click.
void TestShell::menuTableMatchesTheBar() {
    QFETCH(bool, loaded);
    ViewerFixture v;
    if (loaded) v.load(ViewerFixture::patternRom(2048));
    const QList<ShownEntry> shown = shownMenu(probe::menuBar(v.platform));
    // Index into the bar's entries. It moves on by one for each table entry that has a widget,
    // which keeps the two lists in step.
    int next = 0;
    QList<int> ids;
    for (const MenuEntry& e : menuTable()) {
        // Closing a submenu is a marker in the table with nothing in the bar to match, so it must
        // not use up a shown entry.
        if (e.kind == MenuEntry::Kind::CloseSubmenu) continue;
        // Guards the index on the next line when the table is longer than the bar; the opposite
        // case is caught by the comparison of next with the size after the loop.
        QVERIFY2(next < shown.size(), qPrintable(e.text));
        const ShownEntry& bar = shown[next++];
        QCOMPARE(bar.separator, e.kind == MenuEntry::Kind::Separator);
        QCOMPARE(bar.submenu, e.kind == MenuEntry::Kind::Title || e.kind == MenuEntry::Kind::OpenSubmenu);
        if (e.kind == MenuEntry::Kind::Separator) continue;
        QCOMPARE(bar.text, e.text);
        if (e.kind != MenuEntry::Kind::Item) continue;
        ids << e.commandId;
        QVERIFY(e.handler);
        // Compares addresses: the lookup by id has to return this table entry itself, not an equal
        // copy or an earlier entry with the same id.
        QCOMPARE(menuEntry(e.commandId), &e);
        QCOMPARE(bar.action, probe::menuAction(v.platform, e.commandId));
        // Relies on the ids from CmdCopyAll to CmdGridColour being one unbroken block. A new
        // command that works without a ROM must get an id outside it, or this test needs changing.
        const bool needsRom = e.commandId >= CmdCopyAll && e.commandId <= CmdGridColour;
        // The condition groups as (loaded and needsRom). After a load CmdZoom1 gives true and
        // CmdCopyCharacter false, while CmdOpen falls through to the table's own value, as every
        // command does before a load.
        const bool enabled = loaded && needsRom ? e.commandId != CmdCopyCharacter : e.enabled;
        QVERIFY2(bar.enabled == enabled, qPrintable(e.text));
        QVERIFY2(bar.checkable == e.tickable, qPrintable(e.text));
        // Holds in both rows, so a load must leave all ticks as they were at start-up.
        QVERIFY2(bar.checked == e.ticked, qPrintable(e.text));
        QCOMPARE(probe::menuEnabled(v.platform, e.commandId), enabled);
        QCOMPARE(probe::menuTicked(v.platform, e.commandId), e.ticked);
        QCOMPARE(probe::menuText(v.platform, e.commandId), e.text);
    }
    QCOMPARE(next, shown.size());
    QList<int> all;
    for (int id = CmdOpen; id <= CmdAbout; ++id) all << id;
    // One comparison shows that the items use each id from CmdOpen to CmdAbout exactly once and in
    // rising order, so a gap, a duplicate or a swapped pair fails.
    QCOMPARE(ids, all);
    // The ticks the table starts with name the state's own values.
    QCOMPARE(probe::menuTicked(v.platform, CmdBackgroundBlue), v.state.background == backgroundBlue);
    QCOMPARE(probe::menuTicked(v.platform, CmdBackgroundBlack), v.state.background == backgroundBlack);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom2), v.state.zoom == 2);
    QCOMPARE(probe::menuTicked(v.platform, CmdZoom1), v.state.zoom == 1);
    // Note the pairing: "Flip vertical" goes with mirrorBits and "Flip horizontal" with
    // mirrorRows.
    QCOMPARE(probe::menuTicked(v.platform, CmdFlipVertical), v.state.mirrorBits == 1);
    QCOMPARE(probe::menuTicked(v.platform, CmdFlipHorizontal), v.state.mirrorRows == 1);
    // No action answers to a number outside the table, and the table has no item for one.
    QVERIFY(!probe::menuAction(v.platform, -1));
    QVERIFY(!probe::menuAction(v.platform, CmdAbout + 1));
    QVERIFY(!menuEntry(-1));
    QVERIFY(!menuEntry(CmdAbout + 1));
}

// Triggering a disabled QAction does nothing in Qt, so no event may reach the queue. The start-up
// state is the right moment, because every command in this range is still disabled then.
void TestShell::disabledItemsCannotBeChosen() {
    ViewerFixture v;
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) {
        probe::menuAction(v.platform, id)->trigger();
        QVERIFY2(!probe::hasEvent(v.platform), qPrintable(probe::menuText(v.platform, id)));
    }
    // An empty queue alone would not show a handler that ran directly, so two settings from the
    // range are checked too.
    QCOMPARE(v.state.zoom, 2);
    QCOMPARE(v.state.gridOn, 0);
}

void TestShell::startUpState() {
    ViewerFixture v;
    const ViewerState& s = v.state;
    QVERIFY(s.romData.empty());
    QCOMPARE(s.plainHeight, 0);
    QCOMPARE(s.romSize, 0);
    QCOMPARE(s.background, backgroundBlue);
    QCOMPARE(s.zoom, 2);
    QCOMPARE(s.mirrorBits, 0);
    QCOMPARE(s.mirrorRows, 0);
    QCOMPARE(s.gridOn, 0);
    // The grid colour already has its default while the grid itself is off.
    QCOMPARE(s.gridColour, defaultGridGreen);
    QCOMPARE(s.sheetWidth, 0);
    QCOMPARE(s.sheetHeight, 0);
    QCOMPARE(s.pickX, 0);
    QCOMPARE(s.pickY, 0);
    QCOMPARE(s.savedScrollY, 0);
    QCOMPARE(s.quitRequested, 0);
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    // Start-up must leave the queue empty; disabledItemsCannotBeChosen depends on this when it
    // takes any event as a failure.
    QVERIFY(!probe::hasEvent(v.platform));
}

void TestShell::startUpWindows() {
    ViewerFixture v;
    Platform& p = v.platform;
    QWidget* main = p.widget(mainWindow);
    QVERIFY(main);
    QVERIFY(main->isVisible());
    // The height depends on the style and the font, so it is measured and added to the expected
    // sizes instead of being written as a number.
    const int bar = p.menuBarHeight();
    QVERIFY(bar > 0);
    QCOMPARE(probe::menuBar(p)->height(), bar);
    QCOMPARE(p.innerSize(mainWindow), QSize(530, 128 + bar));
    // Fixed size, a close box and no minimise or maximise box.
    QCOMPARE(main->minimumSize(), main->maximumSize());
    const Qt::WindowFlags flags = main->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(probe::windowTitle(p, mainWindow), QStringLiteral("Chargaze V1.82"));
    // The handle is null until the native window has been created, so it is checked before its
    // title is read.
    QVERIFY(main->windowHandle());
    QCOMPARE(main->windowHandle()->title(), QStringLiteral("Chargaze V1.82"));

    // Centred as a 530 x 128 window on the available area, then grown downward by the menu bar.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On an available area of 1920 x 1040 at the origin this gives x = (1920 - 530) / 2 = 695 and
    // y = (1040 - 128) / 2 = 456. The bar's height is left out on purpose, as it does not move the
    // corner.
    const QPoint corner(area.x() + (area.width() - 530) / 2, area.y() + (area.height() - 128) / 2);
    QCOMPARE(p.frameGeometry(mainWindow).topLeft(), corner);

    // Under the menu bar exactly the scroller: 530 x 128 at the client area's top-left.
    QScrollArea* scroller = probe::scroller(p);
    QVERIFY(scroller);
    QCOMPARE(probe::scrollerSize(p), QSize(530, 128));
    // Mapped into the main window's coordinates, so the scroller has to start right below the bar
    // with no gap or overlap.
    QCOMPARE(scroller->mapTo(main, QPoint(0, 0)), QPoint(0, bar));
    QCOMPARE(scroller->frameShape(), QFrame::NoFrame);
    // 18 less than the scroller's 530, even though both scroll bars are hidden at this point.
    QCOMPARE(probe::innerWidth(p), 512);
    QCOMPARE(p.innerHeight(), 128);
    QCOMPARE(p.scrollStep(), 16);
    QCOMPARE(p.verticalPosition(), 0);
    // The sheet is 128 high and so is the visible part, which leaves nothing to scroll.
    QCOMPARE(probe::maxVerticalPosition(p), 0);
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());

    ImageView* view = probe::imageView(p, sheetView);
    QVERIFY(view);
    QCOMPARE(view->geometry(), QRect(0, 0, 512, 128));
    // Ties the view to the sheet's slot in the image store, so the size check above and the pixel
    // checks in startUpImages speak of the same picture.
    QCOMPARE(view->image(), p.images.handle(sheetImage));
}

void TestShell::startUpImages() {
    ViewerFixture v;
    const QImage sheet = v.sheet();
    QCOMPARE(sheet.size(), QSize(512, 128));
    QVERIFY(allBlack(sheet));
    // The glyph image exists from the start, although the inspector window does not.
    const QImage glyph = v.image(glyphImage);
    QCOMPARE(glyph.size(), QSize(128, 128));
    QVERIFY(allBlack(glyph));
    QVERIFY(!v.platform.images.exists(clipImage));
    // What the view paints is the black sheet.
    QWidget* view = probe::imageView(v.platform, sheetView);
    // Renders the widget itself, which would reveal a view that paints something other than its
    // image. A grab is sized in device pixels, so the size check below assumes a pixel ratio of 1.
    const QImage painted = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), QSize(512, 128));
    QVERIFY(allBlack(painted));
}

void TestShell::aboutBox() {
    const QStringList lines = aboutText().split(QLatin1Char('\n'));
    // Makes the three index reads below valid. The blank second line counts, because split keeps
    // empty parts: "a\n\nb" gives three.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], QStringLiteral("Chargaze V1.82"));
    QCOMPARE(lines[1], QString());
    QVERIFY(!lines[2].isEmpty());
    QVERIFY(!aboutText().contains(QLatin1Char('\r')));

    // Chosen before any ROM, through the real menu item.
    ViewerFixture v;
    v.trigger(CmdAbout);
    // The fixture's dialogs record messages, so the box can be read back here; the count also
    // guards the index on the next lines.
    QCOMPARE(v.dialogs->messages.size(), std::size_t(1));
    QCOMPARE(v.dialogs->messages[0].title, QStringLiteral("About"));
    QCOMPARE(v.dialogs->messages[0].text, aboutText());
    QCOMPARE(v.state.quitRequested, 0);
    QCOMPARE(probe::windowTitle(v.platform, mainWindow), QStringLiteral("Chargaze V1.82"));
}

// The four rows cross both ways out with the inspector closed and open, because shutdown then has
// one or two windows to close.
void TestShell::exitEndsTheLoop_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("inspectorOpen");
    QTest::newRow("Exit") << false << false;
    QTest::newRow("Exit with the inspector open") << false << true;
    QTest::newRow("close box") << true << false;
    QTest::newRow("close box with the inspector open") << true << true;
}

// Both ways out end the running loop after the event, and nothing after it is handled.
void TestShell::exitEndsTheLoop() {
    QFETCH(bool, closeBox);
    QFETCH(bool, inspectorOpen);
    ViewerFixture v;
    if (inspectorOpen) {
        v.load(ViewerFixture::patternRom(2048));
        QVERIFY(v.inspect(40, 40));
    }
    // close() returns false because the window refuses the close event and merely queues a report;
    // the loop does the rest. The Exit item likewise has to act through the loop.
    if (closeBox) QVERIFY(!v.platform.widget(mainWindow)->close());
    else probe::menuAction(v.platform, CmdExit)->trigger();
    // Queued behind the exit request, as a marker: if the loop went on for one more event, an
    // About message would be recorded.
    probe::postEvent(v.platform, MenuEvent{CmdAbout});
    runEventLoop(v.state, v.platform);
    QCOMPARE(v.state.quitRequested, 1);
    QVERIFY(v.dialogs->messages.empty());
    // The marker is still waiting, so it was left in the queue and not taken out and dropped.
    QVERIFY(probe::hasEvent(v.platform));
    // Leaving the loop and closing the windows are separate steps, so the test has to call this
    // before it looks for the windows.
    shutDown(v.state, v.platform);
    QVERIFY(!v.platform.windowExists(mainWindow));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
}

void TestShell::mainCloseBoxOnlyReports() {
    ViewerFixture v;
    QWidget* main = v.platform.widget(mainWindow);
    QCloseEvent close;
    // Sent directly instead of calling close(), so that the accept flag can be read from the event
    // afterwards. sendEvent does not take ownership, which makes an event on the stack correct
    // here.
    QCoreApplication::sendEvent(main, &close);
    // A close event starts out accepted, so this flag shows that the window actively refused it.
    QVERIFY(!close.isAccepted());
    QVERIFY(main->isVisible());
    QVERIFY(v.platform.windowExists(mainWindow));
    const std::optional<Event> event = probe::takeEvent(v.platform);
    QVERIFY(event);
    QVERIFY(std::holds_alternative<CloseEvent>(*event));
    QCOMPARE(std::get<CloseEvent>(*event).window, int(mainWindow));
    // Checked before and after dispatch, to pin the change of state on the handling of the event
    // and not on the close box itself.
    QCOMPARE(v.state.quitRequested, 0);
    dispatch(v.state, v.platform, *event);
    QCOMPARE(v.state.quitRequested, 1);
}

void TestShell::inspectorCloseBoxClosesOnlyIt() {
    ViewerFixture v;
    v.load(ViewerFixture::patternRom(4096));
    QVERIFY(v.inspect(20, 20));
    // Opening the inspector is what enables this command. Without this check, finding it disabled
    // at the end would prove nothing.
    QVERIFY(probe::menuEnabled(v.platform, CmdCopyCharacter));
    QVERIFY(!v.platform.widget(inspectorWindow)->close());
    // Still open, since the close box queues a report and the window goes when handleEvents has
    // worked through it.
    QVERIFY(v.platform.windowExists(inspectorWindow));
    v.handleEvents();
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
    QCOMPARE(v.state.quitRequested, 0);
    QVERIFY(v.platform.widget(mainWindow)->isVisible());
}

// Unknown commands, other gadgets and buttons other than the left leave everything as it was.
void TestShell::ignoredEvents() {
    ViewerFixture v;
    // A ROM is loaded so that the gadget events below are ignored for the gadget they name and not
    // for want of glyphs.
    v.load(ViewerFixture::patternRom(4096));
    // Taken before the events, as the reference for the pixel comparison further down.
    const QImage sheet = v.sheet();
    probe::postEvent(v.platform, MenuEvent{CmdAbout + 1});
    probe::postEvent(v.platform, MenuEvent{-1});
    probe::postEvent(v.platform, MenuEvent{1000});
    probe::postEvent(v.platform, GadgetEvent{0, 40, 40});
    probe::postEvent(v.platform, GadgetEvent{glyphView, 40, 40});
    // A report naming another window must leave quitRequested at 0, unlike one for mainWindow.
    probe::postEvent(v.platform, CloseEvent{7});
    v.handleEvents();
    // A right click and a double click on the sheet are not reported at all.
    ImageView* view = probe::imageView(v.platform, sheetView);
    QVERIFY(view);
    // These go straight to the widget, so nothing needs to be handled first: a reported button
    // would already be in the queue.
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(40, 40));
    QTest::mouseDClick(view, Qt::RightButton, {}, QPoint(40, 40));
    QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(40, 40));
    QVERIFY(!probe::hasEvent(v.platform));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QCOMPARE(v.state.pickX, 0);
    QCOMPARE(v.state.pickY, 0);
    QCOMPARE(v.state.quitRequested, 0);
    QVERIFY(v.dialogs->messages.empty());
    QCOMPARE(v.sheet(), sheet);
    QCOMPARE(v.state.zoom, 2);
    QCOMPARE(v.state.background, backgroundBlue);
    // The same view does report a left press.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 40));
    const std::optional<Event> left = probe::takeEvent(v.platform);
    QVERIFY(left && std::holds_alternative<GadgetEvent>(*left));
    QCOMPARE(std::get<GadgetEvent>(*left).gadget, int(sheetView));
}

void TestShell::clicksIgnoredWithoutGlyphRows_data() {
    QTest::addColumn<int>("romBytes");
    // -1 means that load is not called at all, which differs from loading a ROM of 0 bytes in the
    // next row.
    QTest::newRow("no ROM") << -1;
    QTest::newRow("empty ROM") << 0;
    QTest::newRow("31 bytes") << 31;
}

void TestShell::clicksIgnoredWithoutGlyphRows() {
    QFETCH(int, romBytes);
    ViewerFixture v;
    if (romBytes >= 0) v.load(ViewerFixture::patternRom(romBytes));
    // The precondition all three rows share: even 31 bytes do not give the sheet any glyph height,
    // so no click can land on a glyph.
    QCOMPARE(v.state.plainHeight, 0);
    // The points run from the first pixel to near the far corner of the 512 x 128 sheet, so no
    // part of it is left to react.
    for (const QPoint at : {QPoint(0, 0), QPoint(40, 40), QPoint(500, 120)}) v.click(at.x(), at.y());
    // A real press on the view takes the same way.
    QTest::mouseClick(probe::imageView(v.platform, sheetView), Qt::LeftButton, {}, QPoint(3, 0));
    // The press merely queues an event; without this call the checks below would pass before it
    // was handled.
    v.handleEvents();
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuEnabled(v.platform, CmdCopyCharacter));
    QCOMPARE(v.state.pickX, 0);
    QCOMPARE(v.state.pickY, 0);
}

void TestShell::shutDownReleasesEverything() {
    ViewerFixture v;
    // Loading and inspecting first gives shutdown a filled buffer and a second window to release;
    // on a fresh fixture several checks would hold anyway.
    v.load(ViewerFixture::patternRom(4096));
    QVERIFY(v.inspect(20, 20));
    shutDown(v.state, v.platform);
    QVERIFY(v.state.romData.empty());
    // An empty container can still hold its memory, so the capacity shows that the buffer itself
    // was given back.
    QCOMPARE(v.state.romData.capacity(), std::size_t(0));
    for (const int id : {int(sheetImage), int(glyphImage), int(clipImage)})
        QVERIFY(!v.platform.images.exists(id));
    QVERIFY(!v.platform.windowExists(mainWindow));
    QVERIFY(!v.platform.windowExists(inspectorWindow));
    QVERIFY(!probe::menuBar(v.platform));
    QVERIFY(!probe::scroller(v.platform));
    // Handlers that run on what is gone do nothing (the fixture shuts down once more at its end).
    v.platform.setMenuEnabled(CmdOpen, false);
    // The position must read 0 and not 10, since there is no scroller left to move. Both calls
    // have to cope with missing widgets.
    v.platform.setVerticalPosition(10);
    QCOMPARE(v.platform.verticalPosition(), 0);
}

// Supplies main, which creates the application object the widgets need and runs the slots. The
// class has Q_OBJECT and is defined in a .cpp file, so its moc output must be included after it or
// the program does not link.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
