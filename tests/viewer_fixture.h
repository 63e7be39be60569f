#pragma once
// What the tests share: a headless viewer (a ViewerState and a Platform after start-up, with the one fake
// Dialogs, which answers from queues and remembers what it was asked and shown, and temporary files to
// open as ROMs), and small readers of pixels and little-endian fields with a printer for colours.
#include "app/command_handlers.h"
#include "app/command_line.h"
#include "app/shell.h"
#include "core/commands.h"
#include "core/program_title.h"
#include "core/viewer_state.h"
#include "pixel_model.h"
#include "platform/dialogs.h"
#include "platform/image_store.h"
#include "platform/windowing.h"
#include "platform_probe.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaType>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Dialogs that never block. An empty answer queue means the user cancels.
class FakeDialogs : public Dialogs {
  public:
    struct OpenRequest {
        QString title;
        QString folder;
        QString defaultName;
        QString filterText;
        int filterIndex = -1;
    };
    struct Message {
        QString title;
        QString text;
    };

    std::deque<QString> openAnswers;                 // "" is a cancel
    std::deque<QString> saveAnswers;                 // "" is a cancel
    std::deque<std::optional<Colour>> colourAnswers; // nullopt is a cancel
    std::vector<OpenRequest> openRequests;
    std::vector<OpenRequest> saveRequests;
    std::vector<Colour> colourPresets;
    std::vector<Message> messages;
    struct TextRequest {
        QString title;
        QString label;
        QString preset;
    };
    // Typed in turn into the one-line dialog, each answered OK: a text its check refuses is followed by
    // the next, as a user corrects it; when none is left the user cancels.
    std::deque<QString> textAnswers;
    std::vector<TextRequest> textRequests;
    QStringList textRefusals; // the lines the dialog showed, in order
    // Called with each open-file answer just before it is handed over: what the world does meanwhile.
    std::function<void(const QString& answer)> beforeAnswering;

    QString openFile(QWidget*, const QString& title, const QString& folder, const QString& defaultName,
                     const QString& filterText, int filterIndex) override {
        openRequests.push_back({title, folder, defaultName, filterText, filterIndex});
        if (openAnswers.empty()) return {};
        const QString answer = next(openAnswers);
        if (beforeAnswering) beforeAnswering(answer);
        return answer;
    }
    QString saveFile(QWidget*, const QString& title, const QString& folder, const QString& defaultName,
                     const QString& filterText, int filterIndex) override {
        saveRequests.push_back({title, folder, defaultName, filterText, filterIndex});
        return saveAnswers.empty() ? QString() : next(saveAnswers);
    }
    static QString next(std::deque<QString>& answers) {
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<Colour> chooseColour(QWidget*, Colour preset) override {
        colourPresets.push_back(preset);
        if (colourAnswers.empty()) return std::nullopt;
        const std::optional<Colour> answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }
    void message(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({title, text});
    }

    std::optional<QString> askText(QWidget*, const QString& title, const QString& label,
                                   const QString& preset, const TextCheck& check) override {
        textRequests.push_back({title, label, preset});
        while (!textAnswers.empty()) {
            const QString answer = textAnswers.front();
            textAnswers.pop_front();
            const QString why = check ? check(answer) : QString();
            if (why.isEmpty()) return answer;
            textRefusals << why;
        }
        return std::nullopt;
    }

    // Every message shown so far as "title: text".
    QStringList messageLines() const {
        QStringList lines;
        for (const Message& m : messages) lines << m.title + QStringLiteral(": ") + m.text;
        return lines;
    }
};

// The window made active and the key pressed where Qt would deliver it: to the window's focus widget,
// or to the window itself when none of its widgets has the focus.
inline bool pressIn(QWidget* window, QKeyCombination key) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return false;
    QWidget* receiver = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(receiver, key.key(), key.keyboardModifiers());
    return true;
}

// Lets Qt finish the work it queued, as the viewer's loop does between two events.
inline void settle() { QCoreApplication::processEvents(); }

struct ViewerFixture {
    QTemporaryDir dir;
    ViewerState state;
    Platform platform;
    FakeDialogs* dialogs = nullptr; // owned by the platform

    // Starts up as the program does with this command line, opening its file, if any, from its offset on;
    // beforeStartUp sets up the platform as the program's entry does before the windows open.
    explicit ViewerFixture(const CommandLine& commandLine,
                           const std::function<void(Platform&)>& beforeStartUp = {}) {
        auto fake = std::make_unique<FakeDialogs>();
        dialogs = fake.get();
        probe::setDialogs(platform, std::move(fake));
        if (beforeStartUp) beforeStartUp(platform);
        startUpWith(state, platform, commandLine);
    }
    // The same with a file named on the command line, or none.
    explicit ViewerFixture(const QString& file = {}, const std::function<void(Platform&)>& beforeStartUp = {})
        : ViewerFixture(commandLineFor(file), beforeStartUp) {}
    // The same with a glyph height on the command line and no file.
    explicit ViewerFixture(int glyphHeight) : ViewerFixture(commandLineWith(glyphHeight)) {}
    ~ViewerFixture() { shutDown(state, platform); }
    ViewerFixture(const ViewerFixture&) = delete;
    ViewerFixture& operator=(const ViewerFixture&) = delete;

    static CommandLine commandLineFor(const QString& file) {
        CommandLine commandLine;
        commandLine.file = file;
        return commandLine;
    }
    // The file read from an offset on in a glyph height, as --offset and --glyph-height give them.
    static CommandLine commandLineAt(const QString& file, qint64 offset, int glyphHeight) {
        CommandLine commandLine = commandLineFor(file);
        commandLine.offset = offset;
        commandLine.display.layout.height = glyphHeight;
        commandLine.glyphHeightGiven = glyphHeight != defaultGlyphHeight;
        return commandLine;
    }
    static CommandLine commandLineWith(int glyphHeight) {
        CommandLine commandLine;
        commandLine.display.layout.height = glyphHeight;
        return commandLine;
    }

    // Byte i is a mix of i, so neighbouring glyphs and rows differ and no glyph is blank; a salt gives
    // another ROM of the same kind.
    static QByteArray patternRom(int size, int salt = 0x5A) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) bytes[i] = char((i * 37 + (i >> 8) * 11 + salt) & 0xFF);
        return bytes;
    }
    static QByteArray randomRom(int size, quint32 seed) {
        QRandomGenerator random(seed);
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) bytes[i] = char(random.bounded(256));
        return bytes;
    }

    // Writes a file in the fixture's temporary folder and returns its full path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // "Open" with the dialog answering this path ("" cancels). Returns whether the ROM changed hands,
    // judged by the title the viewer shows.
    bool open(const QString& answer) {
        const QString before = probe::windowTitle(platform, mainWindow);
        const std::size_t messagesBefore = dialogs->messages.size();
        dialogs->openAnswers.push_back(answer);
        command(CmdOpen);
        return dialogs->messages.size() == messagesBefore &&
               probe::windowTitle(platform, mainWindow) != before;
    }
    // Writes the bytes to a file and opens it through "Open"; the test fails when it does not load.
    void load(const QByteArray& bytes, const QString& name = QStringLiteral("rom.bin")) {
        const QString file = writeFile(name, bytes);
        QVERIFY2(!file.isEmpty(), "could not write the ROM file");
        const std::size_t messagesBefore = dialogs->messages.size();
        dialogs->openAnswers.push_back(file);
        command(CmdOpen);
        QCOMPARE(dialogs->messages.size(), messagesBefore);
        QCOMPARE(state.romSize, std::min<int>(int(bytes.size()), maxRomSize));
    }

    // The zoom and grid asked for, set through their commands from the start-up layout (2:1, no grid), then
    // the view scrolled; the test fails if the scroller does not take the position.
    void arrange(int zoom, int gridOn, int scroll) {
        if (zoom == 1) command(CmdZoom1);
        if (gridOn) command(CmdGridToggle);
        settle();
        platform.setVerticalPosition(scroll);
        QCOMPARE(platform.verticalPosition(), scroll);
    }

    // The handler of a menu command, as the loop calls it.
    void command(int commandId) { dispatch(state, platform, MenuEvent{commandId}); }
    // The real menu item triggered, then every event it queued handled.
    void trigger(int commandId) {
        if (QAction* action = probe::menuAction(platform, commandId)) action->trigger();
        handleEvents();
    }
    // Every queued event dispatched as the loop would, without waiting.
    void handleEvents() {
        while (const std::optional<Event> event = probe::takeEvent(platform))
            dispatch(state, platform, *event);
    }
    // A key of the main window's key table, as the loop hands its event over.
    void press(int commandId) { dispatch(state, platform, KeyEvent{commandId}); }
    // A left click on the sheet view at a point of the view (zoomed sheet coordinates).
    void click(int x, int y) { dispatch(state, platform, GadgetEvent{sheetView, x, y}); }
    // The same click, which opens the inspector on a glyph: whether it is open.
    bool inspect(int x, int y) {
        click(x, y);
        return platform.windowExists(inspectorWindow);
    }

    // A copy of an image's pixels; null when the image does not exist.
    QImage image(int id) const {
        const QImage* pixels = platform.images.handle(id);
        return pixels ? pixels->copy() : QImage();
    }
    QImage sheet() const { return image(sheetImage); }
};

// The little-endian fields of a BMP or DIB.
inline quint32 le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
inline quint16 le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

// The colour of one pixel of an RGB32 image.
inline Colour pixelAt(const QImage& image, int x, int y) {
    return colourOfPixel(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x]);
}

Q_DECLARE_METATYPE(Colour)

namespace QTest {
// Colours print as "(r,g,b)" when a comparison fails.
template <> inline char* toString(const Colour& c) {
    return qstrdup(QByteArray("(" + QByteArray::number(c.r) + "," + QByteArray::number(c.g) + "," +
                              QByteArray::number(c.b) + ")")
                       .constData());
}
} // namespace QTest
