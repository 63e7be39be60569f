#pragma once
// The windowing services the viewer uses, one front over their pieces: windows, the menu bar, the sheet
// scroller, image views, the status bar, the event queue, wheel routing and the dialogs. Objects are
// addressed by number; an operation on an object that does not exist does nothing and answers 0.
#include "platform/background_work.h"
#include "platform/dialogs.h"
#include "platform/event_queue.h"
#include "platform/events.h"
#include "platform/file_watch.h"
#include "platform/gadget_views.h"
#include "platform/image_store.h"
#include "platform/keys.h"
#include "platform/menus.h"
#include "platform/message_hook.h"
#include "platform/object_ids.h"
#include "platform/scroller.h"
#include "platform/status_bars.h"
#include "platform/top_windows.h"
#include "platform/wheel_routing.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

class Platform {
  public:
    Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    ImageStore images;

    Dialogs& dialogs() { return *dialogs_; }
    void setIcon(const QIcon& icon) { windows_.setIcon(icon); }

    // Windows. The inner size is the client area; the main window's client area holds its menu bar.
    void openWindow(int id, int x, int y, int innerWidth, int innerHeight, const QString& title,
                    bool centred) {
        windows_.open(id, x, y, innerWidth, innerHeight, title, centred);
    }
    bool windowExists(int id) const { return windows_.exists(id); }
    void showWindow(int id) { windows_.show(id); }
    // Shown without taking the keyboard focus, so the keys keep going to the window that had it.
    void showWindowWithoutFocus(int id) { windows_.showWithoutFocus(id); }
    void setWindowTitle(int id, const QString& title) { windows_.setTitle(id, title); }
    // Everything the window holds goes with it, and so do its pending close requests and its hook.
    void closeWindow(int id);
    QRect frameGeometry(int id) const { return windows_.frameGeometry(id); }
    QSize innerSize(int id) const { return windows_.innerSize(id); }
    // The frame the window manager puts around the window, or will put once it is shown.
    QMargins frameMargins(int id) const { return windows_.frameMargins(id); }
    // Puts the frame's top-left corner at (x, y) on the screen.
    void moveWindow(int id, int x, int y) { windows_.moveFrame(id, x, y); }
    // The part of the window's screen that windows may use (the screen less its panels).
    QRect availableArea(int id) const { return windows_.availableArea(id); }
    // Keeps the frame's top-left corner; the height counts the menu bar, which the caller adds.
    void resizeWindow(int id, int innerWidth, int innerHeight) {
        windows_.resize(id, innerWidth, innerHeight);
    }
    QWidget* widget(int id) const;

    // The menu bar of the main window.
    void createMenuBar(int window) { menus_.create(windows_.window(window)); }
    void addMenuTitle(const QString& text) { menus_.addTitle(text); }
    void addMenuItem(int commandId, const QString& text) { menus_.addItem(commandId, text); }
    void addMenuSeparator() { menus_.addSeparator(); }
    void openSubmenu(const QString& text) { menus_.openSubmenu(text); }
    void closeSubmenu() { menus_.closeSubmenu(); }
    void setMenuEnabled(int commandId, bool enabled) { menus_.setEnabled(commandId, enabled); }
    void setMenuTicked(int commandId, bool ticked) { menus_.setTicked(commandId, ticked); }
    void setMenuText(int commandId, const QString& text) { menus_.setText(commandId, text); }
    int menuBarHeight() const { return menus_.barHeight(); }

    // Keys bound to command ids on a window, answered whichever of the viewer's windows is active.
    void bindKey(int window, int commandId, const QKeySequence& key);

    // The sheet scroller.
    void createScroller(int window, int width, int height, int innerWidth, int innerHeight, int step) {
        scroller_.create(windows_.window(window), width, height, innerWidth, innerHeight, step);
    }
    void resizeScroller(int width, int height) { scroller_.resize(width, height); }
    int innerHeight() const { return scroller_.innerHeight(); }
    void setInnerWidth(int width) { scroller_.setInnerWidth(width); }
    void setInnerHeight(int height) { scroller_.setInnerHeight(height); }
    int verticalPosition() const { return scroller_.position(); }
    // Clamped into 0 .. max(0, inner height - visible height).
    void setVerticalPosition(int position) { scroller_.setPosition(position); }
    int scrollStep() const { return scroller_.step(); }
    void setScrollStep(int step) { scroller_.setStep(step); }

    // An image view in the scroller's inner area (sheetView) or as a window's client area (glyphView).
    void createImageView(int gadget, int window, int x, int y, int imageId);
    void setViewImage(int gadget, int imageId) { views_.setImage(gadget, imageId); }

    // The inspector's status bar: one field spanning the bar, its text centred.
    // As tall as that many lines of text; a line too wide for the bar is shown in a smaller font.
    void createStatusBar(int window, int id, int lines = 1) {
        statusBars_.create(id, windows_.window(window), lines);
    }
    int statusBarHeight(int id) const { return statusBars_.height(id); }
    void setStatusText(int id, const QString& text) { statusBars_.setText(id, text); }

    // Events.
    Event waitEvent() { return events_.wait(); }
    // The oldest event if it is a key event for which `wanted` holds, without waiting.
    template <class Predicate> std::optional<KeyEvent> takeKeyEventIf(Predicate wanted) {
        const std::optional<Event> taken = events_.takeIf([&wanted](const Event& e) {
            const auto* key = std::get_if<KeyEvent>(&e);
            return key && wanted(*key);
        });
        if (!taken) return std::nullopt;
        return std::get<KeyEvent>(*taken);
    }

    // One piece of work at a time on a thread of its own; what it posts comes back as events. Starting one
    // abandons the one before.
    int startBackgroundWork(BackgroundWork::Work work) { return background_.start(std::move(work)); }
    void stopBackgroundWork() { background_.stop(); }

    // The file on disk whose changes post a FileChangedEvent; one at a time.
    void watchFile(const QString& path) { fileWatch_.watch(path); }
    QString watchedFile() const { return fileWatch_.path(); }

    // The message hook of one window: sees every wheel turn over that window and its children outside
    // the sheet scroller.
    void setMessageHook(int window, MessageHook hook);

  private:
    // The tests' one way in: they read the widgets back through Qt, and only the event queue and the
    // dialogs need this.
    friend struct PlatformProbe;

    std::unique_ptr<Dialogs> dialogs_;
    EventQueue events_;
    TopWindows windows_{events_};
    Menus menus_{events_};
    Keys keys_{events_};
    // Last, so it is stopped first: its work may still post to the queue until then.
    BackgroundWork background_{events_};
    Scroller scroller_;
    GadgetViews views_{images, events_};
    StatusBars statusBars_;
    WheelRouting wheel_{windows_, scroller_};
    FileWatch fileWatch_{events_};
};
