// A randomised soak of the whole headless viewer: menu commands, clicks, wheel turns, thumb drags, loads
// of good, odd and unopenable files, dialog cancels and close boxes in any order, with every invariant
// that ties the state, the menu, the windows and the pictures together checked after each event.
// CHARGAZE_SOAK_EVENTS and CHARGAZE_SOAK_SEED choose the run; a failure prints the events that led to it.
// A second test loads a thousand files in a row and checks that the live heap does not grow with them.
#include "platform_probe.h"
#include "viewer_fixture.h"

#include "core/geometry.h"
#include "inspector/inspector.h"
#include "platform/image_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <malloc.h>
#include <random>
#include <sys/stat.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines `__SANITIZE_ADDRESS__`, while Clang answers through `__has_feature`. That test sits
// in an `#if` of its own because a preprocessor without `__has_feature` could not parse the call.
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// From the sanitizer runtime: the bytes the program holds, without the freed ones kept in quarantine.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

struct RomFile {
    QString path;
    QString name;
    // Otherwise the `romSize` a load must give, which is the file size cut to `maxRomSize`. 0 is a
    // valid value: an empty file loads without an error box.
    int loadedSize = -1; // -1: cannot be opened
};

// A Menu event may carry `CmdOpen` too, but it comes with no file answer and must end without a
// load or a message box. Open events are the ones that name a file or a cancel.
enum class Kind { Menu, Open, Click, Wheel, Drag, CloseInspector, CloseMain };

struct SoakEvent {
    Kind kind = Kind::Menu;
    int a = 0; // command id, file index (-1 cancel), gadget, wheel target, drag position
    int b = 0; // colour answer index, click action, wheel delta
    // Click position in pixels of the zoomed sheet; the other kinds leave it at 0.
    int x = 0, y = 0;
};

// Needs the same file list the run used, since an Open event stores just an index into it. The
// index is used after the test for -1, the cancel.
QString describe(const SoakEvent& e, const std::vector<RomFile>& files) {
    switch (e.kind) {
    case Kind::Menu: return QStringLiteral("menu %1 (colour answer %2)").arg(e.a).arg(e.b);
    case Kind::Open:
        return e.a < 0 ? QStringLiteral("open, cancelled") : QStringLiteral("open %1").arg(files[e.a].name);
    case Kind::Click: return QStringLiteral("gadget %1 at %2,%3").arg(e.a).arg(e.x).arg(e.y);
    case Kind::Wheel: return QStringLiteral("wheel %1 on target %2").arg(e.b).arg(e.a);
    case Kind::Drag: return QStringLiteral("scroll thumb to %1").arg(e.a);
    case Kind::CloseInspector: return QStringLiteral("close box of the inspector");
    case Kind::CloseMain: return QStringLiteral("close box of the main window");
    }
    return {};
}

// Colour dialog answers: a cancel, the two background colours, the default green, white and a few others.
const std::vector<std::optional<Colour>> colourAnswers{
    std::nullopt, backgroundBlack, backgroundBlue,     defaultGridGreen,
    inkWhite,     Colour{1, 2, 3}, Colour{200, 0, 90},
};

// Falls back both when the variable is unset and when its text is not a whole number that fits an
// int.
int envInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Width and height from the BITMAPINFOHEADER of the BMP the viewer put on the clipboard.
QSize clipboardPictureSize() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("image/bmp"))) return {};
    const QByteArray bmp = data->data(QStringLiteral("image/bmp"));
    // The height is the last field read: it starts at byte 22 and takes four bytes, so 26 bytes
    // are the least that will do. The empty `QSize` returned for shorter data is -1 x -1 and
    // matches no expected picture.
    if (bmp.size() < 26) return {};
    return {int(le32(bmp, 18)), int(le32(bmp, 22))};
}

// Reads a whole 32-bit word, so the image must have a 32-bit format and x and y must lie inside
// it; nothing is checked here. `constScanLine` avoids the deep copy a writable scan line could
// cause.
std::uint32_t pixel(const QImage& image, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// Plays events into the viewer and keeps its own small model beside it: the last file that loaded
// and the message box the current event should raise. `handle` dispatches an event and checks its
// direct effect, then `checkMessages` and `checkInvariants` compare the settled viewer with the
// model.
class Soak {
  public:
    struct Counts {
        // Reported at the end of the run, so a reader can see that the random events did reach
        // each of these paths. They take no part in deciding whether the run passes.
        int loads = 0, errors = 0, cancels = 0, inspectorOpenings = 0, copies = 0;
    };
    const Counts& counts() const { return counts_; }

    Soak(FakeDialogs& dialogs, std::vector<RomFile> files) : dialogs_(dialogs), files_(std::move(files)) {}

    // Applies one event as the loop would and returns the first broken invariant, or "".
    QString apply(ViewerState& s, Platform& p, const SoakEvent& e) {
        // The dialogs collect messages over the whole run, so the boxes of one event are those
        // added after this count.
        const std::size_t messagesBefore = dialogs_.messages.size();
        const QString broken = handle(s, p, e);
        if (!broken.isEmpty()) return broken;
        // The loop lets Qt deliver what the handler posted (the scroller's deferred layout among it)
        // before it takes the next event; the invariants hold from then on.
        QCoreApplication::processEvents();
        // Counted after the posted events have run, so a box raised by deferred work is charged to
        // the event that caused it.
        if (const QString m = checkMessages(messagesBefore, expectedMessage_); !m.isEmpty()) return m;
        return checkInvariants(s, p);
    }

  private:
    QString handle(ViewerState& s, Platform& p, const SoakEvent& e) {
        QString& expectedMessage = expectedMessage_;
        // Without this an "Error" or "About" expected by the previous event would be demanded
        // again from this one.
        expectedMessage.clear();
        switch (e.kind) {
        case Kind::Menu: {
            // Each event answers only the dialogs it opens itself: no answer is left over for a later one.
            dialogs_.colourAnswers = {colourAnswers[std::size_t(e.b)]};
            // Leaves the file dialog without an answer. `loaded_` is not touched on this path, so
            // a load that happened here would show up in the title or layout checks.
            if (e.a == CmdOpen) dialogs_.openAnswers.clear();
            if (e.a == CmdAbout) expectedMessage = QStringLiteral("About");
            // Used just for the failure text, where it tells a copy that did nothing from one that
            // wrote a wrong size.
            const QSize copyBefore = clipboardPictureSize();
            dispatch(s, p, MenuEvent{e.a});
            if (e.a == CmdExit) {
                if (!s.quitRequested) return QStringLiteral("Exit did not ask to quit");
                // Put back so that the run can go on: `checkInvariants` treats a set flag as an
                // error after any event.
                s.quitRequested = 0;
            }
            if (const QString copy = checkCopy(s, p, e.a, copyBefore); !copy.isEmpty()) return copy;
            break;
        }
        case Kind::Open: {
            dialogs_.openAnswers = {e.a < 0 ? QString() : files_[std::size_t(e.a)].path};
            dispatch(s, p, MenuEvent{CmdOpen});
            if (e.a < 0) ++counts_.cancels;
            if (e.a >= 0) {
                const RomFile& f = files_[std::size_t(e.a)];
                // `loaded_` stays as it was, so the checks that follow demand that a failed open
                // leaves the former file's title, sheet and menu in place.
                if (f.loadedSize < 0) {
                    expectedMessage = QStringLiteral("Error");
                    ++counts_.errors;
                } else {
                    loaded_ = &f;
                    ++counts_.loads;
                    // For a file above the limit this expects `maxRomSize`, not the size on disk.
                    if (s.romSize != f.loadedSize)
                        return QStringLiteral("romSize %1 after loading %2").arg(s.romSize).arg(f.name);
                    if (inspectorOpen(p)) return QStringLiteral("a load left the inspector open");
                    if (s.mirrorBits || s.mirrorRows) return QStringLiteral("a load left a mirror on");
                }
            }
            break;
        }
        case Kind::Click:
            // Together with the subtraction after the dispatch this adds 1 when the click opens
            // the inspector. Closed before and open after gives +1 - 0; closed both times gives +1
            // - 1; open both times gives 0.
            counts_.inspectorOpenings += !inspectorOpen(p);
            dispatch(s, p, GadgetEvent{e.a, e.x, e.y});
            counts_.inspectorOpenings -= !inspectorOpen(p);
            // Holds for clicks a few pixels outside the sheet too, since `nextEvent` draws
            // positions from -3 to 3 past the size. A sheet with no full pixel row is exempt,
            // having no glyph to show.
            if (e.a == sheetView && s.plainHeight != 0 && !inspectorOpen(p))
                return QStringLiteral("a left click on the sheet did not open the inspector");
            break;
        case Kind::Wheel: {
            QWidget* targets[] = {probe::scroller(p) ? probe::scroller(p)->viewport() : nullptr,
                                  static_cast<QWidget*>(probe::menuBar(p)), p.widget(mainWindow)};
            // `nextEvent` keeps the index within 0 to 2. A target that does not exist is skipped,
            // and the event then just checks that nothing changed for the worse.
            if (QWidget* target = targets[e.a]) probe::handleWheel(target, e.b, Qt::NoModifier);
            break;
        }
        // The position may lie outside the scroll range; `checkLayout` then requires that the
        // viewer has brought it back inside.
        case Kind::Drag: p.setVerticalPosition(e.a); break;
        case Kind::CloseInspector:
            dispatch(s, p, CloseEvent{inspectorWindow});
            // Also passes when no inspector was open to begin with: closing a closed window must
            // be harmless.
            if (inspectorOpen(p)) return QStringLiteral("the inspector's close box left it open");
            break;
        case Kind::CloseMain:
            dispatch(s, p, CloseEvent{mainWindow});
            // The close box asks to quit but must leave the window standing. The later checks read
            // its title and size, and the run goes on with the same window.
            if (!s.quitRequested || !p.windowExists(mainWindow))
                return QStringLiteral("main close box mishandled");
            s.quitRequested = 0;
            break;
        }
        return {};
    }

    QString checkMessages(std::size_t before, const QString& expectedTitle) const {
        const std::size_t shown = dialogs_.messages.size() - before;
        if (expectedTitle.isEmpty())
            return shown == 0 ? QString()
                              : QStringLiteral("unexpected box \"%1\"").arg(dialogs_.messages.back().title);
        // The count is tested first, so `back()` is reached with at least one message in the list.
        if (shown != 1 || dialogs_.messages.back().title != expectedTitle)
            return QStringLiteral("expected one \"%1\" box, got %2").arg(expectedTitle).arg(shown);
        return {};
    }

    // Runs after the dispatch and returns "" for commands that copy nothing. With 4096 bytes, grid
    // on and zoom 2, the sheet is 289 x 145 before zooming, so Copy all must give 578 x 290. The
    // inspector's picture is 8 x 8 glyph pixels of 16 each, hence 128 x 128.
    QString checkCopy(const ViewerState& s, const Platform& p, int command, QSize before) {
        QSize want;
        if (command == CmdCopyAll && probe::menuEnabled(p, CmdCopyAll) && s.sheetHeight > 0)
            want = QSize(s.sheetWidth * s.zoom, s.sheetHeight * s.zoom);
        else if (command == CmdCopyWindow && loaded_) want = QSize(viewWidth(s), viewHeight(s));
        else if (command == CmdCopyCharacter && inspectorOpen(p)) want = QSize(128, 128);
        else return {};
        ++counts_.copies;
        const QSize got = clipboardPictureSize();
        if (got != want)
            return QStringLiteral("copy %1 put %2x%3 on the clipboard (was %4x%5), expected %6x%7")
                .arg(command)
                .arg(got.width())
                .arg(got.height())
                .arg(before.width())
                .arg(before.height())
                .arg(want.width())
                .arg(want.height());
        return {};
    }

    // The order matters. The zoom and grid values are proved first because the layout and
    // inspector checks multiply by them, and `checkInspector` divides by a pitch made from them.
    // The inspector is compared last, and just while its window exists.
    QString checkInvariants(const ViewerState& s, const Platform& p) const {
        // The state holds only allowed values.
        if (s.zoom != 1 && s.zoom != 2) return QStringLiteral("zoom %1").arg(s.zoom);
        if (s.gridOn != 0 && s.gridOn != 1) return QStringLiteral("gridOn %1").arg(s.gridOn);
        // Any bit other than bit 0 in either flag survives the mask, so a value of 2 or -1 is
        // caught as well.
        if ((s.mirrorBits | s.mirrorRows) & ~1)
            return QStringLiteral("mirror flags %1 %2").arg(s.mirrorBits).arg(s.mirrorRows);
        if (!(s.background == backgroundBlue) && !(s.background == backgroundBlack))
            return QStringLiteral("background");
        // A pixel row is 256 pixels, or 32 bytes, and the division drops an incomplete one: 100
        // bytes give 3 rows, 31 bytes give none.
        if (s.romSize < 0 || s.romSize > maxRomSize || std::size_t(s.romSize) != s.romData.size() ||
            s.plainHeight != s.romSize / 32)
            return QStringLiteral("rom fields %1 %2 %3")
                .arg(s.romSize)
                .arg(s.romData.size())
                .arg(s.plainHeight);
        // `handle` has already checked and cleared the flag for Exit and the main close box, so
        // here it can come only from an event that should not quit.
        if (s.quitRequested) return QStringLiteral("quitRequested set");

        // Ticks, texts and enabled items mirror the state.
        struct Tick {
            int id;
            bool want;
        };
        // Since zoom and background have been checked above, these rows also require exactly one
        // tick in each of those two pairs.
        const Tick ticks[] = {{CmdBackgroundBlue, s.background == backgroundBlue},
                              {CmdBackgroundBlack, s.background == backgroundBlack},
                              {CmdZoom1, s.zoom == 1},
                              {CmdZoom2, s.zoom == 2},
                              {CmdFlipVertical, s.mirrorBits == 1},
                              {CmdFlipHorizontal, s.mirrorRows == 1}};
        for (const Tick& t : ticks)
            if (probe::menuTicked(p, t.id) != t.want)
                return QStringLiteral("tick of command %1 is %2").arg(t.id).arg(!t.want);
        // The item names what choosing it would do, so it reads "Off" while the grid is on.
        if (probe::menuText(p, CmdGridToggle) != (s.gridOn ? QStringLiteral("Off") : QStringLiteral("On")))
            return QStringLiteral("grid item reads \"%1\" with gridOn %2")
                .arg(probe::menuText(p, CmdGridToggle))
                .arg(s.gridOn);
        const bool open = p.windowExists(inspectorWindow);
        if (probe::menuEnabled(p, CmdCopyCharacter) != open)
            return QStringLiteral("Copy character enabled %1, inspector open %2").arg(!open).arg(open);
        // Relies on the command ids from `CmdCopyAll` to `CmdGridColour` being consecutive; a new
        // id placed between them is held to the same rule. These items become enabled with the
        // first good load and stay so, because `loaded_` is not reset. Copy character follows the
        // inspector instead.
        for (int id = CmdCopyAll; id <= CmdGridColour; ++id)
            if (id != CmdCopyCharacter && probe::menuEnabled(p, id) != (loaded_ != nullptr))
                return QStringLiteral("command %1 enabled %2").arg(id).arg(probe::menuEnabled(p, id));
        for (int id : {CmdOpen, CmdExit, CmdAbout})
            if (!probe::menuEnabled(p, id)) return QStringLiteral("command %1 disabled").arg(id);
        const QString title = loaded_ ? programTitle + QStringLiteral(" - ") + loaded_->name : programTitle;
        if (p.widget(mainWindow)->windowTitle() != title)
            return QStringLiteral("title \"%1\"").arg(p.widget(mainWindow)->windowTitle());

        if (const QString layout = checkLayout(s, p); !layout.isEmpty()) return layout;
        return open ? checkInspector(s, p) : QString();
    }

    // Computes every size afresh from the grid flag, the zoom and the loaded file, then compares
    // the windows, the scroller, the picture and its view with the result. The viewer's own
    // `sheetWidth` and `sheetHeight` are tested here, not used as the source.
    QString checkLayout(const ViewerState& s, const Platform& p) const {
        const int g = s.gridOn, z = s.zoom;
        // Before the first load the start-up layout holds: 2:1 without grid around a 512 x 128 placeholder.
        const int scrollerW = loaded_ ? (256 + 33 * g) * z + 18 : 530;
        // The view shows 8 glyph rows of 8 pixels, with 9 grid lines around and between them when
        // the grid is on. Grid on at zoom 2 gives (64 + 9) * 2 = 146.
        const int viewH = loaded_ ? (64 + 9 * g) * z : 128;
        // 32 glyphs of 8 pixels make 256, and the grid adds a line before each column and one
        // after the last, 33 in all.
        const int innerW = loaded_ ? (256 + 33 * g) * z : 512;
        const int plain = loaded_ ? loaded_->loadedSize / 32 : 0;
        // One grid line comes before each started group of 8 pixel rows, and one more where the
        // last group is full. With 300 bytes there are 9 rows, so the grid adds 9 / 8 + 1 = 2
        // lines and the height is 11 at zoom 1. With 7 bytes there are no rows, and the height is
        // 0 without the grid but 1 with it.
        const int innerH = loaded_ ? (plain + (plain / 8 + 1) * g) * z : 128;
        if (loaded_ && (s.sheetWidth != 256 + 33 * g || s.sheetHeight != plain + (plain / 8 + 1) * g))
            return QStringLiteral("sheet %1x%2").arg(s.sheetWidth).arg(s.sheetHeight);
        const QSize window = p.innerSize(mainWindow), scroller = probe::scrollerSize(p);
        // The menu bar lies inside the window's inner area, so its height comes on top of the
        // view.
        if (window != QSize(scrollerW, viewH + p.menuBarHeight()))
            return QStringLiteral("main window %1x%2").arg(window.width()).arg(window.height());
        if (scroller != QSize(scrollerW, viewH))
            return QStringLiteral("scroller %1x%2").arg(scroller.width()).arg(scroller.height());
        if (probe::innerWidth(p) != innerW || p.innerHeight() != innerH)
            return QStringLiteral("inner %1x%2, expected %3x%4")
                .arg(probe::innerWidth(p))
                .arg(p.innerHeight())
                .arg(innerW)
                .arg(innerH);
        // The picture the view is given; a sheet without pixel rows has no pixels.
        if (probe::imageWidth(p.images, sheetImage) != (innerH > 0 ? innerW : 0) ||
            probe::imageHeight(p.images, sheetImage) != innerH)
            return QStringLiteral("sheet image %1x%2")
                .arg(probe::imageWidth(p.images, sheetImage))
                .arg(probe::imageHeight(p.images, sheetImage));
        // A sheet without pixel rows (fewer than 32 bytes, no grid) shows an empty view of either width.
        const ImageView* view = probe::imageView(p, sheetView);
        if (!view || (innerH > 0 ? view->size() != QSize(innerW, innerH) : !view->size().isEmpty()))
            return QStringLiteral("sheet view %1x%2")
                .arg(view ? view->width() : -1)
                .arg(view ? view->height() : -1);
        // One step moves by one glyph row with its grid line: (8 + 1) * 2 = 18 with grid at zoom
        // 2. The start-up value is not checked.
        if (p.scrollStep() != (8 + g) * z && loaded_)
            return QStringLiteral("scroll step %1").arg(p.scrollStep());
        const int viewport = probe::scroller(p)->viewport()->height();
        const int pos = p.verticalPosition();
        // Bounded by the actual viewport and by the height the view should have. With 4096 bytes,
        // no grid and zoom 1, the sheet is 128 high and the view 64, so 64 is the last valid
        // position. A sheet shorter than the view allows 0 alone.
        if (pos < 0 || pos > std::max(0, innerH - viewport) || pos > std::max(0, innerH - viewH))
            return QStringLiteral("scroll position %1, inner %2, viewport %3")
                .arg(pos)
                .arg(innerH)
                .arg(viewport);
        return {};
    }

    QString checkInspector(const ViewerState& s, const Platform& p) const {
        const int pitch = (8 + s.gridOn) * s.zoom;
        // The pick is kept as the top left corner of a cell in zoomed sheet pixels, so both parts
        // must be multiples of the pitch. A toggle of grid or zoom changes the pitch, and the pick
        // has to move with it.
        if (s.pickX % pitch || s.pickY % pitch || s.pickX < 0 || s.pickY < 0)
            return QStringLiteral("pick %1,%2 off the pitch %3").arg(s.pickX).arg(s.pickY).arg(pitch);
        // 32 glyphs to a row, 8 bytes to a glyph. With grid and zoom 2 the pitch is 18; a pick at
        // 36,18 is column 2 of row 1, so the offset is 8 * (32 + 2) = 272 and the text reads
        // 0x00110 - 0x00117, glyph 34.
        const int offset = 8 * (32 * (s.pickY / pitch) + s.pickX / pitch);
        char range[48];
        std::snprintf(range, sizeof range, "0x%05X - 0x%05X\nglyph %d", unsigned(offset),
                      unsigned(offset + 7), offset / 8);
        if (probe::statusText(p, inspectorStatus) != QLatin1String(range))
            return QStringLiteral("inspector reads \"%1\", pick names %2")
                .arg(probe::statusText(p, inspectorStatus), QLatin1String(range));
        // The picture is the picked glyph's square of the sheet on view, each pixel a 16 x 16 block.
        const QImage* glyph = p.images.handle(glyphImage);
        const QImage* sheet = p.images.handle(sheetImage);
        if (!glyph || glyph->size() != QSize(128, 128) || !sheet)
            return QStringLiteral("glyph picture missing");
        // The cell starts with its grid line, so the glyph's own pixels begin one zoomed line
        // further right and down.
        const int x0 = s.pickX + s.gridOn * s.zoom, y0 = s.pickY + s.gridOn * s.zoom;
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                const int sx = x0 + u * s.zoom, sy = y0 + v * s.zoom;
                const bool inside = sx < sheet->width() && sy < sheet->height();
                // The last glyph row may be cut short by the file: 300 bytes leave 1 pixel row in
                // the second glyph row. The glyph pixels below it must be opaque black.
                const std::uint32_t want = inside ? pixel(*sheet, sx, sy) : 0xFF000000u;
                // Samples one point in the middle of each 16 x 16 block, from 8 up to 120.
                if (pixel(*glyph, 16 * u + 8, 16 * v + 8) != want)
                    return QStringLiteral("glyph picture pixel %1,%2 differs from the sheet").arg(u).arg(v);
            }
        return {};
    }

    // Belongs to the fixture, which must outlive this object.
    FakeDialogs& dialogs_;
    std::vector<RomFile> files_;
    // Points into `files_`, so that vector must not grow or be reassigned after construction. Null
    // until the first good load, which is how the checks recognise the start-up state.
    const RomFile* loaded_ = nullptr;
    // Set by `handle` and read by `apply` once the posted events have run.
    QString expectedMessage_;
    Counts counts_;
};

// The standard fixes the sequence of `mt19937`, and the plain remainder below maps it the same way
// with any library. The distribution classes do not promise that, and a printed seed would then
// repeat a run on one library but not on another.
class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // n must be above 0, as it is the divisor.
    int below(int n) { return int(engine_() % std::uint32_t(n)); }
    // Both ends can come up; hi must not be below lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

  private:
    std::mt19937 engine_;
};

// The next random event; the sizes of the sheet in force bound where clicks land.
SoakEvent nextEvent(Random& r, const Platform& p, int fileCount) {
    // Out of 100 rolls about 36 are menu commands, 10 opens, 24 clicks, 16 wheel turns, 8 drags, 5
    // inspector closes and 1 a main window close.
    const int roll = r.below(100);
    SoakEvent e;
    const int width = probe::imageWidth(p.images, sheetImage),
              height = probe::imageHeight(p.images, sheetImage);
    if (roll < 36) {
        e.kind = Kind::Menu;
        // One draw in twenty reaches from -2 to 16, so that ids outside the menu's range also
        // arrive and must leave the viewer consistent.
        e.a = r.below(20) == 0 ? r.between(-2, 16) : r.below(14);
        // Disabled items cannot be chosen; a real menu never delivers them.
        if (e.a >= 0 && e.a <= CmdAbout && !probe::menuEnabled(p, e.a)) e.a = r.below(2) ? CmdAbout : CmdOpen;
        // Drawn for each menu event, whether or not the command asks for a colour.
        e.b = r.below(int(colourAnswers.size()));
    } else if (roll < 46) {
        e.kind = Kind::Open;
        e.a = r.below(6) == 0 ? -1 : r.below(fileCount);
    } else if (roll < 70) {
        e.kind = Kind::Click;
        // One click in ten names a random gadget from 0 to 2 instead of the sheet.
        e.a = r.below(10) == 0 ? r.below(3) : int(sheetView);
        e.x = r.between(-3, width + 3);
        e.y = r.between(-3, height + 3);
    } else if (roll < 86) {
        e.kind = Kind::Wheel;
        e.a = r.below(4) == 0 ? r.between(1, 2) : 0;
        const int kinds = r.below(4);
        // A quarter of the turns are smaller than one notch of 120, a quarter are any 16-bit
        // value, and half are up to four whole notches either way, zero included.
        e.b = kinds == 0   ? r.between(-119, 119)
              : kinds == 1 ? r.between(-32768, 32767)
                           : 120 * r.between(-4, 4);
    } else if (roll < 94) {
        e.kind = Kind::Drag;
        // One drag in four may fall outside the sheet. The lower limit of 0 in the other range
        // covers sheets shorter than 64 pixels.
        e.a = r.below(4) == 0 ? r.between(-50, height + 50) : r.between(0, std::max(0, height - 64));
    } else if (roll < 99) {
        e.kind = Kind::CloseInspector;
    } else {
        e.kind = Kind::CloseMain;
    }
    return e;
}

// The sanitizer replaces malloc, so glibc's `mallinfo2` would not describe the program's
// allocations in such a build; its own counter is read instead.
std::size_t liveHeapBytes() {
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

  private slots:
    void randomEventsKeepEveryInvariant() {
        ViewerFixture v;
        QVERIFY(v.dir.isValid());
        std::vector<RomFile> files;
        // Chosen around the rounding and the limits: 0, 7 and 31 bytes make no pixel row, 100 and
        // 300 leave bytes over after the last full row, and the final size is one to be cut to
        // `maxRomSize`.
        const int sizes[] = {2048, 4096, 100, 0, 31, 7, 300, 16384, 262144, 262145 + 999};
        for (int size : sizes) {
            const QString name = QStringLiteral("rom-%1.bin").arg(size);
            const QString path = v.writeFile(name, ViewerFixture::patternRom(size, size));
            QVERIFY(!path.isEmpty());
            files.push_back({path, name, std::min(size, maxRomSize)});
        }
        QVERIFY(QDir(v.dir.path()).mkdir(QStringLiteral("a folder")));
        files.push_back({v.path(QStringLiteral("a folder")), QStringLiteral("a folder"), -1});
        files.push_back({v.path(QStringLiteral("missing.rom")), QStringLiteral("missing.rom"), -1});
        files.push_back({v.path(QStringLiteral("no such dir/x.bin")), QStringLiteral("x.bin"), -1});
        const QString fifo = v.path(QStringLiteral("pipe.rom"));
        // Opening a pipe for reading normally blocks until something writes to it, and nothing
        // here does. The viewer has to refuse it with the "Error" box; waiting on it would hang
        // the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        files.push_back({fifo, QStringLiteral("pipe.rom"), -1});

        const int count = envInt("CHARGAZE_SOAK_EVENTS", 10000);
        const auto seed = std::uint32_t(envInt("CHARGAZE_SOAK_SEED", 20261222));
        qInfo("soak: %d events from seed %u", count, seed);

        ViewerState& state = v.state;
        Platform& platform = v.platform;
        // Takes its own copy of the list, so `files` is still there for `describe` after a
        // failure.
        Soak soak(*v.dialogs, files);
        Random random(seed);
        std::vector<SoakEvent> history;
        history.reserve(std::size_t(count));
        // A drag to 0 changes nothing and so checks the start-up state before the first random
        // event. It is not part of the history.
        QString failure = soak.apply(state, platform, SoakEvent{Kind::Drag, 0});
        for (int i = 0; i < count && failure.isEmpty(); ++i) {
            // Events are drawn one at a time because `nextEvent` looks at the menu and sheet the
            // previous event left. Each is stored before it is applied, so the last one listed is
            // the one that failed.
            history.push_back(nextEvent(random, platform, int(files.size())));
            failure = soak.apply(state, platform, history.back());
            probe::discardEvents(platform);
        }
        const Soak::Counts& n = soak.counts();
        qInfo("soak: %d loads, %d failed opens, %d cancels, %d inspector openings, %d copies checked",
              n.loads, n.errors, n.cancels, n.inspectorOpenings, n.copies);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "soak seed %u failed after %zu events; the events were:\n", seed,
                         history.size());
            for (std::size_t i = 0; i < history.size(); ++i)
                std::fprintf(stderr, "%6zu %s\n", i + 1, qPrintable(describe(history[i], files)));
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Each load releases the previous ROM, sheet, inspector and its picture: after the first, the live
    // heap stays where it was however many follow.
    void thousandLoadsLeaveTheHeapFlat() {
        ViewerFixture v;
        QVERIFY(v.dir.isValid());
        std::vector<QString> paths;
        for (int i = 0; i < 8; ++i) {
            paths.push_back(
                v.writeFile(QStringLiteral("load-%1.bin").arg(i), ViewerFixture::patternRom(32768, i)));
            QVERIFY(!paths.back().isEmpty());
        }
        ViewerState& state = v.state;
        Platform& platform = v.platform;
        FakeDialogs& dialogs = *v.dialogs;
        dispatch(state, platform, MenuEvent{CmdOpen}); // a cancel first, so every later call is a load
        auto loadAndPick = [&](int i) {
            dialogs.openRequests.clear(); // what the dialog was asked is not part of the heap measured
            dialogs.openAnswers = {paths[std::size_t(i) % paths.size()]};
            dispatch(state, platform, MenuEvent{CmdOpen});
            // The y position stays between 20 and 919, inside the 1024 pixel rows of a 32768-byte
            // file, and both coordinates vary so that many different glyphs are picked.
            dispatch(state, platform, GadgetEvent{sheetView, 40 + i % 300, 20 + i % 900});
            QCoreApplication::processEvents(); // as the loop does between two events
            // Outside a running event loop `processEvents` does not carry out `deleteLater`, so
            // the deletions are delivered by hand. Otherwise windows already given up would still
            // count as live heap.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        for (int i = 0; i < 8; ++i) loadAndPick(i); // every file and the first inspector once
        QCOMPARE(state.romSize, 32768);
        QVERIFY(inspectorOpen(platform));
        const std::size_t first = liveHeapBytes();
        for (int i = 8; i < 1000; ++i) loadAndPick(i);
        const std::size_t last = liveHeapBytes();
        // An "Error" box would mean that some loads did not happen and the heap figure proved less
        // than it claims.
        QVERIFY(dialogs.messages.empty());
        // Subtracted as doubles because the heap may also shrink, and the unsigned difference
        // would wrap to a huge growth.
        const double growth = double(last) - double(first);
        qInfo("live heap after the first loads %zu bytes, after 1000 loads %zu bytes", first, last);
        // A ROM buffer kept per load would add 32 KiB x 992 = 31 MiB, an inspector window kept per pick
        // about 0.5 MiB; the slack is for what Qt caches once.
        QVERIFY2(growth < 256.0 * 1024, qPrintable(QStringLiteral("heap grew by %1 bytes").arg(growth)));
    }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
