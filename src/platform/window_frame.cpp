// The frames of the windows on the screen: their margins, moving them and the screen area they may use.
#include "platform/top_windows.h"
#include "platform/x11_window.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

std::optional<QMargins> TopWindows::knownFrameMargins(int id) const {
    QWidget* framed = window(id);
    if (!framed) return std::nullopt;
    if (framed->isVisible()) {
        const QRect frame = framed->frameGeometry(), inner = framed->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    if (const std::optional<QMargins> asked = askFrameExtents(framed)) return *asked;
    // Every window of the viewer has the same title bar and border, so a shown one tells the frame of the
    // others.
    for (const auto& entry : windows_)
        if (entry.first != id && entry.second.window->isVisible()) return knownFrameMargins(entry.first);
    return std::nullopt;
}

QMargins TopWindows::frameMargins(int id) const { return knownFrameMargins(id).value_or(QMargins()); }

void TopWindows::moveFrame(int id, int x, int y) {
    QWidget* placed = window(id);
    if (!placed) return;
    // Placed by its client area where the frame is known: a position given for the frame is read by the
    // toolkit as the frame's or the client's depending on whether it has made the native window yet.
    // Where the frame is not known, the toolkit is left to put the frame there as well as it can.
    const std::optional<QMargins> frame = knownFrameMargins(id);
    if (!frame) placed->move(x, y);
    else placed->setGeometry(QRect(QPoint(x + frame->left(), y + frame->top()), placed->size()));
}

QRect TopWindows::availableArea(int id) const {
    const QWidget* shown = window(id);
    const QScreen* screen = shown ? shown->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
