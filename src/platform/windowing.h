#pragma once
// The windowing services on Qt: windows, the menu bar, the sheet scroller, image views, the status bar,
// the event queue, the main window's message hook, the mouse position and the dialogs. Objects are
// addressed by number; an operation on an object that does not exist does nothing and answers 0.
#include "core/colour.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/image_store.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QWidget;
class ImageView;
class PlatformWindow;

// The mouse-wheel message and the answer that lets a message go on to the toolkit's own processing.
constexpr int WM_MOUSEWHEEL = 0x020A;
constexpr int hookContinue = 0;
using MessageHook = std::function<int(int window, int message, quint64 wParam, qint64 lParam)>;

class Platform : public QObject {
  public:
    Platform();
    ~Platform() override;

    ImageStore images;

    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    Dialogs& dialogs() { return *dialogs_; }
    void setIcon(const QIcon& icon) { icon_ = icon; }

    // Windows. The inner size is the client area; the main window's client area holds its menu bar.
    void openWindow(int id, int x, int y, int innerWidth, int innerHeight, const QString& title,
                    bool centred);
    bool windowExists(int id) const;
    void showWindow(int id);
    void setWindowTitle(int id, const QString& title);
    QString windowTitle(int id) const;
    void closeWindow(int id);
    QRect frameGeometry(int id) const;
    QSize innerSize(int id) const;
    // Keeps the frame's top-left corner; the height counts the menu bar, which the caller adds.
    void resizeWindow(int id, int innerWidth, int innerHeight);
    QWidget* widget(int id) const;

    // The menu bar of the main window.
    void createMenuBar(int window);
    void addMenuTitle(const QString& text);
    void addMenuItem(int commandId, const QString& text);
    void addMenuSeparator();
    void openSubmenu(const QString& text);
    void closeSubmenu();
    void setMenuEnabled(int commandId, bool enabled);
    bool menuEnabled(int commandId) const;
    void setMenuTicked(int commandId, bool ticked);
    bool menuTicked(int commandId) const;
    void setMenuText(int commandId, const QString& text);
    QString menuText(int commandId) const;
    QAction* menuAction(int commandId) const;
    QMenuBar* menuBar() const;
    int menuBarHeight() const;

    // The sheet scroller and the image views.
    void createScroller(int window, int width, int height, int innerWidth, int innerHeight, int step);
    bool scrollerExists() const { return scroller_ != nullptr; }
    void resizeScroller(int width, int height);
    QSize scrollerSize() const;
    int innerWidth() const;
    int innerHeight() const;
    void setInnerWidth(int width);
    void setInnerHeight(int height);
    int verticalPosition() const;
    // Clamped into 0 .. max(0, inner height - visible height).
    void setVerticalPosition(int position);
    int horizontalPosition() const;
    int maxVerticalPosition() const;
    int scrollStep() const;
    void setScrollStep(int step);
    QScrollArea* scroller() const { return scroller_; }
    // An image view in the scroller's inner area (sheetView) or in a window (glyphView).
    void createImageView(int gadget, int window, int x, int y, int imageId);
    void setViewImage(int gadget, int imageId);
    ImageView* imageView(int gadget) const;

    // The inspector's status bar: one field spanning the bar, its text centred.
    void createStatusBar(int window, int id);
    int statusBarHeight(int id) const;
    void setStatusText(int id, const QString& text);
    QString statusText(int id) const;

    // Events.
    void postEvent(const Event& event) { events_.push_back(event); }
    bool hasEvent() const { return !events_.empty(); }
    Event waitEvent();
    std::optional<Event> takeEvent();
    void discardEvents() { events_.clear(); }

    // The message hook of one window: sees every wheel turn over that window and its children.
    void setMessageHook(int window, MessageHook hook);
    // The mouse position in a window's client area, or (-1, -1) outside it.
    QPoint mousePosition(int window) const;

    // Wheel handling in the main window's tree; exposed so tests can feed it turns directly.
    bool handleWheel(QWidget* target, int angleDelta, Qt::KeyboardModifiers modifiers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class PlatformWindow;
    void windowCloseRequested(int id) { postEvent(CloseEvent{id}); }
    bool inScroller(QWidget* widget) const;
    void settleScroller();

    std::unique_ptr<Dialogs> dialogs_;
    QIcon icon_;
    std::map<int, PlatformWindow*> windows_;
    std::map<int, QString> titles_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* currentTitle_ = nullptr;
    QMenu* currentSubmenu_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<int, bool> ticks_;
    QScrollArea* scroller_ = nullptr;
    QWidget* inner_ = nullptr;
    std::map<int, ImageView*> views_;
    std::map<int, QStatusBar*> statusBars_;
    std::map<int, QLabel*> statusFields_;
    std::deque<Event> events_;
    std::map<int, MessageHook> hooks_;
    int scrollerWheelRemainder_ = 0;
};
