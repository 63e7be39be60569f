#pragma once
// The viewer's top-level windows by number: a fixed client size, a close box that only reports the
// request, the title shown as given; the main window also reports a local file dropped on it.
#include "platform/event_queue.h"

#include <QIcon>
#include <QMargins>
#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class QMainWindow;
class QWidget;

class TopWindows {
  public:
    explicit TopWindows(EventQueue& events);
    ~TopWindows();
    TopWindows(const TopWindows&) = delete;
    TopWindows& operator=(const TopWindows&) = delete;

    // Given to every window opened after it.
    void setIcon(const QIcon& icon) { icon_ = icon; }
    // A number already open opens nothing. Centred places the window in the primary screen's free area.
    void open(int id, int x, int y, int innerWidth, int innerHeight, const QString& title, bool centred);
    bool exists(int id) const { return windows_.count(id) != 0; }
    QMainWindow* window(int id) const;
    // The number of the window a widget is in, or nothing when it is in none of them.
    std::optional<int> idOf(const QWidget* widget) const;
    void show(int id);
    // Shown without taking the keyboard focus from the window that has it; for every window but the main
    // one, which the window manager is asked to map without the focus.
    void showWithoutFocus(int id);
    void setTitle(int id, const QString& title);
    // The window and every child it holds are destroyed.
    void close(int id);
    QRect frameGeometry(int id) const;
    QSize innerSize(int id) const;
    // Keeps the frame's top-left corner.
    void resize(int id, int innerWidth, int innerHeight);
    // The frame the window manager puts around the window, or will put once it is shown.
    QMargins frameMargins(int id) const;
    // Puts the frame's top-left corner at (x, y) on the screen.
    void moveFrame(int id, int x, int y);
    // The part of the window's screen that windows may use (the screen less its panels).
    QRect availableArea(int id) const;
    // Replaces the window's client area with an empty widget and returns it.
    QWidget* newClientArea(int id);

  private:
    std::optional<QMargins> knownFrameMargins(int id) const;

    EventQueue& events_;
    QIcon icon_;
    std::map<int, std::unique_ptr<QMainWindow>> windows_;
};
