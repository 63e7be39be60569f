#include "platform/top_windows.h"

#include "platform/object_ids.h"
#include "platform/reporting_window.h"
#include "platform/x11_window.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

TopWindows::TopWindows(EventQueue& events) : events_(events) {}

TopWindows::~TopWindows() = default;

void TopWindows::open(int id, int x, int y, int innerWidth, int innerHeight, const QString& title,
                      bool centred) {
    if (exists(id)) return;
    auto window = std::make_unique<ReportingWindow>(events_, id);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setAcceptDrops(id == mainWindow);
    // Set before the native window is made, which is when Qt reads it: only then does it ask the window
    // manager to map the window without the focus (showWithoutFocus).
    window->setAttribute(Qt::WA_ShowWithoutActivating, id != mainWindow);
    if (!icon_.isNull()) window->setWindowIcon(icon_);
    window->setFixedSize(innerWidth, innerHeight);
    windows_[id] = std::move(window);
    setTitle(id, title);
    if (centred) {
        // The whole frame is centred, title bar and border included.
        const QSize outer = QSize(innerWidth, innerHeight).grownBy(frameMargins(id));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), outer);
        x = area.x() + (area.width() - outer.width()) / 2;
        y = area.y() + (area.height() - outer.height()) / 2;
    }
    moveFrame(id, x, y);
}

QMainWindow* TopWindows::window(int id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::optional<int> TopWindows::idOf(const QWidget* widget) const {
    if (!widget) return std::nullopt;
    const QWidget* top = widget->window();
    for (const auto& [id, window] : windows_)
        if (window.get() == top) return id;
    return std::nullopt;
}

void TopWindows::show(int id) {
    QWidget* shown = window(id);
    if (!shown) return;
    shown->showNormal();
    shown->raise();
    shown->activateWindow();
}

void TopWindows::showWithoutFocus(int id) {
    QWidget* shown = window(id);
    if (!shown) return;
    shown->showNormal();
    shown->raise();
}

void TopWindows::setTitle(int id, const QString& title) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    // Qt reads "[*]" in a title as the modified marker; doubled, it is shown as it stands.
    QString literal = title;
    literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    it->second->setWindowTitle(literal);
    if (title.isEmpty()) showEmptyTitle(it->second.get());
}

void TopWindows::close(int id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second->hide();
    windows_.erase(it);
}

QRect TopWindows::frameGeometry(int id) const {
    const QWidget* shown = window(id);
    return shown ? shown->frameGeometry() : QRect();
}

QSize TopWindows::innerSize(int id) const {
    const QWidget* shown = window(id);
    return shown ? shown->size() : QSize();
}

void TopWindows::resize(int id, int innerWidth, int innerHeight) {
    QWidget* resized = window(id);
    if (!resized) return;
    const QPoint corner = resized->frameGeometry().topLeft();
    resized->setFixedSize(innerWidth, innerHeight);
    if (resized->isVisible() && resized->frameGeometry().topLeft() != corner) resized->move(corner);
    if (QLayout* layout = resized->layout()) layout->activate();
}

QWidget* TopWindows::newClientArea(int id) {
    QMainWindow* holder = window(id);
    if (!holder) return nullptr;
    auto* area = new QWidget(holder);
    holder->setCentralWidget(area);
    return area;
}

// The frames on the screen: their margins, moving them and the screen area windows may use.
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
        if (entry.first != id && entry.second->isVisible()) return knownFrameMargins(entry.first);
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
